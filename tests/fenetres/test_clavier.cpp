// The keyboard at the line: while a heat runs, the keys the operator types reach the bib entry
// whatever was opened or closed in between (menus, the menu bar, the record edit, the
// comparison entry), and an undo or a redo says what it did.
#include "banc.h"

#include "fenetres/fenetre_affichage_public.h"
#include "fenetres/fenetre_modif_info_pilote.h"
#include "noyau/planning.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

// Where the window system sends the next key: to the open menu if there is one, otherwise to
// the widget that has the keyboard focus.
QWidget* clavier() {
    QWidget* menu = QApplication::activePopupWidget();
    return menu != nullptr ? menu : QApplication::focusWidget();
}
void taper_touche(Qt::Key touche, Qt::KeyboardModifiers modificateurs = {}) {
    QWidget* cible = clavier();
    ASSERT_NE(cible, nullptr) << "no widget has the keyboard";
    QTest::keyClick(cible, touche, modificateurs);
}
void taper(const QString& texte) {
    QWidget* cible = clavier();
    ASSERT_NE(cible, nullptr) << "no widget has the keyboard";
    QTest::keyClicks(cible, texte);
}

// A window shown with Qt::WA_ShowWithoutActivating: a window manager leaves the activation where
// it was; the offscreen test platform activates every window it shows, so the test puts the
// activation back on `active`, as the window manager would have kept it.
void montree_sans_activation(QWidget* montree, QWidget* active) {
    ASSERT_TRUE(montree->isVisible());
    EXPECT_TRUE(montree->testAttribute(Qt::WA_ShowWithoutActivating));
    QApplication::processEvents();
    QApplication::setActiveWindow(active);
    QApplication::processEvents();
}

// A click into a field of a window that is not active: the window manager activates the window,
// then the field gets the click.
void cliquer_dans(QWidget* champ) {
    QApplication::setActiveWindow(champ->window());
    QApplication::processEvents();
    QTest::mouseClick(champ, Qt::LeftButton);
}

// A click on `widget` as the window system delivers it: while a menu is open, to the menu
// (which closes when the click is outside it).
void cliquer_par_la_fenetre(QWidget* widget) {
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(widget->window(), widget->rect().center()));
}

// A menu just shown. The offscreen platform makes it the focus window, a window manager does
// not (the race window stays active while its menus are open); letting that happen while the
// menu is open leaves the race window active once the menu closes, as under a window manager.
void menu_montre(QWidget* menu) {
    EXPECT_TRUE(menu->isVisible()) << menu->objectName().toStdString();
    QApplication::processEvents();
}

struct BancClavier : BancTroisPilotes {
    QStringList historique() const { return lire(QStringLiteral("Historique Manche 1")); }
    // The record of the row holding `dossard`.
    QStringList fiche(qint32 dossard) {
        const Pilote& p = session.etat().pilotes[session.etat().pilotes.rang_du_dossard(dossard)];
        return {p.nom, p.categorie, p.genre, p.machine};
    }
    QList<QStringList> fiches() { return {fiche(12), fiche(7), fiche(21)}; }
    // A bib typed by the operator `ms` after the start, then Enter, wherever the keys go; the
    // passage is checked in the log and in the history file.
    void passage_au_clavier(const QString& dossard, qint64 ms) {
        top(ms);
        const int avant = session.etat().chronologie.taille();
        taper(dossard);
        taper_touche(Qt::Key_Return);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Enter opened a menu";
        ASSERT_EQ(session.etat().chronologie.taille(), avant + 1)
            << "the passage of " << dossard.toStdString() << " is lost";
        EXPECT_EQ(items(controle<ListeJournal>(&sprint(), "chronologie_de_passage")).last(), dossard);
        EXPECT_EQ(historique().last(), QStringLiteral("%1;%2").arg(dossard).arg(ms / 10));
        EXPECT_TRUE(controle<QLineEdit>(&sprint(), "saisie_dossard")->text().isEmpty());
    }
    // A right click at `point` of `liste` selects the line there and asks for its pop-up menu
    // (the test platform does not turn the click into the request itself).
    void clic_droit(QAbstractScrollArea* liste, const QPoint& point) {
        QTest::mouseClick(liste->viewport(), Qt::RightButton, {}, point);
        QContextMenuEvent demande(QContextMenuEvent::Mouse, point, liste->viewport()->mapToGlobal(point));
        QApplication::sendEvent(liste->viewport(), &demande);
        if (QWidget* menu = QApplication::activePopupWidget())
            menu_montre(menu);
    }
    // A click on the title of a menu of the race window's menu bar.
    QMenu* ouvrir_menu(const char* nom) {
        QMenuBar* barre = controle<QMenuBar>(&sprint(), "MainMenu1");
        QMenu* menu = barre->findChild<QMenu*>(QString::fromLatin1(nom));
        QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(menu->menuAction()).center());
        menu_montre(menu);
        return menu;
    }
};

