/*
 * Checks how the rider files are read and written: the integer conversion, the two line formats,
 * whole loads, and the way back to disk. Most tests write raw bytes to a temporary file or take a
 * fixture, load it through a Chargement, then compare its three outputs: the rider table, the list
 * of genres and categories, and the listing lines. Failures come in two forms: a file that cannot
 * be opened gives a returned message, a bad line throws ErreurFormat. The last tests write loaded
 * riders back and compare rows, then bytes.
 */
#include "noyau/engages.h"
#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "support/fichiers_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The macro must expand to a string literal, since QStringLiteral puts a prefix on it. The fixture
// names added to it bring their own leading "/".
const QString donnees = QStringLiteral(TRELVANE_DONNEES);

// The text stands between quotes exactly as it was received, so a stray space shows: '12 '.
QString message_entier(const QString& texte) {
    return QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(texte);
}

// The outputs of one load, pre-filled with leftovers of an imaginary previous heat so that
// every test also shows that a load starts from scratch.
struct Chargement {
    TableauPilotes pilotes;
    // A load puts this list back to one empty text, then adds the genre of each rider before the
    // category, skipping what is already there.
    QStringList categories_genres{QString(), QStringLiteral("Ancienne")};
    QStringList listing{QStringLiteral("99  ANCIEN")};

    Chargement() { pilotes.ajouter(pilote_engage(99, QStringLiteral("X"), QStringLiteral("Ancienne"), QStringLiteral("M"),
                                                QStringLiteral("ANCIEN"), QStringLiteral("Y"), 4)); }

    // Empty when the file was read; what the operator is told when it could not be opened.
    QString charger(const QString& chemin) {
        // A bad line does not come back as text: it leaves as an ErreurFormat, with the three
        // outputs holding what was read before it.
        return analyse_fichier_pilotes(chemin, pilotes, categories_genres, listing);
    }
};

// The riders of the fixtures engages_crlf.csv and engages_lf.csv.
TableauPilotes pilotes_des_fixtures() {
    // The order of the calls counts: the tables are compared row by row, and the write-back test
    // turns these rows into the bytes of a file.
    TableauPilotes t;
    t.ajouter(pilote_engage(12, QStringLiteral("Quad"), QStringLiteral("Junior"), QStringLiteral("M"),
                            QStringLiteral("HÉLÈNE DURAND"), QStringLiteral("250 cm3"), 0));
    t.ajouter(pilote_engage(7, QStringLiteral("Quad"), QStringLiteral("Junior"), QStringLiteral("M"),
                            QStringLiteral("PILOTE B"), QStringLiteral("N°7 450 cm3"), 15));
    // The machine ends with a space and the points are negative on purpose: both must survive a
    // load and a rewrite.
    t.ajouter(pilote_engage(31, QStringLiteral("Moto"), QStringLiteral("Senior"), QStringLiteral("F"),
                            QStringLiteral("Hélène Müller"), QStringLiteral("Yamaha 125 € "), -2));
    t.ajouter(pilote_engage(5, QStringLiteral("Moto"), QStringLiteral("Junior"), QStringLiteral("F"),
                            QStringLiteral("Zoé"), QStringLiteral("KTM"), 3));
    return t;
}

// ---------------------------------------------------------------------------------------
// Integers

TEST(Engages, ConversionDesEntiersAcceptes) {
    struct Cas {
        QString texte;
        qint32 valeur;
    };
    // Leading spaces, one sign and any run of leading zeros are accepted, and the zeros do not
    // count towards an overflow. The lowest value is spelled -2147483647 - 1 because C++ has no
    // negative literals and 2147483648 alone does not fit an int.
    const Cas cas[] = {
        {QStringLiteral("12"), 12},
        {QStringLiteral(" 12"), 12},
        {QStringLiteral("   12"), 12},
        {QStringLiteral("+7"), 7},
        {QStringLiteral("-3"), -3},
        {QStringLiteral("  -0"), 0},
        {QStringLiteral("007"), 7},
        {QStringLiteral("2147483647"), 2147483647},
        {QStringLiteral("-2147483648"), -2147483647 - 1},
        {QStringLiteral("00000000000000000000042"), 42},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte.toStdString());
        EXPECT_EQ(convertir_entier(c.texte), c.valeur);
    }
}

