/*
 * Checks what loading a race does to the race window, the session state and the files in the
 * working folder, from choosing the configuration file to having the first heat ready to start. A
 * test puts a planning and entrant files in the bench's folder, queues the path that the file
 * chooser will answer, then triggers "Course_a_lancer" and confirms or gives up. Files and answers
 * have to be in place before the trigger, because the load uses them on the spot. What the load
 * did is then read from three sides: the widgets, the session's state, and the messages, errors
 * and printed sheets that the bench records.
 */
#include "banc.h"

#include "noyau/planning.h"

#include <QListWidget>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

// Fields in order: bib, "Quad", category, genre, name, machine, points. Bib 12 starts with 3
// points so that a test can tell points carried over from points reset to 0.
const QStringList GROUPE_A{QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;3"),
                           QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0")};
// Both riders have 0 points, so nothing but their order in the file separates them when a
// computation line splits the group.
const QStringList GROUPE_B{QStringLiteral("3;Quad;Junior;F;Maëlle Thébault;250 cm3;0"),
                           QStringLiteral("18;Quad;Senior;M;Cédric Noël;450 cm3;0")};

TEST(ChargementCourse, UnPlanningDeTroisManches) {
    Banc banc;
    banc.installer_imprimante();
    banc.ecrire(QStringLiteral("Groupe A"), GROUPE_A);
    // The third line carries an extra field. It must not show in the list of heats to come, yet it
    // must still be in the file after the load.
    const QStringList planning{QStringLiteral("Manche 1;Groupe A"), QStringLiteral("Manche 2;Groupe A"),
                               QStringLiteral("Manche 3;Groupe A;ignoré")};
    banc.ecrire(NOM_FICHIER_PLANNING, planning);
    TFenetre_Sprint& s = banc.sprint();
    // Qt's isVisible() is true only when the widget's window is shown as well, so the visibility
    // checks below would fail without this call.
    banc.montrer();

    // The answer is queued before the trigger because the chooser takes it during the action. The
    // name holds a semicolon, which separates fields in the other files, and an apostrophe: it has
    // to reach "Edit4" whole.
    banc.plateforme.reponses_choix.push_back(banc.ecrire_configuration(QStringLiteral("Trophée; d'été")));
    controle<QAction>(&s, "Course_a_lancer")->trigger();
    // The chooser was asked with its title and filters, and the race is shown for confirmation.
    EXPECT_EQ(banc.plateforme.titres_choix, QStringList{QStringLiteral("Chargement fichier course ")});
    EXPECT_EQ(banc.plateforme.filtres_choix,
              QStringList{QStringLiteral("Configuration (*.cfg);;Tous les fichiers (*.*)")});
    EXPECT_TRUE(controle<QGroupBox>(&s, "Groupe_chargement_course")->isVisible());
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit4")->text(), QStringLiteral("Trophée; d'été"));
    EXPECT_TRUE(controle<QLabel>(&s, "Label1")->isVisible());
    EXPECT_TRUE(controle<QPushButton>(&s, "Boutton_valider_chargement_course")->isVisible());
    // Choosing the file only opens the confirmation panel; the timing group stays hidden until
    // "Boutton_valider_chargement_course" is clicked.
    EXPECT_FALSE(controle<QGroupBox>(&s, "Groupe_Chono")->isVisible());

    controle<QPushButton>(&s, "Boutton_valider_chargement_course")->click();
    EXPECT_FALSE(controle<QGroupBox>(&s, "Groupe_chargement_course")->isVisible());
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 1"));
    // The heats to come, by their names.
    EXPECT_EQ(items(controle<QListWidget>(&s, "TList_courses_a_courrir")),
              (QStringList{QStringLiteral("Manche 2"), QStringLiteral("Manche 3")}));
    EXPECT_EQ(banc.lire(NOM_FICHIER_PLANNING), planning); // the file is not touched yet
    EXPECT_EQ(banc.session.etat().pilotes.nbre_pilotes(), 2);
    EXPECT_EQ(controle<QPlainTextEdit>(&s, "Memo_listing_pilotes")->toPlainText(),
              QStringLiteral("12  Hélène Marchal\n7  Zoé Lefèvre"));
    // An empty entry comes first, then each rider's genre and category in file order, without
    // duplicates: bib 12 gives M and Junior, bib 7 gives F and Senior.
    EXPECT_EQ(banc.session.etat().liste_categories_genres,
              (QStringList{QString(), QStringLiteral("M"), QStringLiteral("Junior"), QStringLiteral("F"),
                           QStringLiteral("Senior")}));
    // Heat ready: the timing groups, Start offered, the entry open (a bib typed before Start is
    // refused there with a word), menus still enabled.
    for (QWidget* w : {static_cast<QWidget*>(controle<QGroupBox>(&s, "Groupe_Chono_passage")), static_cast<QWidget*>(controle<QGroupBox>(&s, "Groupe_Affichage_Classement")),
                       static_cast<QWidget*>(controle<QGroupBox>(&s, "Groupe_listing_pilotes")), static_cast<QWidget*>(controle<QGroupBox>(&s, "Groupe_Chono")),
                       static_cast<QWidget*>(controle<QGroupBox>(&s, "Groupe_affichage_info_pilote")), static_cast<QWidget*>(controle<QGroupBox>(&s, "Groupe_detail_tours")),
                       static_cast<QWidget*>(controle<QGroupBox>(&s, "Groupe_en_course")), static_cast<QWidget*>(controle<QListWidget>(&s, "TList_courses_a_courrir"))})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(controle<QPushButton>(&s, "Start")->isVisible() && controle<QPushButton>(&s, "Start")->isEnabled());
    // "Arrivee" is already shown but disabled, as no timing is running yet that it could stop.
    EXPECT_TRUE(controle<QPushButton>(&s, "Arrivee")->isVisible() && !controle<QPushButton>(&s, "Arrivee")->isEnabled());
    EXPECT_FALSE(controle<QPushButton>(&s, "Reprise")->isVisible());
    EXPECT_FALSE(controle<QPushButton>(&s, "Stop")->isVisible());
    EXPECT_TRUE(controle<QLineEdit>(&s, "saisie_dossard")->isEnabled());
    EXPECT_EQ(controle<QLabel>(&s, "Label10")->text(), QStringLiteral("00:00:00.00"));
    EXPECT_TRUE(controle<QAction>(&s, "Creer1")->isEnabled());
    EXPECT_TRUE(controle<QAction>(&s, "Course_a_lancer")->isEnabled());
    EXPECT_EQ(banc.session.etat().meilleur_tour_absolu, TEMPS_SANS_TOUR);
    EXPECT_TRUE(banc.plateforme.messages.isEmpty());
    // A planning made of plain heats prints nothing. The printer was installed above, so the empty
    // list does not come from a missing printer.
    EXPECT_TRUE(banc.feuilles.empty());
}

TEST(ChargementCourse, UnCalculEnTeteEstExecuteAuChargement) {
    Banc banc;
    banc.installer_imprimante();
    banc.ecrire(QStringLiteral("Groupe A"), GROUPE_A);
    banc.ecrire(QStringLiteral("Groupe B"), GROUPE_B);
    // The third field, "Demi", begins the names of both files written, "Demi Gagnants" and "Demi
    // Perdants". With 1 as the last field, one rider of each group goes to the winners: 12 from
    // Groupe A and 3 from Groupe B, leaving 7 and 18 for the other file.
    banc.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Calcul Quart;Demi-finales;Demi;Groupe A;Groupe B;1"),
                                       QStringLiteral("Demi 1;Demi Gagnants"),
                                       QStringLiteral("Repêchage;Demi Perdants")});
    TFenetre_Sprint& s = banc.sprint();
    banc.lancer_course(banc.ecrire_configuration(QStringLiteral("Course")));

    // Both composition sheets were printed during "Confirmer", winners first.
    EXPECT_EQ(banc.titres_imprimes(),
              (QStringList{QStringLiteral("Composition Demi Gagnants"), QStringLiteral("Composition Demi Perdants")}));
    EXPECT_EQ(banc.feuilles.at(0)->lignes_page(1).mid(2),
              (QStringList{QStringLiteral("12 Hélène Marchal"), QStringLiteral("3 Maëlle Thébault")}));
    // Points restart at 0 in the composed files: bib 12 had 3 in Groupe A. Riders follow the order
    // in which the computation line names their groups.
    EXPECT_EQ(banc.lire(QStringLiteral("Demi Gagnants")),
              (QStringList{QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
                           QStringLiteral("3;Quad;Junior;F;Maëlle Thébault;250 cm3;0")}));
    EXPECT_EQ(banc.lire(QStringLiteral("Demi Perdants")),
              (QStringList{QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0"),
                           QStringLiteral("18;Quad;Senior;M;Cédric Noël;450 cm3;0")}));
    // The heat line after it is current and loaded from the winners' file.
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Demi 1"));
    // The heat line names "Demi Gagnants", a file that did not exist before this load, so the
    // computation has to finish writing before the heat's entrants are read.
    EXPECT_EQ(banc.session.etat().fichier_engages, QStringLiteral("Demi Gagnants"));
    EXPECT_EQ(banc.session.etat().pilotes.nbre_pilotes(), 2);
    EXPECT_EQ(banc.session.etat().pilotes[1].points, 0);
    EXPECT_EQ(items(controle<QListWidget>(&s, "TList_courses_a_courrir")), QStringList{QStringLiteral("Repêchage")});
    // The planning file still starts with the computation line.
    EXPECT_EQ(banc.lire(NOM_FICHIER_PLANNING).size(), 3);
}

