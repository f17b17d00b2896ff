/*
 * Race configurations go to real files in a temporary folder and are read back, with the raw bytes
 * checked apart from the round trip so that a matching mistake in writer and reader cannot hide.
 * The tests fix the format as four lines in a set order: race name, entrants file, working folder,
 * race type. Position alone tells the reader which field a line belongs to. File failures have to
 * surface as ErreurFichier.
 */
#include "support/fichiers_test.h"
#include "noyau/configuration_course.h"
#include "noyau/erreurs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The macro must expand to a string literal, since QStringLiteral accepts nothing else. File names
// are appended with their own leading slash.
const QString donnees = QStringLiteral(TRELVANE_DONNEES);

TEST(ConfigurationCourse, AllerRetourOctetPourOctet) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Coupe d'été.cfg"));
    const ConfigurationCourse configuration{
        QStringLiteral(" Coupe d'été; manche N°1 "),
        QStringLiteral("C:\\Courses\\Liste des engagés.csv"),
        QStringLiteral("C:\\Courses\\Été\\"),
        QStringLiteral("Sprint"),
    };

    ecrire_configuration(chemin, configuration);

    // Accented letters take one byte each, é as E9 and ° as B0, where UTF-8 would need two. The
    // literal is cut before the 1 because a hex escape swallows the hex digits after it, so \xB01
    // would be read as a single value. The outer spaces of the name must survive.
    EXPECT_EQ(octets_du_fichier(chemin),
              QByteArray(" Coupe d'\xE9t\xE9; manche N\xB0" "1 \r\n"
                         "C:\\Courses\\Liste des engag\xE9s.csv\r\n"
                         "C:\\Courses\\\xC9t\xE9\\\r\n"
                         "Sprint\r\n"));
    EXPECT_EQ(lire_configuration(chemin), configuration);
}

TEST(ConfigurationCourse, LesValeursSontGardeesTellesQuelles) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("course.cfg"));
    // No final backslash, lower-case type, empty entrants path: stored and read as typed.
    const ConfigurationCourse configuration{QStringLiteral("Endurance 24 h"), QString(),
                                            QStringLiteral("/courses/endurance"), QStringLiteral("sprint")};
    ecrire_configuration(chemin, configuration);
    // The empty path still writes its own line, seen as two CRLF in a row. Without it the folder
    // would be read back as the entrants file.
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray("Endurance 24 h\r\n\r\n/courses/endurance\r\nsprint\r\n"));
    // The path is a null QString here, and Qt treats null and empty strings as equal, so either
    // form passes when read back.
    EXPECT_EQ(lire_configuration(chemin), configuration);
}

// A missing fourth line is accepted and leaves the type empty, without disturbing the three fields
// before it.
TEST(ConfigurationCourse, UnFichierDeTroisLignesDonneUnTypeVide) {
    const ConfigurationCourse lue = lire_configuration(donnees + QStringLiteral("/course_trois_lignes.cfg"));
    EXPECT_EQ(lue.nom_course, QStringLiteral("Coupe d'été N°3"));
    EXPECT_EQ(lue.fichier_pilotes, QStringLiteral("C:\\Courses\\Liste des engagés.csv"));
    EXPECT_EQ(lue.repertoire_travail, QStringLiteral("C:\\Courses\\Été\\"));
    EXPECT_TRUE(lue.type_course.isEmpty());
}

TEST(ConfigurationCourse, LignesManquantesOuEnTrop) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("course.cfg"));
    struct Cas {
        QByteArray contenu;
        ConfigurationCourse attendue;
    };
    // In turn: an empty file gives four empty fields, a last line without a line end still counts,
    // bare LF works as well as CRLF, and lines after the fourth are ignored.
    const Cas cas[] = {
        {QByteArray(), {}},
        {QByteArray("Course seule"), {QStringLiteral("Course seule"), {}, {}, {}}},
        {QByteArray("A\nB\nC\nEndurance\n"),
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("Endurance")}},
        {QByteArray("A\r\nB\r\nC\\\r\nSprint\r\nen trop\r\nencore\r\n"),
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C\\"), QStringLiteral("Sprint")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.contenu.toStdString());
        ecrire_octets(chemin, c.contenu);
        EXPECT_EQ(lire_configuration(chemin), c.attendue);
    }
}

// The old content is deliberately longer than the new one, so a write that did not cut the file
// would leave a visible tail.
TEST(ConfigurationCourse, EcrireRemplaceLeFichierExistant) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("course.cfg"));
    ecrire_octets(chemin, "Ancienne course\r\nx\r\ny\\\r\nSprint\r\nune cinquième ligne bien longue\r\n");
    const ConfigurationCourse nouvelle{QStringLiteral("N"), QStringLiteral("P"), QStringLiteral("R\\"),
                                       QStringLiteral("Endurance")};
    ecrire_configuration(chemin, nouvelle);
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray("N\r\nP\r\nR\\\r\nEndurance\r\n"));
}

TEST(ConfigurationCourse, FichierAbsent) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    EXPECT_EQ(message_de<ErreurFichier>([&]() { lire_configuration(dossier.filePath(QStringLiteral("absente.cfg"))); }),
              QStringLiteral("Fichier introuvable"));
}

TEST(ConfigurationCourse, EcritureImpossible) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const ConfigurationCourse configuration{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C\\"),
                                            QStringLiteral("Sprint")};
    // The parent folder "absent" does not exist, and writing must report that instead of creating
    // it.
    EXPECT_THROW(ecrire_configuration(dossier.filePath(QStringLiteral("absent/course.cfg")), configuration),
                 ErreurFichier);
}

} // namespace
