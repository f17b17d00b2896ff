#include "banc.h"

#include "fenetres/fenetre_affichage_public.h"
#include "fenetres/fenetre_modif_info_pilote.h"
#include "fenetres/fenetre_tour_minimum.h"
#include "noyau/historique.h"
#include "noyau/planning.h"
#include "support/course_deux_manches.h"
#include "support/plateforme_factice.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSpinBox>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

// One heat of three riders, started at 14:00:00.
struct BancLigne : Banc {
    BancLigne() {
        installer_imprimante();
        ecrire(QStringLiteral("Engagés"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
                                          QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0"),
                                          QStringLiteral("21;Quad;Senior;M;Cédric Noël;450 cm3;0")});
        ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés"), QStringLiteral("Manche 2;Engagés")});
        montrer();
        lancer_course(ecrire_configuration(QStringLiteral("Trophée")));
        plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(14, 0, 0)));
        controle<QPushButton>(&sprint(), "Start")->click();
    }
    QByteArray historique() const { return octets(QStringLiteral("Historique Manche 1")); }
    // The history file of a log entered directly: the header, then the passages in order.
    static QByteArray historique_de(const QStringList& passages) {
        QByteArray octets("14:00:00\r\n");
        for (const QString& p : passages)
            octets += p.toLatin1() + "\r\n";
        return octets;
    }
    QStringList marques() {
        QStringList liste;
        for (int j = 0; j < session.etat().chronologie.taille(); ++j)
            if (session.marque(j))
                liste << QStringLiteral("%1;%2").arg(session.journal()[j].dossard).arg(session.journal()[j].temps);
        return liste;
    }
    void regler_tour_minimum(int secondes) {
        quand_modal([secondes](QWidget* dialogue) {
            if (dialogue->objectName() != QLatin1String("Fenetre_tour_minimum"))
                return;
            controle<QSpinBox>(dialogue, "Edit_tour_minimum")->setValue(secondes);
            controle<QPushButton>(dialogue, "boutton_valider")->click();
        });
        controle<QAction>(&sprint(), "Tour_minimum1")->trigger();
    }
};

TEST(DoubleSaisie, MarqueeCompteeEtSignalee) {
    BancLigne b;
    TFenetre_Sprint& s = b.sprint();
    b.passage(QStringLiteral("12"), 60000);
    b.passage(QStringLiteral("7"), 61000);
    b.passage(QStringLiteral("12"), 63250); // 3.25 s after its previous passage
    // Counted as always...
    EXPECT_EQ(b.session.etat().pilotes[b.session.etat().pilotes.rang_du_dossard(12)].nbre_tours, 2);
    EXPECT_EQ(b.historique(), BancLigne::historique_de({"12;6000", "7;6100", "12;6325"}));
    // ...but marked, with a beep of its own and the line that says what to do.
    EXPECT_EQ(b.marques(), QStringList{QStringLiteral("12;6325")});
    EXPECT_EQ(b.plateforme.nbre_bips_double_saisie, 1);
    EXPECT_EQ(b.plateforme.nbre_bips, 0);
    EXPECT_TRUE(controle<QLabel>(&s, "Label_double_saisie")->isVisible());
    EXPECT_EQ(controle<QLabel>(&s, "Label_double_saisie")->text(),
              QStringLiteral("Dossard 12 repassé 3,25 s après son passage précédent : double saisie ? "
                             "« Supprimer passage » (clic droit sur ce passage) l'enlève."));
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));

    // Deleted, as the line says: no mark, no warning.
    b.supprimer(2);
    EXPECT_TRUE(b.marques().isEmpty());
    EXPECT_FALSE(controle<QLabel>(&s, "Label_double_saisie")->isVisible());

    // A setting of 2 s: a passage 3 s after the previous one is a lap.
    b.regler_tour_minimum(2);
    EXPECT_EQ(b.plateforme.reglages.value(TFenetre_tour_minimum::cle).toInt(), 2);
    b.passage(QStringLiteral("12"), 63000);
    EXPECT_TRUE(b.marques().isEmpty());
    b.passage(QStringLiteral("12"), 64500);
    EXPECT_EQ(b.marques(), QStringList{QStringLiteral("12;6450")});

    // Back to 10 s: the next rebuild marks the log again from the setting.
    b.regler_tour_minimum(10);
    b.modifier(0, {QStringLiteral("12")});
    EXPECT_EQ(b.marques(), (QStringList{QStringLiteral("12;6300"), QStringLiteral("12;6450")}));
    EXPECT_TRUE(controle<QLabel>(&s, "Label_double_saisie")->text().startsWith(QStringLiteral("Dossard 12 repassé 1,50 s")));

    // 0 turns the warning off.
    b.regler_tour_minimum(0);
    b.passage(QStringLiteral("7"), 61100);
    b.passage(QStringLiteral("7"), 61200);
    b.modifier(0, {QStringLiteral("12")});
    EXPECT_TRUE(b.marques().isEmpty());
    EXPECT_FALSE(controle<QLabel>(&s, "Label_double_saisie")->isVisible());
}

