// The rebuild of a large heat (1,000 riders, 100,000 passages) after a correction, and the
// resume of such a heat.
//
// - BM_Reconstruction: the program's rebuild (one pass over the log, one stable sort) and the
//   atomic rewrite of the history file (one sync), as a correction costs it.
// - BM_Reconstruction_Calcul: the rebuild alone, without the file.
// - BM_Reconstruction_Litterale: the baseline, the textbook rebuild: a scan of the table for
//   every log entry, the history rewritten in place with a flush per line, then the whole-table
//   exchange sort.
// - BM_Reprise: the resume's work in the core: the history file read back and checked, the
//   rebuild and the history rewritten.
// - BM_AjoutHistorique: the floor, one durable history line.
//
// Files are written in a temporary directory ($TMPDIR, else /tmp).

#include "grande_manche.h"
#include "noyau/corrections.h"
#include "noyau/historique.h"
#include "noyau/passages.h"
#include "noyau/reprise.h"
#include "support/manche_litterale.h"

#include <benchmark/benchmark.h>

namespace {

const QDateTime depart(QDate(2026, 6, 14), QTime(14, 5, 9));

// The heat after its 100,000 passages, entered through the passage processing.
const EtatCourse& manche_courue() {
    static const EtatCourse etat = [] {
        EtatCourse e = manche_chargee();
        for (const auto& [dossard, temps] : course().passages)
            replacer_pilote(e, calcul_classement(e, dossard, temps));
        return e;
    }();
    return etat;
}

void BM_Reconstruction_Calcul(benchmark::State& state) {
    EtatCourse etat = manche_courue();
    for (auto _ : state) {
        nouveau_classement(etat);
        benchmark::ClobberMemory();
    }
}

void BM_Reconstruction(benchmark::State& state) {
    QTemporaryDir dossier;
    EtatCourse etat = manche_courue();
    HistoriqueManche historique;
    historique.reecrire(dossier.filePath(QStringLiteral("Historique Manche 1")), depart, etat.chronologie);
    for (auto _ : state) {
        nouveau_classement(etat);
        historique.reecrire(depart, etat.chronologie);
    }
}

void BM_Reconstruction_Litterale(benchmark::State& state) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Historique Manche 1"));
    MancheLitterale m;
    m.lignes = std::as_const(manche_courue().pilotes).lignes();
    for (const Passage& p : manche_courue().chronologie) {
        m.chronologie_de_passage.append(QString::number(p.dossard));
        m.chronologie_de_temps.append(QString::number(p.temps));
    }
    for (auto _ : state) {
        if (!m.reconstruire(chemin, texte_heure_depart(depart)))
            state.SkipWithError("historique non ecrit");
        benchmark::DoNotOptimize(m.lignes.data());
    }
    // Not timed: both rebuilds end in the same table.
    EtatCourse etat = manche_courue();
    nouveau_classement(etat);
    if (std::as_const(etat.pilotes).lignes() != m.lignes)
        state.SkipWithError("le classement differe de celui de l'algorithme litteral");
}

void BM_Reprise(benchmark::State& state) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Historique Manche 1"));
    {
        HistoriqueManche historique;
        historique.reecrire(chemin, depart, manche_courue().chronologie);
    }
    for (auto _ : state) {
        state.PauseTiming();
        EtatCourse etat = manche_chargee();
        HistoriqueManche historique;
        state.ResumeTiming();
        const HistoriqueLu lu = lire_historique(chemin);
        etat.chronologie = lu.passages;
        nouveau_classement(etat);
        historique.reprendre(chemin, depart);
        historique.reecrire(depart, etat.chronologie);
        state.PauseTiming();
        etat = EtatCourse{}; // freed outside the measure
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_Reconstruction_Calcul)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reconstruction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reconstruction_Litterale)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Reprise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AjoutHistorique)->Unit(benchmark::kMicrosecond);
