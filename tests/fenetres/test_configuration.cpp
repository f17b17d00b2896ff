#include "banc_configuration.h"

#include "noyau/planning.h"

#include <QDir>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Three lines of an entrants file, fields separated by semicolons. They are picked for what they
// prove: Quad comes twice, so a discipline must be listed once, and "023" has a leading zero, so
// its text and its value (23) can be told apart.
const QStringList engages_course = {
    QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
    QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0"),
    QStringLiteral("023;Moto;Junior;M;Loïc Bérard;125;0"),
};
// What the window lists for those lines: the first five fields joined by two spaces, in file
// order. The last two fields (such as "250 cm3" and "0") are left out, and "023" keeps its zero.
const QStringList listing_course = {
    QStringLiteral("12  Quad  Junior  M  Hélène Marchal"),
    QStringLiteral("7  Quad  Senior  F  Zoé Lefèvre"),
    QStringLiteral("023  Moto  Junior  M  Loïc Bérard"),
};

// One column of the visibility table; the mode group is always shown. An empty heat-count
// value means "not checked" (left as it was).
struct Visibilite {
    bool groupes_course; // race name, type, entrants file, working directory
    // Filled with false, this demands that the group be hidden; left empty, it skips the check
    // altogether. The two are not interchangeable.
    std::optional<bool> nbre_manche;
    // Expected true when Sprint is ticked and an entrants file has been named; either one alone is
    // not enough.
    bool bouton_groupes;
    bool listing;
    // Stands for both save buttons, which are expected to appear and disappear together.
    bool enregistrer;
};

// Compares the open window with one row of the table. QWidget::isVisible() is also false when a
// parent is hidden, so the window itself has to be on screen, or the rows expecting true would
// fail for the wrong reason.
void verifier(TFenetre_Configuration& c, const Visibilite& v) {
    EXPECT_TRUE(controle<QGroupBox>(&c, "Groupe_creation_course")->isVisible());
    // The group's name is streamed into the failure message, because the four checks share one
    // source line and could not be told apart otherwise.
    for (const char* groupe : {"groupe_nom_course", "groupe_type_de_course", "Groupe_fichier_pilotes", "Groupe_rep_travail"})
        EXPECT_EQ(controle<QGroupBox>(&c, groupe)->isVisible(), v.groupes_course) << groupe;
    if (v.nbre_manche) {
        EXPECT_EQ(controle<QGroupBox>(&c, "groupe_nbre_manche_endurance")->isVisible(), *v.nbre_manche);
    }
    EXPECT_EQ(controle<QPushButton>(&c, "Boutton_Constitution_des_groupes")->isVisible(), v.bouton_groupes);
    EXPECT_EQ(controle<QGroupBox>(&c, "Groupe_listing_pilotes")->isVisible(), v.listing);
    EXPECT_EQ(controle<QPushButton>(&c, "Boutton_enregistrer")->isVisible(), v.enregistrer);
    EXPECT_EQ(controle<QPushButton>(&c, "Boutton_enregistrer_sous")->isVisible(), v.enregistrer);
}

// The heat count is false here rather than empty: on opening, the group must really be hidden,
// even when Endurance is still ticked from before.
const Visibilite a_l_ouverture{false, false, false, false, false};

class Configuration : public ::testing::Test {
protected:
    // A fatal failure here makes Google Test skip the test body, so no test runs against a folder
    // that could not be created.
    void SetUp() override {
        ASSERT_TRUE(b.dossier.isValid());
        b.ouvrir();
    }
    // Some tests end with the window already closed, so it is closed here just when it is still on
    // screen.
    void TearDown() override {
        if (c.isVisible())
            b.fermer();
    }

    // Has to stay above the reference that follows: members are initialised in declaration order,
    // and config() is called on this one.
    BancConfiguration b;
    TFenetre_Configuration& c = b.config();
};

// ---------------------------------------------------------------------------------------
// Layout and opening

TEST_F(Configuration, TextesDesControles) {
    // The gap between the two parts is exactly 67 spaces, and the equality fails if the padding
    // changes by one.
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Trelvane Configuration") + QString(67, QLatin1Char(' ')) + QStringLiteral("Ostaric"));
    // Opens at a size that fits a 1366 x 768 laptop (title bar and task bar left out), and can
    // be made smaller or larger.
    EXPECT_LE(c.width(), 1366);
    // 768 less 690 leaves 78 pixels of height for the title bar and the task bar.
    EXPECT_LE(c.height(), 690);
    // Strict comparisons on both sides: a window of fixed size has its minimum, height and maximum
    // equal, and would fail here.
    EXPECT_LT(c.minimumHeight(), c.height());
    EXPECT_GT(c.maximumHeight(), c.height());
    // Two titles differ by one capital: "Fichier Pilotes" is the box that names the entrants file,
    // "Fichier pilotes" the box around the listing. The comparison is case-sensitive, so swapping
    // them is caught.
    const std::pair<const char*, const char*> groupes[] = {
        {"Groupe_creation_course", "Création / Modification Course"}, {"groupe_nom_course", "Nom de la course"},
        {"groupe_type_de_course", "Type de course"}, {"groupe_nbre_manche_endurance", "Nbre de Manche"},
        {"Groupe_fichier_pilotes", "Fichier Pilotes"}, {"Groupe_rep_travail", "Répertoire de travail"},
        {"Groupe_listing_pilotes", "Fichier pilotes"},
    };
    for (const auto& [groupe, titre] : groupes)
        EXPECT_EQ(controle<QGroupBox>(&c, groupe)->title(), QString::fromUtf8(titre)) << groupe;
    const std::pair<const char*, const char*> boutons[] = {
        {"boutton_creation_course", "Création"}, {"boutton_modification_course", "Modification"},
        {"boutton_sprint", "Sprint"}, {"boutton_endurance", "Endurance"},
        {"Boutton_Constitution_des_groupes", "Constitution et Configuration des groupes"},
        {"chercher_fichier_pilotes", "Chercher"}, {"chercher_rep_de_travail", "Chercher"},
        {"Boutton_enregistrer_sous", "Enregistrer sous..."}, {"Boutton_enregistrer", "Enregistrer"},
    };
    // Looked up by the common base class, because the table mixes radio buttons (mode and race
    // type) with push buttons.
    for (const auto& [bouton, texte] : boutons)
        EXPECT_EQ(controle<QAbstractButton>(&c, bouton)->text(), QString::fromUtf8(texte)) << bouton;
    EXPECT_EQ(controle<QLabel>(&c, "Label_nbre_manche")->text(), QStringLiteral("Nombre de manches"));
    EXPECT_EQ(controle<QLabel>(&c, "Label2")->text(), QStringLiteral("Liste des Pilotes"));
    // Comic Sans MS for the controls, Tahoma for the window (and so for the listing).
    EXPECT_EQ(c.font().family(), QStringLiteral("Tahoma"));
    // QFont::family() returns the family that was asked for, not the one the system found to draw
    // with, so these checks do not need the fonts to be installed.
    EXPECT_EQ(b.edit("Edit_nom_de_course")->font().family(), QStringLiteral("Comic Sans MS"));
    EXPECT_EQ(controle<QGroupBox>(&c, "Groupe_listing_pilotes")->font().family(), QStringLiteral("Comic Sans MS"));
    // Qt passes a parent's font down to its children. The listing sits in a group set in Comic
    // Sans MS, so it must be given Tahoma explicitly to pass.
    EXPECT_EQ(controle<QPlainTextEdit>(&c, "Memo_listing_pilotes")->font().family(), QStringLiteral("Tahoma"));
}

