#include "banc.h"

#include "noyau/historique.h"
#include "noyau/planning.h"
#include "plateforme/impression_qt.h"

#include <QListWidget>
#include <QDir>
#include <QLabel>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <gtest/gtest.h>


namespace {

// A race of two heats over one entrants file of three riders, loaded and ready.
struct BancManche : Banc {
    const QDateTime depart{QDate(2026, 6, 14), QTime(14, 5, 33, 470)};

    BancManche() {
        installer_imprimante();
        ecrire(QStringLiteral("Engagés"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
                                          QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0"),
                                          QStringLiteral("21;Quad;Senior;M;Cédric Noël;450 cm3;0")});
        ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés"), QStringLiteral("Manche 2;Engagés"),
                                      QStringLiteral("Manche 3;Engagés")});
        montrer();
        lancer_course(ecrire_configuration(QStringLiteral("Trophée"), QStringLiteral("Endurance")));
        plateforme.regler_heure(depart);
    }
    void demarrer() {
        plateforme.regler_heure(depart);
        controle<QPushButton>(&sprint(), "Start")->click();
    }
    QString historique() { return nom_fichier_historique(session.nom_manche()); }
};

// What the run buttons offer (visible and enabled), and whether the heat is being timed. The
// bib entry is open in every state of a heat at the line: outside timing, a bib typed there is
// refused with a word in the banner.
struct Offre {
    bool start, arrivee, reprise, stop, faux_depart, chronometrage;
};

void verifier_offre(Banc& b, const Offre& o, const char* etape) {
    TFenetre_Sprint& s = b.sprint();
    EXPECT_EQ(controle<QPushButton>(&s, "Start")->isVisible() && controle<QPushButton>(&s, "Start")->isEnabled(), o.start) << etape;
    EXPECT_EQ(controle<QPushButton>(&s, "Arrivee")->isVisible() && controle<QPushButton>(&s, "Arrivee")->isEnabled(), o.arrivee) << etape;
    EXPECT_EQ(controle<QPushButton>(&s, "Reprise")->isVisible() && controle<QPushButton>(&s, "Reprise")->isEnabled(), o.reprise) << etape;
    EXPECT_EQ(controle<QPushButton>(&s, "Stop")->isVisible() && controle<QPushButton>(&s, "Stop")->isEnabled(), o.stop) << etape;
    EXPECT_EQ(controle<QPushButton>(&s, "Boutton_faux_depart")->isVisible(), o.faux_depart) << etape;
    EXPECT_TRUE(controle<QLineEdit>(&s, "saisie_dossard")->isEnabled()) << etape;
    EXPECT_EQ(controle<QTimer>(&s, "Timer1")->isActive(), o.chronometrage) << etape;
    EXPECT_EQ(b.session.en_course(), o.chronometrage) << etape;
}

bool menus_course_actifs(TFenetre_Sprint& s) {
    return controle<QAction>(&s, "Creer1")->isEnabled() && controle<QAction>(&s, "Course_a_lancer")->isEnabled()
        && controle<QMenu>(&s, "RepriseCourse1")->menuAction()->isEnabled() && controle<QMenu>(&s, "Archivage1")->menuAction()->isEnabled();
}

