/*
 * Drives the rider's record window, the penalty window and the lap comparison as an operator
 * would, on a bench where a heat is under way. Each test builds its own bench, opens a window from
 * a ranking row or a button, answers in it, then reads back the ranking, the focus, the session,
 * the files or what the fake platform recorded. Corrections are first looked for in the ranking,
 * and in the entrants file once the heat has been stopped. The comparison tests add a temporary
 * program folder, so that the bytes written and the viewer launched can be checked exactly.
 */
#include "banc.h"

#include "fenetres/fenetre_modif_info_pilote.h"
#include "noyau/planning.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Inherits the bench's constructors so that a test can pass extra entrant lines, as the duplicate
// bib test does.
struct BancPilote : BancTroisPilotes {
    using BancTroisPilotes::BancTroisPilotes;
    TFenetre_modif_info_pilote& fiche() { return *fenetres->Fenetre_modif_info_pilote; }

    // A double click on ranking line `ligne` (from 0): the record window appears, not modal;
    // the operator clicks into it (the window manager activates it) and answers by `reponse`.
    void double_clic(int ligne, std::function<void(TFenetre_modif_info_pilote&)> reponse) {
        double_clic_classement(ligne);
        // A failed ASSERT here leaves this helper, not the calling test: `reponse` is then never
        // run, and whatever it should have filled in keeps its initial value.
        ASSERT_TRUE(fiche().isVisible());
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        cliquer_dans_fiche();
        // Runs before this helper returns, so an answer may capture the test's local variables by
        // reference. It must validate or close the window itself, as nothing here does.
        reponse(fiche());
        // The race window as the operator then sees it.
        QApplication::processEvents();
    }
    void cliquer_dans_fiche() {
        // No real click is sent: the activation is forced, then the pending events are handled so
        // that the focus has settled before the answer reads or edits the fields.
        QApplication::setActiveWindow(&fiche());
        QApplication::processEvents();
    }
    // A right click on ranking line `ligne`, then "Pénalité".
};

TEST(FichePilote, CorrigerLeNomLeClassementPuisLeFichierDesEngages) {
    BancPilote b;
    TFenetre_Sprint& s = b.sprint();
    // Filled inside the answer and compared after it, once the window has gone.
    QStringList categories, genres;
    QString dossard;
    b.double_clic(0, [&](TFenetre_modif_info_pilote& f) {
        dossard = controle<QLineEdit>(&f, "Edit_dossard")->text();
        EXPECT_FALSE(controle<QLineEdit>(&f, "Edit_dossard")->isEnabled());
        EXPECT_EQ(controle<QLineEdit>(&f, "Edit_nom_pilote")->text(), QStringLiteral("Hélène Marchal"));
        EXPECT_EQ(controle<QLineEdit>(&f, "Edit_machine")->text(), QStringLiteral("250 cm3"));
        EXPECT_EQ(controle<QComboBox>(&f, "ComboBox_categorie")->currentText(), QStringLiteral("Junior"));
        EXPECT_EQ(controle<QComboBox>(&f, "ComboBox_genre")->currentText(), QStringLiteral("M"));
        EXPECT_EQ(f.focusWidget(), controle<QLineEdit>(&f, "Edit_nom_pilote"));
        const QComboBox* liste_categories = controle<QComboBox>(&f, "ComboBox_categorie");
        for (int i = 0; i < liste_categories->count(); ++i)
            categories << liste_categories->itemText(i);
        const QComboBox* liste_genres = controle<QComboBox>(&f, "ComboBox_genre");
        for (int i = 0; i < liste_genres->count(); ++i)
            genres << liste_genres->itemText(i);
        controle<QLineEdit>(&f, "Edit_nom_pilote")->setText(QStringLiteral("Hélène Marchal-Dupré"));
        // "Vétéran" is not among the choices offered, so this goes through the list's edit field:
        // a category may be typed freely.
        controle<QComboBox>(&f, "ComboBox_categorie")->setEditText(QStringLiteral("Vétéran"));
        controle<QPushButton>(&f, "boutton_valider")->click();
    });
    EXPECT_EQ(dossard, QStringLiteral("12"));
    // Both lists offer the heat's categories and genres, each once.
    const QStringList offerts{QStringLiteral("M"), QStringLiteral("Junior"), QStringLiteral("F"), QStringLiteral("Senior")};
    // One merged list serves both fields. Its order matches genre then category, rider by rider: M
    // and Junior from 12, F and Senior from 7; the Senior and M of 21 are already there and add
    // nothing.
    EXPECT_EQ(categories, offerts);
    EXPECT_EQ(genres, offerts);
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")).first(), QStringLiteral("1  N° 12  Hélène Marchal-Dupré"));
    // The focus must come back to the bib entry, so that the next bib can be typed without a
    // click.
    EXPECT_EQ(focus_apres_dialogue(&s), controle<QLineEdit>(&s, "saisie_dossard"));

    // A second opening offers the same lists again, each element once.
    b.double_clic(0, [&](TFenetre_modif_info_pilote& f) {
        // Lists filled again on top of the old elements would hold more than 4.
        EXPECT_EQ(controle<QComboBox>(&f, "ComboBox_genre")->count(), 4);
        EXPECT_EQ(controle<QComboBox>(&f, "ComboBox_categorie")->currentText(), QStringLiteral("Vétéran"));
        f.close();
    });

    b.top(125000);
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(true);
    // The last field holds the points: 12 leads with two laps and gets 1. The bib and the machine,
    // left alone in the window, come through unchanged beside the two corrected fields.
    EXPECT_TRUE(b.lire(QStringLiteral("Engagés")).contains(QStringLiteral("12;Quad;Vétéran;M;Hélène Marchal-Dupré;250 cm3;1")));
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

TEST(FichePilote, LaCaseDeFermetureNeChangeRienMaisReconstruit) {
    BancPilote b;
    TFenetre_Sprint& s = b.sprint();
    // The heat's best lap discarded by the operator comes back with the rebuild.
    QTest::mouseClick(controle<QLabel>(&s, "Label_meilleur_tour2"), Qt::LeftButton);
    // Waited for rather than tested straight after the click, so the test does not depend on the
    // label being emptied at once.
    ATTENDRE_VRAI(controle<QLabel>(&s, "Label_meilleur_tour")->text().isEmpty());
    b.double_clic(1, [](TFenetre_modif_info_pilote& f) {
        controle<QLineEdit>(&f, "Edit_nom_pilote")->setText(QStringLiteral("Quelqu'un d'autre"));
        f.close();
    });
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")),
              (QStringList{QStringLiteral("1  N° 12  Hélène Marchal"), QStringLiteral("2  N° 7  Zoé Lefèvre")}));
    // 59.00 is the second lap of 12, from 1:00 to 1:59; it beats her first lap of 60 s and the 61
    // s of 7.
    EXPECT_EQ(controle<QLabel>(&s, "Label_meilleur_tour")->text(), QStringLiteral("Dossard N° 12 en 00:00:59.00"));
}