TEST(DoubleSaisie, LeReglageEtSaFenetre) {
    BancLigne b;
    // The default is 10 s; "Annuler" keeps the setting.
    EXPECT_EQ(TFenetre_tour_minimum::secondes(b.plateforme), 10);
    int montre = -1;
    quand_modal([&](QWidget* dialogue) {
        if (dialogue->objectName() != QLatin1String("Fenetre_tour_minimum"))
            return;
        QSpinBox* tour_minimum = controle<QSpinBox>(dialogue, "Edit_tour_minimum");
        montre = tour_minimum->value();
        tour_minimum->setValue(30);
        controle<QPushButton>(dialogue, "boutton_annuler")->click();
    });
    controle<QAction>(&b.sprint(), "Tour_minimum1")->trigger();
    EXPECT_EQ(montre, 10);
    EXPECT_FALSE(b.plateforme.reglages.contains(TFenetre_tour_minimum::cle));
}

TEST(DoubleSaisie, UneMancheRepriseEstMarqueeAussi) {
    BancLigne b;
    TFenetre_Sprint& s = b.sprint();
    b.top(1000);
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(true); // "Manche 2" is next: as if the program stopped during it
    ecrire_octets(b.rep() + QStringLiteral("Historique Manche 2"), "15:00:00\r\n7;6000\r\n7;6200\r\n21;6300\r\n");
    // The program started again on that race, "Reprise".
    Banc c;
    c.montrer();
    c.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(15, 5, 0)));
    c.reprendre(b.rep() + QStringLiteral("course.cfg"));
    EXPECT_TRUE(c.session.marque(1));
    EXPECT_FALSE(c.session.marque(0));
    EXPECT_TRUE(controle<QLabel>(&c.sprint(), "Label_double_saisie")->text().startsWith(QStringLiteral("Dossard 7 repassé 2,00 s")));
}

// ---------------------------------------------------------------------------------------
// Undo and redo of corrections

