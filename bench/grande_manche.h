#pragma once

// The large heat of the benchmarks: 1,000 riders, 100,000 passages (random bibs drawn with a
// fixed seed, increasing race times), and the floor that every passage pays anyway: the
// durable append of one history line.

#include "noyau/course.h"
#include "noyau/fichiers_durables.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <vector>

constexpr int NBRE_PILOTES = 1000;
constexpr int NBRE_PASSAGES = 100000;

struct Course {
    std::vector<Pilote> engages;
    std::vector<std::pair<qint32, qint32>> passages; // bib, race time
};

inline const Course& course() {
    static const Course c = [] {
        Course r;
        std::mt19937 alea(20240615);
        // Distinct bibs spread over a wide range, in entrants-file order.
        std::vector<qint32> dossards;
        for (qint32 d = 1; d <= 9999; ++d)
            dossards.push_back(d);
        std::shuffle(dossards.begin(), dossards.end(), alea);
        dossards.resize(NBRE_PILOTES);
        for (qint32 d : dossards)
            r.engages.push_back(pilote_engage(d, QStringLiteral("Quad"), QStringLiteral("Senior"),
                                              QStringLiteral("Homme"), QStringLiteral("Pilote %1").arg(d),
                                              QStringLiteral("Yamaha"), 0));
        qint32 temps = 0;
        for (int k = 0; k < NBRE_PASSAGES; ++k) {
            temps += static_cast<qint32>(alea() % 20);
            r.passages.emplace_back(dossards[alea() % dossards.size()], temps);
        }
        return r;
    }();
    return c;
}

// The heat as loaded: every rider, no lap.
inline EtatCourse manche_chargee() {
    EtatCourse etat;
    for (const Pilote& p : course().engages)
        etat.pilotes.ajouter(p);
    return etat;
}

// Passages per second and time per passage, for `par_iteration` passages timed each iteration.
inline void compter_passages(benchmark::State& state, int par_iteration) {
    state.SetItemsProcessed(state.iterations() * par_iteration);
    state.counters["par_passage"] = benchmark::Counter(static_cast<double>(state.iterations() * par_iteration),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The floor: one durable history line (write, flush, fdatasync) in a temporary directory
// ($TMPDIR, else /tmp), appended to a history as long as the big heat's, as a passage at the
// line appends to its heat's (the file system's cost of a synced append grows with the file).
inline void BM_AjoutHistorique(benchmark::State& state) {
    QTemporaryDir dossier;
    if (!dossier.isValid()) {
        state.SkipWithError("pas de dossier temporaire");
        return;
    }
    const QString chemin = dossier.filePath(QStringLiteral("Historique Manche 1"));
    QStringList lignes{QStringLiteral("14:05:33")};
    for (const auto& [dossard, temps] : course().passages)
        lignes << QStringLiteral("%1;%2").arg(dossard).arg(temps);
    reecrire_fichier(chemin, lignes);
    FichierAjout fichier;
    fichier.ouvrir_en_ajout(chemin);
    const QString ligne = QStringLiteral("1234;4567890");
    for (auto _ : state)
        fichier.ajouter_ligne(ligne);
    fichier.fermer();
    state.SetItemsProcessed(state.iterations());
}