TEST(ChargementCourse, PlanningVideOuAbsentNeChargeAucuneManche) {
    // An empty planning and an absent one must give the same result. Each pass builds a fresh
    // bench so that nothing from the first reaches the second, and the printed flag tells which
    // pass failed.
    for (const bool present : {true, false}) {
        Banc banc;
        if (present)
            banc.ecrire(NOM_FICHIER_PLANNING, {});
        TFenetre_Sprint& s = banc.sprint();
        banc.montrer();
        banc.lancer_course(banc.ecrire_configuration(QStringLiteral("Course")));
        EXPECT_TRUE(controle<QLineEdit>(&s, "Edit_en_course")->text().isEmpty()) << present;
        EXPECT_EQ(controle<QListWidget>(&s, "TList_courses_a_courrir")->count(), 0);
        EXPECT_EQ(banc.session.etat().pilotes.nbre_pilotes(), 0);
        EXPECT_TRUE(banc.plateforme.messages.isEmpty()) << banc.plateforme.messages.join('|').toStdString();
        EXPECT_TRUE(controle<QGroupBox>(&s, "Groupe_Chono")->isVisible());
        // The load must neither create a missing planning file nor remove an empty one.
        EXPECT_EQ(banc.existe(NOM_FICHIER_PLANNING), present);
    }
}

