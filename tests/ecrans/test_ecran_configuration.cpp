// The configuration window and the categories and groups window on the screen of this run
// (a 1366 x 768 laptop, a 2560 x 1440 screen, or that screen at 200 %): in each of their main
// states every control is inside the window, none over another, no text cut off, the window
// inside the screen; and made as large as the screen, their lists grow with it.
#include "fenetres/banc_configuration.h"
#include "support/disposition.h"

#include <QGroupBox>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// Twelve categories of both genres in "Quad", twenty riders each, and a single "Moto" rider
// last: the census, the category shown and the groups drawn fill their lists, and the last
// group has the longest title ("… : un seul pilote dans cette catégorie").
QStringList engages_nombreux() {
    const QStringList categories{QStringLiteral("Poussin"), QStringLiteral("Benjamin"), QStringLiteral("Minime"),
                                 QStringLiteral("Cadet"),   QStringLiteral("Junior"),   QStringLiteral("Senior"),
                                 QStringLiteral("Vétéran"), QStringLiteral("Espoir"),   QStringLiteral("Élite"),
                                 QStringLiteral("Master"),  QStringLiteral("Open"),     QStringLiteral("Loisir")};
    QStringList lignes;
    int dossard = 1;
    for (const QString& categorie : categories)
        for (const char* genre : {"M", "F"})
            for (int i = 0; i < 20; ++i, ++dossard)
                lignes << QStringLiteral("%1;Quad;%2;%3;Jean-Baptiste Delacroix-Montaigne %1;450 cm3;0")
                              .arg(QString::number(dossard), categorie, QString::fromLatin1(genre));
    lignes << QStringLiteral("%1;Moto;Cadet;F;Maëlle Thébault-Lefèvre;125 cm3;0").arg(dossard);
    return lignes;
}

// The window as the operator sees it in state `etat`: laid out, every control in place, the
// window inside the screen.
void verifier_disposition(QWidget* fenetre, const QString& etat) {
    QApplication::processEvents();
    EXPECT_EQ(defauts_disposition(fenetre), QStringList()) << etat.toStdString();
    EXPECT_TRUE(dans_l_ecran(fenetre)) << etat.toStdString() << ": window at "
                                       << fenetre->frameGeometry().x() << "," << fenetre->frameGeometry().y() << " "
                                       << fenetre->frameGeometry().width() << "x" << fenetre->frameGeometry().height()
                                       << ", screen " << fenetre->screen()->availableGeometry().width() << "x"
                                       << fenetre->screen()->availableGeometry().height();
}

// The window made as large as the screen's available area: `liste` is taller than at the
// window's opening size, and the window is still well laid out.
void verifier_agrandissement(QWidget* fenetre, const QWidget* liste, const QString& etat) {
    QApplication::processEvents();
    const int hauteur_ouverture = liste->height();
    const QMargins cadre(fenetre->geometry().left() - fenetre->frameGeometry().left(),
                         fenetre->geometry().top() - fenetre->frameGeometry().top(),
                         fenetre->frameGeometry().right() - fenetre->geometry().right(),
                         fenetre->frameGeometry().bottom() - fenetre->geometry().bottom());
    fenetre->setGeometry(fenetre->screen()->availableGeometry().marginsRemoved(cadre));
    verifier_disposition(fenetre, etat + QStringLiteral(", window as large as the screen"));
    EXPECT_GT(liste->height(), hauteur_ouverture) << etat.toStdString() << ": " << liste->objectName().toStdString();
}

// One state of the configuration window: the race type of the file opened by "Modification",
// empty for "Création".
struct EtatConfiguration {
    const char* nom;
    const char* type_course;
};

class EcranConfiguration : public ::testing::TestWithParam<EtatConfiguration> {};

TEST_P(EcranConfiguration, FenetreDansLEcranEtListingQuiGrandit) {
    BancConfiguration b;
    ASSERT_TRUE(b.dossier.isValid());
    const QString engages = b.ecrire_engages(engages_nombreux());
    b.ouvrir();
    TFenetre_Configuration& c = b.config();
    verifier_disposition(&c, QStringLiteral("at the opening"));

    const EtatConfiguration etat = GetParam();
    const QString nom = QString::fromLatin1(etat.nom);
    if (QString::fromLatin1(etat.type_course).isEmpty())
        b.creer(QStringLiteral("Trophée des Écureuils"), engages, b.rep());
    else
        b.modifier(b.ecrire_cfg(QStringLiteral("Trophée des Écureuils"), QString::fromLatin1(etat.type_course), engages));
    ASSERT_TRUE(controle<QGroupBox>(&c, "Groupe_listing_pilotes")->isVisible()) << etat.nom;
    ASSERT_GT(b.listing().size(), 400) << etat.nom;
    // A race read from its file shows its type's own control, and not the other type's.
    if (etat.type_course == std::string("Sprint") || etat.type_course == std::string("Endurance")) {
        const bool sprint = etat.type_course == std::string("Sprint");
        EXPECT_EQ(controle<QPushButton>(&c, "Boutton_Constitution_des_groupes")->isVisible(), sprint) << etat.nom;
        EXPECT_EQ(controle<QGroupBox>(&c, "groupe_nbre_manche_endurance")->isVisible(), !sprint) << etat.nom;
    }
    verifier_disposition(&c, nom);
    verifier_agrandissement(&c, controle<QPlainTextEdit>(&c, "Memo_listing_pilotes"), nom);
    b.fermer_sans_enregistrer();
}

