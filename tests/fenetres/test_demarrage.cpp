/*
 * Checks the windows, the chronometer and the keyboard focus through the real controls. A test
 * builds its own bench, looks controls up by object name, clicks or triggers them, then compares
 * texts, states, the session's values or its log. Race time comes from the bench's platform clock,
 * which the tests set or advance by hand, so hours can pass without waiting, while the Qt timer
 * that refreshes the label still needs the event loop. The chronometer tests start from a heat
 * launched at a chosen moment. The focus tests run twice, with the heat running and halted.
 */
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

// One row of the window table below. The pointer is borrowed from the bench's windows and is only
// valid while that bench lives.
struct FenetreAttendue {
    QWidget* fenetre;
    const char* classe;
    const char* nom;
    QString titre;
    QSize taille;
};

// Builds a title whose two parts are held apart by a counted run of spaces, so the count is part
// of what is compared. Both parts are read as UTF-8, which the accented titles need.
QString titre_avec_espaces(const char* debut, int espaces, const char* fin) {
    return QString::fromUtf8(debut) + QString(espaces, QLatin1Char(' ')) + QString::fromUtf8(fin);
}

// The bench is built but montrer() is not called, so this sees the windows as they are
// constructed, before anything is displayed.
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
         titre_avec_espaces("Trelvane Configuration", 67, "Ostaric"), {1024, 660}},
        {f.Fenetre_reprise_course.get(), "TFenetre_reprise_course", "Fenetre_reprise_course",
         QStringLiteral("Reprise Course"), {347, 240}},
        {f.Fenetre_configuration_groupes.get(), "TFenetre_configuration_groupes",
         "Fenetre_configuration_groupes",
         titre_avec_espaces("Trelvane  Configuration des catégories et des groupes", 21, "Ostaric"),
         {1180, 690}},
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
        // A null pointer must end the test here, since the checks below dereference it.
        ASSERT_NE(a.fenetre, nullptr) << a.nom;
        // Compares the characters, not the addresses, and case counts: two of the classes begin
        // with "Tfenetre" where the others have "TFenetre".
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
        // Skipped by identity because this label may be visible; the check after the loop makes
        // sure it has nothing to show.
        if (enfant == controle<QLabel>(&s, "affichage_course_en_cours"))
            continue;
        EXPECT_FALSE(enfant->isVisible()) << enfant->objectName().toStdString();
    }
    EXPECT_TRUE(controle<QLabel>(&s, "affichage_course_en_cours")->text().isEmpty());
    EXPECT_EQ(controle<QLabel>(&s, "Label10")->text(), QStringLiteral("00:00:00.00"));
    // The timer stays idle until a heat starts. Its 10 ms interval matches the hundredths on the
    // label, and the precise type asks Qt for millisecond accuracy.
    EXPECT_FALSE(controle<QTimer>(&s, "Timer1")->isActive());
    EXPECT_EQ(controle<QTimer>(&s, "Timer1")->interval(), 10);
    EXPECT_EQ(controle<QTimer>(&s, "Timer1")->timerType(), Qt::PreciseTimer);
    // Four entries are menus, reached through the action that stands for them in the bar;
    // "Information1" is itself an action, so it goes in the list directly.
    for (QAction* menu : {controle<QMenu>(&s, "Fichier1")->menuAction(), controle<QMenu>(&s, "Lancement_course")->menuAction(),
                          controle<QMenu>(&s, "RepriseCourse1")->menuAction(), controle<QMenu>(&s, "Archivage1")->menuAction(),
                          controle<QAction>(&s, "Information1")})
        EXPECT_TRUE(menu->isEnabled()) << menu->text().toStdString();
}