TEST(ChargementCourse, UnPlanningMalFormeEstRefuseAvantToutEcriture) {
    Banc banc;
    banc.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Groupe A"),
                                       QStringLiteral("Calcul;Finale;Finale;Groupe A;Groupe B;2")});
    banc.lancer_course(banc.ecrire_configuration(QStringLiteral("Course")));
    // An ASSERT, since at(0) below needs an element to read. The message counts lines from 1, so
    // "ligne 2" is the "Calcul" line.
    ASSERT_EQ(banc.plateforme.erreurs.size(), 1);
    EXPECT_TRUE(banc.plateforme.erreurs.at(0).contains(QStringLiteral("ligne 2"))) << banc.plateforme.erreurs.at(0).toStdString();
    // One bad line refuses the whole planning: "Manche 1", on the line before it, does not become
    // current either.
    EXPECT_TRUE(controle<QLineEdit>(&banc.sprint(), "Edit_en_course")->text().isEmpty());
    EXPECT_FALSE(banc.existe(QStringLiteral("Finale")));
}

TEST(ChargementCourse, FichierPiloteIntrouvable) {
    Banc banc;
    banc.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Absent"), QStringLiteral("Manche 2;Absent")});
    TFenetre_Sprint& s = banc.sprint();
    banc.lancer_course(banc.ecrire_configuration(QStringLiteral("Course")));
    // Both heats name the missing file but exactly one message is expected, because entrants are
    // read for the heat that becomes current and not for those still waiting.
    EXPECT_EQ(banc.plateforme.messages, QStringList{QStringLiteral("I: Fichier pilote introuvable")});
    // The heat is current all the same, with no rider, and its line has left the list.
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 1"));
    EXPECT_EQ(banc.session.etat().pilotes.nbre_pilotes(), 0);
    EXPECT_EQ(items(controle<QListWidget>(&s, "TList_courses_a_courrir")), QStringList{QStringLiteral("Manche 2")});
}

