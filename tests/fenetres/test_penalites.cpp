// The race director's story: penalties handed during a heat, undone and given again, kept
// through a kill and a resume, and scored at the end of the heat.
#include "banc.h"

#include "fenetres/fenetre_modif_info_pilote.h"

#include <QListView>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

QStringList lignes(QAbstractItemView* liste) {
    QStringList textes;
    for (int r = 0; r < liste->model()->rowCount(); ++r)
        textes << liste->model()->index(r, 0).data().toString();
    return textes;
}

struct BancPenalites : BancTroisPilotes {
    // 12 at 1:00 and 1:59, 7 at 1:01, 21 at 2:05: 12 (2 laps), 7, 21.
    BancPenalites() { passage(QStringLiteral("21"), 125000); }

    QAbstractItemView* classement() { return controle<QAbstractItemView>(&sprint(), "affichage_classement"); }
    // "Pénalité" on the ranking line of `dossard`, the choice `radio` (and its number) validated.
    void penaliser(qint32 dossard, const char* radio, int nombre = 0) {
        const QStringList vus = lignes(classement());
        int ligne = -1;
        for (int r = 0; r < vus.size(); ++r)
            if (dossard_de_ligne_classement(vus.at(r)) == dossard)
                ligne = r;
        ASSERT_GE(ligne, 0) << dossard;
        penalite_classement(ligne);
        QWidget* fenetre = fenetre_nommee<QWidget>("Fenetre_penalite");
        ASSERT_NE(fenetre, nullptr);
        ASSERT_TRUE(fenetre->isVisible());
        EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Pénalité du dossard N° %1").arg(dossard));
        controle<QRadioButton>(fenetre, radio)->click();
        if (nombre > 0)
            controle<QSpinBox>(fenetre, "Edit_valeur_penalite")->setValue(nombre);
        cliquer(fenetre, "boutton_valider");
        EXPECT_FALSE(fenetre->isVisible());
    }
};