TEST(Engages, ConversionDesEntiersRefuses) {
    // Spaces are allowed in front only: " 12" converts, but "12 " and "- 1" do not, and a tab is
    // not taken for a space. The bounds are exact: one step beyond either end of qint32 is refused
    // instead of wrapping round.
    const QString textes[] = {
        QString(),
        QStringLiteral(" "),
        QStringLiteral("12 "),
        QStringLiteral("1 2"),
        QStringLiteral("+"),
        QStringLiteral("-"),
        QStringLiteral("+-1"),
        QStringLiteral("- 1"),
        QStringLiteral("1.5"),
        QStringLiteral("1a"),
        QStringLiteral("0x10"),
        QStringLiteral("$10"),
        QStringLiteral("\t12"),
        QStringLiteral("١٢"), // digits, but not 0 to 9
        QStringLiteral("2147483648"),
        QStringLiteral("-2147483649"),
        QStringLiteral("99999999999999999999"),
    };
    for (const QString& texte : textes) {
        SCOPED_TRACE(texte.toStdString());
        EXPECT_EQ(message_de<ErreurConversion>([&]() { convertir_entier(texte); }), message_entier(texte));
    }
}

// ---------------------------------------------------------------------------------------
// Lines

TEST(Engages, LigneEngageEtLigneListing) {
    const Pilote pilote = pilote_engage(-12, QStringLiteral("Quad"), QStringLiteral("Junior"), QStringLiteral("M"),
                                        QStringLiteral("HÉLÈNE A"), QString(), 250);
    // The empty machine keeps its place between two separators, which is what lets the line be
    // read back as seven fields.
    EXPECT_EQ(ligne_engage(pilote), QStringLiteral("-12;Quad;Junior;M;HÉLÈNE A;;250"));
    // Bib and name are separated by two spaces, with no padding for the length of the bib.
    EXPECT_EQ(ligne_listing(pilote), QStringLiteral("-12  HÉLÈNE A"));
}

// ---------------------------------------------------------------------------------------
// Loading

TEST(Engages, ChargementDesFixturesCrLfEtLf) {
    const QString fichiers[] = {QStringLiteral("/engages_crlf.csv"), QStringLiteral("/engages_lf.csv")};
    for (const QString& fichier : fichiers) {
        SCOPED_TRACE(fichier.toStdString());
        Chargement c;
        // A refused file would make the comparisons below meaningless, so the test stops here and
        // shows the message that was returned.
        ASSERT_EQ(QString(), c.charger(donnees + fichier));
        EXPECT_EQ(c.pilotes, pilotes_des_fixtures());
        // Rider 12 gives M then Junior, rider 7 adds nothing, rider 31 gives F then Senior, and
        // rider 5 again adds nothing.
        EXPECT_EQ(c.categories_genres, (QStringList{QString(), QStringLiteral("M"), QStringLiteral("Junior"),
                                                    QStringLiteral("F"), QStringLiteral("Senior")}));
        EXPECT_EQ(c.listing, (QStringList{QStringLiteral("12  HÉLÈNE DURAND"), QStringLiteral("7  PILOTE B"),
                                          QStringLiteral("31  Hélène Müller"), QStringLiteral("5  Zoé")}));
    }
}

TEST(Engages, LesColonnesDeCoursePartentDeZero) {
    Chargement c;
    ASSERT_EQ(QString(), c.charger(donnees + QStringLiteral("/engages_crlf.csv")));
    ASSERT_EQ(c.pilotes.nbre_pilotes(), 4);
    // Row 0 is a blank row that belongs to no rider: the riders start at index 1, nbre_pilotes()
    // leaves row 0 out, and so does the range loop below.
    EXPECT_EQ(c.pilotes[0], Pilote{});
    for (const Pilote& p : c.pilotes) {
        EXPECT_EQ(p.nbre_tours, 0);
        EXPECT_EQ(p.temps_cumule, 0);
        EXPECT_EQ(p.position, 0);
        // Unlike the other race columns, the best lap does not start at 0, which would pass for
        // the fastest lap of all.
        EXPECT_EQ(p.meilleur_tour, 720000);
    }
}

