// The program killed in the middle of a heat, then started again on the same race as an
// organiser does it on a race day: "Lancement" (or the race named on the command line),
// "Confirmer", "Start". Nothing the heat recorded may be wiped by that road.
#include "banc.h"

#include "noyau/planning.h"

#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

const QString HISTORIQUE = QStringLiteral("Historique Manche A");
const QString AVIS = QStringLiteral("La manche « Manche A » a été interrompue avec 6 passages : « Reprise Course » la reprend.");

// A race of two heats whose first one was killed after six passages, and the program started
// again on the same machine, its race window shown.
struct BancRelance : Banc {
    const QDate jour{2026, 6, 14};
    QByteArray coupee;

    BancRelance() {
        installer_imprimante();
        ecrire(QStringLiteral("Engagés"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
                                          QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0"),
                                          QStringLiteral("21;Quad;Senior;M;Cédric Noël;450 cm3;0")});
        ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche A;Engagés"), QStringLiteral("Manche B;Engagés")});
        montrer();
        lancer_course(cfg());
        plateforme.regler_heure(QDateTime(jour, QTime(14, 0, 0)));
        controle<QPushButton>(&sprint(), "Start")->click();
        const char* bibs[] = {"12", "7", "21", "12", "7", "21"};
        for (int i = 0; i < 6; ++i)
            passage(QString::fromLatin1(bibs[i]), 60000 + i * 1000);
        coupee = octets(HISTORIQUE);

        relancer_programme();
        montrer();
        plateforme.regler_heure(QDateTime(jour, QTime(14, 20, 0)));
    }
    QString cfg() const { return ecrire_configuration(QStringLiteral("Trophée")); }
    QPushButton* start() { return controle<QPushButton>(&sprint(), "Start"); }
};

// The first heat's six passages are in the race window again, timed from its first start.
void la_manche_est_reprise(BancRelance& b) {
    TFenetre_Sprint& s = b.sprint();
    EXPECT_TRUE(b.session.en_course());
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche A"));
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")),
              (QStringList{"12", "7", "21", "12", "7", "21"}));
    EXPECT_EQ(b.chrono(), QStringLiteral("00:20:00.00"));
    EXPECT_EQ(b.octets(HISTORIQUE), b.coupee);
}

TEST(RelanceApresUnArret, LeChargementDitQueLaMancheAEteInterrompueEtLaReprend) {
    // Both roads to a race: "Lancement" and its file chooser, or the race named on the command
    // line; then "Confirmer".
    for (const bool ligne_de_commande : {false, true}) {
        SCOPED_TRACE(ligne_de_commande ? "command line" : "Lancement");
        BancRelance b;
        b.plateforme.reponses_boutons = {QStringLiteral("Reprendre la manche")};
        if (ligne_de_commande) {
            b.sprint().ouvrir_course(b.cfg());
            controle<QPushButton>(&b.sprint(), "Boutton_valider_chargement_course")->click();
        } else {
            b.lancer_course(b.cfg());
        }
        ASSERT_EQ(b.plateforme.questions.size(), 1);
        EXPECT_TRUE(b.plateforme.questions.first().startsWith(AVIS)) << b.plateforme.questions.first().toStdString();
        EXPECT_EQ(b.plateforme.boutons_proposes.first(),
                  (QStringList{QStringLiteral("Reprendre la manche"), QStringLiteral("Plus tard")}));
        la_manche_est_reprise(b);
    }
}

TEST(RelanceApresUnArret, StartDemandeAvantDeRemplacerLesPassages) {
    BancRelance b;
    TFenetre_Sprint& s = b.sprint();
    b.plateforme.reponses_boutons = {QStringLiteral("Plus tard")};
    b.lancer_course(b.cfg());
    EXPECT_EQ(b.octets(HISTORIQUE), b.coupee) << "loading the race changed the history";
    EXPECT_FALSE(b.session.en_course());

    // "Start", then "Annuler" (and the box closed): nothing starts, nothing is replaced.
    for (const QString& reponse : {QStringLiteral("Annuler"), QString()}) {
        b.plateforme.reponses_boutons = {reponse};
        b.start()->click();
        EXPECT_FALSE(b.session.en_course());
        EXPECT_EQ(b.octets(HISTORIQUE), b.coupee);
    }
    ASSERT_EQ(b.plateforme.questions.size(), 3);
    EXPECT_EQ(b.plateforme.boutons_proposes.last(),
              (QStringList{QStringLiteral("Reprendre la manche"), QStringLiteral("Recommencer la manche"),
                           QStringLiteral("Annuler")}));
    const QString dated = HISTORIQUE + QStringLiteral(" (mis de côté le 2026-06-14 à 14h20m00)");
    EXPECT_TRUE(b.plateforme.questions.last().startsWith(AVIS));
    EXPECT_TRUE(b.plateforme.questions.last().contains(dated)) << b.plateforme.questions.last().toStdString();

    // "Recommencer la manche": a new start, the old run kept beside it under the dated name.
    b.plateforme.reponses_boutons = {QStringLiteral("Recommencer la manche")};
    b.start()->click();
    EXPECT_TRUE(b.session.en_course());
    EXPECT_EQ(b.octets(dated), b.coupee);
    EXPECT_EQ(b.octets(HISTORIQUE), QByteArray("14:20:00\r\n"));
    EXPECT_EQ(controle<ListeJournal>(&s, "chronologie_de_passage")->count(), 0);
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty()) << b.plateforme.erreurs.join('|').toStdString();
}

TEST(RelanceApresUnArret, StartProposeAussiLaReprise) {
    BancRelance b;
    b.plateforme.reponses_boutons = {QStringLiteral("Plus tard"), QStringLiteral("Reprendre la manche")};
    b.lancer_course(b.cfg());
    b.start()->click();
    ASSERT_EQ(b.plateforme.questions.size(), 2);
    la_manche_est_reprise(b);
}

TEST(FermetureEnCourse, FermerLaFenetrePendantUneMancheDemandeDAbord) {
    BancTroisPilotes b;
    TFenetre_Sprint& s = b.sprint();
    // Timing, then halted by "Arrivée" before the heat is ended: both ask first, and only
    // "Fermer Trelvane" closes.
    for (const bool arretee : {false, true}) {
        SCOPED_TRACE(arretee ? "halted" : "timing");
        if (arretee)
            controle<QPushButton>(&s, "Arrivee")->click();
        const qsizetype avant = b.plateforme.questions.size();
        for (const QString& reponse : {QString(), QStringLiteral("Continuer la manche")}) {
            b.plateforme.reponses_boutons = {reponse};
            EXPECT_FALSE(s.close());
            EXPECT_TRUE(s.isVisible());
        }
        ASSERT_EQ(b.plateforme.questions.size(), avant + 2);
        EXPECT_TRUE(b.plateforme.questions.last().startsWith(QStringLiteral("La manche « Manche 1 » est en cours")));
        EXPECT_EQ(b.plateforme.boutons_proposes.last(),
                  (QStringList{QStringLiteral("Continuer la manche"), QStringLiteral("Fermer Trelvane")}));
    }
    b.plateforme.reponses_boutons = {QStringLiteral("Fermer Trelvane")};
    EXPECT_TRUE(s.close());
    EXPECT_FALSE(s.isVisible());
}

TEST(FermetureEnCourse, SansMancheEnPisteLaFenetreSeFermeSansQuestion) {
    BancTroisPilotes b;
    TFenetre_Sprint& s = b.sprint();
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(true);
    EXPECT_TRUE(s.close());
    EXPECT_TRUE(b.plateforme.questions.isEmpty());
}

} // namespace
