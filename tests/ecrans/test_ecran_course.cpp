// The race window on the screen of this run (a 1366 x 768 laptop, a 2560 x 1440 screen, or that
// screen at 200 %): it fits, nothing in it overlaps or is cut off, and on a large screen the
// room goes to the ranking and the passage log.
#include "fenetres/banc.h"
#include "support/disposition.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

QRect ecran_libre() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Every fault of the window's layout, as one text for the test's report.
std::string defauts(TFenetre_Sprint& s) {
    QApplication::processEvents();
    return defauts_disposition(&s).join(QStringLiteral("; ")).toStdString();
}

// The heat running with everything the operator can see at the line: the log, the ranking,
// the rider panel, the lap detail, the best laps, a double-entry warning and the word of an
// undo beside the chronometer.
struct BancLigneComplete : BancTroisPilotes {
    BancLigneComplete()
        : BancTroisPilotes({QStringLiteral("101;Quad;Senior;M;Maximilien-Alexandre de La Roche-Fontenay;450 cm3;0"),
                            QStringLiteral("8;Quad;Junior;F;Anne-Sophie Vandenberghe-Delacroix;250 cm3;0")}) {
        session.regler_tour_minimum(20 * CENTIEMES_PAR_SECONDE);
        passage(QStringLiteral("101"), 125000);
        passage(QStringLiteral("8"), 126000);
        passage(QStringLiteral("8"), 129000);
        supprimer(0);
        controle<QAction>(&sprint(), "Annuler1")->trigger();
        passage(QStringLiteral("101"), 185000);
    }
};

// Where `bouton` stands in its window ("x,y wxh", for the test's report).
// Two riders, one heat; the window shown, no race loaded yet.
struct BancDeuxPilotes : Banc {
    BancDeuxPilotes() {
        installer_imprimante();
        ecrire(QStringLiteral("Engagés"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
                                          QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0")});
        ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés")});
        montrer();
    }
};

QString place(TFenetre_Sprint& s, const char* bouton) {
    QWidget* w = controle<QWidget>(&s, bouton);
    const QPoint coin = w->mapTo(&s, QPoint(0, 0));
    return QStringLiteral("%1,%2 %3x%4").arg(coin.x()).arg(coin.y()).arg(w->width()).arg(w->height());
}

TEST(FenetreCourse, StartEtArriveeNeBougentPasQuandUneLigneApparaitOuDisparait) {
    BancDeuxPilotes b;
    TFenetre_Sprint& s = b.sprint();
    s.showMaximized();
    ATTENDRE_VRAI(s.isMaximized());
    b.session.regler_tour_minimum(20 * CENTIEMES_PAR_SECONDE);
    b.lancer_course(b.ecrire_configuration(QStringLiteral("Trophée")));
    b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(14, 0, 0)));
    controle<QPushButton>(&s, "Start")->click();
    QApplication::processEvents();
    const QString start = place(s, "Start");
    const QString arrivee = place(s, "Arrivee");
    const auto verifier = [&](const char* quand) {
        QApplication::processEvents();
        EXPECT_EQ(place(s, "Start"), start) << quand;
        EXPECT_EQ(place(s, "Arrivee"), arrivee) << quand;
    };
    ASSERT_TRUE(controle<QWidget>(&s, "Boutton_faux_depart")->isVisible());
    // The first passage takes "Faux départ" away.
    b.passage(QStringLiteral("12"), 60000);
    ASSERT_FALSE(controle<QWidget>(&s, "Boutton_faux_depart")->isVisible());
    verifier("Faux départ gone");
    // A double entry: its warning.
    b.passage(QStringLiteral("12"), 61000);
    ASSERT_TRUE(controle<QWidget>(&s, "Label_double_saisie")->isVisible());
    verifier("double-entry warning shown");
    // Taken out, then the deletion undone: the undo line.
    b.supprimer(1);
    ASSERT_FALSE(controle<QWidget>(&s, "Label_double_saisie")->isVisible());
    verifier("double-entry warning gone");
    controle<QAction>(&s, "Annuler1")->trigger();
    ASSERT_TRUE(controle<QWidget>(&s, "Label_annulation")->isVisible());
    verifier("undo line shown");
    // The comparison entry of "Historique Pilote", then Escape.
    controle<QPushButton>(&s, "Boutton_histo_pilote")->click();
    ASSERT_TRUE(controle<QWidget>(&s, "Edit_comparatif")->isVisible());
    verifier("comparison entry shown");
    b.passage(QStringLiteral("7"), 65000);
    // "Valider" with no bib: nothing to compare, the entry goes.
    controle<QPushButton>(&s, "Boutton_valider_comparatif")->click();
    ASSERT_FALSE(controle<QWidget>(&s, "Edit_comparatif")->isVisible());
    verifier("comparison entry gone");
    // Reprise and Stop take the places of Start and Arrivée.
    controle<QPushButton>(&s, "Arrivee")->click();
    QApplication::processEvents();
    EXPECT_EQ(place(s, "Reprise"), start);
    EXPECT_EQ(place(s, "Stop"), arrivee);
}

