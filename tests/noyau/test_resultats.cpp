/*
 * Follows the end of a heat from the laps ridden to the entrants file rewritten for the next one.
 * Four steps run in a fixed order on one table: places, points derived from them, a sort on the
 * totals, then the write, each relying on what the step before left in the rows. A table of cases
 * checks the stages down to exact Windows-1252 bytes; other tests cover a second heat, an empty
 * table and writes that fail. Row 0 is a placeholder that iteration skips, so riders are indexed
 * from 1.
 */
#include "noyau/engages.h"
#include "noyau/erreurs.h"
#include "noyau/resultats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A rider row as it stands in scratch order when the heat ends.
struct Engage {
    qint32 dossard;
    const char* nom;        // UTF-8
    const char* categorie;
    const char* genre;
    qint32 points;          // total before the heat
    // Zero puts the rider in the group without laps, which shares one place and is scored by the
    // number of rows.
    qint32 nbre_tours;
};

struct CasManche {
    const char* titre;
    std::vector<Engage> lignes;
    // Riders with laps are placed 1, 2, 3 and so on by their row, and those without share the next
    // place: six placed riders out of eight give 7 and 7. When nobody has a lap, the shared place
    // is 2, not 1.
    std::vector<qint32> positions;   // per row, in scratch order
    // Starting points plus the place, or plus the number of rows for a rider without laps. Among
    // four rows, bib 42 starts at 2 without a lap: 2 + 4 = 6, though its place is 2.
    std::vector<qint32> totaux;      // per row, in scratch order
    // Most points first. On equal totals the worse place leads, as 32 (second) before 31 (first),
    // both at 5. If the places are equal too, the former order stays, as 42 before 43.
    std::vector<qint32> ordre;       // bibs after the points sort
    // The sorted table written from its last row up, so the fewest points lead and, on equal
    // totals, the better place comes first.
    QByteArray fichier;              // exact bytes of the rewritten entrants file
};

TableauPilotes tableau(const std::vector<Engage>& lignes) {
    TableauPilotes pilotes;
    qint32 temps = 0;
    for (const Engage& e : lignes) {
        // The rider named "Inconnu" also gets the machine "Inconnue", which the expected line for
        // bib 999 contains.
        const bool inconnu = QString::fromUtf8(e.nom) == QStringLiteral("Inconnu");
        Pilote p = pilote_engage(e.dossard, QStringLiteral("Quad"), QString::fromUtf8(e.categorie),
                                 QString::fromUtf8(e.genre), QString::fromUtf8(e.nom),
                                 inconnu ? QStringLiteral("Inconnue") : QStringLiteral("250 cm³"),
                                 e.points);
        p.nbre_tours = e.nbre_tours;
        if (e.nbre_tours != 0) {
            // Total times rise by 6523 from one rider with laps to the next (6523, 13046, ...), in
            // keeping with the scratch order. A rider without laps keeps the times given by
            // pilote_engage and does not advance the counter.
            temps += 6523;
            p.temps_cumule = temps;
            p.meilleur_tour = 6100;
        }
        pilotes.ajouter(p);
    }
    return pilotes;
}

// Reads one field of each rider through a pointer to member, so one helper serves places, points
// and bibs.
std::vector<qint32> colonne(const TableauPilotes& pilotes, qint32 Pilote::*champ) {
    std::vector<qint32> valeurs;
    for (const Pilote& p : pilotes)
        valeurs.push_back(p.*champ);
    return valeurs;
}

// Returns raw bytes, undecoded, because the encoding is part of what is checked. A file that will
// not open gives a text that no expectation holds, so it is not mistaken for an empty one.
QByteArray lire(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return "<illisible>";
    return f.readAll();
}

