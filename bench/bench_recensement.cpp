// The configuration window's entrants analysis and category census of 1,000 riders, with
// two entrants files that differ only by their bib numbers:
//
// - "etales": 1,000 distinct bibs spread over 1 to 2,147,483,647 (the largest included),
//   drawn with a fixed seed;
// - "serres": the bibs 1 to 1,000, in a shuffled order.
//
// One iteration reads the file, analyses it, then takes the census of each of its three
// disciplines under the four mixing options and forms every census and category text.
//
// - BM_Recensement/<file>: the program's way (riders kept by bib in an ordered map).
// - BM_Recensement_Litteral/<file>: the baseline (tests/support/recensement_litteral.h):
//   per-bib arrays sized by the largest bib and a census table of its square. With the spread
//   bibs it cannot run at all: its error says how much it would have to allocate.
//
// Memory, two counters per benchmark:
// - octets_tenus: heap bytes held by the analysis once it is done (mallinfo2, measured in
//   this process);
// - octets_pic: peak resident memory of one iteration above the memory before it, measured in
//   a fresh process (this program started again with --memoire), so that no earlier run's
//   freed memory hides it.
// The program's figures must be the same for both files; the baseline's grow with the bibs.

#include "noyau/fichiers_durables.h"
#include "noyau/recensement.h"
#include "support/recensement_litteral.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int NBRE_PILOTES = 1000;

enum Fichier { etales = 0, serres = 1 };

const QStringList disciplines{QStringLiteral("Quad"), QStringLiteral("Moto"), QStringLiteral("Kart")};

// The entrants lines of a file, in file order.
QStringList lignes_engages(Fichier quel) {
    std::mt19937 alea(20260614);
    std::vector<qint64> dossards;
    if (quel == etales) {
        std::set<qint64> tires{2147483647};
        std::uniform_int_distribution<qint64> tirage(1, 2147483646);
        while (static_cast<int>(tires.size()) < NBRE_PILOTES)
            tires.insert(tirage(alea));
        dossards.assign(tires.begin(), tires.end());
    } else {
        for (qint64 d = 1; d <= NBRE_PILOTES; ++d)
            dossards.push_back(d);
    }
    std::shuffle(dossards.begin(), dossards.end(), alea);
    const QStringList categories{QStringLiteral("Junior"), QStringLiteral("Senior"), QStringLiteral("Vétéran")};
    QStringList lignes;
    for (std::size_t i = 0; i < dossards.size(); ++i)
        lignes << QStringLiteral("%1;%2;%3;%4;Pilote %5;450 cm3;0")
                      .arg(QString::number(dossards[i]), disciplines.at(static_cast<int>(alea() % 3)),
                           categories.at(static_cast<int>(alea() % 3)), alea() % 2 ? QStringLiteral("M") : QStringLiteral("F"),
                           QString::number(i));
    return lignes;
}

// The two files, written once in a temporary folder.
struct Fichiers {
    QTemporaryDir dossier;
    QString chemins[2];
    Fichiers() {
        for (const Fichier f : {etales, serres}) {
            chemins[f] = dossier.filePath(f == etales ? QStringLiteral("etales.csv") : QStringLiteral("serres.csv"));
            reecrire_fichier(chemins[f], lignes_engages(f));
        }
    }
};

const Fichiers& fichiers() {
    static const Fichiers f;
    return f;
}

// ---------------------------------------------------------------------------------------
// One iteration, both ways

// The analysis, then every census text; returns the number of texts formed.
qsizetype recensement_programme(const AnalyseEngages& analyse) {
    qsizetype textes = 0;
    for (int d = 1; d <= analyse.nbre_disciplines(); ++d) {
        for (const bool mc : {false, true}) {
            for (const bool ms : {false, true}) {
                const Recensement r = recherche_categorie(analyse, analyse.liste_disciplines.at(d), mc, ms);
                textes += texte_recensement(r).size();
                for (int j = 1; j <= r.nbre_categories(); ++j)
                    textes += texte_categorie(r, j).size();
            }
        }
    }
    return textes;
}

qsizetype recensement_litteral(const RecensementLitteral& l) {
    qsizetype textes = 0;
    for (int d = 1; d <= l.nbre_disciplines; ++d) {
        for (const bool mc : {false, true}) {
            for (const bool ms : {false, true}) {
                const RecensementLitteral::Textes t = l.recenser(l.liste_disciplines[static_cast<std::size_t>(d)], mc, ms);
                textes += t.memo1.size();
                for (const QStringList& m : t.memo2)
                    textes += m.size();
            }
        }
    }
    return textes;
}

