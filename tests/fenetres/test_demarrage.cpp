#include "banc.h"

#include "fenetres/fenetre_configuration.h"
#include "fenetres/fenetre_configuration_groupes.h"
#include "fenetres/fenetre_detail_tour.h"
#include "fenetres/fenetre_fin_manche.h"
#include "fenetres/fenetre_insere_dossard.h"
#include "fenetres/fenetre_logo.h"
#include "fenetres/fenetre_modif_dossard.h"
#include "fenetres/fenetre_modif_info_pilote.h"
#include "fenetres/fenetre_reprise_course.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

struct FenetreAttendue {
    QWidget* fenetre;
    const char* classe;
    const char* nom;
    QString titre;
    QSize taille;
};

QString titre_avec_espaces(const char* debut, int espaces, const char* fin) {
    return QString::fromUtf8(debut) + QString(espaces, QLatin1Char(' ')) + QString::fromUtf8(fin);
}

TEST(Demarrage, LesDixFenetresExistentAvecLeursClassesTitresEtTailles) {
    Banc banc;
    Fenetres& f = *banc.fenetres;
    const FenetreAttendue attendues[] = {
        {f.Fenetre_Sprint.get(), "TFenetre_Sprint", "Fenetre_Sprint",
         titre_avec_espaces("Trelvane", 90, "Ostaric"), {1022, 780}},
        {f.Fenetre_Logo.get(), "TFenetre_Logo", "Fenetre_Logo",
         titre_avec_espaces("Mosselin", 5, "Ostaric"), {347, 240}},
        {f.Fenetre_modif_dossard.get(), "TFenetre_modif_dossard", "Fenetre_modif_dossard",
         QStringLiteral("Modification N° de dossard"), {291, 191}},
        {f.Fenetre_Configuration.get(), "TFenetre_Configuration", "Fenetre_Configuration",
         titre_avec_espaces("Trelvane Configuration", 67, "Ostaric"), {1024, 780}},
        {f.Fenetre_reprise_course.get(), "TFenetre_reprise_course", "Fenetre_reprise_course",
         QStringLiteral("Reprise Course"), {347, 240}},
        {f.Fenetre_configuration_groupes.get(), "TFenetre_configuration_groupes",
         "Fenetre_configuration_groupes",
         titre_avec_espaces("Trelvane  Configuration des catégories et des groupes", 21, "Ostaric"),
         {1023, 780}},
        {f.Fenetre_fin_manche.get(), "TFenetre_fin_manche", "Fenetre_fin_manche",
         QStringLiteral("Confirmation fin manche"), {347, 186}},
        {f.fenetre_insere_dossard.get(), "Tfenetre_insere_dossard", "fenetre_insere_dossard",
         QStringLiteral("Insertion"), {157, 118}},
        {f.fenetre_detail_tour.get(), "Tfenetre_detail_tour", "fenetre_detail_tour",
         QStringLiteral("Détail des tours du pilote"), {260, 613}},
        {f.Fenetre_modif_info_pilote.get(), "TFenetre_modif_info_pilote", "Fenetre_modif_info_pilote",
         QStringLiteral("Modification des informations d'un pilote"), {420, 303}},
    };
    for (const auto& a : attendues) {
        ASSERT_NE(a.fenetre, nullptr) << a.nom;
        EXPECT_STREQ(a.fenetre->metaObject()->className(), a.classe);
        EXPECT_EQ(a.fenetre->objectName(), QString::fromLatin1(a.nom));
        EXPECT_EQ(a.fenetre->windowTitle(), a.titre) << a.nom;
        EXPECT_EQ(a.fenetre->size(), a.taille) << a.nom;
        EXPECT_FALSE(a.fenetre->isVisible()) << a.nom; // nothing is shown before the program asks
    }
}