// ---------------------------------------------------------------------------------------
// Menus and the menu bar

TEST(ClavierALaLigne, UnMenuFermeRendLesTouchesALaSaisie) {
    BancClavier b;
    TFenetre_Sprint& s = b.sprint();
    struct Cas {
        const char* quoi;
        std::function<void()> ouvrir_puis_fermer;
    };
    const Cas cas[] = {
        {"« Édition » ouvert d'un clic, fermé par Échap",
         [&]() {
             b.ouvrir_menu("Edition1");
             taper_touche(Qt::Key_Escape);
         }},
        {"« Affichage » ouvert d'un clic, « Affichage public » choisi",
         [&]() {
             QMenu* menu = b.ouvrir_menu("Affichage1");
             QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(controle<QAction>(&s, "Affichage_public1")).center());
             montree_sans_activation(fenetre_nommee<TFenetre_affichage_public>("Fenetre_affichage_public"), &s);
         }},
        {"« Affichage » ouvert d'un clic, fermé d'un clic sur le chronomètre",
         [&]() {
             b.ouvrir_menu("Affichage1");
             cliquer_par_la_fenetre(controle<QLabel>(&s, "Label10"));
         }},
        {"Alt seul (navigation au clavier de la barre de menus)",
         [&]() {
             QWidget* cible = clavier();
             QTest::keyPress(cible, Qt::Key_Alt, Qt::AltModifier);
             QTest::keyRelease(cible, Qt::Key_Alt);
         }},
        {"le menu du journal des passages, fermé par Échap",
         [&]() {
             ListeJournal* journal = controle<ListeJournal>(&s, "chronologie_de_passage");
             b.clic_droit(journal, journal->rectangle_ligne(1).center());
             EXPECT_TRUE(controle<QMenu>(&s, "menu_modif_passage")->isVisible());
             taper_touche(Qt::Key_Escape);
         }},
        {"le menu du classement, fermé d'un clic dans le journal",
         [&]() {
             QAbstractItemView* classement = controle<QAbstractItemView>(&s, "affichage_classement");
             b.clic_droit(classement, classement->visualRect(classement->model()->index(0, 0)).center());
             EXPECT_TRUE(controle<QMenu>(&s, "menu_modif_classement")->isVisible());
             cliquer_par_la_fenetre(controle<ListeJournal>(&s, "chronologie_de_passage")->viewport());
         }},
    };
    qint64 ms = 150000;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        c.ouvrir_puis_fermer();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &s);
        EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
        b.passage_au_clavier(QStringLiteral("2"), ms += 20000);
    }
    // Nothing else happened on the way: no item run by a stray Enter.
    EXPECT_EQ(controle<QUndoStack>(&s, "pile_corrections")->count(), 0);
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

TEST(ClavierALaLigne, UnDossardTapeAussitotApresEchapNEstPasPerdu) {
    BancClavier b;
    TFenetre_Sprint& s = b.sprint();
    // Escape out of a menu, and the bib typed before the program had a moment to itself (a
    // fast typist, or keys queued behind a slow write): the menu bar holds the focus then.
    b.ouvrir_menu("Edition1");
    taper_touche(Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), controle<QMenuBar>(&s, "MainMenu1"));
    b.passage_au_clavier(QStringLiteral("2"), 125000);
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
}

TEST(ClavierALaLigne, HorsMancheLaBarreDeMenusGardeSaNavigation) {
    BancClavier b;
    TFenetre_Sprint& s = b.sprint();
    b.top(125000);
    controle<QPushButton>(&s, "Arrivee")->click();
    // The heat halted: no passage can be typed, the menu bar's keyboard navigation is the
    // operator's as in any program.
    b.ouvrir_menu("Edition1");
    taper_touche(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), controle<QMenuBar>(&s, "MainMenu1"));
    taper_touche(Qt::Key_Return);
    QMenu* edition = controle<QMenuBar>(&s, "MainMenu1")->findChild<QMenu*>(QStringLiteral("Edition1"));
    EXPECT_EQ(QApplication::activePopupWidget(), edition);
    taper_touche(Qt::Key_Escape);
}

