// Puts the windows into typical states on the fake platform and saves a picture of the
// screen for each, so that the look of the windows can be checked by eye under Xvfb.
// Usage: captures <folder>
#include "fenetres/controles.h"
#include "fenetres/fenetre_affichage_public.h"
#include "fenetres/fenetre_configuration.h"
#include "fenetres/fenetre_configuration_groupes.h"
#include "fenetres/fenetre_fin_manche.h"
#include "fenetres/fenetre_insere_dossard.h"
#include "fenetres/fenetre_logo.h"
#include "fenetres/fenetre_modif_dossard.h"
#include "fenetres/fenetre_modif_info_pilote.h"
#include "fenetres/fenetre_reprise_course.h"
#include "fenetres/fenetre_sprint.h"
#include "fenetres/fenetres.h"
#include "noyau/fichiers_durables.h"
#include "noyau/planning.h"
#include "noyau/session_course.h"
#include "noyau/transpondeurs.h"
#include "plateforme/impression_qt.h"
#include "support/fichiers_test.h"
#include "support/plateforme_factice.h"

#ifdef TRELVANE_PANNE_SYSTEME
#include "panne/panne_systeme.h"
#include <cerrno>
#endif

#include <QAbstractButton>
#include <QApplication>
#include "fenetres/vues_course.h"

#include <QLineEdit>
#include <QComboBox>
#include <QSpinBox>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QFile>
#include <QTimer>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

void capturer(const QString& dossier, const QString& nom) {
    QTest::qWait(200);
    QApplication::processEvents();
    const QPixmap image = QGuiApplication::primaryScreen()->grabWindow(0);
    image.save(QDir(dossier).filePath(nom + QStringLiteral(".png")));
}

// A click on the button named `nom` in `fenetre`, as the operator gives it.
void cliquer(const QWidget& fenetre, const char* nom) {
    if (auto* bouton = fenetre.findChild<QAbstractButton*>(QString::fromLatin1(nom)))
        bouton->click();
}

