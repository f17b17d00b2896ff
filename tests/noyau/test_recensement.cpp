/*
 * Checks the path from an entrants file to the census texts. analyser_engages turns the file into
 * an AnalyseEngages: the listing, one record per bib and the list of disciplines.
 * recherche_categorie then groups the riders of one discipline, with categories or sexes merged on
 * request, and texte_recensement and texte_categorie turn that Recensement into lines. Fixed
 * tables pin down results and refusals, and the last test compares random files with
 * RecensementLitteral, a second computation of the same texts.
 */
#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "noyau/recensement.h"
#include "support/fichiers_test.h"
#include "support/recensement_litteral.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <random>

namespace {

class Recensements : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dossier.isValid()); }

    QString chemin() const { return dossier.filePath(QStringLiteral("engages.csv")); }
    // An entrants file of `lignes`, Windows-1252 with CR LF.
    AnalyseEngages analyser(const QStringList& lignes) {
        // Takes lines without their ends, which suits regular files; the test on blank lines and
        // on a missing last line end puts raw bytes down with ecrire_octets instead.
        reecrire_fichier(chemin(), lignes);
        return analyser_engages(chemin());
    }

    QTemporaryDir dossier;
};

// Copies the records into a vector of plain pairs, so that one EXPECT_EQ can compare them with an
// expected table. The comparison depends on order, and the tables list the bibs in ascending
// order.
std::vector<std::pair<qint32, FicheEngage>> fiches(const AnalyseEngages& a) {
    return {a.fiches.begin(), a.fiches.end()};
}

// ---------------------------------------------------------------------------------------
// The entrants analysis