// Windows-1252 bytes: é = \xE9, è = \xE8, ³ = \xB3.
const std::vector<CasManche> cas_manches = {
    {"personne n'a de tour",
     {{5, "PILOTE A", "Junior", "M", 0, 0}, {6, "PILOTE B", "Junior", "M", 4, 0}, {7, "PILOTE C", "Senior", "F", 0, 0}},
     {2, 2, 2},
     {3, 7, 3},
     {6, 5, 7},
     "7;Quad;Senior;F;PILOTE C;250 cm\xB3;3\r\n"
     "5;Quad;Junior;M;PILOTE A;250 cm\xB3;3\r\n"
     "6;Quad;Junior;M;PILOTE B;250 cm\xB3;7\r\n"},
    {"un seul pilote",
     {{12, "Hélène", "Junior", "F", 0, 3}},
     {1},
     {1},
     {12},
     "12;Quad;Junior;F;H\xE9l\xE8ne;250 cm\xB3;1\r\n"},
    {"huit lignes dont six classees",
     {{21, "A", "J", "M", 0, 5}, {22, "B", "J", "M", 0, 5}, {23, "C", "J", "M", 0, 4}, {24, "D", "J", "M", 0, 4},
      {25, "E", "J", "M", 0, 3}, {26, "F", "J", "M", 0, 1}, {27, "G", "J", "M", 0, 0}, {28, "H", "J", "M", 0, 0}},
     {1, 2, 3, 4, 5, 6, 7, 7},
     {1, 2, 3, 4, 5, 6, 8, 8},
     {27, 28, 26, 25, 24, 23, 22, 21},
     "21;Quad;J;M;A;250 cm\xB3;1\r\n"
     "22;Quad;J;M;B;250 cm\xB3;2\r\n"
     "23;Quad;J;M;C;250 cm\xB3;3\r\n"
     "24;Quad;J;M;D;250 cm\xB3;4\r\n"
     "25;Quad;J;M;E;250 cm\xB3;5\r\n"
     "26;Quad;J;M;F;250 cm\xB3;6\r\n"
     "28;Quad;J;M;H;250 cm\xB3;8\r\n"
     "27;Quad;J;M;G;250 cm\xB3;8\r\n"},
    {"totaux egaux : la meilleure position d'abord",
     {{31, "PREMIER", "J", "M", 4, 6}, {32, "SECOND", "J", "M", 3, 6}, {33, "TROISIEME", "J", "M", 0, 2}},
     {1, 2, 3},
     {5, 5, 3},
     {32, 31, 33},
     "33;Quad;J;M;TROISIEME;250 cm\xB3;3\r\n"
     "31;Quad;J;M;PREMIER;250 cm\xB3;5\r\n"
     "32;Quad;J;M;SECOND;250 cm\xB3;5\r\n"},
    {"sans tour et totaux egaux : ordre inverse du tableau",
     {{41, "W", "J", "M", 0, 2}, {42, "X", "J", "M", 2, 0}, {43, "Y", "J", "M", 2, 0}, {44, "Z", "J", "M", 0, 0}},
     {1, 2, 2, 2},
     {1, 6, 6, 4},
     {42, 43, 44, 41},
     "41;Quad;J;M;W;250 cm\xB3;1\r\n"
     "44;Quad;J;M;Z;250 cm\xB3;4\r\n"
     "43;Quad;J;M;Y;250 cm\xB3;6\r\n"
     "42;Quad;J;M;X;250 cm\xB3;6\r\n"},
    {"dossard inconnu classe comme les autres",
     {{12, "PILOTE A", "Junior", "M", 2, 3}, {999, "Inconnu", "Inconnue", "Inconnu", 0, 2},
      {14, "PILOTE C", "Junior", "M", 5, 1}, {15, "PILOTE D", "Senior", "M", 0, 0}},
     {1, 2, 3, 4},
     {3, 2, 8, 4},
     {14, 15, 12, 999},
     "999;Quad;Inconnue;Inconnu;Inconnu;Inconnue;2\r\n"
     "12;Quad;Junior;M;PILOTE A;250 cm\xB3;3\r\n"
     "15;Quad;Senior;M;PILOTE D;250 cm\xB3;4\r\n"
     "14;Quad;Junior;M;PILOTE C;250 cm\xB3;8\r\n"},
};

} // namespace