TEST(ConduiteManche, TransitionsEtCeQueChaqueEtatOffre) {
    BancManche b;
    TFenetre_Sprint& s = b.sprint();
    verifier_offre(b, {true, false, false, false, false, false}, "prête");
    EXPECT_TRUE(menus_course_actifs(s));

    // Start: the chronometer from 0, the history file with its header, menus disabled.
    b.demarrer();
    verifier_offre(b, {false, true, false, false, true, true}, "Start");
    EXPECT_TRUE(controle<QPushButton>(&s, "Start")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
    EXPECT_EQ(controle<QLabel>(&s, "affichage_course_en_cours")->text(), QStringLiteral("Manche 1  En course"));
    EXPECT_FALSE(controle<QAction>(&s, "Creer1")->isEnabled());
    EXPECT_FALSE(controle<QAction>(&s, "Course_a_lancer")->isEnabled());
    EXPECT_FALSE(controle<QMenu>(&s, "RepriseCourse1")->menuAction()->isEnabled());
    EXPECT_FALSE(controle<QMenu>(&s, "Archivage1")->menuAction()->isEnabled());
    EXPECT_TRUE(controle<QAction>(&s, "Information1")->isEnabled());
    for (QWidget* w : {static_cast<QWidget*>(controle<QPushButton>(&s, "Boutton_imprime")), static_cast<QWidget*>(controle<QPushButton>(&s, "Boutton_histo_pilote")),
                       static_cast<QWidget*>(controle<QLabel>(&s, "Label_meilleur_tour2")), static_cast<QWidget*>(controle<QLabel>(&s, "Label_meilleur_tour")),
                       static_cast<QWidget*>(controle<QLabel>(&s, "Label_Meilleur_tour_absolu2")),
                       static_cast<QWidget*>(controle<QLabel>(&s, "Label_meilleur_tour_absolu"))})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(b.octets(b.historique()), QByteArray("14:05:33\r\n"));

    // The first passage hides "Faux départ".
    b.passage(QStringLiteral("12"), 60000);
    verifier_offre(b, {false, true, false, false, false, true}, "passage");

    // Arrivée freezes the chronometer; Reprise 30 s later goes on from the same start.
    b.top(65000);
    controle<QPushButton>(&s, "Arrivee")->click();
    verifier_offre(b, {false, false, true, true, false, false}, "Arrivée");
    EXPECT_FALSE(controle<QPushButton>(&s, "Start")->isVisible());
    EXPECT_FALSE(controle<QPushButton>(&s, "Arrivee")->isVisible());
    EXPECT_EQ(controle<QLabel>(&s, "Label10")->text(), QStringLiteral("00:01:05.00"));
    b.plateforme.avancer(30000);
    EXPECT_EQ(controle<QLabel>(&s, "Label10")->text(), QStringLiteral("00:01:05.00"));
    controle<QPushButton>(&s, "Reprise")->click();
    verifier_offre(b, {false, true, false, false, false, true}, "Reprise");
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
    EXPECT_EQ(b.chrono(), QStringLiteral("00:01:35.00"));

    // Stop then "Annuler": still halted.
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(false);
    verifier_offre(b, {false, false, true, true, false, false}, "Annuler");
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 1"));
    EXPECT_TRUE(b.feuilles.empty());

    // Stop then "Confirmer": the next heat is ready, menus stay disabled between heats.
    b.stop(true);
    verifier_offre(b, {true, false, false, false, false, false}, "Confirmer");
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 2"));
    EXPECT_EQ(controle<QLabel>(&s, "Label10")->text(), QStringLiteral("00:00:00.00"));
    // Between heats "Imprime Classement" offers the day's standings.
    EXPECT_TRUE(controle<QPushButton>(&s, "Boutton_imprime")->isVisible());
    EXPECT_TRUE(controle<QPushButton>(&s, "Boutton_imprime")->toolTip().contains(QStringLiteral("journée")));
    EXPECT_FALSE(controle<QPushButton>(&s, "Boutton_histo_pilote")->isVisible());
    EXPECT_TRUE(controle<QLabel>(&s, "info_nom")->text().isEmpty());
    EXPECT_EQ(items(controle<QListView>(&s, "List_detail_tours")), QStringList{});
    EXPECT_TRUE(controle<QLabel>(&s, "Label_meilleur_tour")->text().isEmpty());
    EXPECT_EQ(controle<QLabel>(&s, "affichage_course_en_cours")->text(), QStringLiteral("Manche 2  Prête au départ"));
    EXPECT_FALSE(menus_course_actifs(s));
    EXPECT_TRUE(controle<QLabel>(&s, "Label_meilleur_tour2")->isVisible()); // the best-lap labels stay between heats
    EXPECT_EQ(b.titres_imprimes(), QStringList{QStringLiteral("Classement Final Manche 1")});
    EXPECT_EQ(b.lire(NOM_FICHIER_PLANNING),
              (QStringList{QStringLiteral("Manche 2;Engagés"), QStringLiteral("Manche 3;Engagés")}));
}

TEST(ConduiteManche, FauxDepartAvantLePremierPassage) {
    for (const bool arretee : {false, true}) {
        BancManche b;
        TFenetre_Sprint& s = b.sprint();
        b.demarrer();
        b.top(4000);
        if (arretee)
            controle<QPushButton>(&s, "Arrivee")->click();
        controle<QPushButton>(&s, "Boutton_faux_depart")->click();
        verifier_offre(b, {true, false, false, false, false, false}, "faux départ");
        EXPECT_EQ(controle<QLabel>(&s, "Label10")->text(), QStringLiteral("00:00:00.00"));
        EXPECT_FALSE(controle<QPushButton>(&s, "Boutton_imprime")->isVisible());
        EXPECT_FALSE(controle<QAbstractItemView>(&s, "affichage_classement")->isEnabled());
        EXPECT_FALSE(controle<ListeJournal>(&s, "chronologie_de_passage")->isEnabled());
        EXPECT_FALSE(menus_course_actifs(s));
        EXPECT_TRUE(controle<QPushButton>(&s, "Boutton_histo_pilote")->isVisible());
        // Ready again, as the title says.
        EXPECT_EQ(controle<QLabel>(&s, "affichage_course_en_cours")->text(), QStringLiteral("Manche 1  Prête au départ"));
        EXPECT_FALSE(b.session.historique().ouvert());
        EXPECT_EQ(b.octets(b.historique()), QByteArray("14:05:33\r\n"));

        // The next Start replaces the file with a new header.
        b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(14, 9, 2)));
        controle<QPushButton>(&s, "Start")->click();
        EXPECT_EQ(b.octets(b.historique()), QByteArray("14:09:02\r\n"));
        b.passage(QStringLiteral("7"), 1234);
        EXPECT_EQ(b.octets(b.historique()), QByteArray("14:09:02\r\n7;123\r\n"));
    }
}