TEST(Demarrage, LaFenetreDeCourseNeMontreQueSaBarreDeMenus) {
    Banc banc;
    banc.montrer();
    TFenetre_Sprint& s = banc.sprint();
    EXPECT_TRUE(s.menuBar()->isVisible());
    EXPECT_EQ(s.pos(), QPoint(0, 0));
    // Every direct child of the window's client area is hidden, except the empty label of the
    // heat in progress.
    for (QWidget* enfant : s.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (enfant == s.ui.affichage_course_en_cours)
            continue;
        EXPECT_FALSE(enfant->isVisible()) << enfant->objectName().toStdString();
    }
    EXPECT_TRUE(s.ui.affichage_course_en_cours->text().isEmpty());
    EXPECT_EQ(s.ui.Label10->text(), QStringLiteral("00:00:00.00"));
    EXPECT_FALSE(s.Timer1->isActive());
    EXPECT_EQ(s.Timer1->interval(), 10);
    EXPECT_EQ(s.Timer1->timerType(), Qt::PreciseTimer);
    for (QAction* menu : {s.ui.Fichier1->menuAction(), s.ui.Lancement_course->menuAction(),
                          s.ui.RepriseCourse1->menuAction(), s.ui.Archivage1->menuAction(),
                          s.ui.Information1})
        EXPECT_TRUE(menu->isEnabled()) << menu->text().toStdString();
}

TEST(Demarrage, MenusEtLibelles) {
    Banc banc;
    TFenetre_Sprint& s = banc.sprint();
    EXPECT_EQ(s.ui.Fichier1->title(), QStringLiteral("Configuration"));
    EXPECT_EQ(s.ui.Creer1->text(), QStringLiteral("Création / Modification"));
    EXPECT_EQ(s.ui.Lancement_course->title(), QStringLiteral("Lancement Course"));
    EXPECT_EQ(s.ui.Course_a_lancer->text(), QStringLiteral("Lancement"));
    EXPECT_EQ(s.ui.RepriseCourse1->title(), QStringLiteral("Reprise Course"));
    EXPECT_EQ(s.ui.Reprise1->text(), QStringLiteral("Reprise"));
    EXPECT_EQ(s.ui.Archivage1->title(), QStringLiteral("Archivage"));
    EXPECT_EQ(s.ui.Cloturerunecourse1->text(), QStringLiteral("Cloturer une course"));
    EXPECT_EQ(s.ui.Information1->text(), QStringLiteral("Information"));
    EXPECT_TRUE(s.menuBar()->actions().contains(s.ui.Information1));

    const QStringList passage{QStringLiteral("Supprimer passage"), QStringLiteral("Inserer passage"),
                              QStringLiteral("Modifier passage")};
    QStringList vus;
    for (QAction* a : s.menu_modif_passage->actions())
        vus << a->text();
    EXPECT_EQ(vus, passage);
    vus.clear();
    for (QAction* a : s.menu_modif_classement->actions())
        vus << a->text();
    EXPECT_EQ(vus, (QStringList{QStringLiteral("Pénalité"), QStringLiteral("Détail des tours")}));

    struct Libelle {
        QWidget* controle;
        QString texte;
    };
    const Libelle libelles[] = {
        {s.ui.Groupe_detail_tours, QStringLiteral("Détail des tours du dossard N°")},
        {s.ui.Groupe_chargement_course, QStringLiteral("Chargement Course de Sprint")},
        {s.ui.Groupe_Chono_passage, QStringLiteral("Saisie passage")},
        {s.ui.Groupe_Affichage_Classement, QStringLiteral("Classement Scratch")},
        {s.ui.Groupe_listing_pilotes, QStringLiteral("Liste des pilotes")},
        {s.ui.Groupe_en_course, QStringLiteral("En Course")},
        {s.ui.Groupe_affichage_info_pilote, QStringLiteral("Informations Pilote")},
        {s.ui.Label_meilleur_tour2, QStringLiteral("Meilleur tour de la manche :")},
        {s.ui.Label_Meilleur_tour_absolu2, QStringLiteral("Meilleur tour absolu :")},
        {s.ui.Start, QStringLiteral("Start")},
        {s.ui.Reprise, QStringLiteral("Reprise")},
        {s.ui.Arrivee, QStringLiteral("Arrivée")},
        {s.ui.Stop, QStringLiteral("Stop")},
        {s.ui.Boutton_faux_depart, QStringLiteral("Faux départ")},
        {s.ui.Boutton_imprime, QStringLiteral("Imprime Classement")},
        {s.ui.Boutton_histo_pilote, QStringLiteral("Historique Pilote")},
        {s.ui.Boutton_valider_comparatif, QStringLiteral("Valider")},
        {s.ui.Boutton_valider_chargement_course, QStringLiteral("Confirmer")},
        {s.ui.Boutton_annuler_chargement_course, QStringLiteral("Annuler")},
        {s.ui.Label1, QStringLiteral("Nom de la course choisie")},
        {s.ui.info_dossard, QStringLiteral("Dossard N° :")},
        {s.ui.info_nom, QStringLiteral("Nom :")},
        {s.ui.info_categorie, QStringLiteral("Catégorie :")},
        {s.ui.info_genre, QStringLiteral("Genre :")},
        {s.ui.info_machine, QStringLiteral("Machine :")},
        {s.ui.info_nbre_tours, QStringLiteral("Nbre de Tours :")},
        {s.ui.info_temps_cumule, QStringLiteral("Temps Cumulé :")},
        {s.ui.info_meilleur_tour, QStringLiteral("Meilleur Tour :")},
    };
    for (const auto& l : libelles) {
        QString texte;
        if (auto* g = qobject_cast<QGroupBox*>(l.controle))
            texte = g->title();
        else if (auto* lab = qobject_cast<QLabel*>(l.controle))
            texte = lab->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(l.controle))
            texte = b->text();
        EXPECT_EQ(texte, l.texte) << l.controle->objectName().toStdString();
    }
    EXPECT_FALSE(s.ui.Groupe_affichage_info_pilote->isEnabled());
    EXPECT_FALSE(s.ui.saisie_dossard->isEnabled());
    EXPECT_FALSE(s.ui.Edit_en_course->isEnabled());
}