INSTANTIATE_TEST_SUITE_P(Configuration, EcranConfiguration,
                         ::testing::Values(EtatConfiguration{"creation", ""}, EtatConfiguration{"sprint", "Sprint"},
                                           EtatConfiguration{"endurance", "Endurance"}),
                         [](const ::testing::TestParamInfo<EtatConfiguration>& etat) {
                             return std::string(etat.param.nom);
                         });

// The categories and groups window opened from the configuration of a sprint race.
class EcranConfigurationGroupes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(b.dossier.isValid());
        b.ouvrir();
        b.modifier(b.ecrire_cfg(QStringLiteral("Trophée des Écureuils"), QStringLiteral("Sprint"),
                                b.ecrire_engages(engages_nombreux())));
        ASSERT_TRUE(controle<QPushButton>(&b.config(), "Boutton_Constitution_des_groupes")->isVisible());
    }
    void TearDown() override { b.fermer(); }

    // "Constitution et Configuration des groupes", `dans_la_fenetre` run while the window is
    // open, then its close box, a draw left unwritten given up.
    void avec_fenetre_groupes(const std::function<void()>& dans_la_fenetre) {
        EXPECT_TRUE(pendant_modal(g, [this]() { cliquer(&b.config(), "Boutton_Constitution_des_groupes"); }, [&]() {
            dans_la_fenetre();
            b.plateforme.reponses_boutons = {QStringLiteral("Ne pas enregistrer")};
        }));
        b.plateforme.reponses_boutons.clear();
    }

    BancConfiguration b;
    TFenetre_configuration_groupes& g = b.groupes();
};

TEST_F(EcranConfigurationGroupes, ApresLeRecensement) {
    avec_fenetre_groupes([&]() {
        ASSERT_GT(lignes_memo(controle<QPlainTextEdit>(&g, "Memo1")).size(), 20);
        ASSERT_GT(lignes_memo(controle<QPlainTextEdit>(&g, "Memo2")).size(), 20);
        EXPECT_TRUE(controle<QGroupBox>(&g, "Groupe_composition_categories")->isVisible());
        EXPECT_FALSE(controle<QGroupBox>(&g, "GroupBox1")->isVisible());
        verifier_disposition(&g, QStringLiteral("census"));
        verifier_agrandissement(&g, controle<QPlainTextEdit>(&g, "Memo1"), QStringLiteral("census"));
        EXPECT_GT(controle<QPlainTextEdit>(&g, "Memo2")->height(), 0);
    });
}

TEST_F(EcranConfigurationGroupes, ApresLeTirage) {
    avec_fenetre_groupes([&]() {
        // Groups of twenty, half of the first group taken out to the riders not placed.
        QLineEdit* par_groupe = controle<QLineEdit>(&g, "Edit_Nbre_pilotes_groupe");
        par_groupe->clear();
        QTest::keyClicks(par_groupe, QStringLiteral("20"));
        cliquer(&g, "Button1");
        ASSERT_TRUE(controle<QGroupBox>(&g, "GroupBox1")->isVisible());
        EXPECT_FALSE(controle<QGroupBox>(&g, "Groupe_composition_categories")->isVisible());
        QListWidget* groupe = controle<QListWidget>(&g, "ListBox1");
        ASSERT_EQ(groupe->count(), 20);
        for (int i = 0; i < 10; ++i)
            double_clic(groupe, 0);
        ASSERT_EQ(controle<QListWidget>(&g, "ListBox2")->count(), 10);
        verifier_disposition(&g, QStringLiteral("draw"));

        // The last group, of a single rider: the longest title.
        for (int i = 0; i < 24; ++i)
            cliquer(&g, "Bouton_groupe_suivant");
        ASSERT_TRUE(controle<QGroupBox>(&g, "GroupBox1")->title().endsWith(QStringLiteral("un seul pilote dans cette catégorie")))
            << controle<QGroupBox>(&g, "GroupBox1")->title().toStdString();
        verifier_disposition(&g, QStringLiteral("draw, last group"));
        verifier_agrandissement(&g, groupe, QStringLiteral("draw"));
        EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
    });
}

} // namespace