TEST(FinDeManche, PositionsPointsOrdreEtFichierReecrit) {
    for (const CasManche& cas : cas_manches) {
        SCOPED_TRACE(cas.titre);
        QTemporaryDir dossier;
        ASSERT_TRUE(dossier.isValid());
        const QString chemin = dossier.filePath(QStringLiteral("Liste des engagés.csv"));

        TableauPilotes pilotes = tableau(cas.lignes);
        position_arrivee(pilotes);
        EXPECT_EQ(colonne(pilotes, &Pilote::position), cas.positions);
        attribution_points(pilotes);
        EXPECT_EQ(colonne(pilotes, &Pilote::points), cas.totaux);

        // The sort moves whole rows: remember each rider's row to compare after it.
        std::vector<Pilote> avant(pilotes.begin(), pilotes.end());
        classement_par_points(pilotes);
        EXPECT_EQ(colonne(pilotes, &Pilote::dossard), cas.ordre);
        // The sort must leave the placeholder alone; mixed in with the riders, it would shift the
        // indexes that start at 1.
        EXPECT_EQ(pilotes[0], Pilote{});
        for (const Pilote& p : pilotes) {
            // Bibs are unique within a case, so the bib finds the former row. Comparing whole rows
            // catches a sort that moves bib and points but leaves the name, laps or times behind.
            const auto meme = std::find_if(avant.begin(), avant.end(),
                                           [&](const Pilote& a) { return a.dossard == p.dossard; });
            ASSERT_NE(meme, avant.end());
            EXPECT_EQ(*meme, p);
        }

        generation_classement(chemin, pilotes);
        EXPECT_EQ(lire(chemin), cas.fichier);

        // The file loads back to the same riders with their new totals, fewest points first.
        TableauPilotes relus;
        QStringList categories;
        QStringList listing;
        // An empty string means success; otherwise the returned text appears in the failure
        // output.
        ASSERT_EQ(QString(), analyse_fichier_pilotes(chemin, relus, categories, listing));
        ASSERT_EQ(relus.nbre_pilotes(), pilotes.nbre_pilotes());
        for (int k = 1; k <= relus.nbre_pilotes(); ++k) {
            const Pilote& ecrit = pilotes[pilotes.nbre_pilotes() + 1 - k];
            // The expected rider is built anew because the file holds no laps, times or place;
            // only the total passes on to the next heat.
            EXPECT_EQ(relus[k], pilote_engage(ecrit.dossard, ecrit.discipline, ecrit.categorie,
                                              ecrit.genre, ecrit.nom, ecrit.machine, ecrit.points));
        }
    }
}

TEST(FinDeManche, PointsSansTourValentLeNombreDeLignesPasLaPosition) {
    // 8 rows, 6 with laps: the two last share position 7 but earn 8 points each.
    TableauPilotes pilotes = tableau(cas_manches[2].lignes);
    position_arrivee(pilotes);
    attribution_points(pilotes);
    EXPECT_EQ(pilotes[7].position, 7);
    EXPECT_EQ(pilotes[7].points, 8);
    EXPECT_EQ(pilotes[8].position, 7);
    EXPECT_EQ(pilotes[8].points, 8);
}