TEST(Demarrage, InformationMontreLaFenetreAProposEtClotureNeFaitRien) {
    Banc banc;
    banc.montrer();
    TFenetre_Sprint& s = banc.sprint();
    bool vue = false;
    quand_modal([&](QWidget* modal) {
        vue = modal == banc.fenetres->Fenetre_Logo.get();
        // The about window closes with its OK button.
        auto* ok = modal->findChild<QPushButton*>(QStringLiteral("Button1"));
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
    s.ui.Information1->trigger();
    EXPECT_TRUE(vue);
    EXPECT_FALSE(banc.fenetres->Fenetre_Logo->isVisible());

    s.ui.Cloturerunecourse1->trigger();
    EXPECT_TRUE(banc.plateforme.messages.isEmpty());
    EXPECT_EQ(banc.plateforme.nbre_bips, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(s.ui.Groupe_Chono->isVisible());
}

// ---------------------------------------------------------------------------------------
// Chronometer tick

TEST(TopChronometre, LeTopAfficheLeTempsEcouleDepuisLeDepart) {
    Banc banc;
    TFenetre_Sprint& s = banc.sprint();
    const QDateTime depart(QDate(2026, 6, 14), QTime(14, 5, 33, 470));
    s.etat.heure_depart = depart;
    struct Cas {
        qint64 apres_ms;
        const char* label;
    };
    const Cas cas[] = {{0, "00:00:00.00"}, {4, "00:00:00.00"}, {40, "00:00:00.04"},
                       {65239, "00:01:05.23"}, {3723049, "01:02:03.04"}};
    for (const auto& c : cas) {
        banc.plateforme.regler_heure(depart.addMSecs(c.apres_ms));
        s.Timer1Timer();
        EXPECT_EQ(s.ui.Label10->text(), QString::fromLatin1(c.label)) << c.apres_ms;
    }
    EXPECT_EQ(s.etat.chrono.chrono_heures, 1);
    EXPECT_EQ(s.etat.chrono.chrono_minutes, 2);
    EXPECT_EQ(s.etat.chrono.chrono_secondes, 3);
    EXPECT_EQ(s.etat.chrono.chrono_millisecondes, 49);
    EXPECT_EQ(s.etat.chrono.temps_passage(), 372304);
}

TEST(TopChronometre, LeTopNeFaitQueLAffichage) {
    Banc banc;
    TFenetre_Sprint& s = banc.sprint();
    const QDateTime depart(QDate(2026, 6, 14), QTime(10, 0, 0));
    s.etat.heure_depart = depart;
    banc.plateforme.regler_heure(depart.addMSecs(6523 * 10 + 1));
    s.Timer1Timer();
    // The clock moves on without a tick: the label keeps the last tick's time.
    banc.plateforme.avancer(5000);
    EXPECT_EQ(s.ui.Label10->text(), QStringLiteral("00:01:05.23"));
    EXPECT_EQ(s.etat.chrono.temps_passage(), 6523);
    s.Timer1Timer();
    EXPECT_EQ(s.ui.Label10->text(), QStringLiteral("00:01:10.23"));
}

TEST(TopChronometre, UneMancheCommenceeAvantMinuitContinueDeCompter) {
    Banc banc;
    TFenetre_Sprint& s = banc.sprint();
    s.etat.heure_depart = QDateTime(QDate(2026, 6, 14), QTime(23, 59, 50));
    banc.plateforme.regler_heure(QDateTime(QDate(2026, 6, 15), QTime(0, 0, 10, 250)));
    s.Timer1Timer();
    EXPECT_EQ(s.ui.Label10->text(), QStringLiteral("00:00:20.25"));
    EXPECT_EQ(s.etat.chrono.temps_passage(), 2025);
    // A day and a bit later the hours go on past 24.
    banc.plateforme.regler_heure(QDateTime(QDate(2026, 6, 16), QTime(1, 0, 0)));
    s.Timer1Timer();
    EXPECT_EQ(s.ui.Label10->text(), QStringLiteral("25:00:10.00"));
}

TEST(TopChronometre, LeMinuteurTourneAvecLeVraiBoucleDeMessages) {
    Banc banc;
    TFenetre_Sprint& s = banc.sprint();
    s.etat.heure_depart = banc.plateforme.heure;
    banc.plateforme.avancer(1234560);
    s.phase_manche_prete();
    s.phase_manche_en_cours();
    EXPECT_TRUE(s.Timer1->isActive());
    QTRY_COMPARE(s.ui.Label10->text(), QStringLiteral("00:20:34.56"));
    s.phase_manche_arretee();
    EXPECT_FALSE(s.Timer1->isActive());
    banc.plateforme.avancer(30000);
    QTest::qWait(30);
    EXPECT_EQ(s.ui.Label10->text(), QStringLiteral("00:20:34.56")); // frozen while halted
}

// ---------------------------------------------------------------------------------------
// Focus rule

class RegleFocus : public ::testing::TestWithParam<bool> {};

TEST_P(RegleFocus, UnClicSurLeJournalRendLeFocusALaSaisieSeulementEnCourse) {
    const bool en_course = GetParam();
    Banc banc;
    TFenetre_Sprint& s = banc.sprint();
    s.phase_manche_prete();
    s.modele_journal->ajouter([&s]() { s.etat.chronologie.ajouter({QStringLiteral("12"), QStringLiteral("6000")}); });
    s.modele_journal->ajouter([&s]() { s.etat.chronologie.ajouter({QStringLiteral("7"), QStringLiteral("6100")}); });
    s.ui.chronologie_de_passage->setEnabled(true);
    banc.montrer();
    s.phase_manche_en_cours();
    if (!en_course)
        s.phase_manche_arretee();

    ListeJournal* journal = s.ui.chronologie_de_passage;
    QTest::mouseClick(journal->viewport(), Qt::LeftButton, Qt::NoModifier, journal->rectangle_ligne(1).center());

    EXPECT_EQ(journal->ligne_selectionnee(), 1); // the list still reacts to the click
    if (en_course)
        EXPECT_EQ(QApplication::focusWidget(), s.ui.saisie_dossard);
    else
        EXPECT_EQ(QApplication::focusWidget(), journal);
}

TEST_P(RegleFocus, LesSixControlesSuiventLaRegle) {
    const bool en_course = GetParam();
    Banc banc;
    TFenetre_Sprint& s = banc.sprint();
    s.phase_manche_prete();
    banc.montrer();
    s.phase_manche_en_cours();
    if (!en_course)
        s.phase_manche_arretee();
    const QList<QWidget*> controles{s.ui.List_detail_tours, s.ui.chronologie_de_passage,
                                    s.ui.Memo_listing_pilotes, s.ui.Groupe_en_course,
                                    s.ui.TList_courses_a_courrir, s.ui.Groupe_affichage_info_pilote};
    for (QWidget* c : controles) {
        s.ui.saisie_dossard->clearFocus();
        QWidget* cible = c;
        if (auto* zone = qobject_cast<QAbstractScrollArea*>(c))
            cible = zone->viewport();
        QTest::mouseClick(cible, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(QApplication::focusWidget() == s.ui.saisie_dossard, en_course)
            << c->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EnCourseOuArretee, RegleFocus, ::testing::Values(true, false));

} // namespace