// "Confirmer" in the end-of-heat confirmation.
void confirmer_fin_manche(const Fenetres& fenetres) {
    cliquer(*fenetres.Fenetre_fin_manche, "boutton_confirmer");
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // As main() sets it: the About box shows it.
    QCoreApplication::setApplicationVersion(QStringLiteral(TRELVANE_VERSION));
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    PlateformeFactice plateforme;
    SessionCourse session(plateforme.dossier_donnees());
    auto fenetres = creer_fenetres(plateforme, session);
    TFenetre_Sprint& s = *fenetres->Fenetre_Sprint;
    s.show();
    capturer(dossier, QStringLiteral("demarrage"));

    // A race of twelve riders, loaded as the operator does it.
    QTemporaryDir course;
    const QString rep = course.path() + QLatin1Char('/');
    const QStringList noms{QStringLiteral("Hélène Marchal"), QStringLiteral("Loïc Bérard"),
                           QStringLiteral("Zoé Lefèvre"), QStringLiteral("François Dupré"),
                           QStringLiteral("Jérôme Carrère"), QStringLiteral("Maëlle Thébault"),
                           QStringLiteral("Cédric Noël"), QStringLiteral("Noé Gaëtan"),
                           QStringLiteral("Agnès Périé"), QStringLiteral("Rémi Œttinger"),
                           QStringLiteral("Joël Aubépine"), QStringLiteral("Inès Crémieux")};
    QStringList engages;
    for (int i = 0; i < noms.size(); ++i)
        engages << QStringLiteral("%1;Quad;%2;%3;%4;450 cm3;0")
                       .arg(QString::number(10 + i * 7), i % 2 ? QStringLiteral("Senior") : QStringLiteral("Junior"),
                            i % 3 ? QStringLiteral("M") : QStringLiteral("F"), noms.at(i));
    reecrire_fichier(rep + QStringLiteral("Groupe A"), engages);
    reecrire_fichier(rep + NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1 Groupe A;Groupe A"),
                                                  QStringLiteral("Manche 1 Groupe B;Groupe B"),
                                                  QStringLiteral("Calcul;Finale;Finale;Groupe A;Groupe B;4"),
                                                  QStringLiteral("Finale;Finale")});
    reecrire_fichier(rep + QStringLiteral("course.cfg"),
                     {QStringLiteral("Trophée des Écureuils"), rep + QStringLiteral("engages.csv"), rep,
                      QStringLiteral("Sprint")});
    plateforme.reponses_choix.push_back(rep + QStringLiteral("course.cfg"));
    controle<QAction>(&s, "Course_a_lancer")->trigger();
    capturer(dossier, QStringLiteral("course_choisie"));
    controle<QPushButton>(&s, "Boutton_valider_chargement_course")->click();
    capturer(dossier, QStringLiteral("manche_prete"));

    // A running heat with a dozen passages.
    controle<QPushButton>(&s, "Start")->click();
    const int dossards[] = {31, 10, 52, 17, 31, 24, 10, 45, 31, 59, 17, 10, 66};
    qint64 ms = 58000;
    for (const int d : dossards) {
        ms += 4000 + (d * 37) % 5000;
        plateforme.regler_heure(session.heure_depart().addMSecs(ms));
        QTest::keyClicks(controle<QLineEdit>(&s, "saisie_dossard"), QString::number(d));
        QTest::keyClick(controle<QLineEdit>(&s, "saisie_dossard"), Qt::Key_Return);
    }
    plateforme.avancer(2340);
    controle<QLineEdit>(&s, "saisie_dossard")->setText(QStringLiteral("24"));
    capturer(dossier, QStringLiteral("manche_en_cours"));
    // The same heat in high contrast, a passage of the log selected.
    controle<QAction>(&s, "Contraste_eleve1")->trigger();
    controle<ListeJournal>(&s, "chronologie_de_passage")->selectionner(5);
    capturer(dossier, QStringLiteral("contraste_eleve"));
    controle<ListeJournal>(&s, "chronologie_de_passage")->clearSelection();
    controle<QAction>(&s, "Contraste_eleve1")->trigger();
    // Maximised on this screen.
    s.showMaximized();
    capturer(dossier, QStringLiteral("manche_en_cours_agrandie"));
    s.showNormal();

    controle<QLineEdit>(&s, "saisie_dossard")->clear();

    // The correction dialogs over the running heat, a passage of the log selected.
    controle<ListeJournal>(&s, "chronologie_de_passage")->selectionner(6);
    QTimer::singleShot(300, [&]() {
        auto* insertion = fenetres->fenetre_insere_dossard->findChild<QLineEdit*>(QStringLiteral("Edit_insere_dossard"));
        QTest::keyClicks(insertion, QStringLiteral("24"));
        capturer(dossier, QStringLiteral("correction_insertion"));
        QTest::keyClick(insertion, Qt::Key_Return);
    });
    controle<QAction>(&s, "Inserer_passage")->trigger();
    controle<ListeJournal>(&s, "chronologie_de_passage")->selectionner(9);
    QTimer::singleShot(300, [&]() {
        auto* modification = fenetres->Fenetre_modif_dossard->findChild<QLineEdit*>(QStringLiteral("Edit_nouveau_dossard"));
        QTest::keyClicks(modification, QStringLiteral("45"));
        capturer(dossier, QStringLiteral("correction_modification"));
        QTest::keyClick(modification, Qt::Key_Return);
    });
    controle<QAction>(&s, "Modifier_passage")->trigger();
    capturer(dossier, QStringLiteral("manche_corrigee"));

    // A bib typed twice: counted, marked in the log and explained; then a correction in the
    // "Édition" menu.
    plateforme.avancer(1800);
    QTest::keyClicks(controle<QLineEdit>(&s, "saisie_dossard"), QStringLiteral("66"));
    QTest::keyClick(controle<QLineEdit>(&s, "saisie_dossard"), Qt::Key_Return);
    capturer(dossier, QStringLiteral("double_saisie"));
    controle<ListeJournal>(&s, "chronologie_de_passage")->selectionner(3);
    controle<QAction>(&s, "Supprimer_passage")->trigger();
    QMenu* edition = controle<QMenuBar>(&s, "MainMenu1")->findChild<QMenu*>(QStringLiteral("Edition1"));
    edition->popup(controle<QMenuBar>(&s, "MainMenu1")->mapToGlobal(controle<QMenuBar>(&s, "MainMenu1")->actionGeometry(edition->menuAction()).bottomLeft()));
    capturer(dossier, QStringLiteral("menu_edition"));
    edition->hide();
    // The deletion undone: the line under the passage log says so.
    controle<QAction>(&s, "Annuler1")->trigger();
    capturer(dossier, QStringLiteral("annulation"));

    // The record edit of a ranked rider, and the comparison entry of "Historique Pilote".
    QAbstractItemView* classement = controle<QAbstractItemView>(&s, "affichage_classement");
    const QPoint ligne = classement->visualRect(classement->model()->index(2, 0)).center();
    QTest::mouseClick(classement->viewport(), Qt::LeftButton, {}, ligne);
    QTest::mouseDClick(classement->viewport(), Qt::LeftButton, {}, ligne);
    auto& fiche = *fenetres->Fenetre_modif_info_pilote;
    capturer(dossier, QStringLiteral("fiche_pilote"));
    fiche.activateWindow();
    auto* categories = fiche.findChild<QComboBox*>(QStringLiteral("ComboBox_categorie"));
    categories->showPopup();
    capturer(dossier, QStringLiteral("fiche_pilote_categories"));
    categories->hidePopup();
    fiche.close();
    controle<QPushButton>(&s, "Boutton_histo_pilote")->click();
    QTest::keyClicks(controle<QLineEdit>(&s, "Edit_comparatif"), QStringLiteral("31;10;17"));
    capturer(dossier, QStringLiteral("comparaison_saisie"));
    controle<QLineEdit>(&s, "Edit_comparatif")->hide();
    controle<QPushButton>(&s, "Boutton_valider_comparatif")->hide();

    // Penalties handed by the race director: 10 s for the rider of the second ranking line (the
    // dialog shown), then the fourth disqualified.
    const auto penaliser = [&](int rang, const char* choix, bool montrer) {
        QTest::mouseClick(classement->viewport(), Qt::LeftButton, {},
                          classement->visualRect(classement->model()->index(rang, 0)).center());
        controle<QAction>(&s, "M1")->trigger();
        QWidget* fenetre = s.findChild<QWidget*>(QStringLiteral("Fenetre_penalite"));
        if (!fenetre)
            return;
        cliquer(*fenetre, choix);
        if (montrer)
            capturer(dossier, QStringLiteral("penalite"));
        cliquer(*fenetre, "boutton_valider");
    };
    penaliser(1, "Radio_temps", true);
    penaliser(3, "Radio_disqualifie", false);
    capturer(dossier, QStringLiteral("manche_penalisee"));