// What the baseline would allocate for its largest bib: five per-bib text arrays and the
// census table (each cell a QString).
double octets_litteral(qint64 plus_grand_dossard) {
    const double n = static_cast<double>(plus_grand_dossard) + 1;
    return (5 * n + n * n) * sizeof(QString);
}

// ---------------------------------------------------------------------------------------
// Memory

// Heap bytes in use (small blocks and mapped blocks).
double octets_en_usage() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

long rss_octets() {
    long pages = 0;
    long residentes = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> residentes;
    return residentes * sysconf(_SC_PAGESIZE);
}

// In the fresh process: one iteration, then the peak resident memory above the start.
int mesurer_memoire(const char* facon, const char* chemin) {
    const long avant = rss_octets();
    const QString fichier = QString::fromLocal8Bit(chemin);
    qsizetype textes = 0;
    if (std::strcmp(facon, "programme") == 0) {
        textes = recensement_programme(analyser_engages(fichier));
    } else {
        RecensementLitteral l;
        l.analyser(lire_lignes(fichier));
        textes = recensement_litteral(l);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld %lld\n", usage.ru_maxrss * 1024 - avant, static_cast<long long>(textes));
    return 0;
}

// Peak of one iteration, measured by this program started again; -1 when it failed.
double pic_dans_un_processus_neuf(const char* facon, const QString& chemin) {
    char exe[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0)
        return -1;
    const std::string commande = std::string("'") + exe + "' --memoire " + facon + " '" + chemin.toStdString() + "'";
    FILE* sortie = popen(commande.c_str(), "r");
    if (!sortie)
        return -1;
    long pic = -1;
    long long textes = 0;
    if (std::fscanf(sortie, "%ld %lld", &pic, &textes) != 2)
        pic = -1;
    pclose(sortie);
    return static_cast<double>(pic);
}

// ---------------------------------------------------------------------------------------
// Benchmarks

void BM_Recensement(benchmark::State& state) {
    const QString& chemin = fichiers().chemins[state.range(0)];
    for (auto _ : state) {
        const AnalyseEngages analyse = analyser_engages(chemin);
        benchmark::DoNotOptimize(recensement_programme(analyse));
    }
    state.SetItemsProcessed(state.iterations() * NBRE_PILOTES);
    const double avant = octets_en_usage();
    const AnalyseEngages analyse = analyser_engages(chemin);
    state.counters["octets_tenus"] = octets_en_usage() - avant;
    state.counters["plus_grand_dossard"] = analyse.plus_grand_dossard();
    state.counters["octets_pic"] = pic_dans_un_processus_neuf("programme", chemin);
}

void BM_Recensement_Litteral(benchmark::State& state) {
    const QString& chemin = fichiers().chemins[state.range(0)];
    // The largest bib from the program's analysis: the baseline would allocate by it at once.
    const qint32 plus_grand_dossard = analyser_engages(chemin).plus_grand_dossard();
    const double necessaires = octets_litteral(plus_grand_dossard);
    state.counters["plus_grand_dossard"] = plus_grand_dossard;
    if (necessaires > 1e9) {
        const std::string message = "tableaux par dossard impossibles a allouer : "
            + std::to_string(necessaires / 1e18) + " Eo necessaires";
        state.SkipWithError(message.c_str());
        return;
    }
    for (auto _ : state) {
        RecensementLitteral l;
        l.analyser(lire_lignes(chemin));
        benchmark::DoNotOptimize(recensement_litteral(l));
    }
    state.SetItemsProcessed(state.iterations() * NBRE_PILOTES);
    const double avant = octets_en_usage();
    RecensementLitteral l;
    l.analyser(lire_lignes(chemin));
    state.counters["octets_tenus"] = octets_en_usage() - avant;
    state.counters["octets_pic"] = pic_dans_un_processus_neuf("litteral", chemin);
}

} // namespace

BENCHMARK(BM_Recensement)->Arg(etales)->Arg(serres)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recensement_Litteral)->Arg(etales)->Arg(serres)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--memoire") == 0)
        return mesurer_memoire(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
