// The draw of the groups: its generator, the group sizes, the dealing and the category keys.
#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "noyau/planning.h"
#include "noyau/tirage.h"
#include "support/fichiers_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Builds the rider that the group-forming tests share, so each states only what the draw looks at:
// bib, discipline, category and genre. The name comes from the bib and the last argument is 0,
// which makes a written line predictable: bib 5 gives "5;Quad;Senior;F;Pilote 5;450 cm3;0". The
// text goes through fromUtf8 because literals here may hold accented letters.
Pilote engage(qint32 dossard, const char* discipline, const char* categorie, const char* genre) {
    return pilote_engage(dossard, QString::fromUtf8(discipline), QString::fromUtf8(categorie), QString::fromUtf8(genre),
                         QStringLiteral("Pilote %1").arg(dossard), QStringLiteral("450 cm3"), 0);
}

// Keeps the riders in their order within the group, so comparing these lists checks the dealing
// order as well as who is in the group.
QList<qint32> dossards(const GroupeTire& groupe) {
    QList<qint32> liste;
    for (const Pilote& p : groupe.pilotes)
        liste << p.dossard;
    return liste;
}

TEST(Tirage, LeGenerateurSuitUneSequenceFixee) {
    // SplitMix64's published sequence for the seed 0: the same on every machine and compiler.
    GenerateurTirage generateur(0);
    // The order of the three calls matters: each one advances the generator's state and returns
    // the next value of the sequence.
    EXPECT_EQ(generateur.suivant(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(generateur.suivant(), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(generateur.suivant(), 0x06C45D188009454FULL);
}

TEST(Tirage, UnEntierInferieurABorneSansPreference) {
    GenerateurTirage generateur(2026);
    // A bound of 1 leaves 0 as the only possible result, the smallest case of the exclusive upper
    // bound.
    EXPECT_EQ(generateur.inferieur_a(1), 0u);
    int comptes[6] = {};
    // 60000 draws over 6 values give 10000 expected per value, with a standard deviation of about
    // 91. The margin of 500 on either side is therefore more than five deviations wide, and the
    // fixed seed makes the counts the same on each run.
    for (int k = 0; k < 60000; ++k) {
        const quint32 tire = generateur.inferieur_a(6);
        // ASSERT rather than EXPECT, because the value indexes comptes on the next line: a 6 would
        // write past the array, so the test has to stop first.
        ASSERT_LT(tire, 6u);
        ++comptes[tire];
    }
    for (const int compte : comptes) {
        EXPECT_GT(compte, 9500);
        EXPECT_LT(compte, 10500);
    }
}

TEST(Tirage, TaillesDesGroupes) {
    struct Cas {
        int pilotes;
        int maxi;
        QList<int> tailles;
    };
    // The number of groups is the rider count divided by the maximum, rounded up, and the sizes
    // differ by one at most, larger groups first. For 19 riders at 8: three groups, 19 = 3 x 6 +
    // 1, hence 7, 6, 6. For 60 at 8: eight groups, 60 = 8 x 7 + 4, hence four of 8 and then four
    // of 7. No riders means no groups, not one empty group.
    const Cas cas[] = {
        {0, 8, {}},
        {1, 8, {1}},
        {7, 8, {7}},
        {8, 8, {8}},
        {9, 8, {5, 4}},
        {19, 8, {7, 6, 6}},
        {60, 8, {8, 8, 8, 8, 7, 7, 7, 7}},
        {60, 999, {60}},
        {5, 1, {1, 1, 1, 1, 1}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(tailles_groupes(c.pilotes, c.maxi), c.tailles) << c.pilotes << " pilotes, " << c.maxi << " au plus";
}

TEST(Tirage, LettresDesGroupes) {
    // Letters count as spreadsheet columns do, with no zero digit. The 26 single letters take 0 to
    // 25 and the 676 pairs take 26 to 701, so 702 is the first with three letters. The cases sit
    // on both sides of each change of length.
    const std::pair<int, const char*> cas[] = {{0, "A"}, {1, "B"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& [i, lettre] : cas)
        EXPECT_EQ(lettre_groupe(i), QString::fromLatin1(lettre)) << i;
}

TEST(Tirage, LeMemeNumeroDonneLeMemeTirage) {
    // Nineteen riders of one key, eight at most per group: three groups of 7, 6 and 6, dealt
    // from the shuffle of draw number 2026 (worked out apart from the program, with the
    // generator's published definition).
    QList<Pilote> engages;
    for (int d = 1; d <= 19; ++d)
        engages << engage(d, "Quad", "Senior", "M");
    const OptionsTirage options{false, false, 8};
    const QList<GroupeTire> groupes = tirer_groupes(engages, options, 2026);
    // Stops the test on a wrong count, since the lines below index groups 0 to 2.
    ASSERT_EQ(groupes.size(), 3);
    EXPECT_EQ(dossards(groupes[0]), (QList<qint32>{12, 5, 19, 17, 2, 11, 1}));
    EXPECT_EQ(dossards(groupes[1]), (QList<qint32>{3, 16, 7, 18, 8, 6}));
    EXPECT_EQ(dossards(groupes[2]), (QList<qint32>{13, 9, 14, 10, 15, 4}));
    EXPECT_EQ(groupes[0].lettre, QStringLiteral("A"));
    EXPECT_EQ(groupes[2].lettre, QStringLiteral("C"));
    // With neither mix switched on, the key is the category and the genre joined by a space.
    EXPECT_EQ(groupes[1].cle, QStringLiteral("Senior M"));

    // Replayed, and from the entrants in another order: the same groups.
    QList<Pilote> melanges = engages;
    std::reverse(melanges.begin(), melanges.end());
    // The result has to depend on the number and on who is entered, not on the order of the list.
    // A shuffle applied straight to the list as received would fail the reversed case.
    EXPECT_EQ(tirer_groupes(engages, options, 2026), groupes);
    EXPECT_EQ(tirer_groupes(melanges, options, 2026), groupes);
    // Another number, another draw.
    EXPECT_NE(tirer_groupes(engages, options, 2027), groupes);
}

TEST(Tirage, UnSeulGenerateurPourToutesLesCles) {
    // Two keys drawn one after the other from the same sequence (number 7, three at most).
    QList<Pilote> engages;
    for (int d = 1; d <= 5; ++d)
        engages << engage(d, "Quad", "Junior", "M");
    // Bibs 6 to 9 form the second key. At three per group, the five Juniors split into 3 and 2 and
    // the four Seniors into 2 and 2, which makes the four groups asserted below.
    for (int d = 6; d <= 9; ++d)
        engages << engage(d, "Quad", "Senior", "M");
    const QList<GroupeTire> groupes = tirer_groupes(engages, {false, false, 3}, 7);
    ASSERT_EQ(groupes.size(), 4);
    EXPECT_EQ(dossards(groupes[0]), (QList<qint32>{3, 2, 1}));
    EXPECT_EQ(dossards(groupes[1]), (QList<qint32>{5, 4}));
    // These values are for a Senior shuffle that carries on from where the Junior one left the
    // generator. Restarting the generator for each key, or taking the keys in another order,
    // changes which numbers the Seniors receive.
    EXPECT_EQ(dossards(groupes[2]), (QList<qint32>{6, 9}));
    EXPECT_EQ(dossards(groupes[3]), (QList<qint32>{7, 8}));
    EXPECT_EQ(groupes[2].cle, QStringLiteral("Senior M"));
    // Letters start again at A for each key, so a letter alone does not identify a group.
    EXPECT_EQ(groupes[2].lettre, QStringLiteral("A"));
}

TEST(Tirage, LesClesSelonLesDeuxMelanges) {
    // Two disciplines; in Quad juniors and seniors of both genres, in Kart one rider alone.
    const QList<Pilote> engages{engage(4, "Quad", "Junior", "M"),  engage(2, "Quad", "Senior", "F"),
                                engage(9, "Kart", "Senior", "M"),  engage(1, "Quad", "Junior", "F"),
                                engage(3, "Quad", "Senior", "M"),  engage(5, "Quad", "Junior", "M")};
    struct Cas {
        bool categories;
        bool sexes;
        QStringList cles; // discipline:key, in the order of the groups
    };
    // Each mix removes one part of the key: mixing categories leaves the genre, mixing genres
    // leaves the category, and both together give a fixed label whose trailing space belongs to
    // the key. The expected order follows the lowest bib under each key, not the entry order: in
    // the first case the keys start at bibs 1, 2, 3, 4 and 9, although bib 4 is entered first.
    const Cas cas[] = {
        {false, false, {"Quad:Junior F", "Quad:Senior F", "Quad:Senior M", "Quad:Junior M", "Kart:Senior M"}},
        {true, false, {"Quad:F", "Quad:M", "Kart:M"}},
        {false, true, {"Quad:Junior", "Quad:Senior", "Kart:Senior"}},
        {true, true, {"Quad:Une seule catégorie ", "Kart:Une seule catégorie "}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.categories << c.sexes);
        const QList<GroupeTire> groupes = tirer_groupes(engages, {c.categories, c.sexes, 8}, 1);
        QStringList cles;
        QSet<qint32> vus;
        for (const GroupeTire& g : groupes) {
            cles << g.discipline + QLatin1Char(':') + g.cle;
            for (const Pilote& p : g.pilotes) {
                // Disciplines stay apart even when both mixes are on.
                EXPECT_EQ(p.discipline, g.discipline);
                EXPECT_FALSE(vus.contains(p.dossard)) << p.dossard;
                vus.insert(p.dossard);
            }
        }
        EXPECT_EQ(cles, c.cles);
        EXPECT_EQ(vus.size(), engages.size()); // every rider in exactly one group
    }
    // The lone Kart rider is a group of one.
    const QList<GroupeTire> groupes = tirer_groupes(engages, {false, false, 8}, 1);
    EXPECT_EQ(dossards(groupes.last()), QList<qint32>{9});
}

TEST(Tirage, LesOptionsSontLuesEtVerifiees) {
    // The padded " 12 " has to read as 12, and 999 is the highest rider count accepted.
    const TextesOptionsTirage justes{QStringLiteral("8"), QStringLiteral("10"), QStringLiteral(" 12 "),
                                     QStringLiteral("999"), QStringLiteral("2")};
    OptionsTirage depart;
    // These two switches have no text field, so they can only reach the result by being carried
    // over from depart.
    depart.melange_sexes = true;
    depart.repechage = true;
    const OptionsTirage lues = lire_options_tirage(justes, depart);
    EXPECT_EQ(lues.pilotes_par_groupe, 8);
    EXPECT_EQ(lues.pilotes_quart, 10);
    EXPECT_EQ(lues.pilotes_demi, 12);
    EXPECT_EQ(lues.pilotes_finale, 999);
    EXPECT_EQ(lues.manches_qualificatives, 2);
    EXPECT_TRUE(lues.melange_sexes);
    EXPECT_TRUE(lues.repechage);

    // A bad field is named, with what it holds and what it must hold.
    struct Cas {
        TextesOptionsTirage textes;
        const char* debut;
    };
    // Returns a copy of the valid texts with a single field replaced, so the field named in the
    // message can only be the broken one. The index follows the order of champs, from 0 for riders
    // per group to 4 for qualifying rounds.
    const auto avec = [&](int champ, const char* texte) {
        TextesOptionsTirage t = justes;
        QString* champs[] = {&t.pilotes_par_groupe, &t.pilotes_quart, &t.pilotes_demi, &t.pilotes_finale,
                             &t.manches_qualificatives};
        *champs[champ] = QString::fromUtf8(texte);
        return t;
    };
    // 0 and 1000 lie just outside the range of 1 to 999, while the rounds stop at 3, so 4 is
    // refused there. "+5" is refused for its sign, although its value is in range.
    const Cas cas[] = {
        {avec(0, "0"), "« Nbre de pilotes par groupe » : « 0 » n'est pas un nombre entier de 1 à 999."},
        {avec(0, "1000"), "« Nbre de pilotes par groupe » : « 1000 » n'est pas un nombre entier de 1 à 999."},
        {avec(1, "dix"), "« Nbre de pilotes pour le 1/4 de finale » : « dix » n'est pas un nombre entier de 1 à 999."},
        {avec(2, ""), "« Nbre de pilotes pour la 1/2 de finale » : le champ vide n'est pas un nombre entier de 1 à 999."},
        {avec(3, "+5"), "« Nbre de pilotes pour la finale » : « +5 » n'est pas un nombre entier de 1 à 999."},
        {avec(4, "4"), "« Nbre de manches Qualificatives » : « 4 » n'est pas un nombre entier de 1 à 3."},
    };
    for (const Cas& c : cas) {
        try {
            lire_options_tirage(c.textes, depart);
            // Reached only when nothing was thrown; without it, an accepted bad value would pass
            // unnoticed.
            ADD_FAILURE() << c.debut;
        } catch (const ErreurFormat& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.debut))) << e.message().toStdString();
        }
    }
}

TEST(Tirage, LeNomDuFichierDUnGroupe) {
    // The name joins discipline, key and letter with single spaces. An empty discipline leaves no
    // leading space, and the trailing space of the mixed key does not double up before the letter.
    // The characters / : and ? each become an underscore, so "Open: 125?" gives "Open_ 125_".
    const std::pair<GroupeTire, const char*> cas[] = {
        {{QStringLiteral("Quad"), QStringLiteral("Junior M"), QStringLiteral("A"), {}}, "Quad Junior M A"},
        {{QStringLiteral("Quad"), QStringLiteral("Une seule catégorie "), QStringLiteral("B"), {}},
         "Quad Une seule catégorie B"},
        {{QString(), QStringLiteral("Senior"), QStringLiteral("AA"), {}}, "Senior AA"},
        {{QStringLiteral("Moto/Cross"), QStringLiteral("Open: 125?"), QStringLiteral("C"), {}}, "Moto_Cross Open_ 125_ C"},
    };
    for (const auto& [groupe, nom] : cas)
        EXPECT_EQ(nom_fichier_groupe(groupe), QString::fromUtf8(nom));
}

TEST(Tirage, LesFichiersDesGroupesSontEcritsApresAvoirTousEteVerifies) {
    QTemporaryDir dossier;
    // The trailing slash is needed because file names are appended directly to this string.
    const QString rep = dossier.path() + QLatin1Char('/');
    Pilote marchal = engage(12, "Quad", "Junior", "M");
    marchal.nom = QStringLiteral("Hélène Marchal");
    marchal.points = 7; // points carried in are not drawn into the groups
    Pilote noel = engage(3, "Quad", "Junior", "M");
    noel.nom = QStringLiteral("Cédric Noël");
    // Bib 12 is placed before bib 3 on purpose: the file has to keep the drawn order, not sort by
    // bib.
    const QList<GroupeTire> groupes{
        {QStringLiteral("Quad"), QStringLiteral("Junior M"), QStringLiteral("A"), {marchal, noel}},
        {QStringLiteral("Quad"), QStringLiteral("Senior F"), QStringLiteral("A"), {engage(5, "Quad", "Senior", "F")}},
    };
    // The returned names follow the order of the groups and carry no directory.
    EXPECT_EQ(ecrire_fichiers_groupes(rep, groupes),
              (QStringList{QStringLiteral("Quad Junior M A"), QStringLiteral("Quad Senior F A")}));
    // In the drawn order, as entrants files: Windows-1252, CR LF.
    EXPECT_EQ(octets_du_fichier(rep + QStringLiteral("Quad Junior M A")),
              octets_crlf({QStringLiteral("12;Quad;Junior;M;Hélène Marchal;450 cm3;0"),
                           QStringLiteral("3;Quad;Junior;M;Cédric Noël;450 cm3;0")}));
    EXPECT_EQ(lire_lignes(rep + QStringLiteral("Quad Senior F A")),
              QStringList{QStringLiteral("5;Quad;Senior;F;Pilote 5;450 cm3;0")});

    // A refusal anywhere writes nothing at all.
    struct Cas {
        QList<GroupeTire> groupes;
        const char* debut;
    };
    Pilote hors_1252 = engage(9, "Kart", "Senior", "M");
    // Ł has no code in Windows-1252, so this rider cannot be encoded in an entrants file.
    hors_1252.nom = QStringLiteral("Łukasz");
    // Each case puts the trouble in or with the second group, so writing the groups one by one as
    // they are checked would leave the first file behind. In the first case, "Senior/M" and
    // "Senior:M" are different keys that both become "Senior_M", and the two names collide only
    // after that replacement.
    const Cas cas[] = {
        {{{QStringLiteral("Kart"), QStringLiteral("Senior/M"), QStringLiteral("A"), {engage(1, "Kart", "Senior/M", "")}},
          {QStringLiteral("Kart"), QStringLiteral("Senior:M"), QStringLiteral("A"), {engage(2, "Kart", "Senior:M", "")}}},
         "Les groupes A de « Kart Senior/M » et A de « Kart Senior:M » auraient le même fichier, « Kart Senior_M A »"},
        {{{QStringLiteral("Kart"), QStringLiteral("Senior M"), QStringLiteral("A"), {engage(1, "Kart", "Senior", "M")}},
          {QStringLiteral("Planning"), QStringLiteral("Courses.txt"), QString(), {engage(2, "Planning", "", "")}}},
         "Le groupe de « Planning Courses.txt » prendrait le nom du planning de la course, « Planning Courses.txt »"},
        {{{QStringLiteral("Kart"), QStringLiteral("Senior M"), QStringLiteral("A"), {engage(1, "Kart", "Senior", "M")}},
          {QStringLiteral("Kart"), QStringLiteral("Senior M"), QStringLiteral("B"), {hors_1252}}},
         ""},
    };
    for (const Cas& c : cas) {
        // A fresh directory for each case, so a file left by one cannot affect the check of the
        // next.
        QTemporaryDir vide;
        const QString ailleurs = vide.path() + QLatin1Char('/');
        try {
            ecrire_fichiers_groupes(ailleurs, c.groupes);
            ADD_FAILURE() << c.debut;
        } catch (const ErreurFormat& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.debut))) << e.message().toStdString();
        }
        // Placed after the catch so that it runs whether or not the call threw.
        EXPECT_TRUE(QDir(ailleurs).entryList(QDir::Files).isEmpty()) << c.debut;
    }
}

} // namespace
