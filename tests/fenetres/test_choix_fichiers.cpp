// The real file choosers of the program (Qt's own dialogs, offscreen): each opens in the folder
// chosen last, kept in the settings from one run to the next.
#include "banc.h"

#include "plateforme/plateforme_qt.h"

#include <QDir>
#include <QFileDialog>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// The settings of this test in a folder of their own, not the user's.
struct ReglagesIsoles {
    QTemporaryDir dossier;
    ReglagesIsoles() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dossier.path()); }
};

TEST(ChoixFichiers, ChaqueSelecteurOuvreDansLeDossierChoisiEnDernier) {
    ReglagesIsoles reglages;
    QTemporaryDir course_a, course_b;
    const QString cfg_a = course_a.path() + QStringLiteral("/course.cfg");
    reecrire_fichier(cfg_a, {QStringLiteral("Trophée")});

    PlateformeQt plateforme;
    const auto ouvrir = [&](const QString& choix, QString* montre) {
        auto vu = std::make_shared<QString>();
        quand_modal([vu, choix](QWidget* modal) {
            auto* dialogue = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialogue, nullptr);
            *vu = dialogue->directory().absolutePath();
            if (choix.isEmpty()) {
                dialogue->reject();
            } else {
                dialogue->selectFile(choix);
                static_cast<QDialog*>(dialogue)->accept();
            }
        });
        const QString resultat = plateforme.ouvrir_fichier(nullptr, QStringLiteral("Chargement fichier course "),
                                                           QStringLiteral("Fichier Configuration (*.cfg)"));
        *montre = *vu;
        return resultat;
    };

    // The race file chosen in A: the next chooser opens in A.
    QString montre;
    EXPECT_EQ(ouvrir(cfg_a, &montre), QDir::toNativeSeparators(cfg_a));
    EXPECT_EQ(ouvrir(QString(), &montre), QString());
    EXPECT_EQ(montre, QDir(course_a.path()).absolutePath());

    // A cancelled chooser changes nothing; a folder chosen (B) is where the next one opens, the
    // save chooser proposing its name there.
    auto vu = std::make_shared<QString>();
    quand_modal([vu, &course_b](QWidget* modal) {
        auto* dialogue = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialogue, nullptr);
        *vu = dialogue->directory().absolutePath();
        dialogue->selectFile(course_b.path());
        static_cast<QDialog*>(dialogue)->accept();
    });
    EXPECT_EQ(plateforme.choisir_dossier(nullptr, QStringLiteral("Répertoire de travail")),
              QDir::toNativeSeparators(course_b.path()));
    EXPECT_EQ(*vu, QDir(course_a.path()).absolutePath());

    auto propose = std::make_shared<QString>();
    quand_modal([vu, propose](QWidget* modal) {
        auto* dialogue = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialogue, nullptr);
        *vu = dialogue->directory().absolutePath();
        *propose = dialogue->selectedFiles().value(0);
        dialogue->reject();
    });
    EXPECT_EQ(plateforme.enregistrer_fichier(nullptr, QStringLiteral("Enregistrer sous"), QStringLiteral("Configuration (*.cfg)"),
                                             QStringLiteral("Trophée.cfg")),
              QString());
    EXPECT_EQ(*vu, QDir(course_b.path()).absolutePath());
    EXPECT_EQ(*propose, QDir(course_b.path()).filePath(QStringLiteral("Trophée.cfg")));

    // Kept in the settings: another run of the program opens in B too.
    PlateformeQt autre_lancement;
    quand_modal([vu](QWidget* modal) {
        auto* dialogue = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialogue, nullptr);
        *vu = dialogue->directory().absolutePath();
        dialogue->reject();
    });
    EXPECT_EQ(autre_lancement.ouvrir_fichier(nullptr, QString(), QStringLiteral("Fichier Configuration (*.cfg)")), QString());
    EXPECT_EQ(*vu, QDir(course_b.path()).absolutePath());
}

} // namespace
