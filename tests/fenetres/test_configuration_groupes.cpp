#include "banc_configuration.h"

#include <gtest/gtest.h>

namespace {

// File order differs from bib order; bib 0 (the only "Kart" rider) is never counted.
const QStringList engages_course = {
    QStringLiteral("12;Quad;Senior;M;Cédric Noël;450 cm3;0"), QStringLiteral("3;Quad;Junior;F;Maëlle Thébault;250 cm3;0"),
    QStringLiteral("1;Quad;Junior;M;Hélène Marchal;250 cm3;0"), QStringLiteral("8;Moto;Cadet;M;Loïc Bérard;125;0"),
    QStringLiteral("5;Quad;Junior;M;Noé Gaëtan;250 cm3;0"),   QStringLiteral("0;Kart;Junior;M;Zéro;KZ2;0"),
};

const QStringList recensement_quad = {
    QStringLiteral("4 Pilotes dans la discipline dont:"), QString(), QStringLiteral("Junior M  2 Pilotes"),
    QStringLiteral("Junior F  1 Pilote"), QStringLiteral("Senior M  1 Pilote"),
};
const QStringList categorie_1_quad = {QStringLiteral("Catégorie: Junior M"), QString(), QStringLiteral("1  Hélène Marchal"),
                                      QStringLiteral("5  Noé Gaëtan")};

class ConfigurationGroupes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(b.dossier.isValid());
        b.ouvrir();
        b.modifier(b.ecrire_cfg(QStringLiteral("Trophée"), QStringLiteral("Sprint"), b.ecrire_engages(engages_course)));
        ASSERT_TRUE(b.config().ui.Boutton_Constitution_des_groupes->isVisible());
    }
    void TearDown() override { b.fermer(); }

    // "Constitution et Configuration des groupes", `dans_la_fenetre` run while the categories
    // window is open, then its close box.
    void avec_fenetre_groupes(const std::function<void()>& dans_la_fenetre) {
        EXPECT_TRUE(pendant_modal(g, [this]() { b.config().ui.Boutton_Constitution_des_groupes->click(); }, dans_la_fenetre));
    }
    QString titre() const { return g.ui.Groupe_course_sprint->title(); }
    QStringList memo1() const { return lignes_memo(g.ui.Memo1); }
    QStringList memo2() const { return lignes_memo(g.ui.Memo2); }

    BancConfiguration b;
    TFenetre_configuration_groupes& g = b.groupes();
};