#ifdef TRELVANE_PANNE_SYSTEME
    // The race's folder fails (a USB stick that stops answering) while riders come: the
    // banner; then the folder writes again and the banner says so.
    panne_systeme_activer(rep, EIO);
    for (const char* dossard : {"31", "10"}) {
        plateforme.avancer(700);
        QTest::keyClicks(controle<QLineEdit>(&s, "saisie_dossard"), QString::fromLatin1(dossard));
        QTest::keyClick(controle<QLineEdit>(&s, "saisie_dossard"), Qt::Key_Return);
    }
    capturer(dossier, QStringLiteral("panne_cle"));
    panne_systeme_desactiver();
    plateforme.avancer(700);
    QTest::keyClicks(controle<QLineEdit>(&s, "saisie_dossard"), QStringLiteral("17"));
    QTest::keyClick(controle<QLineEdit>(&s, "saisie_dossard"), Qt::Key_Return);
    capturer(dossier, QStringLiteral("panne_reglee"));
#endif

    controle<QPushButton>(&s, "Arrivee")->click();
    capturer(dossier, QStringLiteral("manche_arretee"));

    // End of the heat, its sheet kept as a PDF in the race's folder (copied beside the pictures).
    plateforme.fabrique_pdf = [](const QString& chemin) { return creer_document_pdf(chemin); };
    QTimer::singleShot(300, [&]() {
        capturer(dossier, QStringLiteral("fin_manche"));
        confirmer_fin_manche(*fenetres);
    });
    controle<QPushButton>(&s, "Stop")->click();
    capturer(dossier, QStringLiteral("manche_suivante"));
    for (const QString& pdf : QDir(rep).entryList({QStringLiteral("*.pdf")}))
        QFile::copy(rep + pdf, QDir(dossier).filePath(pdf));

    s.hide();
    fenetres->Fenetre_Logo->show();
    capturer(dossier, QStringLiteral("a_propos"));
    fenetres->Fenetre_Logo->hide();
    QTimer::singleShot(300, [&]() {
        capturer(dossier, QStringLiteral("tour_minimum"));
        if (QWidget* reglage = QApplication::activeModalWidget())
            reglage->close();
    });
    controle<QAction>(&s, "Tour_minimum1")->trigger();

    // The configuration window after "Modification" of the sprint race, its entrants in two
    // disciplines, then the categories window on it, and the group panel.
    QStringList engages_configuration = engages;
    for (int i = 0; i < 5; ++i)
        engages_configuration << QStringLiteral("%1;Moto;Cadet;%2;%3;125 cm3;0")
                                     .arg(QString::number(100 + i), i % 2 ? QStringLiteral("F") : QStringLiteral("M"),
                                          noms.at(i));
    reecrire_fichier(rep + QStringLiteral("engages.csv"), engages_configuration);
    TFenetre_Configuration& c = *fenetres->Fenetre_Configuration;
    c.show();
    capturer(dossier, QStringLiteral("configuration_ouverture"));
    plateforme.reponses_choix.push_back(rep + QStringLiteral("course.cfg"));
    cliquer(c, "boutton_modification_course");
    capturer(dossier, QStringLiteral("configuration_modification_sprint"));
    TFenetre_configuration_groupes& g = *fenetres->Fenetre_configuration_groupes;
    QTimer::singleShot(300, [&]() {
        capturer(dossier, QStringLiteral("configuration_groupes"));
        cliquer(g, "Button1");
        capturer(dossier, QStringLiteral("configuration_groupes_tirage"));
        // "Écrire la course": the draw sheet's PDF beside the pictures; the race's own planning
        // is put back for the captures that follow.
        const QByteArray planning = octets_du_fichier(rep + NOM_FICHIER_PLANNING);
        plateforme.reponses_questions.push_back(true);
        cliquer(g, "Boutton_ecrire_course");
        for (const QString& pdf : QDir(rep).entryList({QStringLiteral("Tirage au sort*.pdf")}))
            QFile::copy(rep + pdf, QDir(dossier).filePath(pdf));
        QFile ancien(rep + NOM_FICHIER_PLANNING);
        if (ancien.open(QIODevice::WriteOnly))
            ancien.write(planning);
        g.close();
    });
    cliquer(c, "Boutton_Constitution_des_groupes");
    cliquer(c, "boutton_endurance");
    capturer(dossier, QStringLiteral("configuration_endurance"));
    plateforme.reponses_boutons.push_back(QStringLiteral("Ne pas enregistrer"));
    c.close();

    // The race stopped in the middle of its second heat: "Reprise" takes it up again, an hour
    // and a quarter after its start, the last passage's write cut by the stop.
    reecrire_fichier(rep + QStringLiteral("Groupe B"), engages.mid(6) + engages.mid(0, 2));
    QFile historique(rep + QStringLiteral("Historique Manche 1 Groupe B"));
    historique.open(QIODevice::WriteOnly);
    historique.write("10:30:00\r\n52;6230\r\n59;6401\r\n66;6588\r\n52;12410\r\n73;12502\r\n59;1290");
    historique.close();
    plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(11, 45, 12, 340)));
    s.show();
    auto& reprise = *fenetres->Fenetre_reprise_course;
    QTimer::singleShot(300, [&]() {
        reprise.findChild<QLineEdit*>(QStringLiteral("Edit_fichier_config"))->setText(rep + QStringLiteral("course.cfg"));
        capturer(dossier, QStringLiteral("reprise_dialogue"));
        cliquer(reprise, "Button_confirmer");
    });
    controle<QAction>(&s, "Reprise1")->trigger();
    capturer(dossier, QStringLiteral("reprise_manche"));

    // The public display on a second screen of 1920 x 1080: a heat of thirty riders.
    QStringList trente;
    for (int i = 0; i < 30; ++i)
        trente << QStringLiteral("%1;Quad;Senior;M;%2;450 cm3;0").arg(QString::number(101 + i), noms.at(i % noms.size()));
    reecrire_fichier(rep + QStringLiteral("Trente"), trente);
    controle<QPushButton>(&s, "Arrivee")->click();
    QTimer::singleShot(300, [&fenetres]() { confirmer_fin_manche(*fenetres); });
    controle<QPushButton>(&s, "Stop")->click();
    reecrire_fichier(rep + NOM_FICHIER_PLANNING, {QStringLiteral("Finale Quad;Trente")});
    session.lecture_planning(lire_planning(rep));
    plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(15, 0, 0)));
    controle<QPushButton>(&s, "Start")->click();
    ms = 0;
    for (int tour = 0; tour < 3; ++tour)
        for (int i = 0; i < 30; ++i) {
            ms += 1500 + (i * 613 + tour * 97) % 1900;
            plateforme.regler_heure(session.heure_depart().addMSecs(ms));
            QTest::keyClicks(controle<QLineEdit>(&s, "saisie_dossard"), QString::number(101 + (i * 7 + tour * 3) % 30));
            QTest::keyClick(controle<QLineEdit>(&s, "saisie_dossard"), Qt::Key_Return);
        }
    s.hide();
    controle<QAction>(&s, "Affichage_public1")->trigger();
    QWidget* affichage = fenetre_nommee<QWidget>("Fenetre_affichage_public");
    affichage->setGeometry(0, 0, 1920, 1080);
    capturer(dossier, QStringLiteral("affichage_public"));
    // The live results started: their window, and the public display's corner.
    controle<QAction>(&s, "Resultats_direct1")->trigger();
    QWidget* direct = fenetre_nommee<QWidget>("Fenetre_resultats_direct");
    if (auto* port = direct->findChild<QSpinBox*>(QStringLiteral("Edit_port")))
        port->setValue(18080);
    cliquer(*direct, "Boutton_demarrer");
    direct->move(980, 60);
    direct->raise();
    capturer(dossier, QStringLiteral("resultats_direct"));
    cliquer(*direct, "Boutton_arreter");
    direct->hide();
    affichage->hide();

    // "Configuration" > "Décodeur…" during the heat: the race's transponders beside its riders
    // (a spare for one of them, and a bib the heat does not have).
    QStringList transpondeurs;
    for (int i = 0; i < 9; ++i)
        transpondeurs << QStringLiteral("%1;%2").arg(QString::number(4310150 + i * 1379), QString::number(101 + i * 3));
    transpondeurs << QStringLiteral("4399001;101") << QStringLiteral("12;999");
    reecrire_fichier(rep + NOM_FICHIER_TRANSPONDEURS, transpondeurs);
    s.show();
    controle<QAction>(&s, "Decodeur1")->trigger();
    QWidget* decodeur = s.findChild<QWidget*>(QStringLiteral("Fenetre_decodeur"));
    decodeur->move(120, 80);
    decodeur->raise();
    capturer(dossier, QStringLiteral("decodeur"));
    decodeur->hide();

    // "Vérifier une course…" on a race prepared with several faults.
    QTemporaryDir fautive;
    const QString rep_fautive = fautive.path() + QLatin1Char('/');
    reecrire_fichier(rep_fautive + QStringLiteral("Groupe A"),
                     {engages.at(0), engages.at(1), engages.at(0), QStringLiteral("40;Quad;Senior;M;Sans points")});
    reecrire_fichier(rep_fautive + NOM_FICHIER_PLANNING,
                     {QStringLiteral("Manche 1 Groupe A;Groupe A"), QStringLiteral("Manche 1 Groupe B;Groupe B"),
                      QStringLiteral("Calcul;Finale;Finale;Groupe A;Groupe A;8"), QStringLiteral("Finale;Finale")});
    reecrire_fichier(rep_fautive + QStringLiteral("course.cfg"),
                     {QStringLiteral("Course à vérifier"), rep_fautive + QStringLiteral("engages.csv"), rep_fautive,
                      QStringLiteral("Sprint")});
    s.show();
    plateforme.reponses_choix.push_back(rep_fautive + QStringLiteral("course.cfg"));
    QTimer::singleShot(300, [&]() {
        capturer(dossier, QStringLiteral("verification"));
        if (QWidget* rapport = QApplication::activeModalWidget())
            rapport->close();
    });
    controle<QAction>(&s, "Verifier1")->trigger();

    // A one-heat race run to its end: the window's summary of the race.
    QTemporaryDir courte;
    const QString rep_courte = courte.path() + QLatin1Char('/');
    reecrire_fichier(rep_courte + QStringLiteral("Engagés"), engages.mid(0, 4));
    reecrire_fichier(rep_courte + NOM_FICHIER_PLANNING, {QStringLiteral("Manche unique;Engagés")});
    reecrire_fichier(rep_courte + QStringLiteral("course.cfg"),
                     {QStringLiteral("Coupe des Dunes"), rep_courte + QStringLiteral("Engagés"), rep_courte, QStringLiteral("Sprint")});
    s.show();
    plateforme.reponses_choix.clear();
    plateforme.reponses_choix.push_back(rep_courte + QStringLiteral("course.cfg"));
    controle<QAction>(&s, "Course_a_lancer")->trigger();
    controle<QPushButton>(&s, "Boutton_valider_chargement_course")->click();
    controle<QPushButton>(&s, "Start")->click();
    plateforme.regler_heure(session.heure_depart().addMSecs(64000));
    QTest::keyClicks(controle<QLineEdit>(&s, "saisie_dossard"), QStringLiteral("17"));
    QTest::keyClick(controle<QLineEdit>(&s, "saisie_dossard"), Qt::Key_Return);
    controle<QPushButton>(&s, "Arrivee")->click();
    QTimer::singleShot(300, [&]() { confirmer_fin_manche(*fenetres); });
    controle<QPushButton>(&s, "Stop")->click();
    capturer(dossier, QStringLiteral("course_finie"));
    return 0;
}
