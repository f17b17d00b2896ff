// The decoders' text lines, "transponder;time": both forms of the time, spaces, line ends,
// lines that do not read, lines split over reads.

#include "decodeur/protocole_texte.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// Takes out what the reader can give so far, stopping at the first empty answer. A line still
// lacking its end stays in the reader, so this can be called after each piece and the results
// joined.
QList<PassageTexte> lire_tout(LecteurLignesDecodeur& lecteur) {
    QList<PassageTexte> passages;
    while (const std::optional<PassageTexte> passage = lecteur.suivant())
        passages.append(*passage);
    return passages;
}

} // namespace

// Times are microseconds since midnight: 10:02:05 is 10 * 3600 + 2 * 60 + 5 = 36125 s, hence
// 36'125'000'000. The rows pair each limit with its neighbour: 4294967295 is the largest 32-bit
// transponder and one more is refused, six decimals pass and seven do not. The hour may have one
// digit, the minutes must have two.
TEST(LigneDecodeur, TableDeLignes) {
    const struct {
        const char* ligne;
        // Empty for a line that must be refused.
        std::optional<PassageTexte> attendu;
    } cas[] = {
        {"1003;36125.43", PassageTexte{1003, 36'125'430'000}},
        {"1003;36125", PassageTexte{1003, 36'125'000'000}},
        {"1003;36125.123456", PassageTexte{1003, 36'125'123'456}},
        {"7;0.5", PassageTexte{7, 500'000}},
        {"1003;10:02:05.432", PassageTexte{1003, 36'125'432'000}},
        {"1003;10:02:05", PassageTexte{1003, 36'125'000'000}},
        {"1003;9:02:05.000001", PassageTexte{1003, 32'525'000'001}},
        {"1003;23:59:59.999999", PassageTexte{1003, 86'399'999'999}},
        {"  1003 ;\t10:02:05.432  ", PassageTexte{1003, 36'125'432'000}},
        {"4294967295;1", PassageTexte{4294967295u, 1'000'000}},
        {"4294967296;1", std::nullopt},
        {"1003;36125.1234567", std::nullopt},
        {"1003;36125.", std::nullopt},
        {"1003;86400", std::nullopt},
        {"1003;24:00:00", std::nullopt},
        {"1003;10:60:00", std::nullopt},
        {"1003;10:02:60", std::nullopt},
        {"1003;10:2:05", std::nullopt},
        {"1003;10:02", std::nullopt},
        {"1003;-5", std::nullopt},
        {"-1003;5", std::nullopt},
        {"10 03;5", std::nullopt},
        {"1003;5;6", std::nullopt},
        {"1003", std::nullopt},
        {";5", std::nullopt},
        {"1003;", std::nullopt},
        {"abc;10:02:05", std::nullopt},
        {"1003;1e3", std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ligne);
        // Comparing the optionals checks refusal and value at once: an unexpected reading fails
        // just as a wrong time does.
        EXPECT_EQ(lire_ligne_passage(c.ligne), c.attendu);
    }
}

// Two lines count as unreadable, the words and the hour 99; the empty line is passed over without
// being counted.
TEST(LecteurLignesDecodeur, FluxCoupeEtLignesIllisibles) {
    const QByteArray flux = "1001;36000.5\r\n"
                            "n'importe quoi\n"
                            "\r\n"
                            "1002 ; 10:00:01.25\n"
                            "1003;99:00:00\r\n"
                            "1004;36002\n"
                            "1005;36003"; // its line end has not come yet
    const QList<PassageTexte> attendus = {{1001, 36'000'500'000}, {1002, 36'001'250'000}, {1004, 36'002'000'000}};
    // Whole, then split at every place, then byte by byte: the same passings, the same count.
    QList<QList<QByteArray>> decoupages = {{flux}};
    // Both pieces are never empty, and the cuts include the one between \r and \n.
    for (qsizetype i = 1; i < flux.size(); ++i)
        decoupages.append({flux.first(i), flux.sliced(i)});
    QList<QByteArray> octets;
    for (const char c : flux)
        octets.append(QByteArray(1, c));
    decoupages.append(octets);
    for (const QList<QByteArray>& morceaux : decoupages) {
        SCOPED_TRACE(morceaux.first().size());
        // A new reader for each split, since it keeps both its count and its unfinished line.
        LecteurLignesDecodeur lecteur;
        QList<PassageTexte> lus;
        for (const QByteArray& morceau : morceaux) {
            lecteur.ajouter(morceau);
            // Reading after every piece asks for a passing while half a line is waiting, which
            // must neither give one nor lose the half.
            lus += lire_tout(lecteur);
        }
        EXPECT_EQ(lus, attendus);
        EXPECT_EQ(lecteur.lignes_illisibles(), 2);
        // The missing line end alone completes 1005, which shows that its bytes were kept through
        // every split.
        lecteur.ajouter("\n");
        EXPECT_EQ(lecteur.suivant(), (PassageTexte{1005, 36'003'000'000}));
    }
}

TEST(LecteurLignesDecodeur, LigneSansFinBornee) {
    // A stream that never ends its line is counted once and dropped to its end; the next line
    // reads.
    LecteurLignesDecodeur lecteur;
    lecteur.ajouter("1001;");
    for (int i = 0; i < 1000; ++i) {
        lecteur.ajouter(QByteArray(1000, '1'));
        ASSERT_FALSE(lecteur.suivant().has_value());
        // A million bytes go in, yet what is held stays bounded after each read.
        ASSERT_LE(lecteur.octets_en_attente(), LecteurLignesDecodeur::LONGUEUR_MAXIMALE);
    }
    // The "2;3" here is the tail of the overlong line. Taken alone it would read as transponder 2
    // at 3 s, so the reader must drop up to the line end before it starts reading again.
    lecteur.ajouter("2;3\n1006;36000\n");
    EXPECT_EQ(lire_tout(lecteur), (QList<PassageTexte>{{1006, 36'000'000'000}}));
    EXPECT_EQ(lecteur.lignes_illisibles(), 1);
}

TEST(LignePassage, FormeEnvoyeeRelue) {
    // The time sent is cut to the millisecond, not rounded: .432999 gives .432.
    EXPECT_EQ(ligne_passage(1003, 36'125'432'999), QByteArray("1003;36125.432\r\n"));
    EXPECT_EQ(ligne_passage(7, 5'000), QByteArray("7;0.005\r\n"));
    LecteurLignesDecodeur lecteur;
    // A whole number of milliseconds, so the cut loses nothing and the line reads back equal. The
    // transponder is above the signed 32-bit range.
    lecteur.ajouter(ligne_passage(4000000000u, 86'399'999'000));
    EXPECT_EQ(lecteur.suivant(), (PassageTexte{4000000000u, 86'399'999'000}));
    EXPECT_EQ(texte_heure_decodeur(36'125'432'999), QStringLiteral("10:02:05.432"));
    // A time past midnight wraps to the new day: 1 ms over 24 h shows as 00:00:00.001.
    EXPECT_EQ(texte_heure_decodeur(86'400'000'000 + 1'000), QStringLiteral("00:00:00.001"));
}
