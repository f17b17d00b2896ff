#include "banc.h"

#include "fenetres/fenetre_modif_info_pilote.h"
#include "noyau/planning.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

struct BancPilote : BancTroisPilotes {
    TFenetre_modif_info_pilote& fiche() { return *fenetres->Fenetre_modif_info_pilote; }

    // A double click on ranking line `ligne` (from 0): the record window appears, not modal;
    // the operator clicks into it (the window manager activates it) and answers by `reponse`.
    void double_clic(int ligne, std::function<void(TFenetre_modif_info_pilote&)> reponse) {
        double_clic_classement(ligne);
        ASSERT_TRUE(fiche().isVisible());
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        cliquer_dans_fiche();
        reponse(fiche());
    }
    void cliquer_dans_fiche() {
        QApplication::setActiveWindow(&fiche());
        QApplication::processEvents();
    }
    // A right click on ranking line `ligne`, then "Pénalité".
    void penalite(int ligne) {
        QListView* liste = sprint().ui.affichage_classement;
        const QPoint point = liste->visualRect(liste->model()->index(ligne, 0)).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, point);
        sprint().M1->trigger();
    }
};

TEST(FichePilote, CorrigerLeNomLeClassementPuisLeFichierDesEngages) {
    BancPilote b;
    TFenetre_Sprint& s = b.sprint();
    QStringList categories, genres;
    QString dossard;
    b.double_clic(0, [&](TFenetre_modif_info_pilote& f) {
        dossard = f.ui.Edit_dossard->text();
        EXPECT_FALSE(f.ui.Edit_dossard->isEnabled());
        EXPECT_EQ(f.ui.Edit_nom_pilote->text(), QStringLiteral("Hélène Marchal"));
        EXPECT_EQ(f.ui.Edit_machine->text(), QStringLiteral("250 cm3"));
        EXPECT_EQ(f.ui.ComboBox_categorie->currentText(), QStringLiteral("Junior"));
        EXPECT_EQ(f.ui.ComboBox_genre->currentText(), QStringLiteral("M"));
        EXPECT_EQ(f.focusWidget(), f.ui.Edit_nom_pilote);
        for (int i = 0; i < f.ui.ComboBox_categorie->count(); ++i)
            categories << f.ui.ComboBox_categorie->itemText(i);
        for (int i = 0; i < f.ui.ComboBox_genre->count(); ++i)
            genres << f.ui.ComboBox_genre->itemText(i);
        f.ui.Edit_nom_pilote->setText(QStringLiteral("Hélène Marchal-Dupré"));
        f.ui.ComboBox_categorie->setEditText(QStringLiteral("Vétéran"));
        f.ui.boutton_valider->click();
    });
    EXPECT_EQ(dossard, QStringLiteral("12"));
    // Both lists offer the heat's categories and genres, each once.
    const QStringList offerts{QStringLiteral("M"), QStringLiteral("Junior"), QStringLiteral("F"), QStringLiteral("Senior")};
    EXPECT_EQ(categories, offerts);
    EXPECT_EQ(genres, offerts);
    EXPECT_EQ(items(s.ui.affichage_classement).first(), QStringLiteral("1  N° 12  Hélène Marchal-Dupré"));
    EXPECT_EQ(focus_apres_dialogue(&s), s.ui.saisie_dossard);

    // A second opening offers the same lists again, each element once.
    b.double_clic(0, [&](TFenetre_modif_info_pilote& f) {
        EXPECT_EQ(f.ui.ComboBox_genre->count(), 4);
        EXPECT_EQ(f.ui.ComboBox_categorie->currentText(), QStringLiteral("Vétéran"));
        f.close();
    });

    b.top(125000);
    s.ui.Arrivee->click();
    b.stop(true);
    EXPECT_TRUE(b.lire(QStringLiteral("Engagés")).contains(QStringLiteral("12;Quad;Vétéran;M;Hélène Marchal-Dupré;250 cm3;1")));
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

TEST(FichePilote, LaCaseDeFermetureNeChangeRienMaisReconstruit) {
    BancPilote b;
    TFenetre_Sprint& s = b.sprint();
    // The heat's best lap discarded by the operator comes back with the rebuild.
    QTest::mouseClick(s.ui.Label_meilleur_tour2, Qt::LeftButton);
    ASSERT_TRUE(s.ui.Label_meilleur_tour->text().isEmpty());
    b.double_clic(1, [](TFenetre_modif_info_pilote& f) {
        f.ui.Edit_nom_pilote->setText(QStringLiteral("Quelqu'un d'autre"));
        f.close();
    });
    EXPECT_EQ(items(s.ui.affichage_classement),
              (QStringList{QStringLiteral("1  N° 12  Hélène Marchal"), QStringLiteral("2  N° 7  Zoé Lefèvre")}));
    EXPECT_EQ(s.ui.Label_meilleur_tour->text(), QStringLiteral("Dossard N° 12 en 00:00:59.00"));
}

TEST(FichePilote, UnTexteQueLeFichierNePeutPasTenirEstRefuse) {
    BancPilote b;
    TFenetre_Sprint& s = b.sprint();
    struct Cas {
        QLineEdit* (*champ)(TFenetre_modif_info_pilote&);
        QString texte;
        QString message;
    };
    const Cas cas[] = {
        {[](TFenetre_modif_info_pilote& f) { return f.ui.Edit_nom_pilote; }, QStringLiteral("Marchal;Hélène"),
         QStringLiteral("Le champ « Nom » contient « ; », qui sépare les champs du fichier des engagés : corrigez-le "
                        "avant de valider.")},
        {[](TFenetre_modif_info_pilote& f) { return f.ui.Edit_machine; }, QStringLiteral("450 cm³ Ω"),
         QStringLiteral("Le champ « Machine » contient des caractères qu'un fichier de course ne peut pas enregistrer : "
                        "corrigez-le avant de valider.")},
        {[](TFenetre_modif_info_pilote& f) { return f.ui.ComboBox_genre->lineEdit(); }, QStringLiteral("M;F"),
         QStringLiteral("Le champ « Genre » contient « ; », qui sépare les champs du fichier des engagés : corrigez-le "
                        "avant de valider.")},
        {[](TFenetre_modif_info_pilote& f) { return f.ui.Edit_nom_pilote; }, QStringLiteral("Inconnu"),
         QStringLiteral("Le nom « Inconnu » est réservé aux dossards absents de la liste des engagés : donnez un autre "
                        "nom avant de valider.")},
    };
    for (const Cas& c : cas) {
        b.plateforme.informations.clear();
        bool reste_ouvert = false;
        QString garde;
        b.double_clic(0, [&](TFenetre_modif_info_pilote& f) {
            c.champ(f)->setText(c.texte);
            f.ui.boutton_valider->click();
            reste_ouvert = f.isVisible();
            garde = c.champ(f)->text();
            f.close();
        });
        EXPECT_TRUE(reste_ouvert) << c.texte.toStdString();
        EXPECT_EQ(garde, c.texte);
        EXPECT_EQ(b.plateforme.informations, QStringList{c.message});
    }
    EXPECT_EQ(items(s.ui.affichage_classement).first(), QStringLiteral("1  N° 12  Hélène Marchal"));
    EXPECT_EQ(s.etat.pilotes[1].machine, QStringLiteral("250 cm3"));
}

TEST(FichePilote, DeuxLignesPourUnDossardOuvrentDeuxFois) {
    BancPilote b;
    TFenetre_Sprint& s = b.sprint();
    // A bib that the entrants file holds twice (nothing forbids it): the window comes once for
    // each row, one after the other, filled from its own row.
    Pilote double_12 = s.etat.pilotes[3];
    double_12.dossard = 12;
    double_12.nom = QStringLiteral("Double");
    s.etat.pilotes.ajouter(double_12);
    QStringList noms;
    b.double_clic_classement(0);
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(b.fiche().isVisible()) << k;
        b.cliquer_dans_fiche();
        noms << b.fiche().ui.Edit_nom_pilote->text();
        b.fiche().ui.Edit_nom_pilote->setText(b.fiche().ui.Edit_nom_pilote->text() + QStringLiteral(" (corrigé)"));
        b.fiche().ui.boutton_valider->click();
    }
    EXPECT_FALSE(b.fiche().isVisible());
    EXPECT_EQ(noms, (QStringList{QStringLiteral("Hélène Marchal"), QStringLiteral("Double")}));
    EXPECT_EQ(s.etat.pilotes[s.etat.pilotes.nbre_pilotes()].nom, QStringLiteral("Double (corrigé)"));
}

