// Loading a heat's entrants file (analyse_fichier_pilotes) of 1,000, 10,000 and 100,000 lines,
// two files of each size:
//
// - "distinctes": every line has a category and a genre of its own, so the category/genre list
//   grows with the file (the case that made the load quadratic when each line looked its texts
//   up in the list itself);
// - "peu": three categories and two genres, the usual race.
//
// - BM_Chargement_Distinctes / BM_Chargement_Peu: the program's way (the list and a set of
//   its texts beside it). Google Benchmark fits the growth over the three sizes (BigO, RMS):
//   it must be linear.
// - BM_Chargement_Litteral_*: the baseline, the literal algorithm (each line's genre and
//   category looked up in the whole list). With distinct categories it grows with the square
//   of the lines: it runs 1,000 and 10,000 lines only (100,000 would take over a minute).
//
// The files are written once, outside the measure; one iteration reads and loads a file and
// frees what it loaded. Past the processor's caches (100,000 lines hold tens of megabytes of
// small texts), each line costs somewhat more: the growth stays linear, the constant changes.

#include "noyau/decoupage.h"
#include "noyau/engages.h"
#include "noyau/fichiers_durables.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <map>

namespace {

enum Categories { distinctes = 0, peu = 1 };

QStringList lignes_engages(int nbre, Categories categories) {
    const QStringList noms_categories{QStringLiteral("Junior"), QStringLiteral("Senior"), QStringLiteral("Vétéran")};
    QStringList lignes;
    lignes.reserve(nbre);
    for (int i = 1; i <= nbre; ++i) {
        const QString categorie = categories == distinctes ? QStringLiteral("Catégorie %1").arg(i)
                                                           : noms_categories.at(i % 3);
        const QString genre = categories == distinctes ? QStringLiteral("Genre %1").arg(i)
                                                       : (i % 2 ? QStringLiteral("M") : QStringLiteral("F"));
        lignes << QStringLiteral("%1;Quad;%2;%3;Pilote N°%1;450 cm3;%4").arg(QString::number(i), categorie, genre,
                                                                               QString::number(i % 40));
    }
    return lignes;
}

// The files, written once in a temporary folder, by size and kind.
const QString& fichier(int nbre, Categories categories) {
    static QTemporaryDir dossier;
    static std::map<std::pair<int, int>, QString> chemins;
    QString& chemin = chemins[{nbre, int(categories)}];
    if (chemin.isEmpty()) {
        chemin = dossier.filePath(QStringLiteral("engages_%1_%2.csv").arg(nbre).arg(int(categories)));
        reecrire_fichier(chemin, lignes_engages(nbre, categories));
    }
    return chemin;
}

// The literal load: the same reading of the lines, the same rows and rider list, each rider's
// genre and then category looked up in the whole list.
qsizetype chargement_litteral(const QString& chemin, TableauPilotes& pilotes, QStringList& liste_categories_genres) {
    pilotes.vider();
    liste_categories_genres = QStringList{QString()};
    QStringList listing;
    for (const QString& ligne : lire_lignes(chemin)) {
        const Tmonarray champs = decoupage_champs(ligne);
        const Pilote pilote = pilote_engage(convertir_entier(champs.at(0)), champs.at(1), champs.at(2), champs.at(3),
                                            champs.at(4), champs.at(5), convertir_entier(champs.at(6)));
        pilotes.ajouter(pilote);
        listing.append(ligne_listing(pilote));
        if (!liste_categories_genres.contains(pilote.genre))
            liste_categories_genres.append(pilote.genre);
        if (!liste_categories_genres.contains(pilote.categorie))
            liste_categories_genres.append(pilote.categorie);
    }
    return liste_categories_genres.size();
}

// The program's load of a file.
qsizetype chargement_programme(const QString& chemin, TableauPilotes& pilotes, QStringList& liste_categories_genres) {
    QStringList listing;
    benchmark::DoNotOptimize(analyse_fichier_pilotes(chemin, pilotes, liste_categories_genres, listing));
    return liste_categories_genres.size();
}

template <typename Chargement>
void mesurer(benchmark::State& state, Categories categories, Chargement charger) {
    const int nbre = int(state.range(0));
    const QString& chemin = fichier(nbre, categories);
    for (auto _ : state) {
        TableauPilotes pilotes;
        QStringList liste;
        benchmark::DoNotOptimize(charger(chemin, pilotes, liste));
    }
    state.SetItemsProcessed(state.iterations() * nbre);
    state.SetComplexityN(nbre);
}

void BM_Chargement_Distinctes(benchmark::State& state) { mesurer(state, distinctes, chargement_programme); }
void BM_Chargement_Peu(benchmark::State& state) { mesurer(state, peu, chargement_programme); }
void BM_Chargement_Litteral_Distinctes(benchmark::State& state) { mesurer(state, distinctes, chargement_litteral); }
void BM_Chargement_Litteral_Peu(benchmark::State& state) { mesurer(state, peu, chargement_litteral); }

} // namespace

// At least two seconds each: a single iteration of the largest file would mostly measure the
// first touch of its memory.
BENCHMARK(BM_Chargement_Distinctes)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chargement_Peu)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chargement_Litteral_Distinctes)->Arg(1000)->Arg(10000)->Complexity()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chargement_Litteral_Peu)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->MinTime(2)->Unit(benchmark::kMillisecond);