// Every line of a list in view is wholly in view, and its text is not cut: the lines that
// `liste` shows (its rows, with their texts), as an operator reads them. Empty when right.
QStringList lignes_coupees(const QAbstractItemView* liste) {
    QStringList coupees;
    const QRect vue = liste->viewport()->rect();
    const QFontMetrics mesure(liste->font());
    const QAbstractItemModel* modele = liste->model();
    for (int r = 0; r < modele->rowCount(); ++r)
        for (int c = 0; c < modele->columnCount(); ++c) {
            const QModelIndex index = modele->index(r, c);
            const QRect cadre = liste->visualRect(index);
            if (!cadre.intersects(vue))
                continue;
            const QString texte = index.data().toString();
            const QRect encre = mesure.boundingRect(QRect(0, 0, cadre.width() - 8, 10000), Qt::TextWordWrap, texte);
            if (!vue.contains(cadre) || encre.width() > cadre.width() - 8 || encre.height() > cadre.height())
                coupees << QStringLiteral("%1 « %2 »").arg(liste->objectName(), texte);
        }
    return coupees;
}

TEST(FenetreCourse, EnContrasteEleveRienNEstCoupe) {
    Banc b;
    b.installer_imprimante();
    QStringList engages;
    const char* noms[] = {"Hélène Marchal", "Zoé Lefèvre", "Cédric Noël", "Loïc Bérard", "Maëlle Thébault",
                          "Jérôme Carrère", "Agnès Périé"};
    for (int i = 0; i < 7; ++i)
        engages << QStringLiteral("%1;Quad;Junior;M;%2;250 cm3;0").arg(10 + i * 7).arg(QString::fromUtf8(noms[i]));
    b.ecrire(QStringLiteral("Quad Junior B"), engages);
    b.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Quad Junior B Manche 1;Quad Junior B;Ordre du tirage"),
                                    QStringLiteral("Quad Junior B Manche 2;Quad Junior B;Ordre inverse"),
                                    QStringLiteral("Calcul;Finale;Quad Junior Finale;Quad Junior B;Quad Junior B;4"),
                                    QStringLiteral("Quad Junior Finale;Quad Junior Finale")});
    b.montrer();
    TFenetre_Sprint& s = b.sprint();
    controle<QAction>(&s, "Contraste_eleve1")->trigger();
    s.showMaximized();
    ATTENDRE_VRAI(s.isMaximized());
    b.lancer_course(b.ecrire_configuration(QStringLiteral("Trophée")));
    b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(14, 0, 0)));
    controle<QPushButton>(&s, "Start")->click();
    qint64 ms = 55000;
    for (int tour = 0; tour < 2; ++tour)
        for (int i = 0; i < 7; ++i) {
            ms += 1300 + (i * 4111) % 2500;
            b.passage(QString::number(10 + ((i * 3 + tour) % 7) * 7), ms);
        }
    QApplication::processEvents();

    // "Liste des pilotes": six riders at least, each line whole.
    QPlainTextEdit* listing = controle<QPlainTextEdit>(&s, "Memo_listing_pilotes");
    const QRect vue = listing->viewport()->rect();
    int entieres = 0;
    for (QTextBlock bloc = listing->document()->begin(); bloc.isValid(); bloc = bloc.next()) {
        QTextCursor curseur(bloc);
        curseur.movePosition(QTextCursor::EndOfBlock);
        const QRect ligne = listing->cursorRect(curseur);
        if (!ligne.intersects(vue))
            continue;
        EXPECT_TRUE(vue.contains(ligne)) << "line cut off: " << bloc.text().toStdString();
        if (vue.contains(ligne))
            ++entieres;
    }
    EXPECT_GE(entieres, 6);
    // The heats to come, by their names, each line in view whole, none wider than the list.
    QListWidget* manches = controle<QListWidget>(&s, "TList_courses_a_courrir");
    EXPECT_EQ(lignes_coupees(manches), QStringList());
    EXPECT_FALSE(manches->horizontalScrollBar()->isVisible());
    // The ranking's titles whole.
    QTableView* classement = controle<QTableView>(&s, "affichage_classement");
    const QFontMetrics mesure(classement->font());
    for (int c = 0; c < classement->model()->columnCount(); ++c) {
        const QString titre = classement->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_LE(mesure.horizontalAdvance(titre) + 8, classement->columnWidth(c)) << titre.toStdString();
    }
    // Every rider's line and values whole (the lines are bold in high contrast).
    QFont gras = classement->font();
    gras.setBold(true);
    const QFontMetrics mesure_lignes(gras);
    for (int r = 0; r < classement->model()->rowCount(); ++r)
        for (int c = 0; c < classement->model()->columnCount(); ++c) {
            const QString texte = classement->model()->index(r, c).data().toString();
            EXPECT_LE(mesure_lignes.horizontalAdvance(texte) + 8, classement->columnWidth(c)) << texte.toStdString();
        }
    EXPECT_EQ(defauts(s), "");
}

