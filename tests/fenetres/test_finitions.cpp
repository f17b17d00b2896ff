// What a new organiser trips on in the race window: the rider panel after a correction, the bib
// entry's right click, the checker during a race, the end of the race, and the display for a
// screen in daylight.
#include "banc.h"

#include "fenetres/fenetre_affichage_public.h"
#include "fenetres/vues_course.h"
#include "plateforme/impression_qt.h"

#include <QDir>
#include <QGroupBox>
#include <QListView>
#include <QMenu>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

QStringList panneau(TFenetre_Sprint& s) {
    QStringList textes;
    for (const char* nom : {"info_dossard", "info_nom", "info_categorie", "info_genre", "info_machine",
                            "info_nbre_tours", "info_temps_cumule", "info_meilleur_tour"})
        textes << controle<QLabel>(&s, nom)->text();
    return textes;
}

QStringList fiche_attendue(SessionCourse& session, qint32 dossard) {
    return textes_info_pilote(session.pilotes()[session.pilotes().rang_du_dossard(dossard)]);
}

TEST(Finitions, LePanneauDuPiloteSuitChaqueCorrection) {
    // 12 at 1:00, 7 at 1:01, 12 at 1:59: the panel shows 12 with two laps.
    BancTroisPilotes b;
    TFenetre_Sprint& s = b.sprint();
    EXPECT_EQ(panneau(s).at(5), QStringLiteral("Nbre de Tours : 2"));

    // 12's second passage taken out: one lap, its time and best lap those of the first.
    b.supprimer(2);
    EXPECT_EQ(panneau(s), fiche_attendue(b.session, 12));
    EXPECT_EQ(panneau(s).at(5), QStringLiteral("Nbre de Tours : 1"));
    EXPECT_EQ(panneau(s).at(6), QStringLiteral("Temps Cumulé : 00:01:00.00"));

    // 12's last passage taken out: nothing left of that rider to show.
    b.supprimer(0);
    EXPECT_EQ(panneau(s), QStringList(8, QString()));

    // Undone: the passage is back, and so is the rider on the panel.
    controle<QAction>(&s, "Annuler1")->trigger();
    ATTENDRE_EQ(panneau(s), fiche_attendue(b.session, 12));
    ATTENDRE_EQ(panneau(s).at(5), QStringLiteral("Nbre de Tours : 1"));

    // A record edited (the rebuild without a change of the log): the panel shows the new name.
    b.passage(QStringLiteral("7"), 150000);
    EXPECT_EQ(panneau(s).at(0), QStringLiteral("Dossard N° : 7"));
    const FichePilote avant{QStringLiteral("Zoé Lefèvre"), QStringLiteral("Senior"), QStringLiteral("F"),
                            QStringLiteral("450 cm3")};
    FichePilote apres = avant;
    apres.nom = QStringLiteral("Zoé Lefèvre-Marchal");
    b.session.corriger_fiches({EditionFiche{7, avant, apres}}, true);
    ATTENDRE_EQ(panneau(s).at(1), QStringLiteral("Nom : Zoé Lefèvre-Marchal"));
}

TEST(Finitions, UnClicDroitDansLaSaisieNOuvreAucunMenu) {
    BancTroisPilotes b;
    QLineEdit* saisie = controle<QLineEdit>(&b.sprint(), "saisie_dossard");
    const QPoint point = saisie->rect().center();
    QTest::mouseClick(saisie, Qt::RightButton, {}, point);
    QContextMenuEvent demande(QContextMenuEvent::Mouse, point, saisie->mapToGlobal(point));
    QApplication::sendEvent(saisie, &demande);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), saisie);
    // The operator types on.
    b.passage(QStringLiteral("21"), 130000);
    EXPECT_EQ(b.session.journal().taille(), 4);
}

TEST(Finitions, LeVerificateurEtLeTourMinimumRestentAccessiblesPendantLaCourse) {
    BancTroisPilotes b;
    TFenetre_Sprint& s = b.sprint();
    // What would change or replace the running race is greyed; the checker and the setting are not.
    EXPECT_TRUE(controle<QMenu>(&s, "Fichier1")->menuAction()->isEnabled());
    EXPECT_TRUE(controle<QMenu>(&s, "Lancement_course")->menuAction()->isEnabled());
    EXPECT_TRUE(controle<QAction>(&s, "Tour_minimum1")->isEnabled());
    EXPECT_TRUE(controle<QAction>(&s, "Verifier1")->isEnabled());
    EXPECT_FALSE(controle<QAction>(&s, "Creer1")->isEnabled());
    EXPECT_FALSE(controle<QAction>(&s, "Course_a_lancer")->isEnabled());
    EXPECT_FALSE(controle<QMenu>(&s, "RepriseCourse1")->menuAction()->isEnabled());

    // Opened from the menu during the heat, the setting changes the warning at once.
    bool ouvert = false;
    quand_modal([&ouvert](QWidget* modal) {
        if (modal->objectName() != QLatin1String("Fenetre_tour_minimum"))
            return;
        ouvert = true;
        controle<QSpinBox>(modal, "Edit_tour_minimum")->setValue(90);
        cliquer(modal, "boutton_valider");
    });
    controle<QAction>(&s, "Tour_minimum1")->trigger();
    EXPECT_TRUE(ouvert);
    b.passage(QStringLiteral("7"), 130000); // 69 s after 7's passage at 1:01
    EXPECT_TRUE(controle<QLabel>(&s, "Label_double_saisie")->isVisible());

    // The checker reads the race's files and changes nothing of the heat.
    bool rapport = false;
    quand_modal([&rapport](QWidget* modal) {
        if (modal->objectName() != QLatin1String("Fenetre_verification"))
            return;
        rapport = true;
        modal->close();
    });
    b.plateforme.reponses_choix.push_back(b.rep() + QStringLiteral("course.cfg"));
    controle<QAction>(&s, "Verifier1")->trigger();
    EXPECT_TRUE(rapport);
    EXPECT_TRUE(b.session.en_course());
    EXPECT_EQ(b.session.journal().taille(), 4);
}