TEST(ConduiteManche, SansHistoriqueLaMancheNeDemarrePas) {
    BancManche b;
    TFenetre_Sprint& s = b.sprint();
    // The history file cannot be created: a folder stands in its place.
    ASSERT_TRUE(QDir(b.rep()).mkdir(b.historique()));
    b.demarrer();
    ASSERT_EQ(b.plateforme.erreurs.size(), 1);
    verifier_offre(b, {true, false, false, false, false, false}, "création refusée");
    EXPECT_TRUE(menus_course_actifs(s));
    EXPECT_EQ(controle<QLabel>(&s, "affichage_course_en_cours")->text(), QStringLiteral("Manche 1  Prête au départ"));
}

TEST(ConduiteManche, LaCaseDeFermetureVautAnnulerMemeApresUnConfirmer) {
    BancManche b;
    TFenetre_Sprint& s = b.sprint();
    b.demarrer();
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(true);
    ASSERT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 2"));
    b.demarrer();
    b.passage(QStringLiteral("7"), 5000);
    controle<QPushButton>(&s, "Arrivee")->click();
    quand_modal([](QWidget* modal) {
        if (modal == Banc::fin_manche())
            modal->close();
    });
    controle<QPushButton>(&s, "Stop")->click();
    verifier_offre(b, {false, false, true, true, false, false}, "fermeture");
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 2"));
    EXPECT_EQ(b.titres_imprimes().size(), 1);
}

TEST(ConduiteManche, MeilleurTourAbsoluEgalOuStrictementMeilleur) {
    BancManche b;
    TFenetre_Sprint& s = b.sprint();
    const auto manche = [&](qint64 tour_ms) {
        b.demarrer();
        b.passage(QStringLiteral("12"), tour_ms);
        controle<QPushButton>(&s, "Arrivee")->click();
        b.stop(true);
    };
    manche(60000);
    EXPECT_EQ(controle<QLabel>(&s, "Label_meilleur_tour_absolu")->text(), QStringLiteral("Manche 1  Dossard N° 12 en 00:01:00.00"));
    manche(60000); // equal: the earlier holder stays
    EXPECT_EQ(controle<QLabel>(&s, "Label_meilleur_tour_absolu")->text(), QStringLiteral("Manche 1  Dossard N° 12 en 00:01:00.00"));
    EXPECT_EQ(b.session.etat().texte_meilleur_tour_absolu, QStringLiteral("Manche 1  Dossard N° 12 en 00:01:00.00"));
    b.demarrer();
    b.passage(QStringLiteral("21"), 59990); // strictly better
    controle<QPushButton>(&s, "Arrivee")->click();
    quand_modal([](QWidget* modal) { controle<QPushButton>(modal, "boutton_confirmer")->click(); });
    controle<QPushButton>(&s, "Stop")->click();
    EXPECT_EQ(b.session.etat().meilleur_tour_absolu, 5999);
    // The last heat is over; the absolute best stays until the next race is loaded.
    EXPECT_EQ(b.session.etat().texte_meilleur_tour_absolu, QStringLiteral("Manche 3  Dossard N° 21 en 00:00:59.99"));
    EXPECT_EQ(b.plateforme.informations.last(), QStringLiteral("La course est finie."));
}

TEST(ConduiteManche, EffacerLesMeilleursTours) {
    BancManche b;
    TFenetre_Sprint& s = b.sprint();
    // A first heat gives the race its absolute best lap.
    b.demarrer();
    b.passage(QStringLiteral("7"), 50000);
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(true);
    ASSERT_EQ(controle<QLabel>(&s, "Label_meilleur_tour_absolu")->text(), QStringLiteral("Manche 1  Dossard N° 7 en 00:00:50.00"));
    b.demarrer();
    b.passage(QStringLiteral("12"), 60000);
    ASSERT_EQ(controle<QLabel>(&s, "Label_meilleur_tour")->text(), QStringLiteral("Dossard N° 12 en 00:01:00.00"));
    QTest::mouseClick(controle<QLabel>(&s, "Label_meilleur_tour2"), Qt::LeftButton);
    ATTENDRE_VRAI(controle<QLabel>(&s, "Label_meilleur_tour")->text().isEmpty());
    EXPECT_EQ(b.session.etat().meilleur_tour_manche, TEMPS_SANS_TOUR);
    // The next completed lap of any rider becomes the heat's best, whatever its length.
    b.passage(QStringLiteral("12"), 200000);
    EXPECT_EQ(controle<QLabel>(&s, "Label_meilleur_tour")->text(), QStringLiteral("Dossard N° 12 en 00:02:20.00"));

    QTest::mouseClick(controle<QLabel>(&s, "Label_Meilleur_tour_absolu2"), Qt::LeftButton);
    EXPECT_EQ(b.session.etat().meilleur_tour_absolu, TEMPS_SANS_TOUR);
    ATTENDRE_VRAI(controle<QLabel>(&s, "Label_meilleur_tour_absolu")->text().isEmpty());
}