TEST(FenetreCourse, AuPremierLancementPrendSaTailleOuToutLEcranLibre) {
    Banc b;
    b.montrer();
    TFenetre_Sprint& s = b.sprint();
    const QRect libre = ecran_libre();
    if (libre.width() >= 1022 && libre.height() >= 780 + 40) {
        EXPECT_EQ(s.size(), QSize(1022, 780));
        EXPECT_EQ(s.pos(), libre.topLeft());
    } else {
        // A laptop: the window takes the screen's whole free area, and no more.
        EXPECT_TRUE(s.isMaximized());
        ATTENDRE_VRAI(libre.contains(s.frameGeometry()));
        EXPECT_GE(s.width(), libre.width() - 16);
    }
    EXPECT_TRUE(dans_l_ecran(&s));
}

TEST(FenetreCourse, ALaLigneToutTientSansChevauchementNiTexteCoupe) {
    BancLigneComplete b;
    TFenetre_Sprint& s = b.sprint();
    s.showMaximized();
    ATTENDRE_VRAI(s.isMaximized());
    EXPECT_TRUE(dans_l_ecran(&s));
    // What the operator needs at the line is all there.
    for (const char* nom : {"affichage_classement", "chronologie_de_passage", "saisie_dossard", "Label10",
                            "Groupe_affichage_info_pilote", "Groupe_detail_tours", "Groupe_listing_pilotes",
                            "Groupe_en_course", "Label_double_saisie", "Label_annulation", "Label_meilleur_tour"})
        EXPECT_TRUE(controle<QWidget>(&s, nom)->isVisible()) << nom;
    EXPECT_EQ(defauts(s), "");
    // The fault banner across the foot takes its room from the others, covering none of them.
    s.findChild<QLabel*>(QStringLiteral("Bandeau_defaut"))->setText(
        QStringLiteral("L'historique de la manche ne peut plus être écrit dans le répertoire de la course : les "
                       "passages sont gardés dans la copie de secours sur le disque de cet ordinateur. Vérifiez "
                       "la clé USB ou le disque, le chronométrage continue."));
    s.findChild<QLabel*>(QStringLiteral("Bandeau_defaut"))->show();
    EXPECT_EQ(defauts(s), "");
}