TEST(ChargementCourse, UneLigneEngageIncorrecteGardeLesPilotesPrecedents) {
    Banc banc;
    // The second line's bib is "12 " with a trailing space, which must be refused as a number and
    // not trimmed to 12.
    banc.ecrire(QStringLiteral("Groupe A"), {GROUPE_A.at(0), QStringLiteral("12 ;Quad;Junior;M;X;Y;0")});
    banc.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Groupe A")});
    TFenetre_Sprint& s = banc.sprint();
    banc.lancer_course(banc.ecrire_configuration(QStringLiteral("Course")));
    EXPECT_EQ(banc.plateforme.erreurs, QStringList{QStringLiteral("Fichier « Groupe A », ligne 2 « 12 ;Quad;Junior;M;X;Y;0 » : "
                                                                  "'12 ' n'est pas une valeur entière correcte.")});
    EXPECT_EQ(banc.session.etat().pilotes.nbre_pilotes(), 1);
    EXPECT_EQ(controle<QPlainTextEdit>(&s, "Memo_listing_pilotes")->toPlainText(), QStringLiteral("12  Hélène Marchal"));
}

TEST(ChargementCourse, AnnulerLePanneauDeChargement) {
    Banc banc;
    TFenetre_Sprint& s = banc.sprint();
    banc.montrer();
    banc.plateforme.reponses_choix.push_back(banc.ecrire_configuration(QStringLiteral("Course")));
    controle<QAction>(&s, "Course_a_lancer")->trigger();
    controle<QPushButton>(&s, "Boutton_annuler_chargement_course")->click();
    // Cancelling clears the panel's field and hides the panel, but does not roll back the session,
    // as the last two checks show.
    EXPECT_TRUE(controle<QLineEdit>(&s, "Edit4")->text().isEmpty());
    EXPECT_FALSE(controle<QGroupBox>(&s, "Groupe_chargement_course")->isVisible());
    EXPECT_FALSE(controle<QGroupBox>(&s, "Groupe_Chono")->isVisible());
    EXPECT_TRUE(controle<QLineEdit>(&s, "Edit_en_course")->text().isEmpty());
    // The values read stay in memory.
    EXPECT_EQ(banc.session.etat().nom_course, QStringLiteral("Course"));
    EXPECT_EQ(banc.session.etat().repertoire_travail, banc.rep());
}

TEST(ChargementCourse, AbandonDuChoixDeFichier) {
    Banc banc;
    TFenetre_Sprint& s = banc.sprint();
    banc.montrer();
    // A race loaded first, then "Lancement" cancelled: the race display is hidden.
    banc.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Groupe A")});
    banc.ecrire(QStringLiteral("Groupe A"), GROUPE_A);
    banc.lancer_course(banc.ecrire_configuration(QStringLiteral("Course")));
    // Without this ASSERT the hidden checks below could pass simply because the race had never
    // been displayed.
    ASSERT_TRUE(controle<QGroupBox>(&s, "Groupe_Chono")->isVisible());
    // The answer queued by the first load is used up, so this chooser gets none. The bench counts
    // that in choix_sans_reponse, and the window treats it as a cancelled choice.
    controle<QAction>(&s, "Course_a_lancer")->trigger();
    EXPECT_EQ(banc.plateforme.choix_sans_reponse, 1);
    // The casts give the braced list a single element type, which the range-for needs in order to
    // deduce it from different widget classes.
    for (QWidget* w : {static_cast<QWidget*>(controle<QGroupBox>(&s, "Groupe_Chono_passage")), static_cast<QWidget*>(controle<QGroupBox>(&s, "Groupe_Chono")),
                       static_cast<QWidget*>(controle<QGroupBox>(&s, "Groupe_en_course")), static_cast<QWidget*>(controle<QListWidget>(&s, "TList_courses_a_courrir")),
                       static_cast<QWidget*>(controle<QGroupBox>(&s, "Groupe_chargement_course"))})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(banc.plateforme.messages.isEmpty());
}

TEST(ChargementCourse, FichierDeConfigurationIntrouvable) {
    Banc banc;
    // The chooser returns a path where no file was written, so the failure comes from opening the
    // configuration and is recorded as an error, unlike a cancelled choice, which stays silent.
    banc.plateforme.reponses_choix.push_back(banc.rep() + QStringLiteral("absent.cfg"));
    controle<QAction>(&banc.sprint(), "Course_a_lancer")->trigger();
    EXPECT_EQ(banc.plateforme.erreurs, QStringList{QStringLiteral("Fichier introuvable")});
    EXPECT_FALSE(controle<QGroupBox>(&banc.sprint(), "Groupe_chargement_course")->isVisible());
}

} // namespace