TEST(SaisiePassage, FiltreDesTouchesEtEntree) {
    BancManche b;
    TFenetre_Sprint& s = b.sprint();
    b.demarrer();
    b.top(65230);
    QLineEdit* saisie = controle<QLineEdit>(&s, "saisie_dossard");
    QTest::keyClicks(saisie, QStringLiteral("0a0 -7x."));
    EXPECT_EQ(saisie->text(), QStringLiteral("007"));
    QTest::keyClick(saisie, Qt::Key_Backspace);
    QTest::keyClicks(saisie, QStringLiteral("7"));
    QTest::keyClick(saisie, Qt::Key_Return);
    EXPECT_TRUE(saisie->text().isEmpty());
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")), QStringList{QStringLiteral("7")});
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_temps")), QStringList{QStringLiteral("6523")});
    EXPECT_EQ(b.octets(b.historique()), QByteArray("14:05:33\r\n7;6523\r\n"));

    // Enter on an empty field beeps and records nothing.
    QTest::keyClick(saisie, Qt::Key_Enter);
    EXPECT_EQ(b.plateforme.nbre_bips, 1);
    EXPECT_EQ(controle<ListeJournal>(&s, "chronologie_de_passage")->count(), 1);

    // More digits than a bib has: the field keeps nine, the banner says the others were not
    // taken; no box, nothing recorded.
    QTest::keyClicks(saisie, QStringLiteral("99999999999"));
    EXPECT_EQ(saisie->text(), QStringLiteral("999999999"));
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
    EXPECT_TRUE(controle<QLabel>(&s, "Bandeau_defaut")->isVisible());
    EXPECT_TRUE(controle<QLabel>(&s, "Bandeau_defaut")->text().startsWith(QStringLiteral("Un dossard a 9 chiffres au plus")));
    EXPECT_EQ(controle<ListeJournal>(&s, "chronologie_de_passage")->count(), 1);
}

// A bib typed in the entry as the system delivers it: key events carrying their own timestamp,
// queued until the program gets round to them.
void poster_dossard(QWidget* saisie, const QString& dossard, quint64 horodatage) {
    const auto poster = [&](int touche, const QString& texte) {
        auto* evenement = new QKeyEvent(QEvent::KeyPress, touche, Qt::NoModifier, texte);
        evenement->setTimestamp(horodatage);
        QCoreApplication::postEvent(saisie, evenement);
    };
    for (const QChar chiffre : dossard)
        poster(Qt::Key_0 + chiffre.digitValue(), QString(chiffre));
    poster(Qt::Key_Return, QStringLiteral("\r"));
}

TEST(SaisiePassage, ChaquePassageGardeLInstantDeSaTouche) {
    BancManche b;
    TFenetre_Sprint& s = b.sprint();
    b.demarrer();
    const QDateTime depart = b.session.etat().heure_depart;
    const auto a = [&](qint64 ms) { return PlateformeFactice::horodatage(depart.addMSecs(ms)); };

    // Rider 12 is timed at once. Then the program is held busy (a slow sync, a printer driver)
    // while 7, 21 and 7 again are typed 0.75 s apart; the last tick before the stall was at 9 s.
    b.passage(QStringLiteral("12"), 9000);
    poster_dossard(controle<QLineEdit>(&s, "saisie_dossard"), QStringLiteral("7"), a(10000));
    poster_dossard(controle<QLineEdit>(&s, "saisie_dossard"), QStringLiteral("21"), a(10750));
    poster_dossard(controle<QLineEdit>(&s, "saisie_dossard"), QStringLiteral("7"), a(11500));
    // One key without a timestamp (made by a program): it takes the moment it is processed.
    poster_dossard(controle<QLineEdit>(&s, "saisie_dossard"), QStringLiteral("12"), 0);
    // One key whose stamp is older than a minute: not believed, the moment it is processed.
    poster_dossard(controle<QLineEdit>(&s, "saisie_dossard"), QStringLiteral("21"), a(12600 - 60001));
    b.plateforme.regler_heure(depart.addMSecs(12600)); // the program gets round to the keys
    QCoreApplication::sendPostedEvents(controle<QLineEdit>(&s, "saisie_dossard"));

    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")),
              (QStringList{"12", "7", "21", "7", "12", "21"}));
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_temps")),
              (QStringList{"900", "1000", "1075", "1150", "1260", "1260"}));
    EXPECT_EQ(b.octets(b.historique()),
              QByteArray("14:05:33\r\n12;900\r\n7;1000\r\n21;1075\r\n7;1150\r\n12;1260\r\n21;1260\r\n"));
    // The laps are the typing gaps, not the stall.
    EXPECT_EQ(b.session.etat().pilotes[b.session.etat().pilotes.rang_du_dossard(7)].meilleur_tour, 150);

    // A stamp earlier than the last passage (a clock set back) never puts a time before it.
    poster_dossard(controle<QLineEdit>(&s, "saisie_dossard"), QStringLiteral("7"), a(12000));
    QCoreApplication::sendPostedEvents(controle<QLineEdit>(&s, "saisie_dossard"));
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_temps")).last(), QStringLiteral("1260"));
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

