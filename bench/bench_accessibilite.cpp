// The passage log's list box (ListeJournal) offscreen, 20 lines in view, the log 1,000 or
// 100,000 lines long (second argument): one passage recorded by the race session (no heat
// started, so no history file: the lap counted, the rider moved, the model's insertion, the
// list's scroll range, the accessibility hooks), the log growing at each iteration. First argument:
//
// - 0: no assistive technology listening (the program's usual case).
// - 1: assistive technology listening: the list's interface made and the lines in view read
//   (as a screen reader does), then every append announced (to a listener in the process: the
//   offscreen platform has no bridge, so the bridge's own cost is not in it).
// - 2: the same after a reader has walked through every line (each line's interface then
//   stays registered): the cost of an append does not depend on it.
//
// The repaint is left out (the same few lines are drawn whatever the length of the log).

#include "fenetres/accessibilite_journal.h"
#include "fenetres/vues_course.h"
#include "noyau/session_course.h"
#include "principal_fenetres.h"

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>

namespace {

// A reader that looks at what it is told.
void lire(QAccessibleEvent* evenement) {
    benchmark::DoNotOptimize(evenement->type());
}

void BM_AjoutJournal(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int lignes = static_cast<int>(state.range(1));
    SessionCourse session;
    ModeleJournal modele(session);
    ListeJournal liste;
    liste.afficher(&modele, ModeleJournal::Dossard);
    for (int j = 0; j < lignes; ++j)
        session.enregistrer_passage(j % 1000 + 1, j);
    liste.resize(200, liste.rectangle_ligne(0).height() * 20 + 2 * liste.frameWidth());
    liste.show();
    liste.scrollToBottom();
    QApplication::processEvents();

    installer_ecouteur_journal(mode > 0 ? &lire : nullptr);
    if (mode > 0) {
        QAccessibleInterface* acces = QAccessible::queryAccessibleInterface(&liste);
        const int premiere = mode == 2 ? 0 : lignes - 20;
        for (int j = premiere; j < lignes; ++j)
            benchmark::DoNotOptimize(acces->child(j)->text(QAccessible::Name));
    }

    int j = lignes;
    for (auto _ : state) {
        session.enregistrer_passage(j % 1000 + 1, j);
        ++j;
    }
    installer_ecouteur_journal(nullptr);
    if (liste.count() != j)
        state.SkipWithError("des lignes manquent");
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_AjoutJournal)->ArgsProduct({{0, 1, 2}, {1000, 100000}})->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return lancer_benchmarks_fenetres(argc, argv);
}