TEST(AnnulerRetablir, ChaqueCorrectionDefaiteEtRefaite) {
    BancLigne b;
    TFenetre_Sprint& s = b.sprint();
    b.passage(QStringLiteral("12"), 60000);
    b.passage(QStringLiteral("7"), 61000);
    b.passage(QStringLiteral("12"), 119000);
    const QStringList saisi{"12;6000", "7;6100", "12;11900"};
    ASSERT_EQ(b.historique(), BancLigne::historique_de(saisi));
    EXPECT_FALSE(controle<QAction>(&s, "Annuler1")->isEnabled());
    EXPECT_EQ(controle<QAction>(&s, "Annuler1")->text(), QStringLiteral("Annuler"));

    struct Etape {
        std::function<void()> correction;
        QString annuler;
        QString retablir;
        QStringList corrige;
    };
    const Etape etapes[] = {
        {[&]() { b.supprimer(1); }, QStringLiteral("Annuler la suppression du passage du dossard 7"),
         QStringLiteral("Rétablir la suppression du passage du dossard 7"), {"12;6000", "12;11900"}},
        {[&]() { b.inserer(2, {QStringLiteral("21")}); }, QStringLiteral("Annuler l'insertion d'un passage du dossard 21"),
         QStringLiteral("Rétablir l'insertion d'un passage du dossard 21"), {"12;6000", "7;6100", "21;11899", "12;11900"}},
        {[&]() { b.modifier(0, {QStringLiteral("021")}); },
         QStringLiteral("Annuler la modification du passage du dossard 12 en dossard 21"),
         QStringLiteral("Rétablir la modification du passage du dossard 12 en dossard 21"), {"21;6000", "7;6100", "12;11900"}},
    };
    for (const Etape& e : etapes) {
        SCOPED_TRACE(e.annuler.toStdString());
        e.correction();
        EXPECT_EQ(b.historique(), BancLigne::historique_de(e.corrige));
        EXPECT_EQ(controle<QAction>(&s, "Annuler1")->text(), e.annuler);
        // Ctrl+Z from the bib entry, where the focus is while timing.
        if (QApplication::activeWindow() != &s)
            focus_apres_dialogue(&s); // a correction dialog just closed
        ASSERT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
        QTest::keyClick(controle<QLineEdit>(&s, "saisie_dossard"), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(b.historique(), BancLigne::historique_de(saisi));
        EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")), (QStringList{"12", "7", "12"}));
        EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")),
                  (QStringList{QStringLiteral("1  N° 12  Hélène Marchal"), QStringLiteral("2  N° 7  Zoé Lefèvre")}));
        EXPECT_EQ(controle<QAction>(&s, "Retablir1")->text(), e.retablir);
        // Ctrl+Y puts it back, through the same rebuild and rewrite.
        QTest::keyClick(controle<QLineEdit>(&s, "saisie_dossard"), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(b.historique(), BancLigne::historique_de(e.corrige));
        controle<QAction>(&s, "Annuler1")->trigger();
        EXPECT_EQ(b.historique(), BancLigne::historique_de(saisi));
    }
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

TEST(AnnulerRetablir, LesPassagesSaisisApresRestentALeurPlace) {
    BancLigne b;
    TFenetre_Sprint& s = b.sprint();
    b.passage(QStringLiteral("12"), 60000);
    b.passage(QStringLiteral("12"), 61000); // a double, deleted
    b.supprimer(1);
    b.passage(QStringLiteral("7"), 70000);
    b.passage(QStringLiteral("12"), 120000);
    controle<QAction>(&s, "Annuler1")->trigger();
    EXPECT_EQ(b.historique(), BancLigne::historique_de({"12;6000", "12;6100", "7;7000", "12;12000"}));
    controle<QAction>(&s, "Retablir1")->trigger();
    EXPECT_EQ(b.historique(), BancLigne::historique_de({"12;6000", "7;7000", "12;12000"}));
}

TEST(AnnulerRetablir, LaFicheDUnPilote) {
    BancLigne b;
    TFenetre_Sprint& s = b.sprint();
    b.passage(QStringLiteral("12"), 60000);
    b.double_clic_classement(0);
    auto& fiche = *b.fenetres->Fenetre_modif_info_pilote;
    ASSERT_TRUE(fiche.isVisible());
    controle<QLineEdit>(&fiche, "Edit_nom_pilote")->setText(QStringLiteral("Hélène Marchal-Dupré"));
    controle<QPushButton>(&fiche, "boutton_valider")->click();
    EXPECT_EQ(controle<QAction>(&s, "Annuler1")->text(), QStringLiteral("Annuler la modification de la fiche du dossard 12"));
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")), QStringList{QStringLiteral("1  N° 12  Hélène Marchal-Dupré")});
    controle<QAction>(&s, "Annuler1")->trigger();
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")), QStringList{QStringLiteral("1  N° 12  Hélène Marchal")});
    controle<QAction>(&s, "Retablir1")->trigger();
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")), QStringList{QStringLiteral("1  N° 12  Hélène Marchal-Dupré")});
}

TEST(AnnulerRetablir, LaPileEstVideeEnFinDeMancheEtAuFauxDepart) {
    BancLigne b;
    TFenetre_Sprint& s = b.sprint();
    // Usable while halted too.
    b.passage(QStringLiteral("12"), 60000);
    b.passage(QStringLiteral("7"), 61000);
    b.top(62000);
    controle<QPushButton>(&s, "Arrivee")->click();
    b.supprimer(1);
    EXPECT_TRUE(controle<QAction>(&s, "Annuler1")->isEnabled());
    controle<QAction>(&s, "Annuler1")->trigger();
    EXPECT_EQ(b.session.etat().chronologie.taille(), 2);
    b.supprimer(1);
    b.stop(true);
    EXPECT_EQ(controle<QUndoStack>(&s, "pile_corrections")->count(), 0);
    EXPECT_FALSE(controle<QAction>(&s, "Annuler1")->isEnabled());
    EXPECT_TRUE(controle<QMenuBar>(&s, "MainMenu1")->findChild<QMenu*>(QStringLiteral("Edition1"))->menuAction()->isEnabled());

    // A false start empties it too (a correction can precede the first passage's removal).
    controle<QPushButton>(&s, "Start")->click();
    controle<QUndoStack>(&s, "pile_corrections")->push(new QUndoCommand(QStringLiteral("essai")));
    controle<QPushButton>(&s, "Boutton_faux_depart")->click();
    EXPECT_EQ(controle<QUndoStack>(&s, "pile_corrections")->count(), 0);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Public display

namespace {

// The public display's ranking as "rank  N° bib  name" lines, like the race window's list.
QStringList classement_public(const TFenetre_affichage_public& affichage) {
    QStringList lignes;
    const ModeleClassementPublic& m = controle<VueClassementPublic>(&affichage, "classement")->modele();
    for (int r = 0; r < m.rowCount(); ++r)
        lignes << QStringLiteral("%1  N° %2  %3").arg(m.index(r, ModeleClassementPublic::Rang).data().toString(),
                                                    m.index(r, ModeleClassementPublic::Dossard).data().toString(),
                                                    m.index(r, ModeleClassementPublic::Nom).data().toString());
    return lignes;
}

QStringList ligne_public(const TFenetre_affichage_public& affichage, int r) {
    QStringList cases;
    for (int c = 0; c < ModeleClassementPublic::NbreColonnes; ++c)
        cases << controle<VueClassementPublic>(&affichage, "classement")->modele().index(r, c).data().toString();
    return cases;
}

TEST(AffichagePublic, SuitLaMancheSansPrendreLeFocus) {
    BancLigne b;
    TFenetre_Sprint& s = b.sprint();
    b.passage(QStringLiteral("12"), 60000);
    controle<QAction>(&s, "Affichage_public1")->trigger();
    TFenetre_affichage_public& affichage = *fenetre_nommee<TFenetre_affichage_public>("Fenetre_affichage_public");
    ASSERT_TRUE(affichage.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
    EXPECT_EQ(QApplication::activeWindow(), &s);
    EXPECT_EQ(controle<QLabel>(&affichage, "Label_course")->text(), QStringLiteral("Trophée"));
    EXPECT_EQ(controle<QLabel>(&affichage, "Label_manche")->text(), QStringLiteral("Manche 1"));

    b.passage(QStringLiteral("7"), 61000);
    b.passage(QStringLiteral("12"), 119000);
    b.passage(QStringLiteral("21"), 125000);
    b.passage(QStringLiteral("7"), 126000);
    EXPECT_EQ(classement_public(affichage), items(controle<QAbstractItemView>(&s, "affichage_classement")));
    EXPECT_EQ(ligne_public(affichage, 0),
              (QStringList{"1", "12", "Hélène Marchal", "2", "00:00:59.00", "00:00:59.00"}));
    EXPECT_EQ(ligne_public(affichage, 1), (QStringList{"2", "7", "Zoé Lefèvre", "2", "00:01:05.00", "00:01:01.00"}));
    EXPECT_EQ(controle<QLabel>(&affichage, "Label_derniers_passages")->text(),
              QStringLiteral("N° 7  Zoé Lefèvre  00:02:06.00       N° 21  Cédric Noël  00:02:05.00\n"
                             "N° 12  Hélène Marchal  00:01:59.00       N° 7  Zoé Lefèvre  00:01:01.00\n"
                             "N° 12  Hélène Marchal  00:01:00.00"));
    // The chronometer and the best lap, as the race window shows them.
    b.top(127340);
    ATTENDRE_EQ(controle<QLabel>(&affichage, "Label_chrono")->text(), QStringLiteral("00:02:07.34"));
    EXPECT_EQ(controle<QLabel>(&affichage, "Label_meilleur_tour")->text(), QStringLiteral("Meilleur tour : Dossard N° 12 en 00:00:59.00"));

    // A correction, then its undo: the display follows both.
    b.supprimer(2);
    EXPECT_EQ(classement_public(affichage), items(controle<QAbstractItemView>(&s, "affichage_classement")));
    EXPECT_EQ(ligne_public(affichage, 0), (QStringList{"1", "7", "Zoé Lefèvre", "2", "00:01:05.00", "00:01:01.00"}));
    controle<QAction>(&s, "Annuler1")->trigger();
    EXPECT_EQ(classement_public(affichage), items(controle<QAbstractItemView>(&s, "affichage_classement")));
    EXPECT_EQ(ligne_public(affichage, 0), (QStringList{"1", "12", "Hélène Marchal", "2", "00:00:59.00", "00:00:59.00"}));
    EXPECT_EQ(focus_apres_dialogue(&s), controle<QLineEdit>(&s, "saisie_dossard")); // the pop-up menu just closed
    EXPECT_FALSE(affichage.isActiveWindow());

    // F11 from the bib entry: full screen, and back.
    QTest::keyClick(controle<QLineEdit>(&s, "saisie_dossard"), Qt::Key_F11);
    EXPECT_TRUE(affichage.isFullScreen());
    QTest::keyClick(controle<QLineEdit>(&s, "saisie_dossard"), Qt::Key_F11);
    EXPECT_FALSE(affichage.isFullScreen());
    EXPECT_TRUE(controle<QLineEdit>(&s, "saisie_dossard")->text().isEmpty());

    // Closed from the menu.
    controle<QAction>(&s, "Affichage_public1")->trigger();
    EXPECT_FALSE(affichage.isVisible());
    EXPECT_FALSE(controle<QAction>(&s, "Affichage_public1")->isChecked());
}

TEST(AffichagePublic, TrenteCoureursSurUnGrandEcran) {
    Banc b;
    QStringList engages;
    for (int i = 1; i <= 30; ++i)
        engages << QStringLiteral("%1;Quad;Senior;M;Pilote numéro %1;450;0").arg(i);
    b.ecrire(QStringLiteral("Engagés"), engages);
    b.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Finale;Engagés")});
    b.montrer();
    b.lancer_course(b.ecrire_configuration(QStringLiteral("Trophée")));
    TFenetre_Sprint& s = b.sprint();
    controle<QPushButton>(&s, "Start")->click();
    for (int i = 1; i <= 30; ++i)
        b.passage(QString::number(i), 60000 + i * 350);
    controle<QAction>(&s, "Affichage_public1")->trigger();
    TFenetre_affichage_public* affichage = fenetre_nommee<TFenetre_affichage_public>("Fenetre_affichage_public");
    affichage->resize(1920, 1080);
    QApplication::processEvents();
    const VueClassementPublic& vue = *controle<VueClassementPublic>(affichage, "classement");
    // Two columns of fifteen, in type large enough to be read from metres away.
    EXPECT_EQ(vue.nbre_lignes_montrees(), 30);
    EXPECT_EQ(vue.nbre_colonnes(), 2);
    EXPECT_GE(vue.taille_police(), 25);
    // The band of the last passages in the largest type that shows each of its rows whole.
    const auto tient = [](const QLabel* label, int taille) {
        QFont police = label->font();
        police.setPixelSize(taille);
        for (const QString& rangee : label->text().split(QLatin1Char('\n')))
            if (QFontMetrics(police).horizontalAdvance(rangee) > label->contentsRect().width())
                return false;
        return true;
    };
    QLabel* derniers = controle<QLabel>(affichage, "Label_derniers_passages");
    EXPECT_TRUE(tient(derniers, derniers->font().pixelSize()));
    EXPECT_FALSE(tient(derniers, derniers->font().pixelSize() + 1));
    // A small window keeps the leaders, in type still readable.
    affichage->resize(400, 300);
    QApplication::processEvents();
    EXPECT_GE(vue.taille_police(), 14);
    EXPECT_TRUE(tient(derniers, derniers->font().pixelSize()) || derniers->font().pixelSize() == 8);
    EXPECT_LT(vue.nbre_lignes_montrees(), 30);
    EXPECT_GT(vue.nbre_lignes_montrees(), 0);
}

// The race window's controls that the public display must never hide, as they stand on the
// screen: the bib entry, the passage log and the heat's run buttons.
QList<QRect> a_laisser_voir(TFenetre_Sprint& s) {
    QList<QRect> zones;
    for (const char* nom : {"saisie_dossard", "chronologie_de_passage", "Start", "Arrivee", "Reprise", "Stop"}) {
        const QWidget* controle_vu = controle<QWidget>(&s, nom);
        if (controle_vu->isVisible())
            zones << QRect(controle_vu->mapToGlobal(QPoint(0, 0)), controle_vu->size());
    }
    return zones;
}

// "Affichage public" chosen in the menu: the display, once shown. (The offscreen test platform
// activates every window it shows; a window manager leaves the race window active, as the test
// puts it back.)
TFenetre_affichage_public& ouvrir_affichage_public(TFenetre_Sprint& s) {
    controle<QAction>(&s, "Affichage_public1")->trigger();
    TFenetre_affichage_public& affichage = *fenetre_nommee<TFenetre_affichage_public>("Fenetre_affichage_public");
    EXPECT_TRUE(affichage.isVisible());
    QApplication::processEvents();
    QApplication::setActiveWindow(&s);
    QApplication::processEvents();
    return affichage;
}

TEST(PlaceAffichagePublic, NeCouvreNiLaSaisieNiLesCommandesDeLaManche) {
    struct Cas {
        const char* quoi;
        bool plein_ecran;
    };
    // The race window at its designed size on a large screen, and filling a laptop's screen.
    for (const Cas& c : {Cas{"à sa taille", false}, Cas{"sur tout l'écran", true}}) {
        SCOPED_TRACE(c.quoi);
        BancLigne b;
        TFenetre_Sprint& s = b.sprint();
        if (c.plein_ecran) {
            s.showMaximized();
            const QRect libre = s.screen()->availableGeometry();
            ATTENDRE_VRAI(s.isMaximized() && s.frameGeometry().width() >= libre.width() - 16);
        }
        b.passage(QStringLiteral("12"), 60000);
        TFenetre_affichage_public& affichage = ouvrir_affichage_public(s);
        const QRect place = affichage.frameGeometry();
        for (const QRect& zone : a_laisser_voir(s))
            EXPECT_FALSE(place.intersects(zone)) << zone.x() << "," << zone.y() << " " << zone.width() << "x" << zone.height() << " place " << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
        // Whole on a screen, and large enough to be read.
        const QScreen* ecran = QGuiApplication::screenAt(place.center());
        ASSERT_NE(ecran, nullptr);
        EXPECT_TRUE(ecran->availableGeometry().contains(place))
            << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
        EXPECT_GE(affichage.width(), 400);
        EXPECT_GE(affichage.height(), 250);
        // Where the screen leaves room beside the race window, nothing of it is hidden.
        if (!c.plein_ecran) {
            EXPECT_FALSE(place.intersects(s.frameGeometry()));
        }
        b.passage(QStringLiteral("7"), 61000);
        EXPECT_EQ(b.session.etat().chronologie.taille(), 2);
    }
}

TEST(PlaceAffichagePublic, SurLAutreEcranQuandIlYEnADeux) {
    const QList<QScreen*> ecrans = QGuiApplication::screens();
    if (ecrans.size() < 2)
        GTEST_SKIP() << "one screen in this run (ctest runs this test with two screens)";
    // The race window on either screen: the display opens on the other one, over its whole
    // free area, and comes back there after being closed.
    for (QScreen* ecran_course : {ecrans.at(0), ecrans.at(1)}) {
        SCOPED_TRACE(ecran_course->name().toStdString());
        BancLigne b;
        TFenetre_Sprint& s = b.sprint();
        s.move(ecran_course->availableGeometry().topLeft());
        QApplication::processEvents();
        ASSERT_EQ(QGuiApplication::screenAt(s.frameGeometry().center()), ecran_course);
        for (int ouverture = 0; ouverture < 2; ++ouverture) {
            TFenetre_affichage_public& affichage = ouvrir_affichage_public(s);
            const QScreen* ecran_affichage = QGuiApplication::screenAt(affichage.frameGeometry().center());
            ASSERT_NE(ecran_affichage, nullptr);
            EXPECT_NE(ecran_affichage, ecran_course);
            EXPECT_EQ(affichage.frameGeometry(), ecran_affichage->availableGeometry());
            EXPECT_FALSE(affichage.frameGeometry().intersects(s.frameGeometry()));
            // F11 makes it full screen there.
            QTest::keyClick(controle<QLineEdit>(&s, "saisie_dossard"), Qt::Key_F11);
            EXPECT_TRUE(affichage.isFullScreen());
            EXPECT_EQ(affichage.screen(), ecran_affichage);
            QTest::keyClick(controle<QLineEdit>(&s, "saisie_dossard"), Qt::Key_F11);
            controle<QAction>(&s, "Affichage_public1")->trigger();
            EXPECT_FALSE(affichage.isVisible());
        }
    }
}

// A race of two heats run on the session alone, the public display following it.
struct AffichagePublicEntreDeuxManches : CourseDeDeuxManches {
    PlateformeFactice plateforme;
    SessionCourse session{donnees.path()};
    TFenetre_affichage_public affichage{session, plateforme};

    AffichagePublicEntreDeuxManches() { plateforme.regler_heure(depart); }

    QString texte(const char* label) const { return controle<QLabel>(&affichage, label)->text(); }
    const VueClassementPublic& vue() const { return *controle<VueClassementPublic>(&affichage, "classement"); }

    // Nothing of a heat's timing on the display: no ranking line, passage or best lap.
    void attendre_rien_d_une_manche() const {
        EXPECT_EQ(vue().nbre_lignes_montrees(), 0);
        EXPECT_FALSE(vue().lignes_montrees());
        EXPECT_EQ(texte("Label_meilleur_tour"), QString());
        EXPECT_EQ(texte("Label_derniers_passages"), QString());
    }
};

TEST_F(AffichagePublicEntreDeuxManches, UneMancheFinieNeLaissePlusRienALAffichage) {
    affichage.resize(1024, 640);
    affichage.show();
    charger(session);
    // A heat loaded, not started: its name over an empty display.
    EXPECT_EQ(texte("Label_manche"), QStringLiteral("Manche 1"));
    attendre_rien_d_une_manche();

    // Heat 1: 12 and 7 lap, 12 holds the best lap.
    session.demarrer(depart);
    session.enregistrer_passage(12, 6000);
    session.enregistrer_passage(7, 6500);
    session.enregistrer_passage(12, 12000);
    // The riders with a lap are ranked: 12 and 7.
    EXPECT_TRUE(vue().lignes_montrees());
    EXPECT_EQ(vue().nbre_lignes_montrees(), 2);
    ATTENDRE_EQ(texte("Label_meilleur_tour"), QStringLiteral("Meilleur tour : Dossard N° 12 en 00:01:00.00"));
    EXPECT_TRUE(texte("Label_derniers_passages").startsWith(QStringLiteral("N° 12  Hélène Marchal  00:02:00.00")));
    // Halted, the heat is still the one on show.
    session.arreter(depart.addSecs(130));
    EXPECT_EQ(vue().nbre_lignes_montrees(), 2);
    EXPECT_EQ(texte("Label_meilleur_tour"), QStringLiteral("Meilleur tour : Dossard N° 12 en 00:01:00.00"));

    // Its end loads heat 2: its name, and nothing left of heat 1 (the session keeps heat 1's
    // best lap until the next start).
    session.terminer_manche();
    ASSERT_EQ(session.nom_manche(), QStringLiteral("Manche 2"));
    ASSERT_FALSE(session.etat().texte_meilleur_tour.isEmpty());
    EXPECT_EQ(texte("Label_manche"), QStringLiteral("Manche 2"));
    attendre_rien_d_une_manche();
    // The display's own refresh keeps it so.
    QTest::qWait(100);
    attendre_rien_d_une_manche();

    // Heat 2 started: its own timing, from nothing.
    session.demarrer(depart.addSecs(600));
    EXPECT_TRUE(vue().lignes_montrees());
    EXPECT_EQ(texte("Label_meilleur_tour"), QString());
    session.enregistrer_passage(21, 7000);
    EXPECT_EQ(vue().nbre_lignes_montrees(), 1);
    ATTENDRE_EQ(texte("Label_meilleur_tour"), QStringLiteral("Meilleur tour : Dossard N° 21 en 00:01:10.00"));
    EXPECT_EQ(texte("Label_derniers_passages"), QStringLiteral("N° 21  Cédric Noël  00:01:10.00"));

    // The race over: no heat's name, nothing of heat 2.
    session.arreter(depart.addSecs(700));
    session.terminer_manche();
    ASSERT_EQ(session.phase(), SessionCourse::Phase::Finie);
    EXPECT_EQ(texte("Label_manche"), QString());
    attendre_rien_d_une_manche();
}

} // namespace