TEST(SaisiePassage, PassagesClassementPanneauEtDetail) {
    BancManche b;
    TFenetre_Sprint& s = b.sprint();
    b.demarrer();
    b.passage(QStringLiteral("7"), 60000);
    b.passage(QStringLiteral("12"), 61000);
    b.passage(QStringLiteral("7"), 125000);
    b.passage(QStringLiteral("999"), 130000); // unknown bib: a row of its own
    b.passage(QStringLiteral("7"), 181000);
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")),
              (QStringList{QStringLiteral("1  N° 7  Zoé Lefèvre"), QStringLiteral("2  N° 12  Hélène Marchal"),
                           QStringLiteral("3  N° 999  Inconnu")}));
    EXPECT_EQ(controle<QLabel>(&s, "info_dossard")->text(), QStringLiteral("Dossard N° : 7"));
    EXPECT_EQ(controle<QLabel>(&s, "info_nbre_tours")->text(), QStringLiteral("Nbre de Tours : 3"));
    EXPECT_EQ(controle<QLabel>(&s, "info_temps_cumule")->text(), QStringLiteral("Temps Cumulé : 00:03:01.00"));
    EXPECT_EQ(controle<QLabel>(&s, "info_meilleur_tour")->text(), QStringLiteral("Meilleur Tour : 00:00:56.00"));
    EXPECT_EQ(controle<QGroupBox>(&s, "Groupe_detail_tours")->title(), QStringLiteral("Détail des tours du dossard N° 7"));
    EXPECT_EQ(items(controle<QListView>(&s, "List_detail_tours")),
              (QStringList{QStringLiteral("Tour N° 1 en 00:01:00.00"), QStringLiteral("Tour N° 2 en 00:01:05.00"),
                           QStringLiteral("Tour N° 3 en 00:00:56.00")}));
    EXPECT_EQ(controle<QLabel>(&s, "Label_meilleur_tour")->text(), QStringLiteral("Dossard N° 7 en 00:00:56.00"));
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));

    // "Détail des tours" from the ranking's pop-up menu shows another rider's laps.
    QAbstractItemView* classement = controle<QAbstractItemView>(&s, "affichage_classement");
    classement->setCurrentIndex(classement->model()->index(1, 0));
    controle<QAction>(&s, "Dtaildestours1")->trigger();
    ATTENDRE_EQ(controle<QGroupBox>(&s, "Groupe_detail_tours")->title(), QStringLiteral("Détail des tours du dossard N° 12"));
    ATTENDRE_EQ(items(controle<QListView>(&s, "List_detail_tours")), QStringList{QStringLiteral("Tour N° 1 en 00:01:01.00")});
    EXPECT_TRUE(controle<QAbstractItemView>(&s, "affichage_classement")->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
    // With no line selected it does nothing.
    controle<QAction>(&s, "Dtaildestours1")->trigger();
    ATTENDRE_EQ(controle<QGroupBox>(&s, "Groupe_detail_tours")->title(), QStringLiteral("Détail des tours du dossard N° 12"));

    EXPECT_EQ(b.octets(b.historique()),
              QByteArray("14:05:33\r\n7;6000\r\n12;6100\r\n7;12500\r\n999;13000\r\n7;18100\r\n"));
}

TEST(SaisiePassage, StopSignaleLesInconnusDepuisLaDerniereLigne) {
    BancManche b;
    TFenetre_Sprint& s = b.sprint();
    b.demarrer();
    b.passage(QStringLiteral("501"), 1000);
    b.passage(QStringLiteral("502"), 2000);
    b.passage(QStringLiteral("503"), 3000);
    // 502 loses its only passage: its row stays, with no lap, until the end-of-heat check.
    b.supprimer(1);
    ASSERT_EQ(b.session.pilotes()[b.session.pilotes().rang_du_dossard(502)].nbre_tours, 0);
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(false);
    EXPECT_EQ(b.plateforme.informations,
              (QStringList{QStringLiteral("Dossard N°: 503 pilote \"Inconnu\""),
                           QStringLiteral("Dossard N°: 501 pilote \"Inconnu\"")}));
    EXPECT_EQ(b.session.etat().pilotes.rang_du_dossard(502), 0);
    EXPECT_EQ(b.session.etat().pilotes.nbre_pilotes(), 5);
    verifier_offre(b, {false, false, true, true, false, false}, "Annuler");
}

TEST(FinDeMancheFenetre, UneImprimanteEnPanneNeCoutePasLesResultats) {
    BancManche b;
    b.installer_imprimante(QStringLiteral("Impression impossible : imprimante hors ligne"));
    TFenetre_Sprint& s = b.sprint();
    b.demarrer();
    b.passage(QStringLiteral("21"), 6000);
    b.passage(QStringLiteral("7"), 7000);
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(true);
    EXPECT_EQ(b.plateforme.erreurs, QStringList{QStringLiteral("Impression impossible : imprimante hors ligne")});
    // Positions, points, order by points and the rewrite all happened.
    EXPECT_EQ(b.octets(QStringLiteral("Engagés")),
              QStringLiteral("21;Quad;Senior;M;Cédric Noël;450 cm3;1\r\n"
                             "7;Quad;Senior;F;Zoé Lefèvre;450 cm3;2\r\n"
                             "12;Quad;Junior;M;Hélène Marchal;250 cm3;3\r\n")
                  .toLatin1());
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 2"));
}