TEST_F(Recensements, LignesDuListing) {
    struct Cas {
        const char* nom;
        QStringList lignes;
        // One entry per line read, made of the first five fields joined by two spaces. Missing
        // fields count as empty: 12;Quad;Junior ends in four spaces, two before the empty gender
        // and two before the empty name.
        QStringList listing;
        // Taken from the value, not the text: 000000000000000000031 has far more digits than a
        // qint32 but is worth 31, so length alone must not cause a refusal.
        qint32 plus_grand_dossard;
        QStringList disciplines; // from element 1
        // Keyed by the numeric bib, while the record keeps the text as typed, such as 007 under
        // key 7. When a bib is repeated, the later line replaces the earlier record, yet the
        // listing keeps both lines and the earlier discipline stays in its list.
        std::vector<std::pair<qint32, FicheEngage>> fiches;
    };
    // Quotes have no special meaning, so 0;"Quad;Moto";J;M;Zéro splits into six fields. The
    // discipline is "Quad, the category is Moto", and the later values move one place, which puts
    // Zéro in the machine field and out of the listing.
    const Cas cas[] = {
        {"trois champs: genre et nom vides",
         {QStringLiteral("12;Quad;Junior")},
         {QStringLiteral("12  Quad  Junior    ")},
         12,
         {QStringLiteral("Quad")},
         {{12, {QStringLiteral("12"), QStringLiteral("Quad"), QStringLiteral("Junior"), QString(), QString()}}}},
        {"sept champs et plus: ce qui suit la machine est ignoré",
         {QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0"),
          QStringLiteral("9;Moto;Cadet;M;Noé Gaëtan;125;3;en plus;encore")},
         {QStringLiteral("7  Quad  Senior  F  Zoé Lefèvre"), QStringLiteral("9  Moto  Cadet  M  Noé Gaëtan")},
         9,
         {QStringLiteral("Quad"), QStringLiteral("Moto")},
         {{7, {QStringLiteral("7"), QStringLiteral("Quad"), QStringLiteral("Senior"), QStringLiteral("F"), QStringLiteral("Zoé Lefèvre"), QStringLiteral("450 cm3")}},
          {9, {QStringLiteral("9"), QStringLiteral("Moto"), QStringLiteral("Cadet"), QStringLiteral("M"), QStringLiteral("Noé Gaëtan"), QStringLiteral("125")}}}},
        {"zéros en tête: gardés dans le texte, rangés à la valeur",
         {QStringLiteral("007;Quad;Junior;M;Loïc"), QStringLiteral("000000000000000000031;Quad;Junior;F;Inès")},
         {QStringLiteral("007  Quad  Junior  M  Loïc"), QStringLiteral("000000000000000000031  Quad  Junior  F  Inès")},
         31,
         {QStringLiteral("Quad")},
         {{7, {QStringLiteral("007"), QStringLiteral("Quad"), QStringLiteral("Junior"), QStringLiteral("M"), QStringLiteral("Loïc")}},
          {31, {QStringLiteral("000000000000000000031"), QStringLiteral("Quad"), QStringLiteral("Junior"), QStringLiteral("F"), QStringLiteral("Inès")}}}},
        {"dossard répété: les deux listés, les champs de la seconde ligne gardés, les deux disciplines",
         {QStringLiteral("5;Quad;Junior;M;Premier"), QStringLiteral("5;Moto;Senior;F;Second")},
         {QStringLiteral("5  Quad  Junior  M  Premier"), QStringLiteral("5  Moto  Senior  F  Second")},
         5,
         {QStringLiteral("Quad"), QStringLiteral("Moto")},
         {{5, {QStringLiteral("5"), QStringLiteral("Moto"), QStringLiteral("Senior"), QStringLiteral("F"), QStringLiteral("Second")}}}},
        {"discipline vide: une discipline à part entière",
         {QStringLiteral("3;;Junior;M;Sans discipline"), QStringLiteral("4;Quad;Junior;M;A"), QStringLiteral("8;;Senior;F;B")},
         {QStringLiteral("3    Junior  M  Sans discipline"), QStringLiteral("4  Quad  Junior  M  A"), QStringLiteral("8    Senior  F  B")},
         8,
         {QString(), QStringLiteral("Quad")},
         {{3, {QStringLiteral("3"), QString(), QStringLiteral("Junior"), QStringLiteral("M"), QStringLiteral("Sans discipline")}},
          {4, {QStringLiteral("4"), QStringLiteral("Quad"), QStringLiteral("Junior"), QStringLiteral("M"), QStringLiteral("A")}},
          {8, {QStringLiteral("8"), QString(), QStringLiteral("Senior"), QStringLiteral("F"), QStringLiteral("B")}}}},
        {"guillemets et point-virgule pris à la lettre, dossard 0 et le plus grand dossard possible",
         {QStringLiteral("0;\"Quad;Moto\";J;M;Zéro"), QStringLiteral("2147483647;Quad;J;M;Max")},
         {QStringLiteral("0  \"Quad  Moto\"  J  M"), QStringLiteral("2147483647  Quad  J  M  Max")},
         2147483647,
         {QStringLiteral("\"Quad"), QStringLiteral("Quad")},
         {{0, {QStringLiteral("0"), QStringLiteral("\"Quad"), QStringLiteral("Moto\""), QStringLiteral("J"), QStringLiteral("M"), QStringLiteral("Zéro")}},
          {2147483647, {QStringLiteral("2147483647"), QStringLiteral("Quad"), QStringLiteral("J"), QStringLiteral("M"), QStringLiteral("Max")}}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const AnalyseEngages a = analyser(c.lignes);
        EXPECT_EQ(a.listing, c.listing);
        EXPECT_EQ(a.plus_grand_dossard(), c.plus_grand_dossard);
        // Element 0 is an empty placeholder, so disciplines are numbered from 1 and
        // nbre_disciplines() is the size less one. An empty discipline adds an entry of its own
        // after it: the fifth case gives "", "", "Quad" and a count of 2.
        EXPECT_EQ(a.liste_disciplines, QStringList{QString()} + c.disciplines);
        EXPECT_EQ(a.nbre_disciplines(), c.disciplines.size());
        EXPECT_EQ(fiches(a), c.fiches);
    }
}

TEST_F(Recensements, LignesBlanchesSauteesPartout) {
    // LF or CR LF, blank lines first, between riders and at the end, a last line without end.
    ecrire_octets(chemin(), QByteArrayLiteral("\r\n   \r\n1;Quad;Junior;M;H\xE9l\xE8ne\r\n\n  \n"
                                              "2;Quad;Senior;F;Zo\xE9\r\n\r\n3;Moto;Cadet;M;No\xE9"));
    // Calls the analysis directly, because analyser() would overwrite these bytes.
    const AnalyseEngages a = analyser_engages(chemin());
    EXPECT_EQ(a.listing, (QStringList{QStringLiteral("1  Quad  Junior  M  Hélène"), QStringLiteral("2  Quad  Senior  F  Zoé"),
                                      QStringLiteral("3  Moto  Cadet  M  Noé")}));
    EXPECT_EQ(a.plus_grand_dossard(), 3);
    EXPECT_EQ(a.fiches.size(), 3u);
}

TEST_F(Recensements, DossardIncorrectRefuseToutLeFichier) {
    // Each bad bib comes after good lines: the whole analysis is refused, with the bib field's
    // text in the message.
    const QString mauvais[] = {
        QStringLiteral("+12"), QStringLiteral("-3"), QStringLiteral(" 12"), QStringLiteral("12 "),
        QStringLiteral("1a"), QStringLiteral("a1"), QStringLiteral("2147483648"),
        QStringLiteral("99999999999999999999999"), QStringLiteral("1²"), QString(), QStringLiteral("\"4\""),
    };
    // Signs and spaces are refused, unlike in the count of a planning's computation line, where a
    // leading space and a plus sign pass. 2147483648 is one past the largest qint32, ² is a
    // numeric character but not a decimal digit, and the empty QString makes a line that starts
    // with a semicolon.
    for (const QString& dossard : mauvais) {
        SCOPED_TRACE(dossard.toStdString());
        reecrire_fichier(chemin(), {QStringLiteral("1;Quad;Junior;M;A"), QStringLiteral("2;Quad;Junior;M;B"),
                                    dossard + QStringLiteral(";Quad;Junior;M;C"), QStringLiteral("4;Quad;Junior;M;D")});
        try {
            analyser_engages(chemin());
            ADD_FAILURE() << "analyse acceptée";
        } catch (const ErreurFormat& e) {
            // This form of arg replaces %1 and %2 in one pass. For +12 the message quotes the
            // whole line +12;Quad;Junior;M;C, then '+12' alone.
            EXPECT_EQ(e.message(), QStringLiteral("Fichier « engages.csv », ligne 3 « %1;Quad;Junior;M;C » : "
                                                  "'%2' n'est pas une valeur entière correcte.")
                                       .arg(dossard, dossard));
        }
    }
    // A line without any ";" is all bib.
    reecrire_fichier(chemin(), {QStringLiteral("1;Quad;Junior;M;A"), QStringLiteral("Liste des pilotes")});
    try {
        analyser_engages(chemin());
        ADD_FAILURE() << "analyse acceptée";
    } catch (const ErreurFormat& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fichier « engages.csv », ligne 2 « Liste des pilotes » : "
                                              "'Liste des pilotes' n'est pas une valeur entière correcte."));
    }
}

