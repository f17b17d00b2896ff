#include "noyau/fin_de_manche.h"
#include "noyau/planning.h"
#include "noyau/texte.h"
#include "support/fichiers_test.h"
#include "support/impression_gtest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// A heat in scratch order: 21 (2 laps), 7 (1 lap), 12 (no lap), with points carried in.
struct SequenceFinDeManche : ::testing::Test {
    QTemporaryDir dossier;
    EtatCourse etat;

    SequenceFinDeManche() {
        etat.repertoire_travail = dossier.path() + QLatin1Char('/');
        etat.fichier_engages = QStringLiteral("Engagés");
        const auto pilote = [](qint32 dossard, const char* nom, qint32 points, qint32 tours) {
            Pilote p = pilote_engage(dossard, QStringLiteral("Quad"), QStringLiteral("Junior"), QStringLiteral("M"),
                                     QString::fromUtf8(nom), QStringLiteral("250"), points);
            p.nbre_tours = tours;
            return p;
        };
        etat.pilotes.ajouter(pilote(21, "Cédric", 5, 2));
        etat.pilotes.ajouter(pilote(7, "Zoé", 1, 1));
        etat.pilotes.ajouter(pilote(12, "Hélène", 0, 0));
    }
    QByteArray octets(const QString& nom) const { return octets_du_fichier(etat.repertoire_travail + nom); }
};

TEST_F(SequenceFinDeManche, PlanningEtEngagesEcritsPuisLOrdreDArriveeGardePourLaFeuille) {
    const ResultatsFinManche r = enregistrer_fin_de_manche(etat, {QStringLiteral("Manche 2;Engagés")});
    EXPECT_TRUE(r.erreur_planning.isEmpty());
    EXPECT_TRUE(r.erreur_engages.isEmpty());
    EXPECT_EQ(octets(NOM_FICHIER_PLANNING), octets_crlf({QStringLiteral("Manche 2;Engagés")}));
    // Points: 21 +1 = 6, 7 +2 = 3, 12 +3 (no lap: the number of riders) = 3; the file lists the
    // fewest points first, equal totals by finishing position.
    EXPECT_EQ(octets(QStringLiteral("Engagés")),
              octets_crlf({QStringLiteral("7;Quad;Junior;M;Zoé;250;3"), QStringLiteral("12;Quad;Junior;M;Hélène;250;3"),
                    QStringLiteral("21;Quad;Junior;M;Cédric;250;6")}));
    // The sheet prints the finishing order, with positions and the new totals.
    ASSERT_EQ(r.ordre_arrivee.nbre_pilotes(), 3);
    const std::tuple<qint32, qint32, qint32> attendu[] = {{21, 1, 6}, {7, 2, 3}, {12, 3, 3}};
    for (int rang = 1; rang <= 3; ++rang) {
        const Pilote& p = r.ordre_arrivee[rang];
        EXPECT_EQ(std::make_tuple(p.dossard, p.position, p.points), attendu[rang - 1]) << rang;
    }
}

TEST_F(SequenceFinDeManche, UnFichierQuiNePeutEtreEcritNArretePasLaSuite) {
    // A folder stands where each file should be written in turn.
    ASSERT_TRUE(QDir(dossier.path()).mkdir(NOM_FICHIER_PLANNING));
    ResultatsFinManche r = enregistrer_fin_de_manche(etat, {});
    EXPECT_FALSE(r.erreur_planning.isEmpty());
    EXPECT_TRUE(r.erreur_engages.isEmpty());
    EXPECT_TRUE(octets(QStringLiteral("Engagés")).startsWith("7;Quad"));

    ASSERT_TRUE(QDir(dossier.path()).rmdir(NOM_FICHIER_PLANNING));
    etat.fichier_engages = QStringLiteral("dossier");
    ASSERT_TRUE(QDir(dossier.path()).mkdir(etat.fichier_engages));
    r = enregistrer_fin_de_manche(etat, {QStringLiteral("Manche 3;Engagés")});
    EXPECT_TRUE(r.erreur_planning.isEmpty());
    EXPECT_FALSE(r.erreur_engages.isEmpty());
    EXPECT_EQ(octets(NOM_FICHIER_PLANNING), octets_crlf({QStringLiteral("Manche 3;Engagés")}));
}

} // namespace