// Reads the texts without showing the window, so hidden controls are covered too.
TEST(Demarrage, MenusEtLibelles) {
    Banc banc;
    TFenetre_Sprint& s = banc.sprint();
    EXPECT_EQ(controle<QMenu>(&s, "Fichier1")->title(), QStringLiteral("Configuration"));
    EXPECT_EQ(controle<QAction>(&s, "Creer1")->text(), QStringLiteral("Création / Modification"));
    EXPECT_EQ(controle<QMenu>(&s, "Lancement_course")->title(), QStringLiteral("Lancement Course"));
    EXPECT_EQ(controle<QAction>(&s, "Course_a_lancer")->text(), QStringLiteral("Lancement"));
    EXPECT_EQ(controle<QMenu>(&s, "RepriseCourse1")->title(), QStringLiteral("Reprise Course"));
    EXPECT_EQ(controle<QAction>(&s, "Reprise1")->text(), QStringLiteral("Reprise"));
    EXPECT_EQ(controle<QMenu>(&s, "Archivage1")->title(), QStringLiteral("Archivage"));
    EXPECT_EQ(controle<QAction>(&s, "Cloturerunecourse1")->text(), QStringLiteral("Cloturer une course"));
    EXPECT_EQ(controle<QAction>(&s, "Information1")->text(), QStringLiteral("Information"));
    // "Information" sits on the bar itself and opens no submenu, so its presence there has to be
    // checked apart from its text.
    EXPECT_TRUE(s.menuBar()->actions().contains(controle<QAction>(&s, "Information1")));

    // The lists are compared in order, so moving an entry of a context menu fails the test just as
    // renaming it does.
    const QStringList passage{QStringLiteral("Supprimer passage"), QStringLiteral("Insérer passage"),
                              QStringLiteral("Modifier passage")};
    QStringList vus;
    for (QAction* a : controle<QMenu>(&s, "menu_modif_passage")->actions())
        vus << a->text();
    EXPECT_EQ(vus, passage);
    // The list is reused; without this the three passage entries would still stand ahead of the
    // ranking ones.
    vus.clear();
    for (QAction* a : controle<QMenu>(&s, "menu_modif_classement")->actions())
        vus << a->text();
    // The outer parentheses keep the comma between the braces from being read as a separator of
    // macro arguments.
    EXPECT_EQ(vus, (QStringList{QStringLiteral("Pénalité"), QStringLiteral("Détail des tours")}));

    // Holds the control as a plain QWidget so that group boxes, labels and buttons fit in one
    // table.
    struct Libelle {
        QWidget* controle;
        QString texte;
    };
    const Libelle libelles[] = {
        {controle<QGroupBox>(&s, "Groupe_detail_tours"), QStringLiteral("Détail des tours du dossard N°")},
        {controle<QGroupBox>(&s, "Groupe_chargement_course"), QStringLiteral("Chargement Course de Sprint")},
        {controle<QGroupBox>(&s, "Groupe_Chono_passage"), QStringLiteral("Saisie passage")},
        {controle<QGroupBox>(&s, "Groupe_Affichage_Classement"), QStringLiteral("Classement Scratch")},
        {controle<QGroupBox>(&s, "Groupe_listing_pilotes"), QStringLiteral("Liste des pilotes")},
        {controle<QGroupBox>(&s, "Groupe_en_course"), QStringLiteral("En Course")},
        {controle<QGroupBox>(&s, "Groupe_affichage_info_pilote"), QStringLiteral("Informations Pilote")},
        {controle<QLabel>(&s, "Label_meilleur_tour2"), QStringLiteral("Meilleur tour de la manche :")},
        {controle<QLabel>(&s, "Label_Meilleur_tour_absolu2"), QStringLiteral("Meilleur tour absolu :")},
        {controle<QPushButton>(&s, "Start"), QStringLiteral("Start")},
        {controle<QPushButton>(&s, "Reprise"), QStringLiteral("Reprise")},
        {controle<QPushButton>(&s, "Arrivee"), QStringLiteral("Arrivée")},
        {controle<QPushButton>(&s, "Stop"), QStringLiteral("Stop")},
        {controle<QPushButton>(&s, "Boutton_faux_depart"), QStringLiteral("Faux départ")},
        {controle<QPushButton>(&s, "Boutton_imprime"), QStringLiteral("Imprime Classement")},
        {controle<QPushButton>(&s, "Boutton_histo_pilote"), QStringLiteral("Historique Pilote")},
        {controle<QPushButton>(&s, "Boutton_valider_comparatif"), QStringLiteral("Valider")},
        {controle<QPushButton>(&s, "Boutton_valider_chargement_course"), QStringLiteral("Confirmer")},
        {controle<QPushButton>(&s, "Boutton_annuler_chargement_course"), QStringLiteral("Annuler")},
        {controle<QLabel>(&s, "Label1"), QStringLiteral("Nom de la course choisie")},
        {controle<QLabel>(&s, "info_dossard"), QStringLiteral("Dossard N° :")},
        {controle<QLabel>(&s, "info_nom"), QStringLiteral("Nom :")},
        {controle<QLabel>(&s, "info_categorie"), QStringLiteral("Catégorie :")},
        {controle<QLabel>(&s, "info_genre"), QStringLiteral("Genre :")},
        {controle<QLabel>(&s, "info_machine"), QStringLiteral("Machine :")},
        {controle<QLabel>(&s, "info_nbre_tours"), QStringLiteral("Nbre de Tours :")},
        {controle<QLabel>(&s, "info_temps_cumule"), QStringLiteral("Temps Cumulé :")},
        {controle<QLabel>(&s, "info_meilleur_tour"), QStringLiteral("Meilleur Tour :")},
    };
    // QWidget has no common accessor for a caption, so the cast picks title() or text(). A control
    // of another class would leave the text empty and fail, since no expected caption is empty.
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
    EXPECT_FALSE(controle<QGroupBox>(&s, "Groupe_affichage_info_pilote")->isEnabled());
    EXPECT_FALSE(controle<QLineEdit>(&s, "saisie_dossard")->isEnabled());
    EXPECT_FALSE(controle<QLineEdit>(&s, "Edit_en_course")->isEnabled());
}