TEST_F(ConfigurationGroupes, TextesEtValeursParDefaut) {
    avec_fenetre_groupes([this]() {
        EXPECT_EQ(g.windowTitle(), QStringLiteral("Trelvane  Configuration des catégories et des groupes")
                                       + QString(21, QLatin1Char(' ')) + QStringLiteral("Ostaric"));
        EXPECT_EQ(g.size(), QSize(1023, 780));
        const auto& ui = g.ui;
        const std::pair<QLineEdit*, const char*> valeurs[] = {
            {ui.Edit_Nbre_pilotes_groupe, "8"}, {ui.Edit_Nbre_pilotes_quart, "10"}, {ui.Edit_Nbre_pilotes_demi, "12"},
            {ui.Edit_Nbre_pilotes_finale, "15"}, {ui.Nbre_manches_qualif, "3"},
        };
        for (const auto& [edit, valeur] : valeurs)
            EXPECT_EQ(edit->text(), QString::fromLatin1(valeur)) << edit->objectName().toStdString();
        const std::pair<QGroupBox*, const char*> groupes[] = {
            {ui.Groupe_repartition, "Répartition"}, {ui.Groupe_qualifications, "Qualifications"},
            {ui.Groupe_1_manche, "1ère Manche"}, {ui.Groupe_2_manche, "2ème Manche"}, {ui.Groupe_3_manche, "3ème Manche"},
            {ui.Groupe_repechage, "Repéchage"}, {ui.Groupe_melange, "Mélange des catégories"},
            {ui.GroupBox2, "Mélange des sexes"}, {ui.GroupBox4, "Discipline"},
            {ui.Groupe_composition_categories, "Composition des catégories"}, {ui.GroupBox1, ""},
        };
        for (const auto& [groupe, texte] : groupes)
            EXPECT_EQ(groupe->title(), QString::fromUtf8(texte));
        // Buttons and radio buttons: caption and, for radio buttons, whether selected.
        const std::tuple<QAbstractButton*, const char*, bool> boutons[] = {
            {ui.boutton_manche1_aleatoire, "Aléatoire", true},
            {ui.boutton_manche2_aleatoire, "Aléatoire", false}, {ui.boutton_manche2_inverse, "Inverse 1ère Manche", true},
            {ui.boutton_manche3_aleatoire, "Aléatoire", false}, {ui.boutton_manche3_classement, "Classement 1ère + 2ème", true},
            {ui.boutton_repechage_oui, "Oui", true}, {ui.boutton_repechage_non, "Non", false},
            {ui.RadioButton11, "Oui", false}, {ui.RadioButton10, "Non", true},
            {ui.RadioButton4, "Oui", false}, {ui.RadioButton3, "Non", true},
            {ui.Button1, "Valider les Options + Tirage au sort", false},
            {ui.Button9, "Discipline précédante", false}, {ui.Button8, "Discipline Suivante", false},
            {ui.categorie_suivante, "Suivante", false}, {ui.categorie_precedante, "Précedante", false},
            {ui.Boutton_groupe_precedant, "Groupe Précédant", false}, {ui.Bouton_groupe_suivant, "Groupe Suivant", false},
        };
        for (const auto& [bouton, texte, selectionne] : boutons) {
            EXPECT_EQ(bouton->text(), QString::fromUtf8(texte)) << bouton->objectName().toStdString();
            EXPECT_EQ(bouton->isChecked(), selectionne) << bouton->objectName().toStdString();
        }
        EXPECT_EQ(ui.Label_aide_decision->text(), QStringLiteral("Aide à la décision"));
        EXPECT_EQ(ui.Label_maxi_qualif->text(), QStringLiteral("(Maxi 3)"));
        EXPECT_EQ(ui.Label_affichage_categorie->text(), QStringLiteral("Affichage catégorie"));
        EXPECT_EQ(ui.Label_composition_groupe->text(), QStringLiteral("Composition du groupe"));
        EXPECT_EQ(ui.Label_pilotes_non_places->text(), QStringLiteral("Liste des pilotes non placés"));
        // The census text and the group lists in the window's font.
        EXPECT_EQ(ui.Memo1->font().family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(ui.ListBox1->font().family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(ui.Groupe_repartition->font().family(), QStringLiteral("Comic Sans MS"));
    });
}

TEST_F(ConfigurationGroupes, NavigationDesCategoriesEtDesDisciplines) {
    auto& ui = g.ui;
    avec_fenetre_groupes([&]() {
        EXPECT_EQ(titre(), QStringLiteral("Configuration de la discipline Quad"));
        EXPECT_FALSE(ui.GroupBox1->isVisible());
        EXPECT_TRUE(ui.Groupe_composition_categories->isVisible());
        EXPECT_EQ(memo1(), recensement_quad);
        EXPECT_EQ(memo2(), categorie_1_quad);

        // Categories: beeps at both ends.
        ui.categorie_precedante->click();
        EXPECT_EQ(b.plateforme.nbre_bips, 1);
        EXPECT_EQ(memo2(), categorie_1_quad);
        ui.categorie_suivante->click();
        EXPECT_EQ(memo2(), (QStringList{QStringLiteral("Catégorie: Junior F"), QString(), QStringLiteral("3  Maëlle Thébault")}));
        ui.categorie_suivante->click();
        const QStringList categorie_3{QStringLiteral("Catégorie: Senior M"), QString(), QStringLiteral("12  Cédric Noël")};
        EXPECT_EQ(memo2(), categorie_3);
        ui.categorie_suivante->click();
        EXPECT_EQ(b.plateforme.nbre_bips, 2);
        EXPECT_EQ(memo2(), categorie_3);
        ui.categorie_precedante->click();
        EXPECT_EQ(g.categorie_courante, 2);

        // "Discipline précédante" on the first discipline beeps and redoes the census: the first
        // category again, the group panel hidden.
        ui.Button1->click();
        ui.Button9->click();
        EXPECT_EQ(b.plateforme.nbre_bips, 3);
        EXPECT_EQ(titre(), QStringLiteral("Configuration de la discipline Quad"));
        EXPECT_EQ(memo2(), categorie_1_quad);
        EXPECT_FALSE(ui.GroupBox1->isVisible());
        EXPECT_TRUE(ui.Groupe_composition_categories->isVisible());

        // The next disciplines: one rider, then none (bib 0 is never counted).
        ui.Button8->click();
        EXPECT_EQ(titre(), QStringLiteral("Configuration de la discipline Moto"));
        EXPECT_EQ(memo1(), (QStringList{QStringLiteral("1 Pilote dans la discipline dont:"), QString(), QStringLiteral("Cadet M  1 Pilote")}));
        EXPECT_EQ(memo2(), (QStringList{QStringLiteral("Catégorie: Cadet M"), QString(), QStringLiteral("8  Loïc Bérard")}));
        ui.Button8->click();
        EXPECT_EQ(titre(), QStringLiteral("Configuration de la discipline Kart"));
        const QStringList aucun{QStringLiteral("0 Pilotes dans la discipline dont:"), QString()};
        EXPECT_EQ(memo1(), aucun);
        EXPECT_EQ(memo2(), (QStringList{QStringLiteral("Catégorie: "), QString()}));
        ui.categorie_suivante->click();
        ui.categorie_precedante->click();
        EXPECT_EQ(b.plateforme.nbre_bips, 5);
        // "Discipline Suivante" on the last one beeps and changes nothing.
        ui.Button1->click();
        ui.Button8->click();
        EXPECT_EQ(b.plateforme.nbre_bips, 6);
        EXPECT_EQ(titre(), QStringLiteral("Configuration de la discipline Kart"));
        EXPECT_TRUE(ui.GroupBox1->isVisible());
        EXPECT_EQ(b.config().discipline_courante, 3);
        ui.Button9->click();
        EXPECT_EQ(titre(), QStringLiteral("Configuration de la discipline Moto"));
        EXPECT_FALSE(ui.GroupBox1->isVisible());
        EXPECT_EQ(b.plateforme.nbre_bips, 6);
    });
    EXPECT_EQ(b.config().discipline_courante, 0);
    EXPECT_FALSE(ui.GroupBox1->isVisibleTo(&g));
    // Opened again: the first discipline.
    avec_fenetre_groupes([&]() {
        EXPECT_EQ(titre(), QStringLiteral("Configuration de la discipline Quad"));
        EXPECT_EQ(b.config().discipline_courante, 1);
    });
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

TEST_F(ConfigurationGroupes, OptionsDeMelange) {
    auto& ui = g.ui;
    avec_fenetre_groupes([&]() {
        ui.categorie_suivante->click();
        ui.Button1->click();
        EXPECT_TRUE(ui.GroupBox1->isVisible());
        EXPECT_FALSE(ui.Groupe_composition_categories->isVisible());
        EXPECT_EQ(ui.ListBox1->count() + ui.ListBox2->count(), 0);

        // Categories mixed: by genre; the composition panel is back, on the first category.
        ui.RadioButton11->click();
        EXPECT_EQ(memo1(), (QStringList{QStringLiteral("4 Pilotes dans la discipline dont:"), QString(),
                                        QStringLiteral("M  3 Pilotes"), QStringLiteral("F  1 Pilote")}));
        EXPECT_EQ(memo2(), (QStringList{QStringLiteral("Catégorie: M"), QString(), QStringLiteral("1  Hélène Marchal"),
                                        QStringLiteral("5  Noé Gaëtan"), QStringLiteral("12  Cédric Noël")}));
        EXPECT_FALSE(ui.GroupBox1->isVisible());
        EXPECT_TRUE(ui.Groupe_composition_categories->isVisible());
        // Both mixed: one category, three spaces before its count.
        ui.RadioButton4->click();
        EXPECT_EQ(memo1(), (QStringList{QStringLiteral("4 Pilotes dans la discipline dont:"), QString(),
                                        QStringLiteral("Une seule catégorie   4 Pilotes")}));
        // Sexes mixed only: by category.
        ui.RadioButton10->click();
        EXPECT_EQ(memo1(), (QStringList{QStringLiteral("4 Pilotes dans la discipline dont:"), QString(),
                                        QStringLiteral("Junior  3 Pilotes"), QStringLiteral("Senior  1 Pilote")}));
        // Neither.
        ui.RadioButton3->click();
        EXPECT_EQ(memo1(), recensement_quad);
        EXPECT_EQ(memo2(), categorie_1_quad);
    });
    // The options stay as they are for the next opening.
    EXPECT_TRUE(ui.RadioButton10->isChecked());
    EXPECT_EQ(b.plateforme.nbre_bips, 0);
}

} // namespace
