/*
 * Tests the window where a sprint race's riders are counted by discipline and category, then drawn
 * into groups. The fixture writes six entrants and a sprint configuration, opens that
 * configuration and checks that the button leading to the groups window is there. The tests then
 * act while the groups window is modal: they click controls found by object name and read back
 * titles, lists, beeps and messages. Moving to another discipline or changing a mixing option
 * redoes the census, while a draw puts the group panel in place of the composition panel. Window,
 * platform and working directory hang from one bench object per test, so counters such as the
 * beeps add up through a test.
 */
#include "banc_configuration.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// File order differs from bib order; bib 0 (the only "Kart" rider) is never counted.
const QStringList engages_course = {
    QStringLiteral("12;Quad;Senior;M;Cédric Noël;450 cm3;0"), QStringLiteral("3;Quad;Junior;F;Maëlle Thébault;250 cm3;0"),
    QStringLiteral("1;Quad;Junior;M;Hélène Marchal;250 cm3;0"), QStringLiteral("8;Moto;Cadet;M;Loïc Bérard;125;0"),
    QStringLiteral("5;Quad;Junior;M;Noé Gaëtan;250 cm3;0"),   QStringLiteral("0;Kart;Junior;M;Zéro;KZ2;0"),
};

// Categories come in order of first appearance by bib, not by file line: bib 1 gives Junior M, bib
// 3 Junior F and bib 12 Senior M, though 12 is the first line of the file. The counts 2 + 1 + 1
// make the 4 of the heading, and the plural is dropped for a count of one.
const QStringList recensement_quad = {
    QStringLiteral("4 Pilotes dans la discipline dont:"), QString(), QStringLiteral("Junior M  2 Pilotes"),
    QStringLiteral("Junior F  1 Pilote"), QStringLiteral("Senior M  1 Pilote"),
};
// Riders are listed by bib within their category, each as the bib, two spaces and the name.
const QStringList categorie_1_quad = {QStringLiteral("Catégorie: Junior M"), QString(), QStringLiteral("1  Hélène Marchal"),
                                      QStringLiteral("5  Noé Gaëtan")};

// GoogleTest builds a new fixture for each test, so files, beep count and scripted answers start
// afresh every time.
class ConfigurationGroupes : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, but TearDown still runs. The last
    // check matters because the tests reach the groups window through this very button.
    void SetUp() override {
        ASSERT_TRUE(b.dossier.isValid());
        b.ouvrir();
        b.modifier(b.ecrire_cfg(QStringLiteral("Trophée"), QStringLiteral("Sprint"), b.ecrire_engages(engages_course)));
        ASSERT_TRUE(controle<QPushButton>(&b.config(), "Boutton_Constitution_des_groupes")->isVisible());
    }
    void TearDown() override { b.fermer(); }

    // "Constitution et Configuration des groupes", `dans_la_fenetre` run while the categories
    // window is open, then its close box, a draw left unwritten given up ("Ne pas enregistrer").
    void avec_fenetre_groupes(const std::function<void()>& dans_la_fenetre) {
        // The answer is set after the test's own steps, so it overrides whatever they left and is
        // ready when the window is closed. An ASSERT that fails inside `dans_la_fenetre` leaves
        // only that function, so the answer is set even then.
        EXPECT_TRUE(pendant_modal(g, [this]() { cliquer(&b.config(), "Boutton_Constitution_des_groupes"); }, [&]() {
            dans_la_fenetre();
            b.plateforme.reponses_boutons = {QStringLiteral("Ne pas enregistrer")};
        }));
        // A window closed with no draw pending has no use for the answer; clearing it keeps it
        // from replying to a question asked later in the test.
        b.plateforme.reponses_boutons.clear();
    }
    QString titre() const { return controle<QGroupBox>(&g, "Groupe_course_sprint")->title(); }
    QStringList memo1() const { return lignes_memo(controle<QPlainTextEdit>(&g, "Memo1")); }
    QStringList memo2() const { return lignes_memo(controle<QPlainTextEdit>(&g, "Memo2")); }

    // Must stay declared before `g`: members are initialised in declaration order, and `g` is
    // bound by a call on `b`. That binding happens before SetUp opens anything, and the same
    // reference then serves for every opening in the test.
    BancConfiguration b;
    TFenetre_configuration_groupes& g = b.groupes();
};