TEST(FinDeManche, DeuxiemeMancheCumuleLesPoints) {
    // The totals written after one heat are the starting totals of the next.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("engages.csv"));
    // Bibs 1 and 2 earn their places, 1 and 2 points; bib 3 has no lap and earns the row count, 3.
    TableauPilotes pilotes = tableau({{1, "A", "J", "M", 0, 3}, {2, "B", "J", "M", 0, 2}, {3, "C", "J", "M", 0, 0}});
    position_arrivee(pilotes);
    attribution_points(pilotes);
    classement_par_points(pilotes);
    generation_classement(chemin, pilotes);

    TableauPilotes manche2;
    QStringList categories;
    QStringList listing;
    ASSERT_EQ(QString(), analyse_fichier_pilotes(chemin, manche2, categories, listing));
    // Second heat, scratch order 3, 2, 1 (file order is 1, 2, 3).
    std::vector<Pilote>& lignes = manche2.lignes();
    // lignes() includes the placeholder, hence the + 1: reversing from begin() would send row 0 to
    // the end and put a rider in its place.
    std::reverse(lignes.begin() + 1, lignes.end());
    // With laps for everyone, places follow the rows and nobody falls under the rule for riders
    // without laps.
    for (Pilote& p : manche2)
        p.nbre_tours = 4;
    position_arrivee(manche2);
    attribution_points(manche2);
    classement_par_points(manche2);
    generation_classement(chemin, manche2);
    // 3: 3 + 1 = 4; 2: 2 + 2 = 4; 1: 1 + 3 = 4: equal totals, better position first.
    EXPECT_EQ(lire(chemin), QByteArray("3;Quad;J;M;C;250 cm\xB3;4\r\n"
                                       "2;Quad;J;M;B;250 cm\xB3;4\r\n"
                                       "1;Quad;J;M;A;250 cm\xB3;4\r\n"));
}

TEST(FinDeManche, TableauVide) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("engages.csv"));
    // The steps must accept a table with no rider and leave it equal to a new one. The write still
    // creates the file, with zero bytes.
    TableauPilotes pilotes;
    position_arrivee(pilotes);
    attribution_points(pilotes);
    classement_par_points(pilotes);
    EXPECT_EQ(pilotes, TableauPilotes{});
    generation_classement(chemin, pilotes);
    EXPECT_TRUE(QFileInfo::exists(chemin));
    EXPECT_EQ(lire(chemin), QByteArray());
}

TEST(FinDeManche, RepertoireAbsentLeveUneErreurEtNeCreeRien) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString absent = dossier.filePath(QStringLiteral("Course disparue"));
    const TableauPilotes pilotes = tableau(cas_manches[0].lignes);
    EXPECT_THROW(generation_classement(absent + QStringLiteral("/engages.csv"), pilotes), ErreurFichier);
    EXPECT_FALSE(QFileInfo::exists(absent));
    // Hidden entries are listed too, so a temporary file left behind would show up.
    EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(FinDeManche, CibleQuiEstUnRepertoireLeveUneErreur) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString cible = dossier.filePath(QStringLiteral("engages.csv"));
    ASSERT_TRUE(QDir().mkdir(cible));
    const TableauPilotes pilotes = tableau(cas_manches[0].lignes);
    // The target exists but is a folder, so the file cannot take its place. The folder must
    // survive and nothing may be left beside it.
    EXPECT_THROW(generation_classement(cible, pilotes), ErreurFichier);
    EXPECT_TRUE(QFileInfo(cible).isDir());
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("engages.csv")});
}

TEST(FinDeManche, EchecDeReecritureLaisseLAncienFichierEntier) {
    // A name that Windows-1252 cannot hold stops the rewrite; the previous totals stay whole.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("engages.csv"));
    const QByteArray ancien = "5;Quad;Junior;M;PILOTE A;250;3\r\n6;Quad;Junior;M;PILOTE B;250;7\r\n";
    {
        // The inner block closes the file, which flushes it, before the rewrite deals with the
        // same path.
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(ancien), ancien.size());
    }
    // Ł has no code in Windows-1252. The new totals would be 4 and 2, against 3 and 7 in the
    // former file, so even a partial write would show.
    TableauPilotes pilotes = tableau({{5, "PILOTE A", "Junior", "M", 3, 2}, {8, "Łukasz", "Junior", "M", 0, 1}});
    position_arrivee(pilotes);
    attribution_points(pilotes);
    classement_par_points(pilotes);
    EXPECT_THROW(generation_classement(chemin, pilotes), ErreurEncodage);
    EXPECT_EQ(lire(chemin), ancien);
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("engages.csv")});
}
