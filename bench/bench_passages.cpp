// Passage processing of a large heat: 1,000 riders, 100,000 passages (random bibs drawn with
// a fixed seed, increasing race times).
//
// - BM_Passages: the program's way, enregistrer_passage (bib index, the lap, the log, the
//   rider moved to his place), over the whole sequence from a freshly loaded heat.
// - BM_Passages_Litteral: the baseline, written here as the straightforward algorithm: a scan
//   of the table for the bib, the lap, then a whole-table exchange sort after every passage.
//   It runs the whole sequence once (Iterations(1)): it is too slow to repeat.
// - BM_*_Fenetre: both over the same measured window, the last 1,000 passages of the
//   sequence, the 99,000 before them replayed (not timed) to prepare the state.
// - BM_AjoutHistorique: the durable append of one history line (write, flush, fdatasync) in a
//   temporary directory ($TMPDIR, else /tmp): the floor that every passage pays anyway.
//
// History writing and the ranking list refill are not part of the passage benchmarks.

#include "grande_manche.h"
#include "noyau/passages.h"
#include "support/manche_litterale.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int FENETRE = 1000;

void passer(EtatCourse& etat, qint32 dossard, qint32 temps) {
    benchmark::DoNotOptimize(enregistrer_passage(etat, dossard, temps));
}

void BM_Passages(benchmark::State& state) {
    const auto& passages = course().passages;
    for (auto _ : state) {
        state.PauseTiming();
        EtatCourse etat = manche_chargee();
        state.ResumeTiming();
        for (const auto& [dossard, temps] : passages)
            passer(etat, dossard, temps);
        benchmark::ClobberMemory();
        state.PauseTiming();
        etat = EtatCourse{}; // freed outside the measure
        state.ResumeTiming();
    }
    compter_passages(state, NBRE_PASSAGES);
}

void BM_Passages_Fenetre(benchmark::State& state) {
    const auto& passages = course().passages;
    for (auto _ : state) {
        state.PauseTiming();
        EtatCourse etat = manche_chargee();
        for (int k = 0; k < NBRE_PASSAGES - FENETRE; ++k)
            passer(etat, passages[static_cast<std::size_t>(k)].first, passages[static_cast<std::size_t>(k)].second);
        state.ResumeTiming();
        for (int k = NBRE_PASSAGES - FENETRE; k < NBRE_PASSAGES; ++k)
            passer(etat, passages[static_cast<std::size_t>(k)].first, passages[static_cast<std::size_t>(k)].second);
        benchmark::ClobberMemory();
        state.PauseTiming();
        etat = EtatCourse{};
        state.ResumeTiming();
    }
    compter_passages(state, FENETRE);
}

// ---------------------------------------------------------------------------------------
// The baseline: the literal algorithm (tests/support/manche_litterale.h, also the oracle of
// the passage tests)

MancheLitterale manche_litterale() {
    MancheLitterale m;
    for (const Pilote& p : course().engages)
        m.lignes.push_back(p);
    return m;
}

void BM_Passages_Litteral(benchmark::State& state) {
    const auto& passages = course().passages;
    for (auto _ : state) {
        state.PauseTiming();
        MancheLitterale m = manche_litterale();
        state.ResumeTiming();
        for (const auto& [dossard, temps] : passages)
            m.passage(dossard, temps);
        benchmark::DoNotOptimize(m.lignes.data());
        benchmark::ClobberMemory();
        // Not timed: both ways must end in the same table.
        state.PauseTiming();
        EtatCourse etat = manche_chargee();
        for (const auto& [dossard, temps] : passages)
            passer(etat, dossard, temps);
        if (std::as_const(etat.pilotes).lignes() != m.lignes || etat.texte_meilleur_tour != m.texte_meilleur_tour)
            state.SkipWithError("le classement differe de celui de l'algorithme litteral");
        state.ResumeTiming();
    }
    compter_passages(state, NBRE_PASSAGES);
}

void BM_Passages_Litteral_Fenetre(benchmark::State& state) {
    const auto& passages = course().passages;
    for (auto _ : state) {
        state.PauseTiming();
        // The same state as the program's after 99,000 passages (the orders are identical),
        // prepared with the program's processing to save time.
        EtatCourse etat = manche_chargee();
        for (int k = 0; k < NBRE_PASSAGES - FENETRE; ++k)
            passer(etat, passages[static_cast<std::size_t>(k)].first, passages[static_cast<std::size_t>(k)].second);
        MancheLitterale m;
        m.lignes = std::as_const(etat.pilotes).lignes();
        m.meilleur_tour_manche = etat.meilleur_tour_manche;
        m.texte_meilleur_tour = etat.texte_meilleur_tour;
        for (const Passage& p : etat.chronologie) {
            m.chronologie_de_passage.append(QString::number(p.dossard));
            m.chronologie_de_temps.append(QString::number(p.temps));
        }
        state.ResumeTiming();
        for (int k = NBRE_PASSAGES - FENETRE; k < NBRE_PASSAGES; ++k)
            m.passage(passages[static_cast<std::size_t>(k)].first, passages[static_cast<std::size_t>(k)].second);
        benchmark::DoNotOptimize(m.lignes.data());
        benchmark::ClobberMemory();
    }
    compter_passages(state, FENETRE);
}

} // namespace

BENCHMARK(BM_Passages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Passages_Litteral)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Passages_Fenetre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Passages_Litteral_Fenetre)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AjoutHistorique)->Unit(benchmark::kMicrosecond);
