// The race window itself, offscreen on the test platform, in a heat of 1,000 riders whose
// history holds 100,000 passages:
//
// - BM_RepriseFenetre: "Reprise" of that heat, from the dialog's "Confirmer" to the heat
//   running: configuration, planning and entrants read, the history read back and checked,
//   the rebuild, the passage log and the ranking filled, the history rewritten.
// - BM_PassageFenetre: a bib typed into the entry (not timed) and confirmed with Enter (timed:
//   from the key to the history line synced to disk and every view brought up to date, the
//   refreshes the views leave to the next turn of the event loop included; the painting is
//   measured by BM_RafalePassages); the heat goes on growing past 100,000 passages.
// - BM_PassageFenetreAffichagePublic: the same with the public display open (1920 x 1080).
// - BM_RafalePassages: 50 bibs typed together (a bunch of riders crossing the line, keys that
//   waited while the disk was slow): their Enter keys one after the other, then the event loop
//   once (timed: the 50 passages, their history lines, and the window laid out and painted).
// - BM_AjoutHistorique: the floor, one durable history line appended to a history as long as
//   the heat's, on the same disk.
//
// The race's files are written in a temporary directory ($TMPDIR, else /tmp).

#include "fenetres/fenetre_affichage_public.h"
#include "fenetres/fenetre_reprise_course.h"
#include "fenetres/fenetre_sprint.h"
#include "fenetres/fenetres.h"
#include "noyau/session_course.h"
#include "grande_manche.h"
#include "noyau/engages.h"
#include "noyau/historique.h"
#include "noyau/planning.h"
#include "support/plateforme_factice.h"
#include "principal_fenetres.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QDateTime depart(QDate(2026, 6, 14), QTime(9, 0, 0));

// A race folder whose only heat was cut after its 100,000 passages.
struct CourseInterrompue {
    QTemporaryDir dossier;
    QString cfg;

    CourseInterrompue() {
        const QString rep = dossier.path() + QLatin1Char('/');
        QStringList engages;
        for (const Pilote& p : course().engages)
            engages << ligne_engage(p);
        reecrire_fichier(rep + QStringLiteral("Engagés"), engages);
        reecrire_fichier(rep + NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés")});
        cfg = rep + QStringLiteral("course.cfg");
        reecrire_fichier(cfg, {QStringLiteral("Banc"), QString(), rep, QStringLiteral("Sprint")});
        JournalPassages journal;
        for (const auto& [dossard, temps] : course().passages)
            journal.ajouter({dossard, temps});
        HistoriqueManche historique;
        historique.reecrire(chemin_fichier_historique(rep, QStringLiteral("Manche 1")), depart, journal);
    }
};

// "Reprise Course" > "Reprise": the dialog answered with the race's file and "Confirmer".
void reprendre(Fenetres& fenetres, const QString& cfg) {
    TFenetre_reprise_course& dialogue = *fenetres.Fenetre_reprise_course;
    QTimer::singleShot(0, &dialogue, [&dialogue, cfg]() {
        dialogue.findChild<QLineEdit*>(QStringLiteral("Edit_fichier_config"))->setText(cfg);
        dialogue.findChild<QPushButton*>(QStringLiteral("Button_confirmer"))->click();
    });
    fenetres.Fenetre_Sprint->findChild<QAction*>(QStringLiteral("Reprise1"))->trigger();
}

void BM_RepriseFenetre(benchmark::State& state) {
    CourseInterrompue course_interrompue;
    PlateformeFactice plateforme;
    plateforme.regler_heure(depart.addSecs(3600));
    SessionCourse session(plateforme.dossier_donnees());
    auto fenetres = creer_fenetres(plateforme, session);
    fenetres->Fenetre_Sprint->show();
    for (auto _ : state) {
        reprendre(*fenetres, course_interrompue.cfg);
        QApplication::processEvents();
    }
    if (session.journal().taille() != NBRE_PASSAGES || !plateforme.messages.isEmpty())
        state.SkipWithError("la reprise n'a pas repris la manche");
}

// A heat running in the race window, shown, on that interrupted race taken up again.
struct FenetreEnCourse {
    CourseInterrompue course_interrompue;
    PlateformeFactice plateforme;
    SessionCourse session{plateforme.dossier_donnees()};
    std::unique_ptr<Fenetres> fenetres;

    FenetreEnCourse() {
        plateforme.regler_heure(depart.addSecs(3600));
        fenetres = creer_fenetres(plateforme, session);
        fenetres->Fenetre_Sprint->show();
        reprendre(*fenetres, course_interrompue.cfg);
        QApplication::processEvents();
    }
};

void BM_RafalePassages(benchmark::State& state) {
    constexpr int RAFALE = 50;
    FenetreEnCourse f;
    QLineEdit* saisie = f.fenetres->Fenetre_Sprint->findChild<QLineEdit*>(QStringLiteral("saisie_dossard"));
    const auto& engages = course().engages;
    std::size_t k = 0;
    for (auto _ : state) {
        for (int i = 0; i < RAFALE; ++i) {
            state.PauseTiming();
            f.plateforme.avancer(10);
            QTest::keyClicks(saisie, QString::number(engages[k++ % engages.size()].dossard));
            state.ResumeTiming();
            QTest::keyClick(saisie, Qt::Key_Return);
        }
        QApplication::processEvents();
    }
    if (f.session.journal().taille() != NBRE_PASSAGES + RAFALE * int(state.iterations()) || !f.plateforme.erreurs.isEmpty())
        state.SkipWithError("des passages n'ont pas ete enregistres");
    state.SetItemsProcessed(RAFALE * state.iterations());
}

// A passage through the race window, with the public display open or not.
void passages_fenetre(benchmark::State& state, bool affichage_public) {
    FenetreEnCourse f;
    TFenetre_Sprint& s = *f.fenetres->Fenetre_Sprint;
    if (affichage_public) {
        s.findChild<QAction*>(QStringLiteral("Affichage_public1"))->trigger();
        for (QWidget* fenetre : QApplication::topLevelWidgets())
            if (fenetre->objectName() == QLatin1String("Fenetre_affichage_public"))
                fenetre->resize(1920, 1080);
        QApplication::processEvents();
    }
    const auto& engages = course().engages;
    std::size_t k = 0;
    QLineEdit* saisie = s.findChild<QLineEdit*>(QStringLiteral("saisie_dossard"));
    for (auto _ : state) {
        // The digits are typed before the timing: a passage is measured from its Enter key.
        // Between two passages the events left are handled, untimed, but for the painting,
        // measured by BM_RafalePassages (events left waiting would slow every later post down).
        state.PauseTiming();
        QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents();
        f.plateforme.avancer(10);
        QTest::keyClicks(saisie, QString::number(engages[k++ % engages.size()].dossard));
        state.ResumeTiming();
        QTest::keyClick(saisie, Qt::Key_Return);
        // What the views refresh once per turn of the event loop (not the painting).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    if (f.session.journal().taille() != NBRE_PASSAGES + int(state.iterations()) || !f.plateforme.erreurs.isEmpty())
        state.SkipWithError("des passages n'ont pas ete enregistres");
    state.SetItemsProcessed(state.iterations());
}

void BM_PassageFenetre(benchmark::State& state) {
    passages_fenetre(state, false);
}

void BM_PassageFenetreAffichagePublic(benchmark::State& state) {
    passages_fenetre(state, true);
}

} // namespace

BENCHMARK(BM_RepriseFenetre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassageFenetre)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassageFenetreAffichagePublic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RafalePassages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AjoutHistorique)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return lancer_benchmarks_fenetres(argc, argv);
}