TEST(Penalite, BipeEtNeChangeRien) {
    BancPilote b;
    TFenetre_Sprint& s = b.sprint();
    const QStringList classement = items(s.ui.affichage_classement);
    const QStringList detail = items(s.ui.List_detail_tours);
    b.penalite(1);
    EXPECT_EQ(b.plateforme.nbre_bips, 1);
    EXPECT_EQ(s.etat.texte_dossard_courant, QStringLiteral("7"));
    EXPECT_EQ(items(s.ui.affichage_classement), classement);
    EXPECT_EQ(items(s.ui.List_detail_tours), detail);
    EXPECT_EQ(s.ui.affichage_classement->currentIndex().row(), 1);
    EXPECT_EQ(QApplication::focusWidget(), s.ui.saisie_dossard);
    // With no line selected, nothing at all.
    s.ui.affichage_classement->clearSelection();
    s.M1->trigger();
    EXPECT_EQ(b.plateforme.nbre_bips, 1);
}

// ---------------------------------------------------------------------------------------
// Lap comparison

struct BancComparatif : BancPilote {
    QTemporaryDir maison;
    BancComparatif() { plateforme.dossier_trelvane_factice = maison.path() + QStringLiteral("/Trelvane/"); }
    QByteArray comparatif() const { return octets_du_fichier(plateforme.chemin_comparatif()); }
    void comparer(const QString& entree) {
        sprint().ui.Boutton_histo_pilote->click();
        QTest::keyClicks(sprint().ui.Edit_comparatif, entree);
        sprint().ui.Boutton_valider_comparatif->click();
    }
};