TEST(FichePilote, UnTexteQueLeFichierNePeutPasTenirEstRefuse) {
    BancPilote b;
    TFenetre_Sprint& s = b.sprint();
    struct Cas {
        // A function rather than a pointer to the field, because the field is looked up in the
        // window once it is open. For an editable list it returns the inner line edit, so one
        // setText serves all the cases.
        QLineEdit* (*champ)(TFenetre_modif_info_pilote&);
        QString texte;
        QString message;
    };
    // The semicolon is tried both in a plain field and in an editable list; the two other cases
    // are a character the file cannot store and a reserved name.
    const Cas cas[] = {
        {[](TFenetre_modif_info_pilote& f) { return controle<QLineEdit>(&f, "Edit_nom_pilote"); }, QStringLiteral("Marchal;Hélène"),
         QStringLiteral("Le champ « Nom » contient « ; », qui sépare les champs du fichier des engagés : corrigez-le "
                        "avant de valider.")},
        {[](TFenetre_modif_info_pilote& f) { return controle<QLineEdit>(&f, "Edit_machine"); }, QStringLiteral("450 cm³ Ω"),
         QStringLiteral("Le champ « Machine » contient des caractères qu'un fichier de course ne peut pas enregistrer : "
                        "corrigez-le avant de valider.")},
        {[](TFenetre_modif_info_pilote& f) { return controle<QComboBox>(&f, "ComboBox_genre")->lineEdit(); }, QStringLiteral("M;F"),
         QStringLiteral("Le champ « Genre » contient « ; », qui sépare les champs du fichier des engagés : corrigez-le "
                        "avant de valider.")},
        {[](TFenetre_modif_info_pilote& f) { return controle<QLineEdit>(&f, "Edit_nom_pilote"); }, QStringLiteral("Inconnu"),
         QStringLiteral("Le nom « Inconnu » est réservé aux dossards absents de la liste des engagés : donnez un autre "
                        "nom avant de valider.")},
    };
    for (const Cas& c : cas) {
        // These start at values that fail the checks below, so a window that never opened cannot
        // pass for a refusal.
        bool reste_ouvert = false;
        QString garde;
        QString dit;
        b.double_clic(0, [&](TFenetre_modif_info_pilote& f) {
            c.champ(f)->setText(c.texte);
            controle<QPushButton>(&f, "boutton_valider")->click();
            // Read before the close below, which would hide the window whether or not the text had
            // been refused.
            reste_ouvert = f.isVisible();
            garde = c.champ(f)->text();
            // Said on the window's own line, not in a box.
            if (controle<QLabel>(&f, "Label_refus")->isVisible())
                dit = controle<QLabel>(&f, "Label_refus")->text();
            f.close();
        });
        EXPECT_TRUE(reste_ouvert) << c.texte.toStdString();
        EXPECT_EQ(garde, c.texte);
        EXPECT_EQ(dit, c.message);
        EXPECT_TRUE(b.plateforme.informations.isEmpty());
    }
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")).first(), QStringLiteral("1  N° 12  Hélène Marchal"));
    // Riders are numbered from 1, so this is the first row, bib 12. The refused machine text must
    // not have reached the session, even though the window was closed afterwards.
    EXPECT_EQ(b.session.etat().pilotes[1].machine, QStringLiteral("250 cm3"));
}