TEST_F(Configuration, AOuverture) {
    verifier(c, a_l_ouverture);
    // The mode starts with neither button ticked, while the race type starts on Sprint: the two
    // pairs are independent of one another.
    EXPECT_FALSE(controle<QRadioButton>(&c, "boutton_creation_course")->isChecked());
    EXPECT_FALSE(controle<QRadioButton>(&c, "boutton_modification_course")->isChecked());
    EXPECT_TRUE(controle<QRadioButton>(&c, "boutton_sprint")->isChecked());
    EXPECT_EQ(b.edit("Edit_nbre_manche")->text(), QStringLiteral("1"));
    // The text and the count are checked apart because they can differ: text that is not a number
    // leaves the previous count in place.
    EXPECT_EQ(c.nbre_manches(), 1);
    EXPECT_TRUE(c.chemin_configuration().isEmpty());
}

// ---------------------------------------------------------------------------------------
// The columns of the visibility table

TEST_F(Configuration, ApresCreation) {
    // Something to clear first: a race opened in "Modification".
    b.modifier(b.ecrire_cfg(QStringLiteral("Ancienne"), QStringLiteral("Endurance"), b.ecrire_engages(engages_course)));
    // Stops the test if the group is not shown yet, since "left as it was" would prove nothing
    // from a hidden group.
    ASSERT_TRUE(controle<QGroupBox>(&c, "groupe_nbre_manche_endurance")->isVisible());

    cliquer(&c, "boutton_creation_course");
    // The heat-count group is left as it was (shown here).
    verifier(c, {true, true, false, false, true});
    EXPECT_TRUE(b.edit("Edit_nom_de_course")->text().isEmpty());
    EXPECT_TRUE(b.edit("Edit_fichier_pilotes")->text().isEmpty());
    EXPECT_TRUE(b.edit("Edit_rep_de_travail")->text().isEmpty());
    EXPECT_TRUE(b.listing().isEmpty());
    EXPECT_TRUE(c.chemin_configuration().isEmpty());
    // Starting a new race empties the edits and the listing but leaves the race type alone, here
    // the Endurance read from the earlier file.
    EXPECT_TRUE(controle<QRadioButton>(&c, "boutton_endurance")->isChecked());

    // From a fresh opening the heat-count group stays hidden.
    b.fermer();
    // The earlier Endurance choice outlives closing, yet the heat-count group comes back hidden:
    // its visibility is reset on its own and not worked out again from the race type.
    b.ouvrir();
    cliquer(&c, "boutton_creation_course");
    verifier(c, {true, false, false, false, true});
}