TEST(Demarrage, InformationMontreLaFenetreAProposEtClotureNeFaitRien) {
    Banc banc;
    banc.montrer();
    TFenetre_Sprint& s = banc.sprint();
    bool vue = false;
    // Registered before the action is triggered, because the window has to be answered while it is
    // modal. The captures by reference hold since both the flag and the bench outlive the trigger.
    quand_modal([&](QWidget* modal) {
        vue = modal == banc.fenetres->Fenetre_Logo.get();
        // The about window closes with its OK button.
        auto* ok = modal->findChild<QPushButton*>(QStringLiteral("Button1"));
        // Inside the lambda a failed ASSERT leaves only the lambda, not the test, and the click is
        // then skipped.
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
    controle<QAction>(&s, "Information1")->trigger();
    // Stays false if no modal window came up, or if the one that did was not the about window.
    EXPECT_TRUE(vue);
    EXPECT_FALSE(banc.fenetres->Fenetre_Logo->isVisible());

    // Closing a race is expected to have no effect: no message, no beep, no modal window, and the
    // chronometer group stays hidden.
    controle<QAction>(&s, "Cloturerunecourse1")->trigger();
    EXPECT_TRUE(banc.plateforme.messages.isEmpty());
    EXPECT_EQ(banc.plateforme.nbre_bips, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(controle<QGroupBox>(&s, "Groupe_Chono")->isVisible());
}

// ---------------------------------------------------------------------------------------
// Chronometer

// A race of one heat over riders 12, 7 and 21, started at `depart` with "Start".
struct BancChrono : Banc {
    // The entries and the planning are written before the race is launched from its configuration
    // file.
    explicit BancChrono(const QDateTime& depart) {
        installer_imprimante();
        ecrire(QStringLiteral("Engagés"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
                                          QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0"),
                                          QStringLiteral("21;Quad;Senior;M;Cédric Noël;450 cm3;0")});
        // The second field names the entries file written just above, so the two spellings must
        // agree.
        ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés")});
        montrer();
        lancer_course(ecrire_configuration(QStringLiteral("Trophée")));
        // Must come before the click on "Start": the heat counts from the platform's clock at that
        // moment, and the tests measure their offsets from the same value.
        plateforme.regler_heure(depart);
        controle<QPushButton>(&sprint(), "Start")->click();
    }
};

TEST(Chronometre, IlAfficheLeTempsEcouleDepuisLeDepart) {
    const QDateTime depart(QDate(2026, 6, 14), QTime(14, 5, 33, 470));
    BancChrono banc(depart);
    struct Cas {
        qint64 apres_ms;
        const char* label;
    };
    // Hundredths are cut, not rounded: 65239 ms is 1 min 5 s 239 ms and shows .23, and 3723049 ms
    // is 1 h 2 min 3 s 49 ms and shows .04 where rounding would give .05.
    const Cas cas[] = {{0, "00:00:00.00"}, {4, "00:00:00.00"}, {40, "00:00:00.04"},
                       {65239, "00:01:05.23"}, {3723049, "01:02:03.04"}};
    for (const auto& c : cas) {
        // Set from the start each time, not advanced, so a case does not depend on the one before
        // it.
        banc.plateforme.regler_heure(depart.addMSecs(c.apres_ms));
        EXPECT_EQ(banc.chrono(), QString::fromLatin1(c.label)) << c.apres_ms;
    }
    // The clock still stands at the last case, 3723049 ms after the start.
    const Chronometre chrono = banc.session.chronometre(banc.plateforme.maintenant());
    EXPECT_EQ(chrono.chrono_heures, 1);
    EXPECT_EQ(chrono.chrono_minutes, 2);
    EXPECT_EQ(chrono.chrono_secondes, 3);
    // The field keeps full milliseconds, 49, while the passage time on the next line is in
    // hundredths: 3723049 / 10 gives 372304.
    EXPECT_EQ(chrono.chrono_millisecondes, 49);
    EXPECT_EQ(chrono.temps_passage(), 372304);
}

TEST(Chronometre, SonAffichageNEstQuUneVue) {
    const QDateTime depart(QDate(2026, 6, 14), QTime(10, 0, 0));
    BancChrono banc(depart);
    TFenetre_Sprint& s = banc.sprint();
    // 65231 ms: the odd millisecond lies below the displayed hundredth and must not change the
    // label.
    banc.plateforme.regler_heure(depart.addMSecs(6523 * 10 + 1));
    EXPECT_EQ(banc.chrono(), QStringLiteral("00:01:05.23"));
    // The clock moves on and a bib is confirmed before the label is shown again: the passage
    // takes the race time of its key, not the label's.
    banc.plateforme.avancer(5000);
    banc.saisir(QStringLiteral("12"));
    // 65231 + 5000 = 70231 ms, logged as 7023 hundredths; a time taken from the label would have
    // been 6523.
    EXPECT_EQ(banc.session.journal()[0], (Passage{12, 7023}));
    EXPECT_EQ(banc.chrono(), QStringLiteral("00:01:10.23"));
    EXPECT_EQ(controle<QLabel>(&s, "Label10")->text(), QStringLiteral("00:01:10.23"));
}

// Elapsed time has to use the date as well as the time of day: from 23:59:50 to 00:00:10.250 is
// 20.25 s, where times of day alone would give a negative difference.
TEST(Chronometre, UneMancheCommenceeAvantMinuitContinueDeCompter) {
    BancChrono banc(QDateTime(QDate(2026, 6, 14), QTime(23, 59, 50)));
    banc.plateforme.regler_heure(QDateTime(QDate(2026, 6, 15), QTime(0, 0, 10, 250)));
    EXPECT_EQ(banc.chrono(), QStringLiteral("00:00:20.25"));
    EXPECT_EQ(banc.session.chronometre(banc.plateforme.maintenant()).temps_passage(), 2025);
    // A day and a bit later the hours go on past 24.
    banc.plateforme.regler_heure(QDateTime(QDate(2026, 6, 16), QTime(1, 0, 0)));
    // 10 s to the first midnight, 24 h to the second, then 1 h.
    EXPECT_EQ(banc.chrono(), QStringLiteral("25:00:10.00"));
}

TEST(Chronometre, IlTourneAvecLaBoucleDeMessagesEtSeFigeALArrivee) {
    BancChrono banc(QDateTime(QDate(2026, 6, 14), QTime(10, 0, 0)));
    TFenetre_Sprint& s = banc.sprint();
    // 1234560 ms is 20 min 34.56 s. Only the platform's clock jumps; the label follows when the
    // timer next fires.
    banc.plateforme.avancer(1234560);
    EXPECT_TRUE(controle<QTimer>(&s, "Timer1")->isActive());
    // Reads the label itself, not banc.chrono(), so that the refresh has to come from the running
    // timer.
    ATTENDRE_EQ(controle<QLabel>(&s, "Label10")->text(), QStringLiteral("00:20:34.56"));
    controle<QPushButton>(&s, "Arrivee")->click();
    EXPECT_FALSE(controle<QTimer>(&s, "Timer1")->isActive());
    EXPECT_EQ(controle<QLabel>(&s, "Label10")->text(), QStringLiteral("00:20:34.56"));
    // Frozen while halted, whatever the clock does.
    banc.plateforme.avancer(30000);
    // Gives any pending event its chance to touch the label; without it, the check below could
    // pass merely because nothing had run.
    QCoreApplication::processEvents();
    EXPECT_EQ(controle<QLabel>(&s, "Label10")->text(), QStringLiteral("00:20:34.56"));
    // The session is asked with a clock 30 s later and still answers the halted time, so the
    // freeze is in the session and not just in the label.
    EXPECT_EQ(banc.session.chronometre(banc.plateforme.maintenant()).texte(), QStringLiteral("00:20:34.56"));
    // "Reprise": the halted time counts, the chronometer shows the time since the start.
    controle<QPushButton>(&s, "Reprise")->click();
    // 1234560 + 30000 = 1264560 ms, that is 21 min 4.56 s.
    EXPECT_EQ(banc.chrono(), QStringLiteral("00:21:04.56"));
}

// ---------------------------------------------------------------------------------------
// Focus rule

class RegleFocus : public ::testing::TestWithParam<bool> {};

// Riders 12, 7 and 21 timed (three passages), the heat running or halted with "Arrivée".
struct BancFocus : BancTroisPilotes {
    // The base bench is built first and leaves the heat running, so only the halted case needs a
    // click.
    explicit BancFocus(bool en_course) {
        if (!en_course)
            controle<QPushButton>(&sprint(), "Arrivee")->click();
    }
};

// Running or halted, the keys stay with the bib entry: halted, a late rider's bib typed there is
// refused with a word in the banner instead of going to a list.
TEST_P(RegleFocus, UnClicSurLeJournalRendLeFocusALaSaisie) {
    const bool en_course = GetParam();
    BancFocus banc(en_course);
    TFenetre_Sprint& s = banc.sprint();
    ListeJournal* journal = controle<ListeJournal>(&s, "chronologie_de_passage");
    // The click goes to the viewport, which is the widget that receives mouse events in a scroll
    // area, and aims at the middle of row 1, the row whose selection is checked next.
    QTest::mouseClick(journal->viewport(), Qt::LeftButton, Qt::NoModifier, journal->rectangle_ligne(1).center());

    EXPECT_EQ(journal->ligne_selectionnee(), 1); // the list still reacts to the click
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
}

TEST_P(RegleFocus, LesSixControlesSuiventLaRegle) {
    const bool en_course = GetParam();
    BancFocus banc(en_course);
    TFenetre_Sprint& s = banc.sprint();
    const QList<QWidget*> controles{controle<QListView>(&s, "List_detail_tours"), controle<ListeJournal>(&s, "chronologie_de_passage"),
                                    controle<QPlainTextEdit>(&s, "Memo_listing_pilotes"), controle<QGroupBox>(&s, "Groupe_en_course"),
                                    controle<QListWidget>(&s, "TList_courses_a_courrir"), controle<QGroupBox>(&s, "Groupe_affichage_info_pilote")};
    for (QWidget* c : controles) {
        // Taken away at each turn; otherwise the focus left by the previous control would let the
        // check pass even if this click did nothing.
        controle<QLineEdit>(&s, "saisie_dossard")->clearFocus();
        QWidget* cible = c;
        // Lists and the text area take clicks on their viewport, while a group box takes them
        // itself.
        if (auto* zone = qobject_cast<QAbstractScrollArea*>(c))
            cible = zone->viewport();
        QTest::mouseClick(cible, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard")) << c->objectName().toStdString();
    }
}

// Each focus test runs once with true, the heat running, and once with false, the heat halted by
// "Arrivée".
INSTANTIATE_TEST_SUITE_P(EnCourseOuArretee, RegleFocus, ::testing::Values(true, false));

} // namespace