TEST(FichePilote, DeuxLignesPourUnDossardOuvrentDeuxFois) {
    // A bib that the entrants file holds twice (nothing forbids it): the window comes once for
    // each row, one after the other, filled from its own row.
    BancPilote b({QStringLiteral("12;Quad;Senior;M;Double;450 cm3;0")});
    QStringList noms;
    b.double_clic_classement(0);
    // There is one double click for two passes: validating the first window is what brings up the
    // second. The suffix added to each name shows which row received which correction.
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(b.fiche().isVisible()) << k;
        b.cliquer_dans_fiche();
        QLineEdit* nom = controle<QLineEdit>(&b.fiche(), "Edit_nom_pilote");
        noms << nom->text();
        nom->setText(nom->text() + QStringLiteral(" (corrigé)"));
        controle<QPushButton>(&b.fiche(), "boutton_valider")->click();
    }
    EXPECT_FALSE(b.fiche().isVisible());
    EXPECT_EQ(noms, (QStringList{QStringLiteral("Hélène Marchal"), QStringLiteral("Double")}));
    // With numbering from 1, the count is also the index of the last row, where the added entrant
    // stands.
    EXPECT_EQ(b.session.etat().pilotes[b.session.etat().pilotes.nbre_pilotes()].nom, QStringLiteral("Double (corrigé)"));
}

TEST(Penalite, BipeEtSaFenetreFermeeNeChangeRien) {
    BancPilote b;
    TFenetre_Sprint& s = b.sprint();
    // Taken before the window opens, to prove afterwards that neither list has moved.
    const QStringList classement = items(controle<QAbstractItemView>(&s, "affichage_classement"));
    const QStringList detail = items(controle<QListView>(&s, "List_detail_tours"));
    // The penalty's window for the rider designated, closed with its close box.
    b.penalite_classement(1);
    QApplication::processEvents();
    QWidget* fenetre = fenetre_nommee<QWidget>("Fenetre_penalite");
    ASSERT_NE(fenetre, nullptr);
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_FALSE(fenetre->isModal());
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Pénalité du dossard N° 7"));
    EXPECT_EQ(controle<QLabel>(fenetre, "Label_pilote_penalise")->text(), QStringLiteral("N° 7  Zoé Lefèvre"));
    fenetre->close();
    // One beep for the whole opening and closing.
    EXPECT_EQ(b.plateforme.nbre_bips, 1);
    // Row 1 is bib 7: asking for the penalty also makes that rider the current one, and closing
    // the window does not undo it.
    EXPECT_EQ(b.session.dossard_courant(), 7);
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")), classement);
    EXPECT_EQ(items(controle<QListView>(&s, "List_detail_tours")), detail);
    EXPECT_EQ(controle<QAbstractItemView>(&s, "affichage_classement")->currentIndex().row(), 1);
    EXPECT_EQ(focus_apres_dialogue(&s), controle<QLineEdit>(&s, "saisie_dossard"));
    // With no line selected, nothing at all.
    controle<QAbstractItemView>(&s, "affichage_classement")->clearSelection();
    controle<QAction>(&s, "M1")->trigger();
    EXPECT_EQ(b.plateforme.nbre_bips, 1);
}

// ---------------------------------------------------------------------------------------
// Lap comparison