TEST_F(Recensements, FichierAbsentSansErreurDossierSignale) {
    // An empty path is treated like a missing file: both give an analysis with no rider and no
    // error.
    for (const QString& chemin_absent : {dossier.filePath(QStringLiteral("absent.csv")), QString()}) {
        SCOPED_TRACE(chemin_absent.toStdString());
        const AnalyseEngages a = analyser_engages(chemin_absent);
        EXPECT_EQ(a.plus_grand_dossard(), 0);
        EXPECT_TRUE(a.listing.isEmpty());
        EXPECT_TRUE(a.fiches.empty());
        // Even an empty analysis keeps element 0, so the numbering from 1 holds without a special
        // case.
        EXPECT_EQ(a.liste_disciplines, QStringList{QString()});
    }
    ecrire_octets(chemin(), QByteArray());
    EXPECT_EQ(analyser_engages(chemin()).nbre_disciplines(), 0);
    // A folder where the file should be is not an absent file: the operator is told.
    try {
        analyser_engages(dossier.path());
        ADD_FAILURE() << "analyse acceptée";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(e.message(), QStringLiteral("« %1 » est un dossier, pas un fichier : indiquez le fichier lui-même, "
                                              "puis recommencez.").arg(QDir::toNativeSeparators(dossier.path())));
    }
}

// ---------------------------------------------------------------------------------------
// The census

// Riders in a file order that differs from the bib order; bib 2 is given twice (the second
// line counts), bib 0 is never counted, "junior" differs from "Junior" by its case.
const QStringList engages_recensement = {
    QStringLiteral("12;Quad;Senior;M;Cédric"),  QStringLiteral("2;Moto;Senior;F;Ancienne ligne"),
    QStringLiteral("3;Quad;Junior;F;Maëlle"),   QStringLiteral("1;Quad;Junior;M;Hélène"),
    QStringLiteral("0;Quad;Junior;M;Zéro"),     QStringLiteral("5;Quad;junior;M;Noé"),
    QStringLiteral("2;Quad;Senior;F;Zoé"),      QStringLiteral("4;Moto;Junior;M;Loïc"),
};