TEST(FenetreCourse, ChaqueEtatDeLaFenetreTientALaTaillePrevueCommeEnGrand) {
    BancDeuxPilotes b;
    TFenetre_Sprint& s = b.sprint();
    const QRect libre = ecran_libre();
    const auto verifier = [&](const char* etat) {
        for (const bool grand : {false, true}) {
            if (grand)
                s.showMaximized();
            else
                s.showNormal();
            if (!grand)
                s.resize(s.size().boundedTo(libre.size()));
            QApplication::processEvents();
            EXPECT_EQ(defauts(s), "") << etat << (grand ? " (maximised)" : " (normal)");
        }
    };
    // The race chosen: the loading panel.
    b.plateforme.reponses_choix.push_back(b.ecrire_configuration(QStringLiteral("Trophée des Sables d'Olonne")));
    controle<QAction>(&s, "Course_a_lancer")->trigger();
    verifier("loading panel");
    controle<QPushButton>(&s, "Boutton_valider_chargement_course")->click();
    verifier("heat ready");
    b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(14, 0, 0)));
    controle<QPushButton>(&s, "Start")->click();
    b.passage(QStringLiteral("12"), 60000);
    controle<QPushButton>(&s, "Boutton_histo_pilote")->click();
    verifier("comparison entry open");
    b.top(90000);
    controle<QPushButton>(&s, "Arrivee")->click();
    verifier("heat halted");
    b.stop(true);
    verifier("race over, its summary");
    EXPECT_TRUE(controle<QGroupBox>(&s, "Groupe_fin_course")->isVisible());
}

TEST(FenetreCourse, SurUnGrandEcranLaPlaceVaAuClassementEtAuJournal) {
    const QRect libre = ecran_libre();
    if (libre.height() < 1000 || libre.width() < 1600)
        GTEST_SKIP() << "a screen smaller than 1600 x 1000 has no room to give";
    BancLigneComplete b;
    TFenetre_Sprint& s = b.sprint();
    QWidget* classement = controle<QWidget>(&s, "affichage_classement");
    QWidget* journal = controle<QWidget>(&s, "chronologie_de_passage");
    QWidget* panneau = controle<QWidget>(&s, "Groupe_affichage_info_pilote");
    QWidget* detail = controle<QWidget>(&s, "Groupe_detail_tours");
    QLabel* chrono = controle<QLabel>(&s, "Label10");

    s.showNormal();
    s.resize(1022, 780);
    QApplication::processEvents();
    const QSize avant_classement = classement->size(), avant_journal = journal->size();
    const int avant_panneau = panneau->height(), avant_detail = detail->height();
    const int avant_chrono = chrono->fontInfo().pixelSize();

    s.showMaximized();
    ATTENDRE_VRAI(s.height() > 1000);
    QApplication::processEvents();
    const int gagne = s.height() - 780;
    // Most of the new height goes to the two lists the operator watches.
    EXPECT_GT(classement->height() - avant_classement.height(), gagne * 2 / 3);
    EXPECT_GT(journal->height() - avant_journal.height(), gagne / 2);
    EXPECT_GT(classement->width(), avant_classement.width());
    // The chronometer's type grows; the rider panel and the lap detail keep their size.
    EXPECT_GT(chrono->fontInfo().pixelSize(), avant_chrono * 3 / 2);
    EXPECT_NEAR(panneau->height(), avant_panneau, 24);
    EXPECT_NEAR(detail->height(), avant_detail, 24);
    EXPECT_EQ(defauts(s), "");
}

TEST(FenetreCourse, GardeSaTailleEtSaPlaceDUnLancementALAutre) {
    Banc b;
    b.montrer();
    const QRect libre = ecran_libre();
    const QRect voulue(libre.topLeft() + QPoint(30, 20), QSize(1000, 640).boundedTo(libre.size() - QSize(60, 60)));
    b.sprint().showNormal();
    b.sprint().setGeometry(voulue);
    ATTENDRE_EQ(b.sprint().geometry(), voulue);
    b.sprint().close();

    b.relancer_programme();
    b.montrer();
    EXPECT_EQ(b.sprint().geometry(), voulue);
    EXPECT_FALSE(b.sprint().isMaximized());

    // Maximised when closed, maximised when opened again.
    b.sprint().showMaximized();
    ATTENDRE_VRAI(b.sprint().isMaximized());
    b.sprint().close();
    b.relancer_programme();
    b.montrer();
    EXPECT_TRUE(b.sprint().isMaximized());
}

} // namespace