struct BancComparatif : BancPilote {
    // Gives each test its own folder, deleted with the bench. The program folder named below it
    // does not exist yet, which lets a test decide what stands there.
    QTemporaryDir maison;
    BancComparatif() { plateforme.dossier_trelvane_factice = maison.path() + QStringLiteral("/Trelvane/"); }
    QByteArray comparatif() const { return octets_du_fichier(plateforme.chemin_comparatif()); }
    // The keys are added to whatever the entry already holds, and it keeps its text between
    // openings. Later comparisons in the same test therefore work on the entry directly.
    void comparer(const QString& entree) {
        controle<QPushButton>(&sprint(), "Boutton_histo_pilote")->click();
        QTest::keyClicks(controle<QLineEdit>(&sprint(), "Edit_comparatif"), entree);
        controle<QPushButton>(&sprint(), "Boutton_valider_comparatif")->click();
    }
};

TEST(Comparaison, LeFichierPuisLaVisionneuse) {
    BancComparatif b;
#ifdef Q_OS_WIN
    // On Windows the program's folder (C:\Trelvane\) comes with the installation: the program
    // never makes it.
    QDir().mkpath(b.plateforme.dossier_trelvane_factice);
    const QString quessart = QStringLiteral("quessart.exe");
#else
    const QString quessart = QStringLiteral("quessart");
#endif
    TFenetre_Sprint& s = b.sprint();
    EXPECT_FALSE(controle<QLineEdit>(&s, "Edit_comparatif")->isVisible());
    b.comparer(QStringLiteral("12;7"));
    // The bibs come first, then one row per lap in hundredths of a second: 6000 and 5900 for 12,
    // 6100 for 7. The 0 fills the place of the second lap that 7 has not ridden.
    EXPECT_EQ(b.comparatif(), QByteArray("12;7;\r\n6000;6100;\r\n5900;0;\r\n"));
    EXPECT_FALSE(controle<QLineEdit>(&s, "Edit_comparatif")->isVisible());
    EXPECT_FALSE(controle<QPushButton>(&s, "Boutton_valider_comparatif")->isVisible());
    // No viewer at the fixed path: the one shipped beside the program, given the file.
    ASSERT_EQ(b.plateforme.visualiseurs_lances.size(), 1);
    EXPECT_EQ(b.plateforme.visualiseurs_lances.first(),
              (QStringList{b.plateforme.dossier_programme_factice + quessart,
                           b.plateforme.chemin_comparatif()}));
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));

    // The entry keeps its text; a viewer at the fixed path is started instead, given nothing.
    b.plateforme.programmes_presents << b.plateforme.chemin_visionneuse();
    controle<QPushButton>(&s, "Boutton_histo_pilote")->click();
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_comparatif")->text(), QStringLiteral("12;7"));
    controle<QPushButton>(&s, "Boutton_valider_comparatif")->click();
    // A single element: the program's path with no argument after it.
    EXPECT_EQ(b.plateforme.visualiseurs_lances.last(), QStringList{b.plateforme.chemin_visionneuse()});

    // An entry without any bib: an empty file, no viewer, nothing said.
    controle<QPushButton>(&s, "Boutton_histo_pilote")->click();
    controle<QLineEdit>(&s, "Edit_comparatif")->clear();
    controle<QPushButton>(&s, "Boutton_valider_comparatif")->click();
    EXPECT_EQ(b.comparatif(), QByteArray());
    // Still the two launches made above.
    EXPECT_EQ(b.plateforme.visualiseurs_lances.size(), 2);
    EXPECT_TRUE(b.plateforme.messages.isEmpty());
}

TEST(Comparaison, UnDossierImpossibleLaisseLaSaisieOuverte) {
    BancComparatif b;
    TFenetre_Sprint& s = b.sprint();
    // A file stands where the program's folder should be.
    ecrire_octets(b.maison.path() + QStringLiteral("/Trelvane"), "x");
    b.comparer(QStringLiteral("12"));
    // The folder cannot be created over a file of the same name. The failure is reported once, and
    // the entry stays open so that the operator can try again.
    ASSERT_EQ(b.plateforme.erreurs.size(), 1);
    EXPECT_TRUE(b.plateforme.erreurs.first().contains(QStringLiteral("Trelvane")));
    EXPECT_TRUE(controle<QLineEdit>(&s, "Edit_comparatif")->isVisible());
    EXPECT_TRUE(controle<QPushButton>(&s, "Boutton_valider_comparatif")->isVisible());
    EXPECT_TRUE(b.plateforme.visualiseurs_lances.isEmpty());
}

} // namespace
