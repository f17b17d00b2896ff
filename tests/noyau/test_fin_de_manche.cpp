#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "noyau/fin_de_manche.h"
#include "noyau/planning.h"
#include "noyau/resultats.h"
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
    const EtatCourse avant = etat;
    const ResultatsFinManche r = enregistrer_fin_de_manche(etat, QStringLiteral("Manche 1"), {QStringLiteral("Manche 2;Engagés")});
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
    // The rows in points order, as in the file, are the caller's to take; the heat itself is
    // untouched until then.
    ASSERT_EQ(r.par_points.nbre_pilotes(), 3);
    EXPECT_EQ(r.par_points[1].dossard, 21);
    EXPECT_EQ(r.par_points[3].dossard, 7);
    for (int rang = 1; rang <= 3; ++rang)
        EXPECT_EQ(std::make_pair(etat.pilotes[rang].dossard, etat.pilotes[rang].points),
                  std::make_pair(avant.pilotes[rang].dossard, avant.pilotes[rang].points));
}

// A file that cannot be written ends nothing: the heat is told not ended, with the file and
// why, and both files stay as they were.
TEST_F(SequenceFinDeManche, UnPlanningRefuseNeTerminePasLaManche) {
    generation_classement(etat.repertoire_travail + etat.fichier_engages, etat.pilotes);
    const QByteArray engages_avant = octets(QStringLiteral("Engagés"));
    // A folder stands where the planning should be written.
    ASSERT_TRUE(QDir(dossier.path()).mkdir(NOM_FICHIER_PLANNING));
    try {
        enregistrer_fin_de_manche(etat, QStringLiteral("Manche 1"), {});
        ADD_FAILURE() << "a heat whose planning cannot be written must not end";
    } catch (const ErreurFichier& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("La manche « Manche 1 » n'est pas terminée : le planning de la "
                                                          "course n'a pas pu être enregistré.")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(chemin_planning(etat.repertoire_travail))));
        EXPECT_TRUE(e.message().contains(QStringLiteral("« Stop » puis « Confirmer »")));
    }
    EXPECT_EQ(octets(QStringLiteral("Engagés")), engages_avant);
}

// The entrants file refused after the planning was written: the planning is put back, so that
// a resume still finds the heat; once the disk is right, the heat is counted once.
TEST_F(SequenceFinDeManche, DesEngagesRefusesRemettentLePlanningEtLaSecondeFoisCompteUneFois) {
    const QStringList planning{QStringLiteral("Manche 1;Engagés"), QStringLiteral("Manche 2;Engagés")};
    reecrire_fichier(chemin_planning(etat.repertoire_travail), planning);
    const QString chemin_engages = etat.repertoire_travail + etat.fichier_engages;
    ASSERT_TRUE(QDir().mkdir(chemin_engages));
    try {
        enregistrer_fin_de_manche(etat, QStringLiteral("Manche 1"), {QStringLiteral("Manche 2;Engagés")});
        ADD_FAILURE() << "a heat whose points cannot be written must not end";
    } catch (const ErreurFichier& e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("La manche « Manche 1 » n'est pas terminée : ses points n'ont pas pu être enregistrés dans le "
                           "fichier des engagés « %1 ».").arg(QDir::toNativeSeparators(chemin_engages))))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("remis comme avant")));
    }
    EXPECT_EQ(octets(NOM_FICHIER_PLANNING), octets_crlf(planning));

    ASSERT_TRUE(QDir().rmdir(chemin_engages));
    enregistrer_fin_de_manche(etat, QStringLiteral("Manche 1"), {QStringLiteral("Manche 2;Engagés")});
    EXPECT_EQ(octets(QStringLiteral("Engagés")),
              octets_crlf({QStringLiteral("7;Quad;Junior;M;Zoé;250;3"), QStringLiteral("12;Quad;Junior;M;Hélène;250;3"),
                           QStringLiteral("21;Quad;Junior;M;Cédric;250;6")}));
    EXPECT_EQ(octets(NOM_FICHIER_PLANNING), octets_crlf({QStringLiteral("Manche 2;Engagés")}));
}

} // namespace