TEST(Engages, ChampsTextesVidesEtHuitiemeChampIgnore) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Liste des engagés"));
    // Fields eight and nine of the second line must be dropped without an error, even with bytes
    // above 127 in them. In such a literal, the character after \xE9 must not be a hexadecimal
    // digit, or the compiler would take it into the escape.
    ecrire_octets(chemin, "12;Quad;;;PILOTE A;;0\r\n"
                          "13;Quad;Open;Open;PILOTE B;KTM;4;commentaire;\xE9t\xE9\r\n");
    Chargement c;
    ASSERT_EQ(QString(), c.charger(chemin));

    TableauPilotes attendus;
    attendus.ajouter(pilote_engage(12, QStringLiteral("Quad"), QString(), QString(), QStringLiteral("PILOTE A"),
                                   QString(), 0));
    attendus.ajouter(pilote_engage(13, QStringLiteral("Quad"), QStringLiteral("Open"), QStringLiteral("Open"),
                                   QStringLiteral("PILOTE B"), QStringLiteral("KTM"), 4));
    EXPECT_EQ(c.pilotes, attendus);
    // No empty text added; a category equal to the genre is added once.
    EXPECT_EQ(c.categories_genres, (QStringList{QString(), QStringLiteral("Open")}));
}

TEST(Engages, DossardPrecedeDEspaces) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Groupe B"));
    // Both integer fields have a leading space, and the only line of the file has no line end.
    ecrire_octets(chemin, " 12;Quad;Junior;M;PILOTE A;250 cm3; 3");
    Chargement c;
    ASSERT_EQ(QString(), c.charger(chemin));
    ASSERT_EQ(c.pilotes.nbre_pilotes(), 1);
    EXPECT_EQ(c.pilotes[1].dossard, 12);
    EXPECT_EQ(c.pilotes[1].points, 3);
    // The listing is built from the converted number, not from the text of the field, so the space
    // in front of the bib is gone.
    EXPECT_EQ(c.listing, QStringList{QStringLiteral("12  PILOTE A")});
}

TEST(Engages, LignesBlanchesIgnorees) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Groupe B"));
    // Blank means empty or made of spaces only. Such lines stand at the start, in the middle and
    // at the end here, with both kinds of line end mixed.
    ecrire_octets(chemin, "\r\n1;Quad;Junior;M;PILOTE A;KTM;0\r\n\n   \r\n2;Quad;Junior;M;PILOTE B;KTM;0\r\n  \r\n");
    Chargement c;
    ASSERT_EQ(QString(), c.charger(chemin));
    EXPECT_EQ(c.listing, (QStringList{QStringLiteral("1  PILOTE A"), QStringLiteral("2  PILOTE B")}));
    EXPECT_EQ(c.pilotes.nbre_pilotes(), 2);
}