TEST_F(Configuration, ApresModificationDUneCourseDeSprint) {
    const QString engages = b.ecrire_engages(engages_course);
    // The semicolon in the name is deliberate. The configuration file holds one value per line
    // (name, entrants file, directory, type), so the name must come back whole, unlike the fields
    // of an entrants file.
    const QString cfg = b.ecrire_cfg(QStringLiteral("Trophée; du Nord"), QStringLiteral("Sprint"), engages);
    b.modifier(cfg);
    verifier(c, {true, false, true, true, true});
    EXPECT_EQ(b.plateforme.titres_choix.last(), QStringLiteral("Ouverture Fichier de Configuration"));
    EXPECT_EQ(b.plateforme.filtres_choix.last(), QStringLiteral("Configuration (*.cfg);;Tous les fichiers (*.*)"));
    EXPECT_EQ(c.chemin_configuration(), cfg);
    EXPECT_EQ(b.edit("Edit_nom_de_course")->text(), QStringLiteral("Trophée; du Nord"));
    EXPECT_EQ(b.edit("Edit_fichier_pilotes")->text(), engages);
    EXPECT_EQ(b.edit("Edit_rep_de_travail")->text(), b.rep());
    EXPECT_TRUE(controle<QRadioButton>(&c, "boutton_sprint")->isChecked());
    EXPECT_EQ(b.listing(), listing_course);
    // The list of disciplines starts with an empty entry, then gives the disciplines in the order
    // they are first met. Quad appears once for its two entrants.
    EXPECT_EQ(c.analyse().liste_disciplines, (QStringList{QString(), QStringLiteral("Quad"), QStringLiteral("Moto")}));
    // Numbers are compared by value: of 12, 7 and "023" the greatest is 23, although the listing
    // still shows "023".
    EXPECT_EQ(c.analyse().plus_grand_dossard(), 23);
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

TEST_F(Configuration, ApresModificationDUneCourseDEndurance) {
    // Only "Sprint" exactly is a sprint race.
    for (const QString& type : {QStringLiteral("Endurance"), QStringLiteral("sprint"), QString()}) {
        SCOPED_TRACE(type.toStdString());
        b.ouvrir();
        // Closing keeps the race type, so without this click the second and third rounds would
        // start on Endurance, and the tick checked below would prove nothing about the file just
        // read.
        cliquer(&c, "boutton_sprint");
        b.modifier(b.ecrire_cfg(QStringLiteral("24 h"), type, b.ecrire_engages(engages_course)));
        verifier(c, {true, true, false, true, true});
        EXPECT_TRUE(controle<QRadioButton>(&c, "boutton_endurance")->isChecked());
        EXPECT_FALSE(controle<QRadioButton>(&c, "boutton_sprint")->isChecked());
        // The heat count is not in the file.
        EXPECT_EQ(b.edit("Edit_nbre_manche")->text(), QStringLiteral("1"));
        b.fermer();
    }
}

TEST_F(Configuration, ModificationAnnulee) {
    // An empty answer stands for a cancelled file chooser.
    b.modifier(QString());
    EXPECT_EQ(b.plateforme.nbre_bips, 1);
    // Cancelling also takes back the tick, so the window does not claim to be modifying a race
    // that was not opened.
    EXPECT_FALSE(controle<QRadioButton>(&c, "boutton_modification_course")->isChecked());
    EXPECT_TRUE(c.chemin_configuration().isEmpty());
    verifier(c, a_l_ouverture);
    // It can be chosen again at once.
    const QString cfg = b.ecrire_cfg(QStringLiteral("Trophée"), QStringLiteral("Sprint"), b.ecrire_engages(engages_course));
    b.modifier(cfg);
    EXPECT_TRUE(controle<QRadioButton>(&c, "boutton_modification_course")->isChecked());
    EXPECT_EQ(c.chemin_configuration(), cfg);
}

TEST_F(Configuration, ModificationDUnFichierIllisible) {
    cliquer(&c, "boutton_creation_course");
    // Gives the edit something to lose: a failed read that emptied the fields would be caught by
    // the last check.
    taper(b.edit("Edit_nom_de_course"), QStringLiteral("En cours"));
    const QString absent = b.rep() + QStringLiteral("absent.cfg");
    b.modifier(absent);
    EXPECT_EQ(b.plateforme.erreurs, QStringList{QStringLiteral("Fichier introuvable")});
    // The path is kept, the edits keep what they held.
    EXPECT_EQ(c.chemin_configuration(), absent);
    EXPECT_EQ(b.edit("Edit_nom_de_course")->text(), QStringLiteral("En cours"));
}

TEST_F(Configuration, ModificationAvecUnDossardIncorrect) {
    const QString engages = b.ecrire_engages(engages_course + QStringList{QStringLiteral("4 ;Quad;Junior;M;Espace;250;0")});
    b.modifier(b.ecrire_cfg(QStringLiteral("Trophée"), QStringLiteral("Sprint"), engages));
    EXPECT_EQ(b.plateforme.erreurs, QStringList{QStringLiteral("Fichier « engages.csv », ligne 4 « 4 ;Quad;Junior;M;Espace;250;0 » : "
                                                               "'4 ' n'est pas une valeur entière correcte.")});
    // Nothing is listed; the steps after the analysis are not carried out.
    EXPECT_TRUE(b.listing().isEmpty());
    EXPECT_EQ(c.analyse().nbre_disciplines(), 0);
    EXPECT_TRUE(c.analyse().fiches.empty());
    // The window is left partly shown. The race type and the listing are revealed before the
    // analysis runs, the name and the save buttons after it, so a failure in between separates
    // them. Moving those steps would change these four results.
    EXPECT_TRUE(controle<QGroupBox>(&c, "groupe_type_de_course")->isVisible());
    EXPECT_TRUE(controle<QGroupBox>(&c, "Groupe_listing_pilotes")->isVisible());
    EXPECT_FALSE(controle<QGroupBox>(&c, "groupe_nom_course")->isVisible());
    EXPECT_FALSE(controle<QPushButton>(&c, "Boutton_enregistrer")->isVisible());
}

// ---------------------------------------------------------------------------------------
// Entrants file, working directory, race type

TEST_F(Configuration, ChoixDesFichiersEtDuRepertoire) {
    const QString engages = b.ecrire_engages(engages_course);
    // Creating a race goes through two choosers, the entrants file and then the directory, and the
    // titles below are checked in that order.
    b.creer(QStringLiteral("Trophée"), engages, b.dossier.path());
    EXPECT_EQ(b.plateforme.titres_choix,
              (QStringList{QStringLiteral("Ouverture Fichier des Pilotes"), QStringLiteral("Choisir le répertoire de destination :")}));
    EXPECT_EQ(b.plateforme.filtres_choix.first(), QStringLiteral("Fichier Pilotes (*.csv);;Tous les fichiers (*.*)"));
    EXPECT_EQ(b.edit("Edit_fichier_pilotes")->text(), engages);
    // The chosen folder followed by the path separator.
    EXPECT_EQ(b.edit("Edit_rep_de_travail")->text(), QDir::toNativeSeparators(b.dossier.path()) + QDir::separator());
    EXPECT_TRUE(controle<QGroupBox>(&c, "Groupe_listing_pilotes")->isVisible());
    EXPECT_EQ(b.listing(), listing_course);

    // Cancelled choosers change nothing.
    b.plateforme.reponses_choix = {QString(), QString()};
    cliquer(&c, "chercher_fichier_pilotes");
    cliquer(&c, "chercher_rep_de_travail");
    EXPECT_EQ(b.edit("Edit_fichier_pilotes")->text(), engages);
    EXPECT_EQ(b.edit("Edit_rep_de_travail")->text(), QDir::toNativeSeparators(b.rep()));
    EXPECT_EQ(b.listing(), listing_course);

    // A drive's root folder gets its separator all the same, twice in all.
    const QString racine = QDir::toNativeSeparators(QDir::rootPath());
    b.plateforme.reponses_choix.push_back(racine);
    cliquer(&c, "chercher_rep_de_travail");
    EXPECT_EQ(b.edit("Edit_rep_de_travail")->text(), racine + QDir::separator());
}

TEST_F(Configuration, UnClicSurLeGroupeDuListingRelitLeFichier) {
    const QString engages = b.ecrire_engages(engages_course);
    b.creer(QStringLiteral("Trophée"), engages, b.dossier.path());
    // Writes over the same engages.csv behind the window's back, so the old listing stays on
    // screen until something makes the window read the file again.
    b.ecrire_engages({QStringLiteral("5;Kart;Senior;F;Inès Crémieux;KZ2;0")});
    // A click in the listing itself changes nothing.
    QTest::mouseClick(controle<QPlainTextEdit>(&c, "Memo_listing_pilotes")->viewport(), Qt::LeftButton);
    // The click goes to the viewport, which is the widget that receives the mouse in a scrolling
    // text edit. It must not reach the group box behind it, or the file would be read again.
    EXPECT_EQ(b.listing(), listing_course);
    // A click on the group box, beside the listing.
    QTest::mouseClick(controle<QGroupBox>(&c, "Groupe_listing_pilotes"), Qt::LeftButton, {}, QPoint(6, 300));
    // The point (6, 300) is 6 pixels from the left edge of the group, which puts it in the margin
    // and not on the listing.
    EXPECT_EQ(b.listing(), QStringList{QStringLiteral("5  Kart  Senior  F  Inès Crémieux")});
    // The disciplines are rebuilt from nothing: Quad and Moto are gone, and Kart follows the empty
    // first entry.
    EXPECT_EQ(c.analyse().liste_disciplines, (QStringList{QString(), QStringLiteral("Kart")}));
}

// Walks through the four combinations of race type and entrants file. The heat count follows the
// type, the listing follows the file, and the groups button needs Sprint and the file together.
TEST_F(Configuration, SprintEtEndurance) {
    cliquer(&c, "boutton_creation_course");
    // Without an entrants file "Sprint" does not offer the groups.
    cliquer(&c, "boutton_endurance");
    verifier(c, {true, true, false, false, true});
    cliquer(&c, "boutton_sprint");
    verifier(c, {true, false, false, false, true});
    b.plateforme.reponses_choix.push_back(b.ecrire_engages(engages_course));
    // The file is chosen while Sprint is ticked; going to Endurance and back then shows that the
    // groups button is taken away and offered again.
    cliquer(&c, "chercher_fichier_pilotes");
    cliquer(&c, "boutton_endurance");
    verifier(c, {true, true, false, true, true});
    cliquer(&c, "boutton_sprint");
    verifier(c, {true, false, true, true, true});
}

// "Sprint" is ticked when the window first opens: naming the entrants file is enough for the
// groups to be offered, and ticking "Sprint" again keeps them.
TEST_F(Configuration, SprintDejaCocheOffreLesGroupes) {
    ASSERT_TRUE(controle<QRadioButton>(&c, "boutton_sprint")->isChecked());
    b.creer(QStringLiteral("Trophée"), b.ecrire_engages(engages_course), b.dossier.path());
    verifier(c, {true, false, true, true, true});
    cliquer(&c, "boutton_sprint");
    verifier(c, {true, false, true, true, true});
    // The click has to open the groups window; the empty last function means nothing is done in it
    // while it is up. The same call is expected to give false when there is no discipline to
    // arrange.
    EXPECT_TRUE(pendant_modal(b.groupes(), [&]() { cliquer(&c, "Boutton_Constitution_des_groupes"); }, []() {}));
}

// ---------------------------------------------------------------------------------------
// Heat count

TEST_F(Configuration, NombreDeManches) {
    // The count is read again at each change of the text, not when the edit is left, so half-typed
    // values are judged too. The checks below depend on exactly which texts the edit passes
    // through.
    b.taper_nbre_manches(QStringLiteral("3"));
    EXPECT_EQ(c.nbre_manches(), 3);
    // "0" beeps and shows "1".
    b.taper_nbre_manches(QStringLiteral("0"));
    EXPECT_EQ(b.plateforme.nbre_bips, 1);
    EXPECT_EQ(b.edit("Edit_nbre_manche")->text(), QStringLiteral("1"));
    EXPECT_EQ(c.nbre_manches(), 1);
    // "00" and a negative count (pasted) are accepted as they are.
    b.edit("Edit_nbre_manche")->selectAll();
    // insert() replaces the selection in a single change. Typed key by key, the first "0" would
    // already have beeped and been turned into "1", and "00" would not be reached.
    b.edit("Edit_nbre_manche")->insert(QStringLiteral("00"));
    EXPECT_EQ(c.nbre_manches(), 0);
    b.edit("Edit_nbre_manche")->selectAll();
    b.edit("Edit_nbre_manche")->insert(QStringLiteral("-2"));
    EXPECT_EQ(c.nbre_manches(), -2);
    // Still the one beep from the typed "0": neither "00" nor "-2" added another.
    EXPECT_EQ(b.plateforme.nbre_bips, 1);
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
    // Emptying the edit reports the conversion error once and keeps the count.
    QTest::keyClick(b.edit("Edit_nbre_manche"), Qt::Key_End);
    // Backspace turns "-2" into "-", then into an empty text. Neither is a number, so each gives
    // one error, and the typed "x" gives the third while the count stays at -2.
    QTest::keyClick(b.edit("Edit_nbre_manche"), Qt::Key_Backspace);
    EXPECT_EQ(b.plateforme.erreurs, QStringList{QStringLiteral("'-' n'est pas une valeur entière correcte")});
    QTest::keyClick(b.edit("Edit_nbre_manche"), Qt::Key_Backspace);
    EXPECT_EQ(b.plateforme.erreurs.last(), QStringLiteral("'' n'est pas une valeur entière correcte"));
    taper(b.edit("Edit_nbre_manche"), QStringLiteral("x"));
    EXPECT_EQ(b.plateforme.erreurs.size(), 3);
    EXPECT_EQ(c.nbre_manches(), -2);
    // Typing a negative count passes through "-", reported likewise.
    b.taper_nbre_manches(QStringLiteral("-4"));
    // Three errors so far plus one for "-" makes four. The typing replaces the old "x" in one
    // step; emptying the edit first would have added a fifth error for the empty text.
    EXPECT_EQ(b.plateforme.erreurs.size(), 4);
    EXPECT_EQ(c.nbre_manches(), -4);
}

// ---------------------------------------------------------------------------------------
// Saving

TEST_F(Configuration, PremierEnregistrementParLeDialogueLeSecondDirect) {
    const QString engages = b.ecrire_engages(engages_course);
    b.creer(QStringLiteral("Trophée des Écureuils"), engages, b.dossier.path());
    const QString cfg = b.rep() + QStringLiteral("trophee.cfg");
    b.plateforme.reponses_choix.push_back(cfg);
    cliquer(&c, "Boutton_enregistrer");
    EXPECT_EQ(b.plateforme.titres_choix.last(), QStringLiteral("Sauvegarde Fichier Configuration"));
    EXPECT_EQ(b.plateforme.filtres_choix.last(), QStringLiteral("*.cfg (*.cfg)"));
    // The name offered in the dialog is the race's name followed by ".cfg"; the user here picks
    // another one, and the chosen path is the one kept.
    EXPECT_EQ(b.plateforme.noms_proposes, QStringList{QStringLiteral("Trophée des Écureuils.cfg")});
    EXPECT_EQ(c.chemin_configuration(), cfg);
    // Compared as raw bytes, so encoding and line ends count as well as the four values: name,
    // entrants file, directory and type, in that order.
    EXPECT_EQ(b.octets(QStringLiteral("trophee.cfg")),
              fichier({QStringLiteral("Trophée des Écureuils"), engages, QDir::toNativeSeparators(b.rep()), QStringLiteral("Sprint")}));
    // A sprint race writes no planning.
    EXPECT_FALSE(b.existe(NOM_FICHIER_PLANNING));

    // The second save goes straight to the same file.
    const int choix = b.plateforme.titres_choix.size();
    taper(b.edit("Edit_nom_de_course"), QStringLiteral(" 2026"));
    cliquer(&c, "Boutton_enregistrer");
    EXPECT_EQ(b.plateforme.titres_choix.size(), choix);
    EXPECT_EQ(b.octets(QStringLiteral("trophee.cfg")),
              fichier({QStringLiteral("Trophée des Écureuils 2026"), engages, QDir::toNativeSeparators(b.rep()), QStringLiteral("Sprint")}));
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
    // A normal save opens no message box; its result is shown in the window itself.
    EXPECT_TRUE(b.plateforme.informations.isEmpty());
}

// Each save says, under the buttons, when and where it wrote the configuration (and the planning
// of an endurance race).
TEST_F(Configuration, LEnregistrementDitOu) {
    const QString engages = b.ecrire_engages(engages_course);
    const QString cfg = b.rep() + QStringLiteral("trophee.cfg");
    QLabel* ligne = controle<QLabel>(&c, "Label_enregistrement");
    b.creer(QStringLiteral("Trophée"), engages, b.dossier.path());
    // Nothing has been saved yet, so the line starts out empty.
    EXPECT_TRUE(ligne->text().isEmpty());
    b.plateforme.reponses_choix.push_back(cfg);
    cliquer(&c, "Boutton_enregistrer");
    // The time comes from the bench's clock, which stands at 14:00, so the text can be compared in
    // full.
    EXPECT_EQ(ligne->text(), QStringLiteral("Configuration enregistrée à 14:00 dans « %1 ».").arg(QDir::toNativeSeparators(cfg)));
    EXPECT_TRUE(ligne->isVisible());

    // 5 x 60 x 1000 is 300,000 milliseconds, five minutes, which moves the clock from 14:00 to
    // 14:05.
    b.plateforme.avancer(5 * 60 * 1000);
    b.plateforme.reponses_questions.push_back(false); // no copy of the entrants list
    cliquer(&c, "boutton_endurance");
    cliquer(&c, "Boutton_enregistrer");
    // arg() with both paths at once fills %1 and %2 in one pass, so a "%2" that happened to be in
    // the first path would not be replaced.
    EXPECT_EQ(ligne->text(), QStringLiteral("Configuration enregistrée à 14:05 dans « %1 ». Planning écrit dans « %2 ».")
                                 .arg(QDir::toNativeSeparators(cfg), QDir::toNativeSeparators(chemin_planning(b.rep()))));
    // A new race starts without it.
    b.creer(QStringLiteral("Autre"), engages, b.dossier.path());
    EXPECT_TRUE(ligne->text().isEmpty());
}

// Closing the window, by its close box or Escape, with changes not saved asks what becomes of
// them; "Annuler" keeps the window, "Ne pas enregistrer" gives them up, "Enregistrer" saves them
// (asking where for a new race) and says where before the window closes.
TEST_F(Configuration, FermetureAvecDesModificationsNonEnregistrees) {
    const QString engages = b.ecrire_engages(engages_course);
    const QString cfg = b.rep() + QStringLiteral("trophee.cfg");
    // The order counts as well: this list is compared whole with the buttons the question offered.
    const QStringList boutons{QStringLiteral("Enregistrer"), QStringLiteral("Ne pas enregistrer"), QStringLiteral("Annuler")};
    b.creer(QStringLiteral("Trophée"), engages, b.dossier.path());

    // Holds a single answer, used up by the first closing. Escape then finds the list empty.
    b.plateforme.reponses_boutons = {QStringLiteral("Annuler")};
    b.fermer();
    QTest::keyClick(&c, Qt::Key_Escape); // no answer: the box closed, which is "Annuler"
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(b.edit("Edit_nom_de_course")->text(), QStringLiteral("Trophée"));
    // Fatal, because the lines below read entry 0 of the lists. Two sets of buttons show that the
    // close box and Escape both asked.
    ASSERT_EQ(b.plateforme.boutons_proposes.size(), 2);
    EXPECT_EQ(b.plateforme.boutons_proposes.at(0), boutons);
    // For a race not saved yet, the text warns that saving will first ask for a file; once a file
    // is open it names that file instead, as checked at the end of this test.
    EXPECT_EQ(b.plateforme.questions.at(0),
              QStringLiteral("Les modifications de la course « Trophée » ne sont pas enregistrées.\n\n« Enregistrer » "
                             "demande où enregistrer son fichier de configuration, puis ferme la fenêtre ; « Ne pas "
                             "enregistrer » ferme la fenêtre sans les garder ; « Annuler » revient à la fenêtre."));

    // "Enregistrer", the save dialog cancelled: nothing written, the window stays.
    b.plateforme.reponses_boutons = {QStringLiteral("Enregistrer")};
    // The empty answer cancels the file dialog. Cancelling the save must cancel the closing too,
    // or the changes would be lost although the user had asked to keep them.
    b.plateforme.reponses_choix.push_back(QString());
    b.fermer();
    EXPECT_TRUE(c.isVisible());
    EXPECT_FALSE(b.existe(QStringLiteral("trophee.cfg")));

    // "Enregistrer", the file chosen: saved, said where, closed.
    b.plateforme.reponses_boutons = {QStringLiteral("Enregistrer")};
    b.plateforme.reponses_choix.push_back(cfg);
    b.fermer();
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(b.octets(QStringLiteral("trophee.cfg")),
              fichier({QStringLiteral("Trophée"), engages, QDir::toNativeSeparators(b.rep()), QStringLiteral("Sprint")}));
    // The line under the buttons goes out of sight with the window, so here the same sentence is
    // given as a message. A single entry also shows that the cancelled attempts above announced
    // nothing.
    EXPECT_EQ(b.plateforme.informations,
              QStringList{QStringLiteral("Configuration enregistrée à 14:00 dans « %1 ».").arg(QDir::toNativeSeparators(cfg))});

    // Opened again and closed unchanged: no question.
    const qsizetype questions = b.plateforme.questions.size();
    b.ouvrir();
    b.modifier(cfg);
    b.fermer();
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(b.plateforme.questions.size(), questions);

    // Changed, then "Ne pas enregistrer": closed, the file as it was.
    b.ouvrir();
    b.modifier(cfg);
    taper(b.edit("Edit_nom_de_course"), QStringLiteral(" 2026"));
    b.plateforme.reponses_boutons = {QStringLiteral("Ne pas enregistrer")};
    b.fermer();
    EXPECT_FALSE(c.isVisible());
    // The first line of the file is the race's name, and " 2026" must not have reached it.
    EXPECT_EQ(b.lire(QStringLiteral("trophee.cfg")).first(), QStringLiteral("Trophée"));

    // Changed, then "Enregistrer" by Escape: the opened file is rewritten, no dialog.
    b.ouvrir();
    b.modifier(cfg);
    taper(b.edit("Edit_nom_de_course"), QStringLiteral(" 2027"));
    // Counted after opening the race, because opening it goes through a chooser of its own.
    const qsizetype dialogues = b.plateforme.titres_choix.size();
    b.plateforme.reponses_boutons = {QStringLiteral("Enregistrer")};
    QTest::keyClick(&c, Qt::Key_Escape);
    EXPECT_FALSE(c.isVisible());
    EXPECT_TRUE(b.plateforme.questions.last().contains(
        QStringLiteral("« Enregistrer » les enregistre dans « %1 »").arg(QDir::toNativeSeparators(cfg))));
    EXPECT_EQ(b.plateforme.titres_choix.size(), dialogues);
    EXPECT_EQ(b.lire(QStringLiteral("trophee.cfg")).first(), QStringLiteral("Trophée 2027"));
}

TEST_F(Configuration, EnregistrerApresModificationReecritLeFichierOuvert) {
    const QString cfg = b.ecrire_cfg(QStringLiteral("Trophée"), QStringLiteral("Sprint"), b.ecrire_engages(engages_course));
    b.modifier(cfg);
    cliquer(&c, "boutton_endurance");
    b.taper_nbre_manches(QStringLiteral("2"));
    // Taken after the race was opened, so that opening it is already counted and the save has to
    // add nothing.
    const int choix = b.plateforme.titres_choix.size();
    cliquer(&c, "Boutton_enregistrer");
    EXPECT_EQ(b.plateforme.titres_choix.size(), choix);
    // The type changed in the window is written back, while the entrants file and the directory
    // stay as they were read.
    EXPECT_EQ(b.lire(QStringLiteral("course.cfg")),
              (QStringList{QStringLiteral("Trophée"), b.rep() + QStringLiteral("engages.csv"), b.rep(), QStringLiteral("Endurance")}));
    // With two heats each planning line carries the race's name and the heat's number, counted
    // from 1, then the name of the entrants list.
    EXPECT_EQ(b.lire(NOM_FICHIER_PLANNING), (QStringList{QStringLiteral("Trophée Manche N°1;Liste des engagés"),
                                                         QStringLiteral("Trophée Manche N°2;Liste des engagés")}));
}

TEST_F(Configuration, EnregistrementAvecUnChampVide) {
    const QString engages = b.ecrire_engages(engages_course);
    const QString dossier = b.dossier.path();
    // std::function gives the three lambdas, each of a different type, one type that an array can
    // hold.
    const std::function<void()> vider[] = {
        [&]() { b.edit("Edit_nom_de_course")->clear(); },
        [&]() { b.edit("Edit_fichier_pilotes")->clear(); },
        [&]() { b.edit("Edit_rep_de_travail")->clear(); },
    };
    for (const auto& vider_un_champ : vider) {
        b.creer(QStringLiteral("Trophée"), engages, dossier);
        vider_un_champ();
        for (QPushButton* bouton : {controle<QPushButton>(&c, "Boutton_enregistrer"), controle<QPushButton>(&c, "Boutton_enregistrer_sous")}) {
            // Emptied before each click, so the check proves one message per click: three empty
            // fields by two buttons, six refusals.
            b.plateforme.informations.clear();
            bouton->click();
            EXPECT_EQ(b.plateforme.informations, QStringList{QStringLiteral("Tous les champs ne sont pas renseignés")});
        }
    }
    // No dialog, no file; the path of an opened configuration is kept.
    EXPECT_EQ(b.plateforme.titres_choix.count(QStringLiteral("Sauvegarde Fichier Configuration")), 0);
    EXPECT_EQ(QDir(b.dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("engages.csv")});
    const QString cfg = b.ecrire_cfg(QStringLiteral("Trophée"), QStringLiteral("Sprint"), engages);
    b.modifier(cfg);
    b.edit("Edit_nom_de_course")->clear();
    cliquer(&c, "Boutton_enregistrer");
    EXPECT_EQ(c.chemin_configuration(), cfg);
    // The refusal comes before anything is written: the file keeps its old name line although the
    // edit is now empty.
    EXPECT_EQ(b.lire(QStringLiteral("course.cfg")).first(), QStringLiteral("Trophée"));
}

TEST_F(Configuration, EnregistrementAnnule) {
    b.creer(QStringLiteral("Trophée"), b.ecrire_engages(engages_course), b.dossier.path());
    b.plateforme.reponses_choix.push_back(QString());
    cliquer(&c, "Boutton_enregistrer_sous");
    // The path stays empty after a cancelled dialog, so the race still counts as one that has no
    // file.
    EXPECT_TRUE(c.chemin_configuration().isEmpty());
    EXPECT_EQ(QDir(b.dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("engages.csv")});
}

TEST_F(Configuration, PlanningDEnduranceSelonLeNombreDeManches) {
    struct Cas {
        const char* saisie;
        // True puts the text in as one change. "00" needs it, since a typed "0" is replaced by "1"
        // at once.
        bool coller;
        QStringList planning;
    };
    // One heat gives the race's name alone, three give "Manche N°1" to "Manche N°3", and a count
    // of zero gives no line at all.
    const Cas cas[] = {
        {"1", false, {QStringLiteral("Endurance d'été;Liste des engagés")}},
        {"3", false, {QStringLiteral("Endurance d'été Manche N°1;Liste des engagés"),
                      QStringLiteral("Endurance d'été Manche N°2;Liste des engagés"),
                      QStringLiteral("Endurance d'été Manche N°3;Liste des engagés")}},
        {"00", true, {}},
    };
    const QString engages = b.ecrire_engages(engages_course);
    for (const Cas& cas_ : cas) {
        SCOPED_TRACE(cas_.saisie);
        // A new race for each round clears the path kept from the last one, so the save asks for a
        // file again and uses the answer queued below.
        b.creer(QStringLiteral("Endurance d'été"), engages, b.dossier.path());
        cliquer(&c, "boutton_endurance");
        if (cas_.coller) {
            b.edit("Edit_nbre_manche")->selectAll();
            b.edit("Edit_nbre_manche")->insert(QString::fromLatin1(cas_.saisie));
        } else {
            b.taper_nbre_manches(QString::fromLatin1(cas_.saisie));
        }
        b.plateforme.reponses_choix.push_back(b.rep() + QStringLiteral("ete.cfg"));
        cliquer(&c, "Boutton_enregistrer");
        EXPECT_EQ(b.lire(NOM_FICHIER_PLANNING), cas_.planning);
        EXPECT_EQ(b.lire(QStringLiteral("ete.cfg")).last(), QStringLiteral("Endurance"));
    }
    // "00": the planning file exists and is empty.
    EXPECT_EQ(b.octets(NOM_FICHIER_PLANNING), QByteArray());
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

TEST_F(Configuration, TropDeManchesRienNEstEcrit) {
    b.creer(QStringLiteral("24 h"), b.ecrire_engages(engages_course), b.dossier.path());
    cliquer(&c, "boutton_endurance");
    b.taper_nbre_manches(QStringLiteral("100000"));
    b.plateforme.reponses_choix.push_back(b.rep() + QStringLiteral("24h.cfg"));
    cliquer(&c, "Boutton_enregistrer");
    // Fatal because the next line reads the first entry. A single error also shows that the digits
    // typed one by one raised none and that the refusal comes from the save.
    ASSERT_EQ(b.plateforme.erreurs.size(), 1);
    EXPECT_TRUE(b.plateforme.erreurs.first().startsWith(QStringLiteral("Le nombre de manches 100000 est trop grand")));
    // The count is checked before either file is written: a refused planning must not leave a
    // configuration behind that says Endurance.
    EXPECT_FALSE(b.existe(QStringLiteral("24h.cfg")));
    EXPECT_FALSE(b.existe(NOM_FICHIER_PLANNING));
}

// The race's name names its configuration file and an endurance race's heats: one that Windows
// could not hold as a file name is refused before the file dialog, and nothing is written.
TEST_F(Configuration, UnNomDeCourseQueWindowsNePeutPasPorterEstRefuse) {
    const QString engages = b.ecrire_engages(engages_course);
    // Each name breaks a different Windows rule: a forbidden character, a final point, a device
    // name. "Aux" is recognised whatever its capitals, and the message quotes it as "AUX".
    const struct {
        const char* nom;
        const char* raison;
    } cas[] = {
        {"Endurance 14:00", "le caractère « : » y est refusé"},
        {"24 h.", "Windows ôterait son point final, et le fichier porterait un autre nom"},
        {"Aux", "« AUX » est réservé aux périphériques de Windows"},
    };
    for (const auto& c_ : cas) {
        SCOPED_TRACE(c_.nom);
        b.creer(QString::fromUtf8(c_.nom), engages, b.dossier.path());
        cliquer(&c, "boutton_endurance");
        b.taper_nbre_manches(QStringLiteral("1"));
        // Leaves in the list just what the save reports.
        b.plateforme.erreurs.clear();
        // Queued although it must not be used: if the name were let through, the save would have a
        // file to write to and the checks on the folder would show it.
        b.plateforme.reponses_choix.push_back(b.rep() + QStringLiteral("course.cfg"));
        cliquer(&c, "Boutton_enregistrer");
        EXPECT_EQ(b.plateforme.erreurs,
                  QStringList{QStringLiteral("Le nom de la course ne convient pas : « %1 » ne peut pas nommer un fichier sous "
                                             "Windows : %2.\n\nRien n'a été enregistré : changez le nom de la course, puis "
                                             "enregistrez de nouveau.")
                                  .arg(QString::fromUtf8(c_.nom), QString::fromUtf8(c_.raison))});
        EXPECT_EQ(b.plateforme.titres_choix.count(QStringLiteral("Sauvegarde Fichier Configuration")), 0);
        EXPECT_EQ(QDir(b.dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("engages.csv")});
        // The answer was not used, so it is dropped here; left in place, it could be handed to the
        // choosers of the next round's new race.
        b.plateforme.reponses_choix.clear();
    }
    // Renamed, the race is saved.
    b.edit("Edit_nom_de_course")->setText(QStringLiteral("Endurance 14h00"));
    b.plateforme.reponses_choix.push_back(b.rep() + QStringLiteral("course.cfg"));
    cliquer(&c, "Boutton_enregistrer");
    EXPECT_EQ(b.lire(NOM_FICHIER_PLANNING), QStringList{QStringLiteral("Endurance 14h00;Liste des engagés")});
}

TEST_F(Configuration, UneCourseDEnduranceRouverteMontreUneManche) {
    const QString engages = b.ecrire_engages(engages_course);
    b.creer(QStringLiteral("24 h"), engages, b.dossier.path());
    cliquer(&c, "boutton_endurance");
    b.taper_nbre_manches(QStringLiteral("4"));
    b.plateforme.reponses_choix.push_back(b.rep() + QStringLiteral("24h.cfg"));
    cliquer(&c, "Boutton_enregistrer");
    // Makes sure there are four lines to lose before the race is reopened.
    ASSERT_EQ(b.lire(NOM_FICHIER_PLANNING).size(), 4);
    b.fermer();

    b.ouvrir();
    b.modifier(b.rep() + QStringLiteral("24h.cfg"));
    EXPECT_EQ(b.edit("Edit_nbre_manche")->text(), QStringLiteral("1"));
    EXPECT_EQ(c.nbre_manches(), 1);
    cliquer(&c, "Boutton_enregistrer");
    // The configuration file does not hold the heat count, so a reopened race is back to 1. Saving
    // it without typing the count again replaces the four lines with one.
    EXPECT_EQ(b.lire(NOM_FICHIER_PLANNING), QStringList{QStringLiteral("24 h;Liste des engagés")});
}

TEST_F(Configuration, CopieDeLaListeDesEngagesProposee) {
    // The entrants file is kept elsewhere; its bytes go over unchanged (LF alone, no last end).
    QTemporaryDir ailleurs;
    const QString engages = ailleurs.filePath(QStringLiteral("inscrits.csv"));
    // \xE9 and \xE8 are é and è in a one-byte encoding and are not valid UTF-8 here, so a copy
    // that decoded and re-encoded the text would differ. A hexadecimal escape runs on as long as
    // hexadecimal digits follow: "l", "n" and ";" end these, but a letter from a to f would be
    // swallowed.
    const QByteArray octets("1;Quad;Junior;M;H\xE9l\xE8ne;250;0\n2;Quad;Senior;F;Zo\xE9;450;0");
    ecrire_octets(engages, octets);
    const QString liste = QStringLiteral("Liste des engagés");
    // Saves a new endurance race with the given answer to the copy question. Each call starts from
    // a new race, so the file dialog opens again and needs its own answer.
    const auto enregistrer = [&](bool reponse) {
        b.creer(QStringLiteral("24 h"), engages, b.dossier.path());
        cliquer(&c, "boutton_endurance");
        b.plateforme.reponses_questions.push_back(reponse);
        b.plateforme.reponses_choix.push_back(b.rep() + QStringLiteral("24h.cfg"));
        cliquer(&c, "Boutton_enregistrer");
    };

    enregistrer(false);
    ASSERT_EQ(b.plateforme.questions.size(), 1);
    // The question names the source file in full, since it lies outside the working directory.
    EXPECT_TRUE(b.plateforme.questions.first().contains(engages));
    EXPECT_FALSE(b.existe(liste));
    // Refusing the copy does not stop the save: the planning is written and still refers to the
    // list by name.
    EXPECT_TRUE(b.existe(NOM_FICHIER_PLANNING));

    enregistrer(true);
    ASSERT_EQ(b.plateforme.questions.size(), 2);
    EXPECT_EQ(b.octets(liste), octets);

    // Once the list is there, no question.
    enregistrer(true);
    // The third answer stays unused: the number of questions remains 2, whatever was queued.
    EXPECT_EQ(b.plateforme.questions.size(), 2);
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

// ---------------------------------------------------------------------------------------
// Groups button and closing

TEST_F(Configuration, LeBoutonDesGroupesSansDisciplineNeFaitRien) {
    // The configuration names an entrants file that does not exist. Unlike a missing configuration
    // file, this is not reported as an error; it just leaves no discipline.
    b.modifier(b.ecrire_cfg(QStringLiteral("Trophée"), QStringLiteral("Sprint"), b.rep() + QStringLiteral("absent.csv")));
    // The button must be visible, or the click would prove nothing about what it does without
    // disciplines.
    ASSERT_TRUE(controle<QPushButton>(&c, "Boutton_Constitution_des_groupes")->isVisible());
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
    EXPECT_FALSE(pendant_modal(b.groupes(), [&]() { cliquer(&c, "Boutton_Constitution_des_groupes"); }, []() {}));
}

TEST_F(Configuration, FermetureRemetLaFenetreAZero) {
    b.creer(QStringLiteral("24 h"), b.ecrire_engages(engages_course), b.dossier.path());
    cliquer(&c, "boutton_endurance");
    b.taper_nbre_manches(QStringLiteral("5"));
    b.plateforme.reponses_choix.push_back(b.rep() + QStringLiteral("24h.cfg"));
    // Saved before closing, so that closing has no changes to ask about.
    cliquer(&c, "Boutton_enregistrer");
    b.fermer();
    EXPECT_FALSE(c.isVisible());
    EXPECT_TRUE(c.chemin_configuration().isEmpty());
    EXPECT_TRUE(c.analyse().fiches.empty());
    // The reset state is one empty entry and not an empty list, the same first entry that comes
    // before the disciplines of a file that was read.
    EXPECT_EQ(c.analyse().liste_disciplines, QStringList{QString()});

    b.ouvrir();
    verifier(c, a_l_ouverture);
    EXPECT_FALSE(controle<QRadioButton>(&c, "boutton_creation_course")->isChecked());
    EXPECT_FALSE(controle<QRadioButton>(&c, "boutton_modification_course")->isChecked());
    for (QLineEdit* edit : {b.edit("Edit_nom_de_course"), b.edit("Edit_fichier_pilotes"), b.edit("Edit_rep_de_travail")})
        EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(b.listing().isEmpty());
    // Back from 5 to 1, in the edit and in the count alike.
    EXPECT_EQ(b.edit("Edit_nbre_manche")->text(), QStringLiteral("1"));
    EXPECT_EQ(c.nbre_manches(), 1);
    // The race type keeps the choice made before closing.
    EXPECT_TRUE(controle<QRadioButton>(&c, "boutton_endurance")->isChecked());
    // Escape closes the window the same way.
    cliquer(&c, "boutton_creation_course");
    // Creation was ticked but nothing was filled in, so there is no change to save and Escape
    // closes without a question.
    QTest::keyClick(&c, Qt::Key_Escape);
    EXPECT_FALSE(c.isVisible());
    // isVisible() is false for every child of a closed window and would prove nothing.
    // isVisibleTo() tells whether the group would show if the window did, so it really checks the
    // reset.
    EXPECT_FALSE(controle<QGroupBox>(&c, "groupe_nom_course")->isVisibleTo(&c));
}

} // namespace
