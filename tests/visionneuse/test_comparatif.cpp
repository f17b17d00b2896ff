/*
 * Checks how a comparison file of lap times becomes one column per rider, and what is then derived
 * from those columns. The first tests write raw bytes to a temporary folder, call lire_comparatif
 * and compare either the riders read or the exact text of the exception. A second, table-driven
 * suite runs the shared set of nasty files through the same reader and reduces each outcome to one
 * string. The last tests skip the disk: they build riders in memory and check their points, best
 * lap, hover look-up and the two chart axes.
 */
#include "support/fichiers_test.h"
#include "support/fichiers_vicieux.h"
#include "noyau/erreurs.h"
#include "visionneuse/comparatif.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <limits>

namespace {

// Comparison files written byte for byte in a temporary folder.
class Lecture : public ::testing::Test {
protected:
    // Takes bytes, not a QString, so that each case fixes its own encoding and line ends. The name
    // is the same on every call: a path obtained earlier leads to the latest content, so each file
    // must be read before the next one is written.
    QString fichier(const QByteArray& octets) {
        const QString chemin = dossier.filePath(QStringLiteral("Comparatif.csv"));
        ecrire_octets(chemin, octets);
        return chemin;
    }

    // googletest builds a new fixture for each TEST_F, so each test starts with an empty folder,
    // deleted with its content at the end. FichierAbsentOuIllisible relies on this: Comparatif.csv
    // is absent there because nothing in that test writes it.
    QTemporaryDir dossier;
};

PiloteComparatif pilote(const QString& entete, const QList<qint32>& temps) {
    return PiloteComparatif{entete, temps};
}

// ---------------------------------------------------------------------------------------
// Reading

TEST_F(Lecture, FichiersValides) {
    struct Cas {
        const char* nom;
        QByteArray octets;
        QList<PiloteComparatif> pilotes;
        int nbre_tours;
    };
    // The file holds riders in columns and laps in rows: with "12;7;" then "6523;7000;" and
    // "6487;0;", rider 12 gets {6523, 6487} and rider 7 gets {7000, 0}. Zeros stay in the list,
    // since a time's position is its lap number. Blank lines at the end add no lap. The literal
    // "N\xB0" "3" is cut in two because a hexadecimal escape takes every hex digit that follows,
    // so an unbroken \xB03 would no longer be the single byte B0.
    const Cas cas[] = {
        {"l'exemple de la fenêtre de course", QByteArray("12;7;\r\n6523;7000;\r\n6487;0;\r\n"),
         {pilote("12", {6523, 6487}), pilote("7", {7000, 0})}, 2},
        {"trois pilotes aux nombres de tours inégaux",
         QByteArray("12;7;45;\r\n6523;7000;7412;\r\n6487;6911;0;\r\n6431;0;0;\r\n"),
         {pilote("12", {6523, 6487, 6431}), pilote("7", {7000, 6911, 0}), pilote("45", {7412, 0, 0})}, 3},
        {"des pilotes sans tour : l'en-tête seul", QByteArray("12;7;\r\n"),
         {pilote("12", {}), pilote("7", {})}, 0},
        {"un fichier vide : aucun pilote", QByteArray(), {}, 0},
        {"une colonne intitulée 0 (morceau vide de la saisie)", QByteArray("12;0;7;\r\n6523;0;7000;\r\n"),
         {pilote("12", {6523}), pilote("0", {0}), pilote("7", {7000})}, 1},
        {"le même dossard deux fois", QByteArray("12;12;\r\n6523;6523;\r\n"),
         {pilote("12", {6523}), pilote("12", {6523})}, 1},
        {"un en-tête en Windows-1252", QByteArray("Zo\xE9;N\xB0" "3;\r\n100;200;\r\n"),
         {pilote(QStringLiteral("Zoé"), {100}), pilote(QStringLiteral("N°3"), {200})}, 1},
        {"LF seul, sans ; final ni fin de dernière ligne", QByteArray("12;7\n6523;7000\n6487;0"),
         {pilote("12", {6523, 6487}), pilote("7", {7000, 0})}, 2},
        {"des lignes vides en fin de fichier", QByteArray("12;\r\n6523;\r\n\r\n  \r\n"),
         {pilote("12", {6523})}, 1},
        {"un tour nul au milieu", QByteArray("12;\r\n6523;\r\n0;\r\n6400;\r\n"),
         {pilote("12", {6523, 0, 6400})}, 3},
        {"espaces et signe + admis comme dans les autres fichiers", QByteArray("12;\r\n  +6523;\r\n"),
         {pilote("12", {6523})}, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Comparatif lu = lire_comparatif(fichier(c.octets));
        // A column heading is compared as text, so "0", a name or a repeated bib are ordinary
        // columns, kept in file order and never merged.
        EXPECT_EQ(lu.pilotes, c.pilotes);
        EXPECT_EQ(lu.nbre_tours, c.nbre_tours);
    }
}

TEST_F(Lecture, ContenuMalFormeNommeLeFichierEtLaLigne) {
    struct Cas {
        const char* nom;
        QByteArray octets;
        QString defaut;
    };
    const Cas cas[] = {
        {"une cellule qui n'est pas un entier", QByteArray("12;7;\r\n6523;7x00;\r\n"),
         QStringLiteral("ligne 2 « 6523;7x00; » : '7x00' n'est pas une valeur entière correcte.")},
        {"une cellule vide", QByteArray("12;7;\r\n6523;7000;\r\n;6911;\r\n"),
         QStringLiteral("ligne 3 « ;6911; » : '' n'est pas une valeur entière correcte.")},
        {"un temps décimal", QByteArray("12;\r\n65.23;\r\n"),
         QStringLiteral("ligne 2 « 65.23; » : '65.23' n'est pas une valeur entière correcte.")},
        {"un temps hors des 32 bits", QByteArray("12;\r\n2147483648;\r\n"),
         QStringLiteral("ligne 2 « 2147483648; » : '2147483648' n'est pas une valeur entière correcte.")},
        {"une ligne trop courte", QByteArray("12;7;\r\n6523;7000;\r\n6487;\r\n"),
         QStringLiteral("ligne 3 « 6487; » : 1 valeur au lieu de 2 (une par pilote de la ligne 1).")},
        {"une ligne trop longue", QByteArray("12;7;\r\n6523;7000;6487;\r\n"),
         QStringLiteral("ligne 2 « 6523;7000;6487; » : 3 valeurs au lieu de 2 (une par pilote de la ligne 1).")},
        {"une ligne vide entre deux tours", QByteArray("12;\r\n6523;\r\n\r\n6487;\r\n"),
         QStringLiteral("ligne 3 «  » : 0 valeur au lieu de 1 (une par pilote de la ligne 1).")},
        {"un temps négatif", QByteArray("12;7;\r\n6523;-5;\r\n"),
         QStringLiteral("ligne 2 « 6523;-5; » : le temps au tour -5 est négatif.")},
        {"un octet nul", QByteArray("12;7;\r\n6523;70") + '\0' + "0;\r\n",
         QStringLiteral("ligne 2 « 6523;70\uFFFD0; » : contient un caractère de contrôle (0x00), qui n'est pas du "
                        "texte : le fichier est abîmé ou n'est pas un fichier texte ; enregistrez-le en texte CSV, "
                        "puis recommencez.")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = fichier(c.octets);
        try {
            lire_comparatif(chemin);
            // Reached only when the reader accepts the file. An exception of another type is not
            // caught here, and googletest reports it as a failure of the test.
            ADD_FAILURE() << "aucune erreur";
        } catch (const ErreurFormat& e) {
            // Both texts go in through a single arg call: with two chained calls, a "%1" or "%2"
            // inside the path would be taken for a place to fill.
            EXPECT_EQ(e.message(), QStringLiteral("Fichier « %1 », %2").arg(QDir::toNativeSeparators(chemin), c.defaut));
        }
    }
}

TEST_F(Lecture, FichierAbsentOuIllisible) {
    const QString absent = dossier.filePath(QStringLiteral("Comparatif.csv"));
    try {
        lire_comparatif(absent);
        ADD_FAILURE() << "aucune erreur";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fichier « %1 » introuvable").arg(QDir::toNativeSeparators(absent)));
    }

    // A folder in place of the file: it exists but cannot be read as a file (permissions
    // would not do, the tests may run as root).
    const QString dossier_a_la_place = dossier.filePath(QStringLiteral("Comparatif"));
    // Without the folder, the second read would meet a missing path instead of a directory, and
    // the comparison of messages would fail for an unrelated reason.
    ASSERT_TRUE(QDir().mkdir(dossier_a_la_place));
    try {
        lire_comparatif(dossier_a_la_place);
        ADD_FAILURE() << "aucune erreur";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(e.message(), QStringLiteral("« %1 » est un dossier, pas un fichier : indiquez le fichier lui-même, "
                                              "puis recommencez.").arg(QDir::toNativeSeparators(dossier_a_la_place)));
    }
}

// ---------------------------------------------------------------------------------------
// The nasty files of every reader (tests/support/fichiers_vicieux.h)

const ModeleFichier modele_comparatif{
    {QStringLiteral("12;Hélène{T};"), QStringLiteral("{N};6610;"), QStringLiteral("6400;6500;")},
    QStringLiteral("6523")};

// Expected text of an accepted file when only rider 12's first time varies; the other three times
// are fixed by the model. For "7" it gives "12 : 7,6400 | Hélène : 6610,6500". It must keep the
// same separators as the lambda in the Issue test.
QString comparatif_lu(const QString& premier_tour) {
    return accepte(QStringLiteral("12 : %1,6400 | Hélène : 6610,6500").arg(premier_tour));
}

const LigneVicieuse lignes_comparatif[] = {
    {Vicieux::vide, accepte(QStringLiteral("aucun pilote"))},
    {Vicieux::crlf, comparatif_lu(QStringLiteral("6523"))},
    {Vicieux::sans_fin_de_ligne, comparatif_lu(QStringLiteral("6523"))},
    {Vicieux::lf, comparatif_lu(QStringLiteral("6523"))},
    {Vicieux::cr_seul, comparatif_lu(QStringLiteral("6523"))},
    {Vicieux::octet_00, refus_controle("%CHEMIN%", 1, "12;Hélène\uFFFD;", "0x00")},
    {Vicieux::octet_81, refus_controle("%CHEMIN%", 1, "12;Hélène\uFFFD;", "0x81")},
    {Vicieux::utf8_avec_marque, comparatif_lu(QStringLiteral("6523"))},
    {Vicieux::utf8_sans_marque, comparatif_lu(QStringLiteral("6523"))},
    {Vicieux::ligne_geante, refus_entier("%CHEMIN%", 2, debut_geant(), debut_geant())},
    {Vicieux::entier_2147483647, comparatif_lu(QStringLiteral("2147483647"))},
    {Vicieux::entier_2147483648, refus_entier("%CHEMIN%", 2, "2147483648;6610;", "2147483648")},
    {Vicieux::entier_moins_1, refuse(QStringLiteral("Fichier « %CHEMIN% », ligne 2 « -1;6610; » : le temps au tour -1 "
                                                    "est négatif."))},
    {Vicieux::entier_plus_7, comparatif_lu(QStringLiteral("7"))},
    {Vicieux::entier_espace_7, comparatif_lu(QStringLiteral("7"))},
    {Vicieux::entier_007, comparatif_lu(QStringLiteral("7"))},
    {Vicieux::dossier, refuse(message_dossier())},
    {Vicieux::absent, refuse(QStringLiteral("Fichier « %CHEMIN% » introuvable"))},
    {Vicieux::illisible, refuse(message_illisible())},
};

class ComparatifVicieux : public ::testing::TestWithParam<LigneVicieuse> {
protected:
    QTemporaryDir dossier;
};

TEST_P(ComparatifVicieux, Issue) {
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Comparatif.csv"));
    FABRIQUER_OU_PASSER(modele_comparatif, GetParam().cas, chemin);
    // Turning the riders into text lets successes and refusals be compared with the table in the
    // same way, as one string.
    const QString issue = issue_lecture([&] {
        QStringList colonnes;
        for (const PiloteComparatif& p : lire_comparatif(chemin).pilotes) {
            QStringList temps;
            for (const qint32 t : p.temps_tours)
                temps << QString::number(t);
            colonnes << p.entete + QStringLiteral(" : ") + temps.join(QLatin1Char(','));
        }
        // No rider gets its own wording; joining an empty list would give an empty string, which
        // says nothing in a failure report.
        return colonnes.isEmpty() ? QStringLiteral("aucun pilote") : colonnes.join(QStringLiteral(" | "));
    });
    // Compared as std::string so that googletest prints both texts legibly when they differ.
    EXPECT_EQ(issue.toStdString(), attendu_pour(GetParam(), chemin).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Fichiers, ComparatifVicieux, ::testing::ValuesIn(lignes_comparatif), nom_de_ligne);

// ---------------------------------------------------------------------------------------
// The riders' lines

TEST(Pilote, PointsEtMeilleurTour) {
    struct Cas {
        const char* nom;
        QList<qint32> temps;
        QList<PointTour> points;
        PointTour meilleur;
    };
    // Laps count from 1 and a time of 0 leaves a gap without renumbering the rest: {6523, 0, 6400,
    // 6600} gives laps 1, 3 and 4. The zeros must also stay out of the search for the minimum, or
    // they would win it. Lap 0 with time 0 stands for "no best lap".
    const Cas cas[] = {
        {"tous les tours courus", {6523, 6487, 6431}, {{1, 6523}, {2, 6487}, {3, 6431}}, {3, 6431}},
        {"les tours à 0 sont laissés hors de la ligne", {7000, 0, 0}, {{1, 7000}}, {1, 7000}},
        {"un 0 au milieu", {6523, 0, 6400, 6600}, {{1, 6523}, {3, 6400}, {4, 6600}}, {3, 6400}},
        {"à égalité, le premier des meilleurs", {7000, 6874, 6874, 6900}, {{1, 7000}, {2, 6874}, {3, 6874}, {4, 6900}},
         {2, 6874}},
        {"aucun tour", {0, 0}, {}, {0, 0}},
        {"aucune ligne de tour", {}, {}, {0, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const PiloteComparatif p = pilote(QStringLiteral("12"), c.temps);
        EXPECT_EQ(p.points(), c.points);
        EXPECT_EQ(p.meilleur_tour(), c.meilleur);
    }
}

TEST(Pilote, TourLePlusProcheDuSurvol) {
    const PiloteComparatif p = pilote(QStringLiteral("12"), {6500, 0, 6400, 6450});
    struct Cas {
        double x;
        int tour;
    };
    // Lap 2 was not ridden: hovering there gives the nearer of laps 1 and 3, lap 1 when
    // both are as near.
    const Cas cas[] = {{0.6, 1}, {1.0, 1}, {1.9, 1}, {2.0, 1}, {2.1, 3}, {3.4, 3}, {3.6, 4}, {9.0, 4}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(p.tour_le_plus_proche(c.x).tour, c.tour);
    }
    // A rider without any ridden lap gives the same {0, 0} as meilleur_tour. The parentheses are
    // needed because the preprocessor would otherwise split the macro's arguments at the comma
    // inside the braces.
    EXPECT_EQ(pilote(QStringLiteral("7"), {0, 0}).tour_le_plus_proche(1.0), (PointTour{0, 0}));
}

// ---------------------------------------------------------------------------------------
// Axes

Comparatif comparatif(const QList<QList<qint32>>& colonnes) {
    Comparatif c;
    for (const QList<qint32>& temps : colonnes) {
        c.pilotes.append(pilote(QStringLiteral("1"), temps));
        // The lap count is that of the longest column, as columns may differ in length here. The
        // cast gives std::max two arguments of the same type, which its deduction requires.
        c.nbre_tours = std::max(c.nbre_tours, int(temps.size()));
    }
    return c;
}

TEST(Axes, TempsAuTour) {
    struct Cas {
        const char* nom;
        QList<QList<qint32>> colonnes;
        Graduation axe;
    };
    // Each axis is {start, end, step} in hundredths of a second, so 6000 is one minute. A point
    // keeps at least a quarter step from the ends unless the start is 0: with step 100, 6510 needs
    // a start no higher than 6485, so 6400, and 6590 an end no lower than 6615, so 6700. A lone
    // 6000 therefore gets 5900 to 6100.
    const Cas cas[] = {
        {"trois pilotes d'un peu plus d'une minute",
         {{6523, 6487, 6431, 6502, 6398, 6455}, {7000, 6911, 6874, 6874, 7120, 0}, {7412, 7190, 7655, 0, 0, 0}},
         {6200, 7800, 200}},
        {"un seul tour, loin des bords", {{6523}}, {6400, 6600, 100}},
        {"un temps rond n'est pas au bord de l'axe", {{6000}}, {5900, 6100, 100}},
        {"un temps près d'une graduation", {{6510, 6590}}, {6400, 6700, 100}},
        {"un tour de vingt minutes parmi des tours d'une minute", {{6000, 120000, 6100}}, {0, 150000, 30000}},
        {"les tours à 0 ne comptent pas", {{6523, 0}, {0, 0}}, {6400, 6600, 100}},
        {"sans aucun tour : de 0 à une minute", {{0, 0}, {}}, {0, 6000, 1000}},
        {"pas de pilote", {}, {0, 6000, 1000}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(comparatif(c.colonnes).axe_temps(), c.axe);
    }
}

TEST(Axes, LesPointsSontToujoursDansLAxeDesTemps) {
    // From a hundredth to the largest time a lap can hold: the axis frames every point with
    // room for its mark, ends on multiples of a step of at least a second (below the largest
    // race time), and keeps to eight steps.
    const qint32 grand = std::numeric_limits<qint32>::max();
    const QList<QList<qint32>> series[] = {
        {{1}}, {{99, 101}}, {{6431, 6432}}, {{100, 900}}, {{6000, 366000}}, {{1, grand}}, {{grand}},
        {{359999, 360001}}, {{3600000, 7200000}},
    };
    for (const QList<QList<qint32>>& colonnes : series) {
        const QList<qint32>& temps = colonnes.first();
        SCOPED_TRACE(temps.first());
        const Graduation axe = comparatif(colonnes).axe_temps();
        // Held in 64 bits so that adding the margin to a time close to the 32-bit maximum, as the
        // series with grand do, cannot overflow.
        const qint64 plus_court = *std::min_element(temps.begin(), temps.end());
        const qint64 plus_long = *std::max_element(temps.begin(), temps.end());
        // A start at 0 is excused from the quarter-step margin, since the axis cannot go below
        // zero; the next check still keeps the shortest time strictly above it.
        EXPECT_TRUE(axe.debut == 0 || axe.debut <= plus_court - axe.pas / 4) << axe.debut;
        EXPECT_LT(axe.debut, plus_court);
        EXPECT_GE(axe.debut, 0);
        EXPECT_GE(axe.pas, 100);
        EXPECT_EQ(axe.debut % axe.pas, 0);
        // Every tick is a race time; the end stops at the largest one.
        EXPECT_LE(axe.fin, grand);
        // An end held at the 32-bit maximum has no room left for the margin and need not be a
        // multiple of the step, so both rules apply only below it.
        if (axe.fin != grand) {
            EXPECT_GE(axe.fin, plus_long + axe.pas / 4);
            EXPECT_EQ(axe.fin % axe.pas, 0);
        }
        EXPECT_LE((axe.fin - axe.debut) / axe.pas, 8);
        // Both ends count as ticks: 5900 to 6100 by 100 has 2 steps and 3 values. When the end is
        // held at the maximum, the division drops the incomplete last step.
        EXPECT_EQ(axe.valeurs().size(), (axe.fin - axe.debut) / axe.pas + 1);
    }
}

TEST(Axes, Tours) {
    struct Cas {
        int nbre_tours;
        Graduation axe;
    };
    // The step grows once more than twenty laps would have to be shown one by one: 20 keeps step
    // 1, 21 takes 2, 41 takes 5. The end is the last lap even when no tick falls on it: {1, 40, 2}
    // has ticks on odd laps, up to 39. No lap at all gives the same axis as one lap.
    const Cas cas[] = {{0, {1, 1, 1}}, {1, {1, 1, 1}}, {6, {1, 6, 1}}, {20, {1, 20, 1}},
                       {21, {1, 21, 2}}, {40, {1, 40, 2}}, {41, {1, 41, 5}}, {250, {1, 250, 20}}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nbre_tours);
        Comparatif comp;
        // Set directly, without riders: the lap axis has to follow from this count alone.
        comp.nbre_tours = c.nbre_tours;
        EXPECT_EQ(comp.axe_tours(), c.axe);
    }
}

} // namespace
