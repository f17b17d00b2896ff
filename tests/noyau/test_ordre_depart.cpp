// The start order of a heat: the third field of its planning line, read and written, and the
// order of the riders that each kind gives.
#include "noyau/planning.h"
#include "noyau/tirage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

Pilote engage(qint32 dossard) {
    return pilote_engage(dossard, QStringLiteral("Quad"), QStringLiteral("Senior"), QStringLiteral("M"),
                         QStringLiteral("Pilote %1").arg(dossard), QStringLiteral("450 cm3"), 0);
}

QList<Pilote> engages(std::initializer_list<qint32> liste) {
    QList<Pilote> pilotes;
    for (const qint32 dossard : liste)
        pilotes << engage(dossard);
    return pilotes;
}

QList<qint32> dossards(const QList<Pilote>& pilotes) {
    QList<qint32> liste;
    for (const Pilote& p : pilotes)
        liste << p.dossard;
    return liste;
}

QList<qint32> tries(QList<qint32> liste) {
    std::sort(liste.begin(), liste.end());
    return liste;
}

TEST(OrdreDepart, LectureDuTroisiemeChamp) {
    const struct {
        const char* champ;
        OrdreDepart ordre;
        quint32 numero;
        bool tirage_mal_numerote;
    } cas[] = {
        {"Ordre du tirage", OrdreDepart::Tirage, 0, false},
        {"Ordre inverse", OrdreDepart::Inverse, 0, false},
        {"Ordre des points", OrdreDepart::Points, 0, false},
        {"Tirage 0", OrdreDepart::NouveauTirage, 0, false},
        {"Tirage 2026", OrdreDepart::NouveauTirage, 2026, false},
        {"Tirage 4294967295", OrdreDepart::NouveauTirage, 4294967295u, false},
        {"Tirage 007", OrdreDepart::NouveauTirage, 7, false},
        // Spaces around the field do not count; spaces inside do.
        {"  Ordre inverse   ", OrdreDepart::Inverse, 0, false},
        {" Tirage 12 ", OrdreDepart::NouveauTirage, 12, false},
        {"Ordre  inverse", OrdreDepart::Aucun, 0, false},
        {"Tirage  12", OrdreDepart::Aucun, 0, true},
        // Compared exactly: any other text is no start order.
        {"ordre inverse", OrdreDepart::Aucun, 0, false},
        {"Ordre inverse.", OrdreDepart::Aucun, 0, false},
        {"remarque libre", OrdreDepart::Aucun, 0, false},
        {"", OrdreDepart::Aucun, 0, false},
        {"   ", OrdreDepart::Aucun, 0, false},
        {"tirage 12", OrdreDepart::Aucun, 0, false},
        // A draw without a whole number from 0 to 4294967295.
        {"Tirage", OrdreDepart::Aucun, 0, true},
        {"Tirage ", OrdreDepart::Aucun, 0, true},
        {"Tirage12", OrdreDepart::Aucun, 0, true},
        {"Tirage 4294967296", OrdreDepart::Aucun, 0, true},
        {"Tirage 99999999999999999999", OrdreDepart::Aucun, 0, true},
        {"Tirage -1", OrdreDepart::Aucun, 0, true},
        {"Tirage +1", OrdreDepart::Aucun, 0, true},
        {"Tirage 1.5", OrdreDepart::Aucun, 0, true},
        {"Tirage 12 bis", OrdreDepart::Aucun, 0, true},
        {"Tirage x", OrdreDepart::Aucun, 0, true},
        {"Tirage ١٢", OrdreDepart::Aucun, 0, true}, // digits of another script
    };
    for (const auto& c : cas) {
        const QString champ = QString::fromUtf8(c.champ);
        SCOPED_TRACE(c.champ);
        EXPECT_EQ(lire_ordre_depart(champ), (OrdreDepartLu{c.ordre, c.numero}));
        EXPECT_EQ(tirage_mal_numerote(champ), c.tirage_mal_numerote);
        // The same through a heat line, whose fields after the third are ignored.
        for (const QString& suite : {QString(), QStringLiteral(";remarque")}) {
            const LigneManche manche = lire_ligne_manche(QStringLiteral("Manche 1;Groupe A;") + champ + suite);
            EXPECT_EQ(manche.nom_manche, QStringLiteral("Manche 1"));
            EXPECT_EQ(manche.fichier_engages, QStringLiteral("Groupe A"));
            EXPECT_EQ(manche.ordre_depart, c.ordre);
            EXPECT_EQ(manche.numero_tirage, c.numero);
        }
    }
    // A line of two fields has no start order.
    const LigneManche sans = lire_ligne_manche(QStringLiteral("Manche 1;Groupe A"));
    EXPECT_EQ(sans.ordre_depart, OrdreDepart::Aucun);
    EXPECT_EQ(sans.numero_tirage, 0u);
}