TEST(FinDeMancheFenetre, FichierEngagesNonEnregistrableLaMancheResteArreteePuisSeTermine) {
    BancManche b;
    TFenetre_Sprint& s = b.sprint();
    b.demarrer();
    b.passage(QStringLiteral("12"), 6000);
    b.passage(QStringLiteral("7"), 7000);
    controle<QPushButton>(&s, "Arrivee")->click();
    const QByteArray planning = b.octets(NOM_FICHIER_PLANNING);
    const QStringList classement = items(controle<QAbstractItemView>(&s, "affichage_classement"));
    // The entrants file cannot be replaced (a folder now stands in its place).
    const QString engages = b.rep() + QStringLiteral("Engagés");
    QFile::remove(engages);
    QDir(b.rep()).mkdir(QStringLiteral("Engagés"));
    b.stop(true);
    // Not ended: the file and the cause named, what to do said; nothing printed, no next heat.
    ASSERT_EQ(b.plateforme.erreurs.size(), 1);
    const QString& message = b.plateforme.erreurs.at(0);
    EXPECT_TRUE(message.startsWith(QStringLiteral("La manche « Manche 1 » n'est pas terminée : ses points n'ont pas pu être "
                                                  "enregistrés dans le fichier des engagés « %1 ».")
                                       .arg(QDir::toNativeSeparators(engages))))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("un dossier porte ce nom"))) << message.toStdString();
    EXPECT_TRUE(b.titres_imprimes().isEmpty());
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 1"));
    EXPECT_EQ(b.octets(NOM_FICHIER_PLANNING), planning);
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")), classement);
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")), (QStringList{QStringLiteral("12"), QStringLiteral("7")}));
    verifier_offre(b, {false, false, true, true, false, false}, "not ended");
    EXPECT_TRUE(b.existe(b.historique()));

    // The disk put right, "Stop" then "Confirmer" again ends it, counted once.
    ASSERT_TRUE(QDir(b.rep()).rmdir(QStringLiteral("Engagés")));
    b.stop(true);
    EXPECT_EQ(b.plateforme.erreurs.size(), 1);
    EXPECT_EQ(b.octets(QStringLiteral("Engagés")),
              QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;1\r\n"
                             "7;Quad;Senior;F;Zoé Lefèvre;450 cm3;2\r\n"
                             "21;Quad;Senior;M;Cédric Noël;450 cm3;3\r\n")
                  .toLatin1());
    EXPECT_EQ(b.titres_imprimes(), QStringList{QStringLiteral("Classement Final Manche 1")});
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 2"));
}

// The computation line in front of the next heat cannot write its output: the heat's results
// are on disk and printed, but the next heat waits; "Stop" then "Confirmer" again prepares it
// without counting the heat a second time.
TEST(FinDeMancheFenetre, UnCalculRefuseAttendLaSecondeConfirmationSansRecompterLaManche) {
    BancManche b;
    TFenetre_Sprint& s = b.sprint();
    b.ecrire(QStringLiteral("Groupe B"), {QStringLiteral("5;Quad;Junior;M;Noé Gaëtan;250 cm3;4")});
    b.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés"), QStringLiteral("Calcul;Finale;Finale;Engagés;Groupe B;2"),
                                    QStringLiteral("Finale;Finale")});
    b.lancer_course(b.rep() + QStringLiteral("course.cfg"));
    b.demarrer();
    b.passage(QStringLiteral("12"), 6000);
    controle<QPushButton>(&s, "Arrivee")->click();
    // A folder stands where the composed file should be written.
    ASSERT_TRUE(QDir(b.rep()).mkdir(QStringLiteral("Finale")));
    b.stop(true);
    ASSERT_EQ(b.plateforme.erreurs.size(), 1);
    EXPECT_TRUE(b.plateforme.erreurs.at(0).startsWith(
        QStringLiteral("Les résultats de la manche « Manche 1 » sont enregistrés et imprimés, mais la manche suivante n'a "
                       "pas pu être préparée : ")))
        << b.plateforme.erreurs.at(0).toStdString();
    const QByteArray engages = b.octets(QStringLiteral("Engagés"));
    EXPECT_TRUE(engages.startsWith(QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;1\r\n").toLatin1()));
    EXPECT_EQ(b.titres_imprimes(), QStringList{QStringLiteral("Classement Final Manche 1")});
    // The planning names the computation first, for a resume; the heat is shown as it was,
    // its timing over.
    EXPECT_EQ(b.lire(NOM_FICHIER_PLANNING),
              (QStringList{QStringLiteral("Calcul;Finale;Finale;Engagés;Groupe B;2"), QStringLiteral("Finale;Finale")}));
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 1"));
    verifier_offre(b, {false, false, false, true, false, false}, "results written, next heat waiting");

    ASSERT_TRUE(QDir(b.rep()).rmdir(QStringLiteral("Finale")));
    b.stop(true);
    EXPECT_EQ(b.plateforme.erreurs.size(), 1) << b.plateforme.erreurs.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(b.octets(QStringLiteral("Engagés")), engages);
    EXPECT_EQ(b.titres_imprimes(),
              (QStringList{QStringLiteral("Classement Final Manche 1"), QStringLiteral("Composition Finale")}));
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Finale"));
    EXPECT_TRUE(controle<QPlainTextEdit>(&s, "Memo_listing_pilotes")->toPlainText().contains(QStringLiteral("Noé Gaëtan")));
}

TEST(ImpressionProvisoire, PendantLaManche) {
    BancManche b;
    TFenetre_Sprint& s = b.sprint();
    b.demarrer();
    b.passage(QStringLiteral("7"), 6000);
    b.passage(QStringLiteral("12"), 5000 + 6000);
    b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(14, 20, 0)));
    controle<QPushButton>(&s, "Boutton_imprime")->click();
    EXPECT_EQ(b.titres_imprimes(), QStringList{QStringLiteral("Classement provisoire Manche 1 à 14:20:00")});
    EXPECT_EQ(b.session.etat().pilotes[1].position, 1);
    EXPECT_EQ(b.session.etat().pilotes[3].position, 3);
    EXPECT_EQ(b.session.etat().pilotes[1].points, 0); // no points during the heat
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
}