TEST(Finitions, LaFinDeLaCourseDitOuSontSesFichiers) {
    BancTroisPilotes b;
    b.plateforme.fabrique_pdf = [](const QString& chemin) { return creer_document_pdf(chemin); };
    TFenetre_Sprint& s = b.sprint();
    b.top(130000);
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(true);
    EXPECT_EQ(b.plateforme.informations.value(0), QStringLiteral("La course est finie."));

    QGroupBox* fin = controle<QGroupBox>(&s, "Groupe_fin_course");
    EXPECT_TRUE(fin->isVisible());
    const QString resume = controle<QLabel>(&s, "Label_fin_course")->text();
    const QString dossier = QDir::toNativeSeparators(b.rep());
    EXPECT_TRUE(resume.startsWith(QStringLiteral("La course « Trophée » est finie : 1 manche courue.")))
        << resume.toStdString();
    EXPECT_TRUE(resume.contains(QStringLiteral("Manche 1 : « Classement Final Manche 1.pdf », « Classement Final Manche 1.html », "
                                               "« Classement Final Manche 1.csv »")))
        << resume.toStdString();
    EXPECT_TRUE(resume.endsWith(dossier)) << resume.toStdString();
    // Every file it names is there.
    for (const char* fichier : {"Classement Final Manche 1.pdf", "Classement Final Manche 1.html", "Classement Final Manche 1.csv"})
        EXPECT_TRUE(QFile::exists(b.rep() + QString::fromUtf8(fichier))) << fichier;

    cliquer(&s, "Boutton_dossier_course");
    EXPECT_EQ(b.plateforme.dossiers_ouverts, QStringList{b.rep()});

    // The next race loaded: the summary goes.
    b.lancer_course(b.rep() + QStringLiteral("course.cfg"));
    EXPECT_FALSE(fin->isVisible());
}

TEST(Finitions, LeContrasteEleveEstGardeEtLaisseLAffichagePublicCommeIlEst) {
    BancTroisPilotes b;
    TFenetre_Sprint& s = b.sprint();
    QAbstractItemView* classement = controle<QAbstractItemView>(&s, "affichage_classement");
    ListeJournal* journal = controle<ListeJournal>(&s, "chronologie_de_passage");
    QWidget* affichage_public = nullptr;
    for (QWidget* fenetre : QApplication::topLevelWidgets())
        if (qobject_cast<TFenetre_affichage_public*>(fenetre))
            affichage_public = fenetre;
    ASSERT_NE(affichage_public, nullptr);
    const QString style_public = affichage_public->styleSheet();
    const QPalette palette_public = affichage_public->palette();
    const int type_avant = classement->fontInfo().pixelSize();
    EXPECT_FALSE(journal->selection_epaisse());

    QAction* contraste = controle<QAction>(&s, "Contraste_eleve1");
    EXPECT_FALSE(contraste->isChecked());
    contraste->trigger();
    QApplication::processEvents();
    EXPECT_EQ(b.plateforme.reglages.value(QStringLiteral("affichage/contraste_eleve")), QVariant(true));
    EXPECT_GT(classement->fontInfo().pixelSize(), type_avant);
    EXPECT_TRUE(classement->font().bold());
    EXPECT_EQ(classement->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(classement->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(controle<QLabel>(&s, "info_nom")->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_TRUE(journal->selection_epaisse());
    EXPECT_GT(journal->viewport()->fontInfo().pixelSize(), type_avant);
    // The keys stay at the line.
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
    EXPECT_EQ(affichage_public->styleSheet(), style_public);
    EXPECT_EQ(affichage_public->palette(), palette_public);

    // Kept for the next run.
    b.relancer_programme();
    EXPECT_TRUE(controle<QAction>(&b.sprint(), "Contraste_eleve1")->isChecked());
    EXPECT_TRUE(controle<ListeJournal>(&b.sprint(), "chronologie_de_passage")->selection_epaisse());
    // Taken off: the window's own look again, the rider panel readable although disabled.
    ListeJournal* nouveau_journal = controle<ListeJournal>(&b.sprint(), "chronologie_de_passage");
    controle<QAction>(&b.sprint(), "Contraste_eleve1")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(b.plateforme.reglages.value(QStringLiteral("affichage/contraste_eleve")), QVariant(false));
    EXPECT_TRUE(controle<QWidget>(&b.sprint(), "centralwidget")->styleSheet().isEmpty());
    // (Its lines are painted on its viewport, in the viewport's type.)
    EXPECT_EQ(nouveau_journal->viewport()->fontInfo().pixelSize(), type_avant);
    EXPECT_FALSE(nouveau_journal->viewport()->font().bold());
    EXPECT_FALSE(nouveau_journal->selection_epaisse());
    const QPalette panneau = controle<QWidget>(&b.sprint(), "Groupe_affichage_info_pilote")->palette();
    EXPECT_EQ(panneau.color(QPalette::Disabled, QPalette::WindowText), panneau.color(QPalette::Active, QPalette::WindowText));
}

} // namespace