// ---------------------------------------------------------------------------------------
// Windows opened at the line

TEST(ClavierALaLigne, LaFicheOuverteNePrendPasLesTouches) {
    BancClavier b;
    TFenetre_Sprint& s = b.sprint();
    TFenetre_modif_info_pilote& fiche = *b.fenetres->Fenetre_modif_info_pilote;
    const QList<QStringList> fiches = b.fiches();

    // A double click on Hélène Marchal's line, then a rider crosses: the operator types his
    // bib before touching the record.
    b.double_clic_classement(0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    montree_sans_activation(&fiche, &s);
    // Where the operator still sees what is typed at the line.
    const QList<QWidget*> vus{controle<QLineEdit>(&s, "saisie_dossard"), controle<ListeJournal>(&s, "chronologie_de_passage")};
    for (QWidget* vu : vus)
        EXPECT_FALSE(fiche.frameGeometry().intersects(QRect(vu->mapToGlobal(QPoint(0, 0)), vu->size())))
            << vu->objectName().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
    b.passage_au_clavier(QStringLiteral("31"), 125000);
    EXPECT_TRUE(fiche.isVisible());
    EXPECT_EQ(controle<QLineEdit>(&fiche, "Edit_nom_pilote")->text(), QStringLiteral("Hélène Marchal"));
    EXPECT_EQ(controle<QLineEdit>(&fiche, "Edit_dossard")->text(), QStringLiteral("12"));
    EXPECT_EQ(b.fiches(), fiches);
    EXPECT_EQ(controle<QUndoStack>(&s, "pile_corrections")->count(), 0);

    // Clicked into, the name edited and validated: the same correction as ever, undoable, and
    // the keys back at the line.
    cliquer_dans(controle<QLineEdit>(&fiche, "Edit_nom_pilote"));
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&fiche, "Edit_nom_pilote"));
    taper_touche(Qt::Key_End);
    taper(QStringLiteral("-Dupont"));
    QTest::mouseClick(controle<QPushButton>(&fiche, "boutton_valider"), Qt::LeftButton);
    EXPECT_FALSE(fiche.isVisible());
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")).first(), QStringLiteral("1  N° 12  Hélène Marchal-Dupont"));
    EXPECT_EQ(controle<QAction>(&s, "Annuler1")->text(), QStringLiteral("Annuler la modification de la fiche du dossard 12"));
    EXPECT_EQ(focus_apres_dialogue(&s), controle<QLineEdit>(&s, "saisie_dossard"));
    b.passage_au_clavier(QStringLiteral("7"), 126000);

    // "Annuler" closes it without change, the keys back at the line too.
    b.double_clic_classement(1);
    montree_sans_activation(&fiche, &s);
    EXPECT_EQ(controle<QLineEdit>(&fiche, "Edit_nom_pilote")->text(), QStringLiteral("Zoé Lefèvre"));
    cliquer_dans(controle<QLineEdit>(&fiche, "Edit_machine"));
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&fiche, "Edit_machine"));
    taper(QStringLiteral(" turbo"));
    QTest::mouseClick(fiche.findChild<QPushButton*>(QStringLiteral("boutton_annuler")), Qt::LeftButton);
    EXPECT_FALSE(fiche.isVisible());
    EXPECT_EQ(b.fiche(7), fiches.at(1));
    EXPECT_EQ(controle<QUndoStack>(&s, "pile_corrections")->count(), 1);
    EXPECT_EQ(focus_apres_dialogue(&s), controle<QLineEdit>(&s, "saisie_dossard"));
    b.passage_au_clavier(QStringLiteral("21"), 127000);
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