// A provisional sheet that cannot be printed while riders are timed: the banner says it, never a
// box; the next print that works clears it.
TEST(ImpressionProvisoire, UneImprimanteEnPanneALaLigneVaAuBandeau) {
    BancManche b;
    b.installer_imprimante(QStringLiteral("Impression impossible : imprimante hors ligne"));
    TFenetre_Sprint& s = b.sprint();
    b.demarrer();
    b.passage(QStringLiteral("7"), 6000);
    controle<QPushButton>(&s, "Boutton_imprime")->click();
    EXPECT_TRUE(b.plateforme.messages.isEmpty()) << b.plateforme.messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(controle<QLabel>(&s, "Bandeau_defaut")->isVisible());
    EXPECT_TRUE(controle<QLabel>(&s, "Bandeau_defaut")->text().startsWith(
        QStringLiteral("Le classement provisoire n'a pas pu être imprimé : Impression impossible : imprimante hors ligne")))
        << controle<QLabel>(&s, "Bandeau_defaut")->text().toStdString();
    EXPECT_EQ(b.plateforme.nbre_bips_alerte, 1);
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
    b.passage(QStringLiteral("12"), 7000);
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")), (QStringList{QStringLiteral("7"), QStringLiteral("12")}));

    b.message_imprimante_en_panne.clear();
    controle<QPushButton>(&s, "Boutton_imprime")->click();
    EXPECT_EQ(controle<QLabel>(&s, "Bandeau_defaut")->text(), QStringLiteral("Le problème est réglé : le classement provisoire a été imprimé."));
    EXPECT_EQ(b.plateforme.nbre_bips_alerte, 1);
    EXPECT_TRUE(b.plateforme.messages.isEmpty());
}

} // namespace

namespace {

// The disk's refusal comes from a file-size limit, which only POSIX systems have.
#ifdef Q_OS_UNIX
TEST(SaisiePassage, UnHistoriqueQuiNePeutEtreEcritRattrapeAuPassageSuivant) {
    BancManche b;
    TFenetre_Sprint& s = b.sprint();
    b.demarrer();
    b.passage(QStringLiteral("12"), 60000);
    const QByteArray avant = b.octets(b.historique());
    {
        LimiteTailleFichiers limite(static_cast<rlim_t>(avant.size()));
        b.passage(QStringLiteral("7"), 61000);
    }
    // The operator is told at once, without a box: the banner, its alarm, the entry keeps the
    // keyboard; the passage is in the log and on screen. The size limit refuses the fallback
    // copy too: the banner says the passages are in memory only.
    EXPECT_TRUE(b.plateforme.messages.isEmpty()) << b.plateforme.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(b.plateforme.nbre_bips_alerte, 1);
    EXPECT_TRUE(controle<QLabel>(&s, "Bandeau_defaut")->isVisible());
    EXPECT_TRUE(controle<QLabel>(&s, "Bandeau_defaut")->text().startsWith(
        QStringLiteral("L'historique de la manche ne peut plus être écrit dans le répertoire de la course : ")));
    EXPECT_TRUE(controle<QLabel>(&s, "Bandeau_defaut")->text().contains(QStringLiteral("gardés en mémoire seulement")));
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
    EXPECT_EQ(b.octets(b.historique()), avant);
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")), (QStringList{QStringLiteral("12"), QStringLiteral("7")}));
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")).size(), 2);
    EXPECT_TRUE(b.session.historique().en_retard());

    // Once the disk accepts again, the next passage brings the whole file up to date, and
    // the banner says so.
    b.passage(QStringLiteral("21"), 62000);
    EXPECT_EQ(b.octets(b.historique()), QByteArray("14:05:33\r\n12;6000\r\n7;6100\r\n21;6200\r\n"));
    EXPECT_FALSE(b.session.historique().en_retard());
    EXPECT_TRUE(controle<QLabel>(&s, "Bandeau_defaut")->text().startsWith(QStringLiteral("Le problème est réglé")));
    b.passage(QStringLiteral("12"), 63000);
    EXPECT_EQ(b.octets(b.historique()), QByteArray("14:05:33\r\n12;6000\r\n7;6100\r\n21;6200\r\n12;6300\r\n"));
    EXPECT_TRUE(b.plateforme.messages.isEmpty());
    EXPECT_EQ(b.plateforme.nbre_bips_alerte, 1);
}
#endif

} // namespace

