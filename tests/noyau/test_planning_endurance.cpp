/*
 * Checks how an endurance race gets its planning file from a race name and a number of heats.
 * lignes_planning_endurance gives the lines, and listing_course_endurance puts them on disk in
 * place of the planning already there. The tests compare exact bytes after normal runs, after a
 * refused heat count and after a failed write; in both failures the old file must survive.
 */
#include "noyau/erreurs.h"
#include "noyau/planning.h"
#include "support/fichiers_test.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// The planning file of an endurance race, byte for byte: Windows-1252 ("é" 0xE9, "°" 0xB0),
// CR LF.
TEST(PlanningEndurance, OctetsSelonLeNombreDeManches) {
    struct Cas {
        qint32 nbre_manches;
        QByteArray octets;
    };
    // A single heat keeps the bare race name; from two heats on, each line gets " Manche N°" and
    // its number. Zero or a negative count still replaces the old file, with one of no bytes.
    const Cas cas[] = {
        {1, QByteArrayLiteral("Troph\xE9" "e des \xC9" "cureuils;Liste des engag\xE9s\r\n")},
        {2, QByteArrayLiteral("Troph\xE9" "e des \xC9" "cureuils Manche N\xB0" "1;Liste des engag\xE9s\r\n"
                              "Troph\xE9" "e des \xC9" "cureuils Manche N\xB0" "2;Liste des engag\xE9s\r\n")},
        {0, QByteArray()},
        {-3, QByteArray()},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nbre_manches);
        QTemporaryDir dossier;
        ASSERT_TRUE(dossier.isValid());
        const QString repertoire = dossier.path() + QLatin1Char('/');
        // Whatever the race window left there is replaced.
        ecrire_octets(repertoire + NOM_FICHIER_PLANNING, "Ancienne manche;Groupe A\r\n");
        listing_course_endurance(repertoire, QStringLiteral("Trophée des Écureuils"), c.nbre_manches);
        EXPECT_EQ(octets_du_fichier(repertoire + NOM_FICHIER_PLANNING), c.octets);
    }
}

TEST(PlanningEndurance, NumerosSansZeroEnTete) {
    const QStringList lignes = lignes_planning_endurance(QStringLiteral("24 h"), 12);
    ASSERT_EQ(lignes.size(), 12);
    EXPECT_EQ(lignes.at(8), QStringLiteral("24 h Manche N°9;Liste des engagés"));
    EXPECT_EQ(lignes.at(11), QStringLiteral("24 h Manche N°12;Liste des engagés"));
    // The maximum itself is accepted; the next test starts at one more.
    EXPECT_EQ(lignes_planning_endurance(QStringLiteral("24 h"), NBRE_MANCHES_MAXI).size(), NBRE_MANCHES_MAXI);
}

TEST(PlanningEndurance, TropDeManchesRefuseSansRienEcrire) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString repertoire = dossier.path() + QLatin1Char('/');
    ecrire_octets(repertoire + NOM_FICHIER_PLANNING, "Manche 1;Liste des engag\xE9s\r\n");
    // For 2147483647 the refusal has to come before the lines are built, as that many could
    // exhaust memory.
    for (const qint32 n : {NBRE_MANCHES_MAXI + 1, 2147483647}) {
        SCOPED_TRACE(n);
        try {
            listing_course_endurance(repertoire, QStringLiteral("24 h"), n);
            ADD_FAILURE() << "planning écrit";
        } catch (const ErreurFormat& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Le nombre de manches %1 est trop grand").arg(n)))
                << e.message().toStdString();
        }
        EXPECT_EQ(octets_du_fichier(repertoire + NOM_FICHIER_PLANNING), QByteArray("Manche 1;Liste des engag\xE9s\r\n"));
    }
}

#ifdef Q_OS_UNIX
// A planning the disk refuses half-way leaves the previous one whole.
TEST(PlanningEndurance, EcritureRefuseeLaisseLAncienPlanning) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString repertoire = dossier.path() + QLatin1Char('/');
    const QByteArray ancien("Manche 1;Groupe A\r\n");
    ecrire_octets(repertoire + NOM_FICHIER_PLANNING, ancien);
    {
        // Each line takes 52 to 54 bytes, so 200 heats need 10692 bytes, far more than 1024. The
        // inner block ends the life of limite before the old file is read back.
        LimiteTailleFichiers limite(1024);
        EXPECT_THROW(listing_course_endurance(repertoire, QStringLiteral("Endurance du dimanche"), 200), ErreurFichier);
    }
    EXPECT_EQ(octets_du_fichier(repertoire + NOM_FICHIER_PLANNING), ancien);
}
#endif

} // namespace