TEST(OrdreDepart, LeChampEcritSeRelitALIdentique) {
    EXPECT_EQ(champ_ordre_depart(OrdreDepart::Tirage), QStringLiteral("Ordre du tirage"));
    EXPECT_EQ(champ_ordre_depart(OrdreDepart::Inverse), QStringLiteral("Ordre inverse"));
    EXPECT_EQ(champ_ordre_depart(OrdreDepart::Points), QStringLiteral("Ordre des points"));
    EXPECT_EQ(champ_ordre_depart(OrdreDepart::NouveauTirage, 2026), QStringLiteral("Tirage 2026"));
    EXPECT_TRUE(champ_ordre_depart(OrdreDepart::Aucun, 5).isEmpty());
    const OrdreDepartLu ordres[] = {{OrdreDepart::Tirage, 0},        {OrdreDepart::Inverse, 0},
                                    {OrdreDepart::Points, 0},        {OrdreDepart::NouveauTirage, 0},
                                    {OrdreDepart::NouveauTirage, 1}, {OrdreDepart::NouveauTirage, 4294967295u}};
    for (const OrdreDepartLu& ordre : ordres) {
        const QString champ = champ_ordre_depart(ordre.ordre, ordre.numero_tirage);
        SCOPED_TRACE(champ.toStdString());
        EXPECT_EQ(lire_ordre_depart(champ), ordre);
        EXPECT_FALSE(tirage_mal_numerote(champ));
        EXPECT_EQ(lire_ligne_manche(QStringLiteral("Manche 2;Groupe A;") + champ).ordre_depart, ordre.ordre);
    }
}

TEST(OrdreDepart, LOrdreDuFichierOuSonInverse) {
    const QList<Pilote> fichier = engages({12, 7, 21, 3, 40});
    for (const OrdreDepart ordre : {OrdreDepart::Aucun, OrdreDepart::Tirage, OrdreDepart::Points})
        EXPECT_EQ(ordre_de_depart(fichier, ordre), fichier) << int(ordre);
    EXPECT_EQ(dossards(ordre_de_depart(fichier, OrdreDepart::Inverse)), (QList<qint32>{40, 3, 21, 7, 12}));
    // Whole rows move: each rider keeps his own fields.
    EXPECT_EQ(ordre_de_depart(fichier, OrdreDepart::Inverse).first(), engage(40));
    EXPECT_TRUE(ordre_de_depart({}, OrdreDepart::Inverse).isEmpty());
    EXPECT_TRUE(ordre_de_depart({}, OrdreDepart::NouveauTirage, 3).isEmpty());
    EXPECT_EQ(ordre_de_depart(engages({9}), OrdreDepart::NouveauTirage, 3), engages({9}));
}

TEST(OrdreDepart, UnNouveauTirageNeDependQueDesPilotesEtDuNumero) {
    const QList<Pilote> fichier = engages({12, 7, 21, 3, 40, 18, 1, 33, 25, 9});
    const QList<Pilote> tire = ordre_de_depart(fichier, OrdreDepart::NouveauTirage, 2026);
    // The same riders, each once.
    EXPECT_EQ(tries(dossards(tire)), tries(dossards(fichier)));
    for (const Pilote& pilote : tire)
        EXPECT_EQ(pilote, engage(pilote.dossard));
    // Replayed, and from the file in other orders (by points, by an earlier finish): the same.
    EXPECT_EQ(ordre_de_depart(fichier, OrdreDepart::NouveauTirage, 2026), tire);
    QList<Pilote> autre = fichier;
    std::reverse(autre.begin(), autre.end());
    EXPECT_EQ(ordre_de_depart(autre, OrdreDepart::NouveauTirage, 2026), tire);
    std::sort(autre.begin(), autre.end(), [](const Pilote& a, const Pilote& b) { return a.nom < b.nom; });
    EXPECT_EQ(ordre_de_depart(autre, OrdreDepart::NouveauTirage, 2026), tire);
    // Another number, another order.
    EXPECT_NE(dossards(ordre_de_depart(fichier, OrdreDepart::NouveauTirage, 2027)), dossards(tire));
    EXPECT_NE(dossards(ordre_de_depart(fichier, OrdreDepart::NouveauTirage, 0)), dossards(tire));
}

TEST(OrdreDepart, UnNouveauTirageMelangeCommeLeTirageDesGroupes) {
    // Nineteen riders, number 2026: the shuffle that the draw of the groups deals into groups of
    // 7, 6 and 6 (A 12 5 19 17 2 11 1, B 3 16 7 18 8 6, C 13 9 14 10 15 4), read in dealing
    // order.
    QList<Pilote> fichier;
    for (qint32 d = 19; d >= 1; --d)
        fichier << engage(d);
    const QList<qint32> attendu{12, 3, 13, 5, 16, 9, 19, 7, 14, 17, 18, 10, 2, 8, 15, 11, 6, 4, 1};
    EXPECT_EQ(dossards(ordre_de_depart(fichier, OrdreDepart::NouveauTirage, 2026)), attendu);
    // A draw of one group of them gives the same order.
    OptionsTirage options;
    options.pilotes_par_groupe = 19;
    const QList<GroupeTire> groupes = tirer_groupes(fichier, options, 2026);
    ASSERT_EQ(groupes.size(), 1);
    EXPECT_EQ(groupes[0].pilotes, ordre_de_depart(fichier, OrdreDepart::NouveauTirage, 2026));
}

} // namespace