namespace {

TEST(ImpressionProvisoire, ChaqueFeuilleEstGardeeEnPdfSansBoiteModale) {
    BancManche b;
    b.plateforme.fabrique_imprimante = nullptr; // no printer on this workstation
    b.plateforme.fabrique_pdf = [](const QString& chemin) { return creer_document_pdf(chemin); };
    TFenetre_Sprint& s = b.sprint();
    b.demarrer();
    b.passage(QStringLiteral("7"), 6000);
    b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(14, 20, 0)));
    controle<QPushButton>(&s, "Boutton_imprime")->click();
    const QString provisoire = QStringLiteral("Classement provisoire Manche 1 à 14-20-00.pdf");
    EXPECT_TRUE(b.existe(provisoire));
    EXPECT_TRUE(controle<QLabel>(&s, "Label_impression")->isVisible());
    EXPECT_EQ(controle<QLabel>(&s, "Label_impression")->text(),
              QStringLiteral("Aucune imprimante : classement « %1 » enregistré dans le répertoire de la course « %2 ».")
                  .arg(provisoire, QDir::toNativeSeparators(b.rep())));
    EXPECT_TRUE(b.plateforme.messages.isEmpty()); // nothing modal interrupted the timing

    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(true);
    EXPECT_TRUE(b.existe(QStringLiteral("Classement Final Manche 1.pdf")));
    EXPECT_TRUE(b.octets(QStringLiteral("Classement Final Manche 1.pdf")).startsWith("%PDF"));
}

TEST(ImpressionOrdreDepart, LaFeuilleDOrdreDeDepartEstImprimeeEtGardeeEnPdfAuChargement) {
    for (const bool avec_imprimante : {true, false}) {
        SCOPED_TRACE(avec_imprimante);
        Banc b;
        if (avec_imprimante)
            b.installer_imprimante();
        else
            b.plateforme.fabrique_imprimante = nullptr;
        b.plateforme.fabrique_pdf = [](const QString& chemin) { return creer_document_pdf(chemin); };
        b.ecrire(QStringLiteral("Engagés"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
                                            QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0")});
        b.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés;Ordre inverse")});
        b.montrer();
        b.lancer_course(b.ecrire_configuration(QStringLiteral("Trophée")));
        const QString pdf = QStringLiteral("Ordre de départ Manche 1.pdf");
        EXPECT_TRUE(b.octets(pdf).startsWith("%PDF"));
        QLabel* label = controle<QLabel>(&b.sprint(), "Label_impression");
        EXPECT_TRUE(label->isVisible());
        if (avec_imprimante) {
            EXPECT_EQ(b.titres_imprimes(), QStringList{QStringLiteral("Ordre de départ Manche 1")});
            ASSERT_EQ(b.feuilles.size(), 1u);
            EXPECT_EQ(b.feuilles[0]->lignes_page(1).mid(2),
                      (QStringList{QStringLiteral("1 N° 7 Zoé Lefèvre (450 cm3)"),
                                   QStringLiteral("2 N° 12 Hélène Marchal (250 cm3)")}));
            EXPECT_EQ(label->text(), QStringLiteral("Ordre de départ imprimé, copie « %1 » dans le répertoire de la course « %2 ».")
                                            .arg(pdf, QDir::toNativeSeparators(b.rep())));
        } else {
            EXPECT_EQ(label->text(),
                      QStringLiteral("Aucune imprimante : ordre de départ « %1 » enregistré dans le répertoire de la course « %2 ».")
                              .arg(pdf, QDir::toNativeSeparators(b.rep())));
        }
        EXPECT_TRUE(b.plateforme.messages.isEmpty());
        EXPECT_EQ(b.session.nom_manche(), QStringLiteral("Manche 1"));
    }
}

} // namespace

namespace {

// The ranking list is refreshed line by line; after any sequence of passages it must read as
// a complete refill from the table would.
TEST(SaisiePassage, LeClassementRafraichiLigneParLigneResteCompletEtJuste) {
    BancManche b;
    TFenetre_Sprint& s = b.sprint();
    b.demarrer();
    const char* const dossards[] = {"7", "12", "7", "40", "21", "12", "12", "41", "21", "7", "40", "21"};
    qint64 ms = 0;
    for (const char* d : dossards) {
        ms += 1000;
        b.passage(QString::fromLatin1(d), ms);
        ASSERT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")), lignes_classement(b.session.etat().pilotes)) << "après " << d;
    }
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")).size(), 5);
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")).first(), QStringLiteral("1  N° 12  Hélène Marchal"));
}

} // namespace