TEST(Comparaison, LeFichierPuisLaVisionneuse) {
    BancComparatif b;
    TFenetre_Sprint& s = b.sprint();
    EXPECT_FALSE(s.ui.Edit_comparatif->isVisible());
    b.comparer(QStringLiteral("12;7"));
    EXPECT_EQ(b.comparatif(), QByteArray("12;7;\r\n6000;6100;\r\n5900;0;\r\n"));
    EXPECT_FALSE(s.ui.Edit_comparatif->isVisible());
    EXPECT_FALSE(s.ui.Boutton_valider_comparatif->isVisible());
    // No viewer at the fixed path: the one shipped beside the program, given the file.
    ASSERT_EQ(b.plateforme.visualiseurs_lances.size(), 1);
    EXPECT_EQ(b.plateforme.visualiseurs_lances.first(),
              (QStringList{b.plateforme.dossier_programme_factice + QStringLiteral("quessart"),
                           b.plateforme.chemin_comparatif()}));
    EXPECT_EQ(QApplication::focusWidget(), s.ui.saisie_dossard);

    // The entry keeps its text; a viewer at the fixed path is started instead, given nothing.
    b.plateforme.programmes_presents << b.plateforme.chemin_visionneuse();
    s.ui.Boutton_histo_pilote->click();
    EXPECT_EQ(s.ui.Edit_comparatif->text(), QStringLiteral("12;7"));
    s.ui.Boutton_valider_comparatif->click();
    EXPECT_EQ(b.plateforme.visualiseurs_lances.last(), QStringList{b.plateforme.chemin_visionneuse()});

    // An entry without any bib: an empty file, no viewer, nothing said.
    s.ui.Boutton_histo_pilote->click();
    s.ui.Edit_comparatif->clear();
    s.ui.Boutton_valider_comparatif->click();
    EXPECT_EQ(b.comparatif(), QByteArray());
    EXPECT_EQ(b.plateforme.visualiseurs_lances.size(), 2);
    EXPECT_TRUE(b.plateforme.messages.isEmpty());
}

TEST(Comparaison, UnDossierImpossibleLaisseLaSaisieOuverte) {
    BancComparatif b;
    TFenetre_Sprint& s = b.sprint();
    // A file stands where the program's folder should be.
    ecrire_octets(b.maison.path() + QStringLiteral("/Trelvane"), "x");
    b.comparer(QStringLiteral("12"));
    ASSERT_EQ(b.plateforme.erreurs.size(), 1);
    EXPECT_TRUE(b.plateforme.erreurs.first().contains(QStringLiteral("Trelvane")));
    EXPECT_TRUE(s.ui.Edit_comparatif->isVisible());
    EXPECT_TRUE(s.ui.Boutton_valider_comparatif->isVisible());
    EXPECT_TRUE(b.plateforme.visualiseurs_lances.isEmpty());
}

} // namespace