TEST_F(Recensements, TextesSelonLesOptionsDeMelange) {
    const AnalyseEngages a = analyser(engages_recensement);
    // Disciplines are listed in order of first appearance in the file: Quad from bib 12, then Moto
    // from the first line of bib 2, even though a later line replaces that record.
    ASSERT_EQ(a.liste_disciplines, (QStringList{QString(), QStringLiteral("Quad"), QStringLiteral("Moto")}));
    struct Cas {
        bool melange_categories;
        bool melange_sexes;
        // Categories come in the order in which they are first met going up through the bibs, not
        // down the file. Quad has bibs 1, 2, 3, 5 and 12, so with nothing merged the order is
        // Junior M, Senior F, Junior F, junior M, Senior M, although bib 12 opens the file.
        QStringList memo1;
        std::vector<QStringList> memo2;
    };
    // Merging categories leaves the sex as the key (M has 1, 5 and 12); merging sexes leaves the
    // category (Junior has 1 and 3). With both merged the label "Une seule catégorie " keeps its
    // final space, which with the usual two spaces before the count makes three in memo1.
    const Cas cas[] = {
        {false, false,
         {QStringLiteral("5 Pilotes dans la discipline dont:"), QString(), QStringLiteral("Junior M  1 Pilote"),
          QStringLiteral("Senior F  1 Pilote"), QStringLiteral("Junior F  1 Pilote"), QStringLiteral("junior M  1 Pilote"),
          QStringLiteral("Senior M  1 Pilote")},
         {{QStringLiteral("Catégorie: Junior M"), QString(), QStringLiteral("1  Hélène")},
          {QStringLiteral("Catégorie: Senior F"), QString(), QStringLiteral("2  Zoé")},
          {QStringLiteral("Catégorie: Junior F"), QString(), QStringLiteral("3  Maëlle")},
          {QStringLiteral("Catégorie: junior M"), QString(), QStringLiteral("5  Noé")},
          {QStringLiteral("Catégorie: Senior M"), QString(), QStringLiteral("12  Cédric")}}},
        {true, false,
         {QStringLiteral("5 Pilotes dans la discipline dont:"), QString(), QStringLiteral("M  3 Pilotes"),
          QStringLiteral("F  2 Pilotes")},
         {{QStringLiteral("Catégorie: M"), QString(), QStringLiteral("1  Hélène"), QStringLiteral("5  Noé"), QStringLiteral("12  Cédric")},
          {QStringLiteral("Catégorie: F"), QString(), QStringLiteral("2  Zoé"), QStringLiteral("3  Maëlle")}}},
        {false, true,
         {QStringLiteral("5 Pilotes dans la discipline dont:"), QString(), QStringLiteral("Junior  2 Pilotes"),
          QStringLiteral("Senior  2 Pilotes"), QStringLiteral("junior  1 Pilote")},
         {{QStringLiteral("Catégorie: Junior"), QString(), QStringLiteral("1  Hélène"), QStringLiteral("3  Maëlle")},
          {QStringLiteral("Catégorie: Senior"), QString(), QStringLiteral("2  Zoé"), QStringLiteral("12  Cédric")},
          {QStringLiteral("Catégorie: junior"), QString(), QStringLiteral("5  Noé")}}},
        {true, true,
         {QStringLiteral("5 Pilotes dans la discipline dont:"), QString(), QStringLiteral("Une seule catégorie   5 Pilotes")},
         {{QStringLiteral("Catégorie: Une seule catégorie "), QString(), QStringLiteral("1  Hélène"), QStringLiteral("2  Zoé"),
           QStringLiteral("3  Maëlle"), QStringLiteral("5  Noé"), QStringLiteral("12  Cédric")}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "catégories " << c.melange_categories << ", sexes " << c.melange_sexes);
        const Recensement r = recherche_categorie(a, QStringLiteral("Quad"), c.melange_categories, c.melange_sexes);
        EXPECT_EQ(texte_recensement(r), c.memo1);
        ASSERT_EQ(r.nbre_categories(), static_cast<int>(c.memo2.size()));
        // Categories are numbered from 1 while memo2 starts at 0; the ASSERT on the sizes keeps
        // this index in range.
        for (int j = 1; j <= r.nbre_categories(); ++j)
            EXPECT_EQ(texte_categorie(r, j), c.memo2[static_cast<std::size_t>(j - 1)]);
    }
}

TEST_F(Recensements, UnPiloteEtAucunPilote) {
    const AnalyseEngages a = analyser(engages_recensement);
    // Bib 2's first line was "Moto": only its second line counts, so one Moto rider is left.
    const Recensement moto = recherche_categorie(a, QStringLiteral("Moto"), false, false);
    // The singular is used for exactly one rider, in the heading as in the category line; zero
    // takes the plural, as the next case shows.
    EXPECT_EQ(texte_recensement(moto), (QStringList{QStringLiteral("1 Pilote dans la discipline dont:"), QString(),
                                                    QStringLiteral("Junior M  1 Pilote")}));
    // No rider: the plural, no category line, and an empty composition panel.
    const Recensement kart = recherche_categorie(a, QStringLiteral("Kart"), false, false);
    EXPECT_EQ(texte_recensement(kart), (QStringList{QStringLiteral("0 Pilotes dans la discipline dont:"), QString()}));
    // This census lists no category, so number 1 is out of range, and the call must still return a
    // heading with an empty name.
    EXPECT_EQ(texte_categorie(kart, 1), (QStringList{QStringLiteral("Catégorie: "), QString()}));
}

TEST_F(Recensements, DossardZeroJamaisCompte) {
    const AnalyseEngages a = analyser({QStringLiteral("0;Quad;Junior;M;Zéro")});
    // Bib 0 is valid for the analysis: it is listed and its discipline is recorded. The census
    // alone leaves it out, so a discipline can exist with no rider to count.
    EXPECT_EQ(a.listing, QStringList{QStringLiteral("0  Quad  Junior  M  Zéro")});
    EXPECT_EQ(a.nbre_disciplines(), 1);
    EXPECT_EQ(texte_recensement(recherche_categorie(a, QStringLiteral("Quad"), true, true)),
              (QStringList{QStringLiteral("0 Pilotes dans la discipline dont:"), QString()}));
}

// Random files of small bibs (repeated, 0 included, in any order, with empty texts): the
// program's analysis and census give exactly what the per-bib arrays give.
TEST_F(Recensements, CommeLesTableauxParDossard) {
    // The fixed seed makes a failing file come back on the next run. Plain modulo ties the draws
    // to mt19937, whose output the C++ standard fixes, unlike that of the standard distributions.
    std::mt19937 alea(20260614);
    const QStringList disciplines{QStringLiteral("Quad"), QStringLiteral("Moto"), QString(), QStringLiteral("quad")};
    const QStringList categories{QStringLiteral("Junior"), QStringLiteral("Senior"), QString(), QStringLiteral("junior")};
    const QStringList genres{QStringLiteral("M"), QStringLiteral("F"), QString()};
    const auto tirer = [&alea](const QStringList& l) { return l.at(static_cast<int>(alea() % l.size())); };
    for (int essai = 0; essai < 40; ++essai) {
        QStringList lignes;
        const int n = static_cast<int>(alea() % 30);
        for (int i = 0; i < n; ++i) {
            // Bibs from 0 to 24 for up to 29 lines make repeats frequent.
            const unsigned dossard = alea() % 25;
            // About one line in four gets an extra zero in front, such as 07 for 7, or 00, which
            // is still bib 0. The name carries the line index, so the category texts show which of
            // several lines for one bib was kept.
            lignes << QStringLiteral("%1%2;%3;%4;%5;Pilote %6")
                          .arg(alea() % 4 == 0 ? QStringLiteral("0") : QString(), QString::number(dossard),
                               tirer(disciplines), tirer(categories), tirer(genres), QString::number(i));
        }
        SCOPED_TRACE(lignes.join(QLatin1Char('|')).toStdString());
        const AnalyseEngages a = analyser(lignes);
        // A new reference for each file, fed with the lines themselves, whereas analyser() writes
        // them to disk and reads them back.
        RecensementLitteral l;
        l.analyser(lignes);
        EXPECT_EQ(a.listing, l.listing);
        EXPECT_EQ(a.plus_grand_dossard(), l.plus_grand_dossard);
        EXPECT_EQ(std::vector<QString>(a.liste_disciplines.begin(), a.liste_disciplines.end()), l.liste_disciplines);
        // Starts at 1 to skip the placeholder; an empty discipline that was drawn has its own
        // number and is compared like the others.
        for (int d = 1; d <= a.nbre_disciplines(); ++d) {
            for (const bool mc : {false, true}) {
                for (const bool ms : {false, true}) {
                    const Recensement r = recherche_categorie(a, a.liste_disciplines.at(d), mc, ms);
                    const RecensementLitteral::Textes attendu = l.recenser(a.liste_disciplines.at(d), mc, ms);
                    EXPECT_EQ(texte_recensement(r), attendu.memo1);
                    // A mismatch ends the whole test here, as the loop below could otherwise read
                    // past the end of memo2.
                    ASSERT_EQ(static_cast<std::size_t>(r.nbre_categories()), attendu.memo2.size());
                    for (int j = 1; j <= r.nbre_categories(); ++j)
                        EXPECT_EQ(texte_categorie(r, j), attendu.memo2[static_cast<std::size_t>(j - 1)]);
                }
            }
        }
    }
}

} // namespace