TEST(Engages, UneLigneFautiveArreteLeChargement) {
    struct Cas {
        QByteArray ligne_fautive; // line 3 of the file, after a good line and a blank one
        QString defaut;
    };
    // The %1 is filled for each case with the count and its noun, which is singular for one field.
    const QString trop_court =
        QStringLiteral("%1 au lieu de 7 (dossard;discipline;catégorie;genre;nom;machine;points)");
    // The end of the line decides which error comes out. With "KTM; " there is a seventh field
    // holding a space, so the conversion fails; with "KTM;" the separator only closes the sixth
    // field, so the count fails, just as it does without that separator.
    const Cas cas[] = {
        {"12 ;Moto;Senior;F;PILOTE B;KTM;0", message_entier(QStringLiteral("12 "))},
        {"13;Moto;Senior;F;PILOTE B;KTM;1.5", message_entier(QStringLiteral("1.5"))},
        {"13;Moto;Senior;F;PILOTE B;KTM; ", message_entier(QStringLiteral(" "))},
        {";Moto;Senior;F;PILOTE B;KTM;0", message_entier(QString())},
        {"13;Moto;Senior;F;PILOTE B;KTM;", trop_court.arg(QStringLiteral("6 champs"))},
        {"13;Moto;Senior;F;PILOTE B;KTM", trop_court.arg(QStringLiteral("6 champs"))},
        {"PILOTE B", trop_court.arg(QStringLiteral("1 champ"))},
    };
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Groupe A"));
    for (const Cas& cas_ : cas) {
        SCOPED_TRACE(cas_.ligne_fautive.toStdString());
        ecrire_octets(chemin, "12;Quad;Junior;M;PILOTE A;250 cm3;0\r\n\r\n" + cas_.ligne_fautive
                                  + "\r\n14;Quad;Open;M;PILOTE C;KTM;0\r\n");
        Chargement c;
        // Stays empty when nothing is thrown, so a load that accepts the bad line fails the
        // comparison below.
        QString message;
        try {
            c.charger(chemin);
        } catch (const ErreurFormat& e) {
            message = e.message();
        }
        EXPECT_EQ(message, QStringLiteral("Fichier « Groupe A », ligne 3 « %1 » : %2.")
                               .arg(QString::fromLatin1(cas_.ligne_fautive), cas_.defaut));
        // The rider before the bad line stays; nothing of the bad line or after it.
        ASSERT_EQ(c.pilotes.nbre_pilotes(), 1);
        EXPECT_EQ(c.pilotes[1].nom, QStringLiteral("PILOTE A"));
        EXPECT_EQ(c.listing, QStringList{QStringLiteral("12  PILOTE A")});
        // In the "1.5" case the fault is in the very last field, yet neither F nor Senior was
        // added: a line is converted in full before it changes any of the outputs.
        EXPECT_EQ(c.categories_genres, (QStringList{QString(), QStringLiteral("M"), QStringLiteral("Junior")}));
    }
}

TEST(Engages, LigneCourteDeLaFixture) {
    Chargement c;
    EXPECT_EQ(message_de<ErreurFormat>([&]() { c.charger(donnees + QStringLiteral("/Groupe A")); }),
              QStringLiteral("Fichier « Groupe A », ligne 3 « 14;Quad;Junior;M;PILOTE C;450 cm3 » : "
                             "6 champs au lieu de 7 (dossard;discipline;catégorie;genre;nom;machine;points)."));
    EXPECT_EQ(c.listing, QStringList{QStringLiteral("12  PILOTE A")});
}

TEST(Engages, LeNomDuFichierEstCiteTelQuel) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // The "%1" and "%2" in the name would be replaced by other parts of the message if the loader
    // filled its text with one arg call after another.
    const QString chemin = dossier.filePath(QStringLiteral("Manche %1 à 100%2"));
    ecrire_octets(chemin, "12;Quad;Junior;M;PILOTE A;250 cm3\r\n");
    Chargement c;
    EXPECT_EQ(message_de<ErreurFormat>([&]() { c.charger(chemin); }),
              QStringLiteral("Fichier « Manche %1 à 100%2 », ligne 1 « 12;Quad;Junior;M;PILOTE A;250 cm3 » : "
                             "6 champs au lieu de 7 (dossard;discipline;catégorie;genre;nom;machine;points)."));
}

TEST(Engages, FichierVide) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("vide.csv"));
    ecrire_octets(chemin, QByteArray());
    Chargement c;
    EXPECT_EQ(c.charger(chemin), QString());
    EXPECT_TRUE(c.pilotes.vide());
    EXPECT_TRUE(c.listing.isEmpty());
    // The empty text at index 0 is there even when no rider was read, so code that uses the list
    // can count on it.
    EXPECT_EQ(c.categories_genres, QStringList{QString()});
}