TEST(PenalitesFenetre, LHistoireDuDirecteurDeCourse) {
    BancPenalites b;
    TFenetre_Sprint& s = b.sprint();
    ASSERT_EQ(lignes(b.classement()), (QStringList{QStringLiteral("1  N° 12  Hélène Marchal"), QStringLiteral("2  N° 7  Zoé Lefèvre"),
                                                  QStringLiteral("3  N° 21  Cédric Noël")}));

    // 70 s for 7: behind 21, who has as many laps (2:11 against 2:05).
    b.penaliser(7, "Radio_temps", 70);
    EXPECT_EQ(lignes(b.classement()), (QStringList{QStringLiteral("1  N° 12  Hélène Marchal"), QStringLiteral("2  N° 21  Cédric Noël"),
                                                  QStringLiteral("3  N° 7  Zoé Lefèvre  +70 s")}));
    // Two laps off 12: no lap left, last of the riders with a lap.
    b.penaliser(12, "Radio_tours", 2);
    EXPECT_EQ(lignes(b.classement()), (QStringList{QStringLiteral("1  N° 21  Cédric Noël"), QStringLiteral("2  N° 7  Zoé Lefèvre  +70 s"),
                                                  QStringLiteral("3  N° 12  Hélène Marchal  -2 tours")}));
    // 21 disqualified: after everyone.
    b.penaliser(21, "Radio_disqualifie");
    const QStringList avec_dsq{QStringLiteral("1  N° 7  Zoé Lefèvre  +70 s"), QStringLiteral("2  N° 12  Hélène Marchal  -2 tours"),
                               QStringLiteral("3  N° 21  Cédric Noël  DSQ")};
    EXPECT_EQ(lignes(b.classement()), avec_dsq);
    EXPECT_TRUE(b.lire(nom_fichier_historique(QStringLiteral("Manche 1"))).contains(QStringLiteral("Pénalité;21;Disqualifié")));

    // Undone, then given again, named as any correction is.
    controle<QAction>(&s, "Annuler1")->trigger();
    EXPECT_EQ(controle<QLabel>(&s, "Label_annulation")->text(), QStringLiteral("Annulé : pénalité du dossard 21"));
    EXPECT_EQ(lignes(b.classement()).first(), QStringLiteral("1  N° 21  Cédric Noël"));
    EXPECT_FALSE(b.lire(nom_fichier_historique(QStringLiteral("Manche 1"))).contains(QStringLiteral("Pénalité;21;Disqualifié")));
    controle<QAction>(&s, "Retablir1")->trigger();
    EXPECT_EQ(lignes(b.classement()), avec_dsq);

    // Killed, then "Reprise": the penalties are back with their riders.
    b.relancer_programme();
    b.montrer();
    b.reprendre(b.rep() + QStringLiteral("course.cfg"));
    EXPECT_EQ(lignes(b.classement()), avec_dsq);

    // The end of the heat: 7 one point, 12 without a lap the number of riders, the disqualified
    // 21 one more.
    b.top(130000);
    controle<QPushButton>(&b.sprint(), "Arrivee")->click();
    b.feuilles.clear();
    b.stop(true);
    // The sheet names each rider's penalty after his line.
    ASSERT_FALSE(b.feuilles.empty());
    // (The test's canvas is narrow: the names may be cut to leave the penalty its column.)
    const QStringList feuille = b.feuilles.back()->lignes_page(1).mid(4);
    ASSERT_EQ(feuille.size(), 3);
    const QStringList debuts{QStringLiteral("1 N° 7 "), QStringLiteral("2 N° 12 "), QStringLiteral("3 N° 21 ")};
    // The heat's points before the penalty: the same as the totals below.
    const QStringList fins{QStringLiteral("1 Tour (MT: 00:01:01.00) 1 point +70 s"),
                           QStringLiteral("2 Tours (MT: 00:00:59.00) 3 points -2 tours"),
                           QStringLiteral("1 Tour (MT: 00:02:05.00) 4 points DSQ")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(feuille.at(i).startsWith(debuts.at(i))) << feuille.at(i).toStdString();
        EXPECT_TRUE(feuille.at(i).endsWith(fins.at(i))) << feuille.at(i).toStdString();
    }
    EXPECT_EQ(b.lire(QStringLiteral("Engagés")),
              (QStringList{QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;1"), QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;3"),
                           QStringLiteral("21;Quad;Senior;M;Cédric Noël;450 cm3;4")}));
}

TEST(PenalitesFenetre, LesFenetresOuvertesDuClassementSeFermentSansRienChangerALaFinDeLaManche) {
    BancPenalites b;
    TFenetre_Sprint& s = b.sprint();
    // A penalty for 7 and the record of 12 opened from the ranking, neither validated.
    b.penalite_classement(1);
    QWidget* penalite = fenetre_nommee<QWidget>("Fenetre_penalite");
    ASSERT_NE(penalite, nullptr);
    controle<QRadioButton>(penalite, "Radio_disqualifie")->click();
    b.double_clic_classement(0);
    TFenetre_modif_info_pilote& fiche = *b.fenetres->Fenetre_modif_info_pilote;
    controle<QLineEdit>(&fiche, "Edit_nom_pilote")->setText(QStringLiteral("Hélène Marchal-Dupré"));
    ASSERT_TRUE(penalite->isVisible());
    ASSERT_TRUE(fiche.isVisible());

    // Halted, the heat may still be resumed: the windows stay open.
    b.top(130000);
    controle<QPushButton>(&s, "Arrivee")->click();
    EXPECT_TRUE(penalite->isVisible());
    EXPECT_TRUE(fiche.isVisible());

    // Ended: the points are final, both windows go without a change.
    b.stop(true);
    EXPECT_FALSE(penalite->isVisible());
    EXPECT_FALSE(fiche.isVisible());
    EXPECT_EQ(b.lire(QStringLiteral("Engagés")).filter(QStringLiteral(";Hélène Marchal;")).size(), 1);
    const QStringList historique = b.lire(nom_fichier_historique(QStringLiteral("Manche 1")));
    ASSERT_FALSE(historique.isEmpty());
    EXPECT_TRUE(historique.filter(QStringLiteral("Pénalité")).isEmpty());
}

} // namespace