TEST_F(ConfigurationGroupes, TextesEtValeursParDefaut) {
    avec_fenetre_groupes([this]() {
        EXPECT_EQ(g.windowTitle(), QStringLiteral("Trelvane  Configuration des catégories et des groupes")
                                       + QString(21, QLatin1Char(' ')) + QStringLiteral("Ostaric"));
        // Opens at a size that fits a 1366 x 768 laptop (title bar and task bar left out), and
        // can be made smaller or larger.
        EXPECT_LE(g.width(), 1366);
        // 690 leaves 78 of the screen's 768 pixels for the title bar and the task bar.
        EXPECT_LE(g.height(), 690);
        // Both comparisons are strict: a window of fixed size has equal minimum, current and
        // maximum heights and would fail here.
        EXPECT_LT(g.minimumHeight(), g.height());
        EXPECT_GT(g.maximumHeight(), g.height());
        const std::pair<const char*, const char*> valeurs[] = {
            {"Edit_Nbre_pilotes_groupe", "8"}, {"Edit_Nbre_pilotes_quart", "10"}, {"Edit_Nbre_pilotes_demi", "12"},
            {"Edit_Nbre_pilotes_finale", "15"}, {"Nbre_manches_qualif", "3"},
        };
        for (const auto& [edit, valeur] : valeurs)
            EXPECT_EQ(controle<QLineEdit>(&g, edit)->text(), QString::fromLatin1(valeur)) << edit;
        const std::pair<const char*, const char*> groupes[] = {
            {"Groupe_repartition", "Répartition"}, {"Groupe_qualifications", "Qualifications"},
            {"Groupe_1_manche", "1ère Manche"}, {"Groupe_2_manche", "2ème Manche"}, {"Groupe_3_manche", "3ème Manche"},
            {"Groupe_repechage", "Repéchage"}, {"Groupe_melange", "Mélange des catégories"},
            {"GroupBox2", "Mélange des sexes"}, {"GroupBox4", "Discipline"},
            {"Groupe_composition_categories", "Composition des catégories"}, {"GroupBox1", ""},
        };
        // The expected texts hold accents encoded in UTF-8, hence fromUtf8; fromLatin1, enough for
        // the digits above, would turn each accented letter into two characters.
        for (const auto& [groupe, texte] : groupes)
            EXPECT_EQ(controle<QGroupBox>(&g, groupe)->title(), QString::fromUtf8(texte)) << groupe;
        // Buttons and radio buttons: caption and, for radio buttons, whether selected.
        const std::tuple<const char*, const char*, bool> boutons[] = {
            {"boutton_manche1_aleatoire", "Aléatoire", true},
            {"boutton_manche2_aleatoire", "Aléatoire", false}, {"boutton_manche2_inverse", "Inverse 1ère Manche", true},
            {"boutton_manche3_aleatoire", "Aléatoire", false}, {"boutton_manche3_classement", "Classement 1ère + 2ème", true},
            {"boutton_repechage_oui", "Oui", true}, {"boutton_repechage_non", "Non", false},
            {"RadioButton11", "Oui", false}, {"RadioButton10", "Non", true},
            {"RadioButton4", "Oui", false}, {"RadioButton3", "Non", true},
            {"Button1", "Valider les Options + Tirage au sort", false},
            {"Button9", "Discipline précédente", false}, {"Button8", "Discipline Suivante", false},
            {"categorie_suivante", "Suivante", false}, {"categorie_precedante", "Précédente", false},
            {"Boutton_groupe_precedant", "Groupe Précédent", false}, {"Bouton_groupe_suivant", "Groupe Suivant", false},
        };
        for (const auto& [nom, texte, selectionne] : boutons) {
            // QAbstractButton is the common base of push buttons and radio buttons, so one lookup
            // serves the whole table. A push button that is not checkable reports isChecked() as
            // false, which is why those rows carry false.
            const QAbstractButton* bouton = controle<QAbstractButton>(&g, nom);
            EXPECT_EQ(bouton->text(), QString::fromUtf8(texte)) << nom;
            EXPECT_EQ(bouton->isChecked(), selectionne) << nom;
        }
        EXPECT_EQ(controle<QLabel>(&g, "Label_aide_decision")->text(), QStringLiteral("Aide à la décision"));
        EXPECT_EQ(controle<QLabel>(&g, "Label_maxi_qualif")->text(), QStringLiteral("(Maxi 3)"));
        EXPECT_EQ(controle<QLabel>(&g, "Label_affichage_categorie")->text(), QStringLiteral("Affichage catégorie"));
        EXPECT_EQ(controle<QLabel>(&g, "Label_composition_groupe")->text(), QStringLiteral("Composition du groupe"));
        EXPECT_EQ(controle<QLabel>(&g, "Label_pilotes_non_places")->text(), QStringLiteral("Liste des pilotes non placés"));
        // The census text and the group lists in the window's font.
        EXPECT_EQ(controle<QPlainTextEdit>(&g, "Memo1")->font().family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(controle<QListWidget>(&g, "ListBox1")->font().family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(controle<QGroupBox>(&g, "Groupe_repartition")->font().family(), QStringLiteral("Comic Sans MS"));
    });
}

TEST_F(ConfigurationGroupes, NavigationDesCategoriesEtDesDisciplines) {
    avec_fenetre_groupes([&]() {
        EXPECT_EQ(titre(), QStringLiteral("Configuration de la discipline Quad"));
        EXPECT_FALSE(controle<QGroupBox>(&g, "GroupBox1")->isVisible());
        EXPECT_TRUE(controle<QGroupBox>(&g, "Groupe_composition_categories")->isVisible());
        EXPECT_EQ(memo1(), recensement_quad);
        EXPECT_EQ(memo2(), categorie_1_quad);

        // Categories: beeps at both ends.
        cliquer(&g, "categorie_precedante");
        // The beep count is a running total for the whole test: each later value is the previous
        // one plus the refused clicks since.
        EXPECT_EQ(b.plateforme.nbre_bips, 1);
        EXPECT_EQ(memo2(), categorie_1_quad);
        cliquer(&g, "categorie_suivante");
        const QStringList categorie_2{QStringLiteral("Catégorie: Junior F"), QString(), QStringLiteral("3  Maëlle Thébault")};
        EXPECT_EQ(memo2(), categorie_2);
        cliquer(&g, "categorie_suivante");
        const QStringList categorie_3{QStringLiteral("Catégorie: Senior M"), QString(), QStringLiteral("12  Cédric Noël")};
        EXPECT_EQ(memo2(), categorie_3);
        cliquer(&g, "categorie_suivante");
        EXPECT_EQ(b.plateforme.nbre_bips, 2);
        EXPECT_EQ(memo2(), categorie_3);
        cliquer(&g, "categorie_precedante");
        // One step back from the last category gives the second, so the refused click before it
        // did not push the position past the end.
        EXPECT_EQ(memo2(), categorie_2);

        // "Discipline précédente" on the first discipline beeps and redoes the census: the first
        // category again, the group panel hidden.
        cliquer(&g, "Button1");
        // The draw just made brought up the group panel, and the category shown was Junior F. Both
        // must therefore really change for the checks below to pass.
        cliquer(&g, "Button9");
        EXPECT_EQ(b.plateforme.nbre_bips, 3);
        EXPECT_EQ(titre(), QStringLiteral("Configuration de la discipline Quad"));
        EXPECT_EQ(memo2(), categorie_1_quad);
        EXPECT_FALSE(controle<QGroupBox>(&g, "GroupBox1")->isVisible());
        EXPECT_TRUE(controle<QGroupBox>(&g, "Groupe_composition_categories")->isVisible());

        // The next disciplines: one rider, then none (bib 0 is never counted).
        cliquer(&g, "Button8");
        EXPECT_EQ(titre(), QStringLiteral("Configuration de la discipline Moto"));
        EXPECT_EQ(memo1(), (QStringList{QStringLiteral("1 Pilote dans la discipline dont:"), QString(), QStringLiteral("Cadet M  1 Pilote")}));
        EXPECT_EQ(memo2(), (QStringList{QStringLiteral("Catégorie: Cadet M"), QString(), QStringLiteral("8  Loïc Bérard")}));
        cliquer(&g, "Button8");
        EXPECT_EQ(titre(), QStringLiteral("Configuration de la discipline Kart"));
        const QStringList aucun{QStringLiteral("0 Pilotes dans la discipline dont:"), QString()};
        EXPECT_EQ(memo1(), aucun);
        // A discipline without a counted rider has no category either, so the heading stands
        // without a name.
        EXPECT_EQ(memo2(), (QStringList{QStringLiteral("Catégorie: "), QString()}));
        cliquer(&g, "categorie_suivante");
        cliquer(&g, "categorie_precedante");
        // With no category to move to, both arrows are refused: 3 + 2 = 5.
        EXPECT_EQ(b.plateforme.nbre_bips, 5);
        // "Discipline Suivante" on the last one beeps and changes nothing.
        cliquer(&g, "Button1");
        cliquer(&g, "Button8");
        EXPECT_EQ(b.plateforme.nbre_bips, 6);
        EXPECT_EQ(titre(), QStringLiteral("Configuration de la discipline Kart"));
        // Unlike the refused click on the first discipline, this one leaves the drawn groups on
        // screen; only the real move to Moto below hides them.
        EXPECT_TRUE(controle<QGroupBox>(&g, "GroupBox1")->isVisible());
        cliquer(&g, "Button9");
        EXPECT_EQ(titre(), QStringLiteral("Configuration de la discipline Moto"));
        EXPECT_FALSE(controle<QGroupBox>(&g, "GroupBox1")->isVisible());
        EXPECT_EQ(b.plateforme.nbre_bips, 6);
    });
    // The window is closed by now, so isVisible() would be false whatever the panel's state.
    // isVisibleTo tells whether the panel would show if the window did.
    EXPECT_FALSE(controle<QGroupBox>(&g, "GroupBox1")->isVisibleTo(&g));
    // Opened again: the first discipline, its first category.
    avec_fenetre_groupes([&]() {
        // The window was closed on Moto, so finding Quad here proves that opening starts over
        // instead of resuming.
        EXPECT_EQ(titre(), QStringLiteral("Configuration de la discipline Quad"));
        EXPECT_EQ(memo2(), categorie_1_quad);
    });
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

TEST_F(ConfigurationGroupes, OptionsDeMelange) {
    avec_fenetre_groupes([&]() {
        // Leaves the first category on purpose, so that the return to it after the option changes
        // is a real move.
        cliquer(&g, "categorie_suivante");
        cliquer(&g, "Button1");
        EXPECT_TRUE(controle<QGroupBox>(&g, "GroupBox1")->isVisible());
        EXPECT_FALSE(controle<QGroupBox>(&g, "Groupe_composition_categories")->isVisible());
        // The first group drawn: Quad's juniors M, both of them.
        EXPECT_EQ(controle<QListWidget>(&g, "ListBox1")->count(), 2);
        EXPECT_EQ(controle<QListWidget>(&g, "ListBox2")->count(), 0);

        // Categories mixed: by genre; the composition panel is back, on the first category.
        cliquer(&g, "RadioButton11");
        // Mixing drops one part of the category name and merges what then reads the same: Junior M
        // (2) and Senior M (1) become M (3), while F keeps its single rider. The total of 4 never
        // changes, whichever options are on.
        EXPECT_EQ(memo1(), (QStringList{QStringLiteral("4 Pilotes dans la discipline dont:"), QString(),
                                        QStringLiteral("M  3 Pilotes"), QStringLiteral("F  1 Pilote")}));
        EXPECT_EQ(memo2(), (QStringList{QStringLiteral("Catégorie: M"), QString(), QStringLiteral("1  Hélène Marchal"),
                                        QStringLiteral("5  Noé Gaëtan"), QStringLiteral("12  Cédric Noël")}));
        EXPECT_FALSE(controle<QGroupBox>(&g, "GroupBox1")->isVisible());
        EXPECT_TRUE(controle<QGroupBox>(&g, "Groupe_composition_categories")->isVisible());
        // Both mixed: one category, three spaces before its count.
        cliquer(&g, "RadioButton4");
        EXPECT_EQ(memo1(), (QStringList{QStringLiteral("4 Pilotes dans la discipline dont:"), QString(),
                                        QStringLiteral("Une seule catégorie   4 Pilotes")}));
        // Sexes mixed only: by category.
        cliquer(&g, "RadioButton10");
        // Here the genre is dropped instead: Junior M (2) and Junior F (1) make 3 juniors.
        EXPECT_EQ(memo1(), (QStringList{QStringLiteral("4 Pilotes dans la discipline dont:"), QString(),
                                        QStringLiteral("Junior  3 Pilotes"), QStringLiteral("Senior  1 Pilote")}));
        // Neither.
        cliquer(&g, "RadioButton3");
        EXPECT_EQ(memo1(), recensement_quad);
        EXPECT_EQ(memo2(), categorie_1_quad);
    });
    // The options stay as they are for the next opening.
    EXPECT_TRUE(controle<QRadioButton>(&g, "RadioButton10")->isChecked());
    EXPECT_EQ(b.plateforme.nbre_bips, 0);
}


TEST_F(ConfigurationGroupes, TirageDesGroupesEtPilotesNonPlaces) {
    avec_fenetre_groupes([&]() {
        QLineEdit* numero = controle<QLineEdit>(&g, "Edit_numero_tirage");
        QListWidget* groupe = controle<QListWidget>(&g, "ListBox1");
        QListWidget* non_places = controle<QListWidget>(&g, "ListBox2");
        // Read again at each call, since the title changes with every group shown.
        const auto titre_groupe = [&]() { return controle<QGroupBox>(&g, "GroupBox1")->title(); };
        EXPECT_EQ(controle<QLabel>(&g, "Label_numero_tirage")->text(), QStringLiteral("N° de tirage"));

        // A number typed replays that draw. Every discipline is drawn, each key apart; bib 0 is
        // nobody's.
        QTest::keyClicks(numero, QStringLiteral("2026"));
        cliquer(&g, "Button1");
        EXPECT_EQ(numero->text(), QStringLiteral("2026"));
        // The total of 4 spans the disciplines: three categories in Quad and one in Moto, none in
        // Kart. Each has at most 2 riders for a limit of 8 per group, so each gives a single
        // group, A.
        EXPECT_EQ(titre_groupe(), QStringLiteral("Quad — Junior M — Groupe A (1 sur 4)"));
        // The order within the group is part of the draw: bib 5 comes before bib 1, unlike in the
        // census. The replay further down compares this same order.
        EXPECT_EQ(items(groupe), (QStringList{QStringLiteral("5  Noé Gaëtan"), QStringLiteral("1  Hélène Marchal")}));
        const QStringList attendus[] = {
            {QStringLiteral("3  Maëlle Thébault")}, {QStringLiteral("12  Cédric Noël")}, {QStringLiteral("8  Loïc Bérard")}};
        const char* titres[] = {"Quad — Junior F — Groupe A (2 sur 4) : un seul pilote dans cette catégorie",
                                "Quad — Senior M — Groupe A (3 sur 4) : un seul pilote dans cette catégorie",
                                "Moto — Cadet M — Groupe A (4 sur 4) : un seul pilote dans cette catégorie"};
        // Starting from group 1, the three clicks reach groups 2, 3 and 4, in step with both
        // arrays.
        for (int k = 0; k < 3; ++k) {
            cliquer(&g, "Bouton_groupe_suivant");
            EXPECT_EQ(titre_groupe(), QString::fromUtf8(titres[k]));
            EXPECT_EQ(items(groupe), attendus[k]);
        }
        // Past either end, a beep and nothing else.
        cliquer(&g, "Bouton_groupe_suivant");
        EXPECT_EQ(b.plateforme.nbre_bips, 1);
        EXPECT_EQ(titre_groupe(), QString::fromUtf8(titres[2]));
        for (int k = 0; k < 3; ++k)
            cliquer(&g, "Boutton_groupe_precedant");
        EXPECT_EQ(titre_groupe(), QStringLiteral("Quad — Junior M — Groupe A (1 sur 4)"));
        cliquer(&g, "Boutton_groupe_precedant");
        EXPECT_EQ(b.plateforme.nbre_bips, 2);

        // A rider taken out, then put back into the group shown.
        double_clic(groupe, 1);
        EXPECT_EQ(items(groupe), QStringList{QStringLiteral("5  Noé Gaëtan")});
        EXPECT_EQ(items(non_places), QStringList{QStringLiteral("1  Hélène Marchal")});
        cliquer(&g, "Bouton_groupe_suivant");
        // The list of unplaced riders belongs to the whole draw, not to one group: it stays filled
        // when another group is shown.
        EXPECT_EQ(items(non_places), QStringList{QStringLiteral("1  Hélène Marchal")});
        double_clic(non_places, 0);
        // A rider goes back at the end of the group on screen, even one of another category: here
        // a Junior M joins the Junior F group.
        EXPECT_EQ(items(groupe), (QStringList{QStringLiteral("3  Maëlle Thébault"), QStringLiteral("1  Hélène Marchal")}));
        EXPECT_TRUE(items(non_places).isEmpty());

        // Without a number typed, each draw has a new one; typed again, the same draw comes back.
        cliquer(&g, "Button1");
        bool lu = false;
        // toUInt gives 0 for a text that is not a number and sets `lu` to say so, hence the check
        // on `lu` after this one.
        EXPECT_GE(numero->text().toUInt(&lu), 1u);
        EXPECT_TRUE(lu);
        // keyClicks types into what the field already holds, so the last draw's number has to go
        // first.
        numero->clear();
        QTest::keyClicks(numero, QStringLiteral("2026"));
        cliquer(&g, "Button1");
        EXPECT_EQ(titre_groupe(), QStringLiteral("Quad — Junior M — Groupe A (1 sur 4)"));
        // The replay also undoes the changes made by hand: bib 1 is back among the Junior M.
        EXPECT_EQ(items(groupe), (QStringList{QStringLiteral("5  Noé Gaëtan"), QStringLiteral("1  Hélène Marchal")}));
        EXPECT_TRUE(b.plateforme.erreurs.isEmpty());

        // A bad option is named, and nothing is drawn.
        QLineEdit* par_groupe = controle<QLineEdit>(&g, "Edit_Nbre_pilotes_groupe");
        par_groupe->clear();
        QTest::keyClicks(par_groupe, QStringLiteral("0"));
        cliquer(&g, "Button1");
        // Fatal because the next check reads the first error, which must exist. Only this lambda
        // is left on failure, so the window is still closed.
        ASSERT_EQ(b.plateforme.erreurs.size(), 1);
        EXPECT_TRUE(b.plateforme.erreurs.at(0).startsWith(
            QStringLiteral("« Nbre de pilotes par groupe » : « 0 » n'est pas un nombre entier de 1 à 999.")))
            << b.plateforme.erreurs.at(0).toStdString();
        // The field still carries the number of the last draw that went through.
        EXPECT_EQ(numero->text(), QStringLiteral("2026"));
        par_groupe->clear();
        QTest::keyClicks(par_groupe, QStringLiteral("8"));
    });
}

// Closing the window with a draw not written asks what becomes of it: "Annuler" keeps the draw
// on screen, "Enregistrer" writes its race into the working directory and closes the window.
TEST_F(ConfigurationGroupes, FermetureAvecUnTirageNonEcrit) {
    // Noted while the window is open and checked once it is closed. Starting at false, it also
    // fails the test if the steps inside never run.
    bool encore_ouverte = false;
    // pendant_modal is called directly because avec_fenetre_groupes would replace the last answer
    // with "Ne pas enregistrer".
    EXPECT_TRUE(pendant_modal(g, [this]() { cliquer(&b.config(), "Boutton_Constitution_des_groupes"); }, [&]() {
        QTest::keyClicks(controle<QLineEdit>(&g, "Edit_numero_tirage"), QStringLiteral("2026"));
        cliquer(&g, "Button1");
        b.plateforme.reponses_boutons = {QStringLiteral("Annuler")};
        // The question is asked within close() itself, so its answer must be in place beforehand.
        g.close();
        encore_ouverte = g.isVisible();
        EXPECT_EQ(controle<QGroupBox>(&g, "GroupBox1")->title(), QStringLiteral("Quad — Junior M — Groupe A (1 sur 4)"));
        ASSERT_EQ(b.plateforme.boutons_proposes.size(), 1);
        EXPECT_EQ(b.plateforme.boutons_proposes.at(0), (QStringList{QStringLiteral("Enregistrer"),
                                                                    QStringLiteral("Ne pas enregistrer"),
                                                                    QStringLiteral("Annuler")}));
        EXPECT_TRUE(b.plateforme.questions.at(0).startsWith(
            QStringLiteral("La course du tirage n° 2026 n'est pas écrite : ses groupes et ses pilotes non placés "
                           "seraient perdus.")))
            << b.plateforme.questions.at(0).toStdString();
        // Giving up the close must not write anything: the planning appears only after
        // "Enregistrer".
        EXPECT_FALSE(b.existe(NOM_FICHIER_PLANNING));
        // Meant for the second close, which comes once these steps have returned.
        b.plateforme.reponses_boutons = {QStringLiteral("Enregistrer")};
    }));
    EXPECT_TRUE(encore_ouverte);
    EXPECT_FALSE(g.isVisible());
    // One question for each close: the cancelled one and the one that saved.
    EXPECT_EQ(b.plateforme.boutons_proposes.size(), 2);
    // The group's file is named after its discipline, category and letter: "Quad — Junior M —
    // Groupe A" gives "Quad Junior M A".
    EXPECT_TRUE(b.existe(QStringLiteral("Quad Junior M A")));
    EXPECT_TRUE(b.existe(NOM_FICHIER_PLANNING));
    ASSERT_FALSE(b.plateforme.informations.isEmpty());
    EXPECT_TRUE(b.plateforme.informations.last().startsWith(QStringLiteral("La course est écrite dans")));
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty()) << b.plateforme.erreurs.join('|').toStdString();
}

} // namespace