TEST(Engages, FichierImpossibleAOuvrir) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    struct Cas {
        QString chemin;
        QString refus;
    };
    // Only the folder gets a message that quotes its path, written with the separators of the
    // platform.
    const Cas cas[] = {
        {dossier.filePath(QStringLiteral("absent.csv")), QStringLiteral("Fichier pilote introuvable")},
        {dossier.path(), QStringLiteral("« %1 » est un dossier, pas un fichier : indiquez le fichier lui-même, puis "
                                        "recommencez.").arg(QDir::toNativeSeparators(dossier.path()))},
    };
    for (const Cas& cas_ : cas) {
        SCOPED_TRACE(cas_.chemin.toStdString());
        Chargement c;
        EXPECT_EQ(c.charger(cas_.chemin), cas_.refus);
        EXPECT_TRUE(c.pilotes.vide());
        // An empty table still holds its row 0: lignes() gives one row although vide() is true.
        // The leftovers are gone as well, so the outputs are cleared even when the file cannot be
        // opened.
        EXPECT_EQ(c.pilotes.lignes().size(), 1u);
        EXPECT_TRUE(c.listing.isEmpty());
        EXPECT_EQ(c.categories_genres, QStringList{QString()});
    }
}

TEST(Engages, ChargerDeuxFoisDonneLesMemesTables) {
    Chargement c;
    ASSERT_EQ(QString(), c.charger(donnees + QStringLiteral("/engages_crlf.csv")));
    // A copy, because the second load works on the same object. If loads added up, the table would
    // hold eight riders instead of four.
    const Chargement premier = c;
    ASSERT_EQ(QString(), c.charger(donnees + QStringLiteral("/engages_crlf.csv")));
    EXPECT_EQ(c.pilotes, premier.pilotes);
    EXPECT_EQ(c.categories_genres, premier.categories_genres);
    EXPECT_EQ(c.listing, premier.listing);
}

// ---------------------------------------------------------------------------------------
// Writing back

TEST(Engages, LigneEcritePuisReluDonneLaMemeLigneDuTableau) {
    const TableauPilotes originaux = pilotes_des_fixtures();
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Liste des engagés"));
    for (const Pilote& pilote : originaux) {
        SCOPED_TRACE(ligne_engage(pilote).toStdString());
        // The file holds this rider alone, so he comes back at index 1 whatever his row was in the
        // full table.
        reecrire_fichier(chemin, {ligne_engage(pilote)});
        Chargement c;
        ASSERT_EQ(QString(), c.charger(chemin));
        ASSERT_EQ(c.pilotes.nbre_pilotes(), 1);
        EXPECT_EQ(c.pilotes[1], pilote);
    }
}

TEST(Engages, FichierReecritOctetPourOctet) {
    // The LF fixture, loaded and written back, gives the CR LF fixture (plus the line end
    // that its last line lacks); that file read and written again is unchanged.
    Chargement c;
    ASSERT_EQ(QString(), c.charger(donnees + QStringLiteral("/engages_lf.csv")));
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Liste des engagés"));
    // Row 0 must stay out of the file, and the range loop sees to that. The lines follow the order
    // of the table, which the byte comparison depends on.
    auto reecrire = [&](const TableauPilotes& pilotes) {
        QStringList lignes;
        for (const Pilote& p : pilotes)
            lignes << ligne_engage(p);
        reecrire_fichier(chemin, lignes);
    };

    reecrire(c.pilotes);
    const QByteArray premiere_ecriture = octets_du_fichier(chemin);
    // Equal bytes also show that the accents and the "€" are written in the encoding of the
    // fixture, which a comparison of loaded tables alone would not prove.
    EXPECT_EQ(premiere_ecriture, octets_du_fichier(donnees + QStringLiteral("/engages_crlf.csv")) + "\r\n");

    Chargement relu;
    ASSERT_EQ(QString(), relu.charger(chemin));
    EXPECT_EQ(relu.pilotes, c.pilotes);
    reecrire(relu.pilotes);
    EXPECT_EQ(octets_du_fichier(chemin), premiere_ecriture);
}

} // namespace