TEST(ClavierALaLigne, LaFenetreDePenaliteNePrendPasLesTouches) {
    BancClavier b;
    TFenetre_Sprint& s = b.sprint();
    // "Pénalité" on Zoé Lefèvre's line (7), then a rider crosses: the operator types his bib
    // before touching the penalty window.
    b.penalite_classement(1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QWidget* fenetre = fenetre_nommee<QWidget>("Fenetre_penalite");
    ASSERT_NE(fenetre, nullptr);
    montree_sans_activation(fenetre, &s);
    const QList<QWidget*> vus{controle<QLineEdit>(&s, "saisie_dossard"), controle<ListeJournal>(&s, "chronologie_de_passage")};
    for (QWidget* vu : vus)
        EXPECT_FALSE(fenetre->frameGeometry().intersects(QRect(vu->mapToGlobal(QPoint(0, 0)), vu->size())))
            << vu->objectName().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
    b.passage_au_clavier(QStringLiteral("31"), 125000);
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_EQ(controle<QSpinBox>(fenetre, "Edit_valeur_penalite")->value(), 10);
    EXPECT_TRUE(b.session.penalites_de(7).aucune());
    EXPECT_EQ(controle<QUndoStack>(&s, "pile_corrections")->count(), 0);

    // Clicked into, 25 s typed and validated: the penalty given, undoable, the keys back at the
    // line.
    cliquer_dans(controle<QSpinBox>(fenetre, "Edit_valeur_penalite"));
    taper_touche(Qt::Key_A, Qt::ControlModifier);
    taper(QStringLiteral("25"));
    taper_touche(Qt::Key_Return);
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_EQ(b.session.penalites_de(7).secondes, 25);
    EXPECT_EQ(controle<QAction>(&s, "Annuler1")->text(), QStringLiteral("Annuler la pénalité du dossard 7"));
    EXPECT_EQ(focus_apres_dialogue(&s), controle<QLineEdit>(&s, "saisie_dossard"));
    b.passage_au_clavier(QStringLiteral("7"), 126000);

    // Opened again, clicked into, then Escape: nothing given, the keys back at the line.
    b.penalite_classement(0);
    montree_sans_activation(fenetre, &s);
    cliquer_dans(controle<QRadioButton>(fenetre, "Radio_disqualifie"));
    taper_touche(Qt::Key_Escape);
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_EQ(controle<QUndoStack>(&s, "pile_corrections")->count(), 1);
    EXPECT_EQ(focus_apres_dialogue(&s), controle<QLineEdit>(&s, "saisie_dossard"));
    b.passage_au_clavier(QStringLiteral("21"), 127000);

    // Left open at the end of the heat: closed, nothing given.
    b.penalite_classement(0);
    ASSERT_TRUE(fenetre->isVisible());
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(true);
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

TEST(ClavierALaLigne, LaFicheResteeOuverteSeFermeAvecLaManche) {
    BancClavier b;
    TFenetre_Sprint& s = b.sprint();
    TFenetre_modif_info_pilote& fiche = *b.fenetres->Fenetre_modif_info_pilote;
    b.double_clic_classement(0);
    montree_sans_activation(&fiche, &s);
    controle<QLineEdit>(&fiche, "Edit_nom_pilote")->setText(QStringLiteral("Quelqu'un d'autre"));
    b.top(125000);
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(true);
    // The heat's records are final and written: the edit left open goes without changing them.
    EXPECT_FALSE(fiche.isVisible());
    EXPECT_TRUE(b.lire(QStringLiteral("Engagés")).contains(QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;1")));
    EXPECT_EQ(controle<QUndoStack>(&s, "pile_corrections")->count(), 0);
}

TEST(ClavierALaLigne, HistoriquePiloteNePrendPasLesTouches) {
    BancClavier b;
    TFenetre_Sprint& s = b.sprint();
    b.plateforme.dossier_trelvane_factice = b.rep() + QStringLiteral("Trelvane/");
#ifdef Q_OS_WIN
    // On Windows the program's folder comes with the installation: the program never makes it.
    QDir().mkpath(b.plateforme.dossier_trelvane_factice);
#endif
    QTest::mouseClick(controle<QPushButton>(&s, "Boutton_histo_pilote"), Qt::LeftButton);
    EXPECT_TRUE(controle<QLineEdit>(&s, "Edit_comparatif")->isVisible());
    b.passage_au_clavier(QStringLiteral("21"), 125000);
    EXPECT_TRUE(controle<QLineEdit>(&s, "Edit_comparatif")->text().isEmpty());

    // Clicked into, it takes the bibs to compare; Escape gives the keys back to the line.
    QTest::mouseClick(controle<QLineEdit>(&s, "Edit_comparatif"), Qt::LeftButton);
    taper(QStringLiteral("12;7"));
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_comparatif")->text(), QStringLiteral("12;7"));
    taper_touche(Qt::Key_Escape);
    b.passage_au_clavier(QStringLiteral("7"), 126000);
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_comparatif")->text(), QStringLiteral("12;7"));

    // "Valider" starts the viewer and gives the keys back too.
    QTest::mouseClick(controle<QLineEdit>(&s, "Edit_comparatif"), Qt::LeftButton);
    taper(QStringLiteral(";21"));
    QTest::mouseClick(controle<QPushButton>(&s, "Boutton_valider_comparatif"), Qt::LeftButton);
    EXPECT_EQ(b.plateforme.visualiseurs_lances.size(), 1);
    b.passage_au_clavier(QStringLiteral("12"), 127000);
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

// ---------------------------------------------------------------------------------------
// A click on the window

TEST(ClavierALaLigne, UnClicSurUneListeOuUnPanneauRendLesTouchesALaSaisie) {
    BancClavier b;
    TFenetre_Sprint& s = b.sprint();
    const auto clic_ligne = [](const char* nom, int ligne) {
        return [nom, ligne](TFenetre_Sprint& f) {
            auto* liste = controle<QAbstractItemView>(&f, nom);
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(liste->model()->index(ligne, 0)).center());
        };
    };
    const auto clic_sur = [](const char* nom) {
        return [nom](TFenetre_Sprint& f) { QTest::mouseClick(controle<QWidget>(&f, nom), Qt::LeftButton); };
    };
    const auto clic_dans = [](const char* nom) {
        return [nom](TFenetre_Sprint& f) {
            QTest::mouseClick(controle<QAbstractScrollArea>(&f, nom)->viewport(), Qt::LeftButton);
        };
    };
    struct Cas {
        const char* quoi;
        std::function<void(TFenetre_Sprint&)> clic;
    };
    // The operator looks at a rider, a lap, the entrants or the heats to come; then a rider
    // crosses the line.
    const Cas cas[] = {
        {"une ligne du classement", clic_ligne("affichage_classement", 1)},
        {"un tour du détail des tours", clic_ligne("List_detail_tours", 0)},
        {"la liste des pilotes", clic_dans("Memo_listing_pilotes")},
        {"la liste des manches à courir", clic_dans("TList_courses_a_courrir")},
        {"le panneau du pilote", clic_sur("info_nom")},
        {"le meilleur tour de la manche", clic_sur("Label_meilleur_tour")},
        {"le chronomètre", clic_sur("Label10")},
    };
    qint64 ms = 125000;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        c.clic(s);
        EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
        b.passage_au_clavier(QStringLiteral("3"), ms += 1000);
    }

    // The ranking still does what a click asks of it: the line clicked is selected for its
    // pop-up menu, whose "Détail des tours" shows that rider's laps.
    QAbstractItemView* classement = controle<QAbstractItemView>(&s, "affichage_classement");
    const int ligne_zoe = items(classement).indexOf(QStringLiteral("3  N° 7  Zoé Lefèvre"));
    ASSERT_GE(ligne_zoe, 0);
    const QPoint point = classement->visualRect(classement->model()->index(ligne_zoe, 0)).center();
    QTest::mouseClick(classement->viewport(), Qt::LeftButton, {}, point);
    EXPECT_TRUE(classement->selectionModel()->isSelected(classement->model()->index(ligne_zoe, 0)));
    b.clic_droit(classement, point);
    QMenu* menu = controle<QMenu>(&s, "menu_modif_classement");
    ASSERT_TRUE(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(controle<QAction>(&s, "Dtaildestours1")).center());
    ATTENDRE_EQ(controle<QGroupBox>(&s, "Groupe_detail_tours")->title(), QStringLiteral("Détail des tours du dossard N° 7"));
    EXPECT_EQ(focus_apres_dialogue(&s), controle<QLineEdit>(&s, "saisie_dossard"));
    b.passage_au_clavier(QStringLiteral("3"), ms += 1000);
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

// ---------------------------------------------------------------------------------------
// What the line refuses is said, without a box

TEST(ClavierALaLigne, UnDossardTapeHorsChronometrageEstDitDansLeBandeau) {
    BancMancheChargee b;
    TFenetre_Sprint& s = b.sprint();
    QLabel* bandeau = controle<QLabel>(&s, "Bandeau_defaut");
    QLineEdit* saisie = controle<QLineEdit>(&s, "saisie_dossard");
    const auto compte = [&b]() { return b.session.etat().chronologie.taille(); };

    // The heat loaded, the riders at the start: a bib typed too soon.
    taper(QStringLiteral("12"));
    taper_touche(Qt::Key_Return);
    EXPECT_EQ(compte(), 0);
    EXPECT_TRUE(bandeau->isVisible());
    EXPECT_EQ(bandeau->text(), QStringLiteral("Dossard 12 non compté : la manche n'est pas lancée. « Start » pour la lancer."));
    EXPECT_TRUE(saisie->text().isEmpty());
    EXPECT_EQ(b.plateforme.nbre_bips, 1);
    // Left for several seconds, whatever the window does meanwhile.
    QTest::qWait(200);
    EXPECT_TRUE(bandeau->isVisible());
    EXPECT_GE(controle<QTimer>(&s, "Timer_refus")->remainingTime(), 4000);

    // Start: the word goes, the bibs count.
    QTest::mouseClick(controle<QPushButton>(&s, "Start"), Qt::LeftButton);
    EXPECT_FALSE(bandeau->isVisible());
    b.top(60000);
    taper(QStringLiteral("12"));
    taper_touche(Qt::Key_Return);
    EXPECT_EQ(compte(), 1);

    // "Arrivée" too early: a late rider's bib is refused, and said.
    b.top(61000);
    QTest::mouseClick(controle<QPushButton>(&s, "Arrivee"), Qt::LeftButton);
    b.top(62000);
    taper(QStringLiteral("7"));
    taper_touche(Qt::Key_Return);
    EXPECT_EQ(compte(), 1);
    EXPECT_EQ(b.lire(QStringLiteral("Historique Manche 1")), (QStringList{QStringLiteral("14:00:00"), QStringLiteral("12;6000")}));
    EXPECT_TRUE(bandeau->isVisible());
    EXPECT_EQ(bandeau->text(), QStringLiteral("Dossard 7 non compté : le chronométrage est arrêté. « Reprise » pour reprendre."));
    EXPECT_EQ(b.plateforme.nbre_bips, 2);
    QTest::qWait(200);
    EXPECT_TRUE(bandeau->isVisible());
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
    EXPECT_TRUE(b.plateforme.informations.isEmpty());

    // Digits typed without Enter while halted are not kept for the timing that resumes.
    taper(QStringLiteral("21"));
    QTest::mouseClick(controle<QPushButton>(&s, "Reprise"), Qt::LeftButton);
    EXPECT_TRUE(saisie->text().isEmpty());
    EXPECT_FALSE(bandeau->isVisible());
    b.top(65000);
    taper(QStringLiteral("7"));
    taper_touche(Qt::Key_Return);
    EXPECT_EQ(b.lire(QStringLiteral("Historique Manche 1")).last(), QStringLiteral("7;6500"));
}

TEST(ClavierALaLigne, UnDossardTropLongEstArreteOuIlEstTape) {
    BancClavier b;
    TFenetre_Sprint& s = b.sprint();
    QLineEdit* saisie = controle<QLineEdit>(&s, "saisie_dossard");
    QLabel* bandeau = controle<QLabel>(&s, "Bandeau_defaut");
    // A finger left on the keys: thirteen digits.
    taper(QStringLiteral("1212121212121"));
    EXPECT_EQ(saisie->text(), QStringLiteral("121212121"));
    EXPECT_TRUE(bandeau->isVisible());
    EXPECT_EQ(bandeau->text(), QStringLiteral("Un dossard a 9 chiffres au plus : le chiffre tapé en trop n'est pas pris. "
                                              "Vérifiez le numéro avant d'appuyer sur Entrée."));
    EXPECT_EQ(b.plateforme.nbre_bips, 4);
    // Corrected in the entry, as the banner asks: the rider's passage, and no box.
    for (int i = 0; i < 7; ++i)
        taper_touche(Qt::Key_Backspace);
    b.top(125000);
    taper_touche(Qt::Key_Return);
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")).last(), QStringLiteral("12"));
    EXPECT_EQ(b.historique().last(), QStringLiteral("12;12500"));
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

TEST(ClavierALaLigne, LesDialoguesDeDossardDisentLeRefusEtSeFermentParEchap) {
    BancClavier b;
    TFenetre_Sprint& s = b.sprint();
    struct Cas {
        const char* dialogue;
        const char* champ;
        const char* entree;
    };
    const Cas cas[] = {
        {"fenetre_insere_dossard", "Edit_insere_dossard", "Inserer_passage"},
        {"Fenetre_modif_dossard", "Edit_nouveau_dossard", "Modifier_passage"},
    };
    qint64 ms = 125000;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.dialogue);
        const int bips = b.plateforme.nbre_bips;
        QStringList dits;
        QString champ_plein;
        bool ouvert_apres_echap = true;
        quand_modal([&](QWidget* dialogue) {
            if (dialogue->objectName() != QLatin1String(c.dialogue))
                return;
            QLineEdit* champ = controle<QLineEdit>(dialogue, c.champ);
            QLabel* refus = controle<QLabel>(dialogue, "Label_refus");
            const auto dit = [&]() { dits << (refus->isVisible() ? refus->text() : QString()); };
            dit();
            QTest::keyClicks(champ, QStringLiteral("77"));
            QTest::keyClick(champ, Qt::Key_Return);
            dit();
            QTest::keyClick(champ, Qt::Key_Return);
            dit();
            QTest::keyClicks(champ, QStringLiteral("1234567890"));
            champ_plein = champ->text();
            dit();
            QTest::keyClick(champ, Qt::Key_Escape);
            QApplication::processEvents();
            ouvert_apres_echap = dialogue->isVisible();
            if (ouvert_apres_echap)
                dialogue->close(); // the story goes on
        });
        b.menu_passage(1, controle<QAction>(&s, c.entree));
        EXPECT_EQ(dits, (QStringList{QString(), QStringLiteral("Le dossard 77 n'est pas dans la manche."),
                                     QStringLiteral("Tapez un numéro de dossard puis Entrée, ou Échap pour renoncer."),
                                     QStringLiteral("Un dossard a 9 chiffres au plus : le chiffre tapé en trop n'est "
                                                    "pas pris. Vérifiez le numéro avant d'appuyer sur Entrée.")}));
        EXPECT_EQ(champ_plein, QStringLiteral("123456789"));
        EXPECT_EQ(b.plateforme.nbre_bips, bips + 3);
        // Escape gave up: nothing changed, the keys back at the line.
        EXPECT_FALSE(ouvert_apres_echap);
        EXPECT_EQ(controle<QUndoStack>(&s, "pile_corrections")->count(), 0);
        EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")).mid(0, 3), (QStringList{"12", "7", "12"}));
        EXPECT_EQ(focus_apres_dialogue(&s), controle<QLineEdit>(&s, "saisie_dossard"));
        b.passage_au_clavier(QStringLiteral("21"), ms += 1000);
    }
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

TEST(ClavierALaLigne, LaFicheDitSesRefusDansSaFenetre) {
    BancClavier b;
    TFenetre_Sprint& s = b.sprint();
    TFenetre_modif_info_pilote& fiche = *b.fenetres->Fenetre_modif_info_pilote;
    b.double_clic_classement(0);
    montree_sans_activation(&fiche, &s);
    QLabel* refus = controle<QLabel>(&fiche, "Label_refus");
    QLineEdit* nom = controle<QLineEdit>(&fiche, "Edit_nom_pilote");
    EXPECT_FALSE(refus->isVisible());
    struct Cas {
        QString nom;
        QString refus;
    };
    const Cas cas[] = {
        {QString(), QStringLiteral("Le champ « Nom » est vide : donnez un nom au pilote avant de valider.")},
        {QStringLiteral("Marchal;Dupont"), QStringLiteral("Le champ « Nom » contient « ; », qui sépare les champs du "
                                                         "fichier des engagés : corrigez-le avant de valider.")},
    };
    qint64 ms = 125000;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom.toStdString());
        // The name typed, then Enter ("Valider"): refused on a line of the window, which stays
        // open with what was typed; no box, the application's keys free.
        cliquer_dans(nom);
        taper_touche(Qt::Key_A, Qt::ControlModifier);
        taper_touche(Qt::Key_Backspace);
        taper(c.nom);
        taper_touche(Qt::Key_Return);
        EXPECT_TRUE(fiche.isVisible());
        EXPECT_TRUE(refus->isVisible());
        EXPECT_EQ(refus->text(), c.refus);
        EXPECT_EQ(nom->text(), c.nom);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(b.plateforme.informations.isEmpty());
        // A rider crosses: the operator clicks the bib entry and types his bib.
        cliquer_dans(controle<QLineEdit>(&s, "saisie_dossard"));
        b.passage_au_clavier(QStringLiteral("21"), ms += 1000);
        EXPECT_TRUE(fiche.isVisible());
    }
    // Corrected: validated, the line gone with the window.
    cliquer_dans(nom);
    taper_touche(Qt::Key_A, Qt::ControlModifier);
    taper(QStringLiteral("Marchal-Dupont"));
    taper_touche(Qt::Key_Return);
    EXPECT_FALSE(fiche.isVisible());
    EXPECT_EQ(b.fiche(12).first(), QStringLiteral("Marchal-Dupont"));
    EXPECT_EQ(focus_apres_dialogue(&s), controle<QLineEdit>(&s, "saisie_dossard"));
    b.passage_au_clavier(QStringLiteral("7"), ms += 1000);
    // Opened again: no refusal of the last edit.
    b.double_clic_classement(0);
    montree_sans_activation(&fiche, &s);
    EXPECT_FALSE(refus->isVisible());
}

// ---------------------------------------------------------------------------------------
// Undo and redo said on the race window's line

TEST(ClavierALaLigne, AnnulerEtRetablirDisentCeQuIlsOntFait) {
    BancClavier b;
    TFenetre_Sprint& s = b.sprint();
    QLabel* ligne = controle<QLabel>(&s, "Label_annulation");
    ASSERT_NE(ligne, nullptr);
    EXPECT_EQ(ligne->objectName(), QStringLiteral("Label_annulation"));
    EXPECT_FALSE(ligne->isVisible());

    struct Cas {
        std::function<void()> correction;
        QString annuler; // the item of "Édition" once the correction is made
        QString fait;    // what the line says of it
    };
    const Cas cas[] = {
        {[&]() { b.supprimer(1); }, QStringLiteral("Annuler la suppression du passage du dossard 7"),
         QStringLiteral("suppression du passage du dossard 7")},
        {[&]() { b.inserer(2, {QStringLiteral("21")}); },
         QStringLiteral("Annuler l'insertion d'un passage du dossard 21"),
         QStringLiteral("insertion d'un passage du dossard 21")},
        {[&]() { b.modifier(0, {QStringLiteral("021")}); },
         QStringLiteral("Annuler la modification du passage du dossard 12 en dossard 21"),
         QStringLiteral("modification du passage du dossard 12 en dossard 21")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fait.toStdString());
        c.correction();
        EXPECT_EQ(controle<QAction>(&s, "Annuler1")->text(), c.annuler);
        // A pop-up menu, and a bib dialog, just closed: the race window is active again, once
        // the offscreen platform has done with activating them.
        QApplication::processEvents();
        ASSERT_EQ(focus_apres_dialogue(&s), controle<QLineEdit>(&s, "saisie_dossard"));
        // Ctrl+Z typed at the line.
        taper_touche(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(ligne->isVisible());
        EXPECT_EQ(ligne->text(), QStringLiteral("Annulé : ") + c.fait);
        EXPECT_EQ(controle<QAction>(&s, "Retablir1")->text(), QStringLiteral("Rétablir ") + c.annuler.mid(QStringLiteral("Annuler ").size()));
        EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
        // Ctrl+Y.
        taper_touche(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(ligne->text(), QStringLiteral("Rétabli : ") + c.fait);
        EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
        // "Édition" > "Annuler" chosen with the mouse: said the same, the keys back at the line.
        QMenu* edition = b.ouvrir_menu("Edition1");
        QTest::mouseClick(edition, Qt::LeftButton, {}, edition->actionGeometry(controle<QAction>(&s, "Annuler1")).center());
        EXPECT_EQ(ligne->text(), QStringLiteral("Annulé : ") + c.fait);
        EXPECT_EQ(focus_apres_dialogue(&s), controle<QLineEdit>(&s, "saisie_dossard"));
    }
    b.passage_au_clavier(QStringLiteral("21"), 125000);

    // The longest of these texts fits the line, which covers nothing else of the heat's window.
    ligne->setText(QStringLiteral("Rétabli : ") + cas[2].fait);
    EXPECT_LE(ligne->heightForWidth(ligne->width()), ligne->height());
    EXPECT_TRUE(s.centralWidget()->rect().contains(ligne->geometry()));
    for (QWidget* autre : s.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (autre != ligne && autre->isVisible()) {
            EXPECT_FALSE(autre->geometry().intersects(ligne->geometry())) << autre->objectName().toStdString();
        }
    }

    // The heat's end empties its corrections, and the line goes with them.
    b.top(130000);
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(true);
    EXPECT_FALSE(ligne->isVisible());
}

} // namespace
