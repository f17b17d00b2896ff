/*
 * Checks the table that links transponder numbers to bibs, and the text file that keeps it. The
 * first tests fill a table in memory, write it to a temporary folder, compare the bytes and read
 * it back. The next ones feed hand-typed and faulty lines to the throwing reader, then to the
 * analysis that collects the faults and goes on. The last one enters the same data as pairs of
 * cell texts, which have refusals of their own. Messages are compared word for word in nearly all
 * cases, so rewording one in the program means changing it here too.
 */
#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "noyau/transpondeurs.h"
#include "support/fichiers_test.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using Lignes = QList<QPair<quint32, qint32>>;

TEST(Transpondeurs, LaTableGardeUnDossardParTranspondeurTrieParTranspondeur) {
    // Four calls to definir leave three rows, because 305 is given twice. Bib 7 may stand in two
    // rows: a transponder is unique, a bib is not. 4000000000 lies above the signed 32-bit range
    // and must still sort last, so a signed key would fail here by coming first.
    TableTranspondeurs table;
    EXPECT_TRUE(table.vide());
    table.definir(4000000000u, 7);
    table.definir(12, 7); // a spare transponder of the same rider
    table.definir(305, 41);
    table.definir(305, 42); // given again: the new bib replaces the old one
    EXPECT_EQ(table.lignes(), (Lignes{{12, 7}, {305, 42}, {4000000000u, 7}}));
    EXPECT_EQ(table.taille(), 3);
    EXPECT_EQ(table.dossard(305), 42);
    EXPECT_EQ(table.dossard(306), std::nullopt);
    table.retirer(12);
    table.retirer(13); // not there: nothing changes
    EXPECT_EQ(table.lignes(), (Lignes{{305, 42}, {4000000000u, 7}}));
    EXPECT_FALSE(table.vide());
}

TEST(Transpondeurs, EcritTrieEnWindows1252EtCrLfPuisRelit) {
    QTemporaryDir dossier;
    // The folder is passed with its closing separator, since the function puts the file name
    // straight after it.
    const QString chemin = chemin_transpondeurs(dossier.path() + QLatin1Char('/'));
    EXPECT_TRUE(chemin.endsWith(QStringLiteral("/Transpondeurs.txt")));
    TableTranspondeurs table;
    // The rows go in out of order, with the largest 32-bit value and a negative bib. The file must
    // come out in number order: sorted as text, 40 and 4294967295 would both come before 5.
    table.definir(4294967295u, -3);
    table.definir(5, 12);
    table.definir(40, 12);
    ecrire_transpondeurs(chemin, table);
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray("5;12\r\n40;12\r\n4294967295;-3\r\n"));
    EXPECT_EQ(lire_transpondeurs(chemin), table);

    // Rewritten whole: a smaller table leaves nothing of the larger one.
    TableTranspondeurs petite;
    petite.definir(9, 1);
    ecrire_transpondeurs(chemin, petite);
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray("9;1\r\n"));
}

TEST(Transpondeurs, LitUnFichierTapeALaMain) {
    // LF alone, blank lines, spaces around the numbers, leading zeros, a sign on the bib, a last
    // line without its end.
    QTemporaryDir dossier;
    const QString chemin = dossier.path() + QStringLiteral("/Transpondeurs.txt");
    // The 305 row loses its spaces, the two blank lines are skipped, 0000000000012 reads as 12, +7
    // as 7, and 88;7 counts although the file ends right after it. The rows then come back sorted:
    // 12, 88, 305.
    ecrire_octets(chemin, " 305 ; 42\n\n   \r\n0000000000012;+7\r\n88;7");
    EXPECT_EQ(lire_transpondeurs(chemin).lignes(), (Lignes{{12, 7}, {88, 7}, {305, 42}}));
}

TEST(Transpondeurs, UneLigneFautiveEstRefuseeEnNommantLeFichierEtLaLigne) {
    struct Cas {
        QByteArray contenu;
        QString message;
    };
    const QString fichier = QStringLiteral("Fichier « Transpondeurs.txt », ");
    const Cas cas[] = {
        {"1;1\r\n2\r\n", QStringLiteral("ligne 2 « 2 » : 1 champ au lieu de 2 (transpondeur;dossard).")},
        {"1;1;x\r\n", QStringLiteral("ligne 1 « 1;1;x » : 3 champs au lieu de 2 (transpondeur;dossard).")},
        {"0;5\r\n", QStringLiteral("ligne 1 « 0;5 » : '0' n'est pas un numéro de transpondeur correct (un nombre entier de 1 "
                                   "à 4294967295).")},
        {"4294967296;5\r\n", QStringLiteral("ligne 1 « 4294967296;5 » : '4294967296' n'est pas un numéro de transpondeur "
                                            "correct (un nombre entier de 1 à 4294967295).")},
        {"-4;5\r\n", QStringLiteral("ligne 1 « -4;5 » : '-4' n'est pas un numéro de transpondeur correct (un nombre entier de "
                                    "1 à 4294967295).")},
        {"99999999999999999999999;5\r\n",
         QStringLiteral("ligne 1 « 99999999999999999999999;5 » : '99999999999999999999999' n'est pas un numéro de "
                        "transpondeur correct (un nombre entier de 1 à 4294967295).")},
        {"A3F;5\r\n", QStringLiteral("ligne 1 « A3F;5 » : 'A3F' n'est pas un numéro de transpondeur correct (un nombre "
                                     "entier de 1 à 4294967295).")},
        {"7;\r\n", QStringLiteral("ligne 1 « 7; » : 1 champ au lieu de 2 (transpondeur;dossard).")},
        {"7;douze\r\n", QStringLiteral("ligne 1 « 7;douze » : 'douze' n'est pas une valeur entière correcte.")},
        {"305;42\r\n12;7\r\n\r\n305;43\r\n",
         QStringLiteral("ligne 4 « 305;43 » : le transpondeur 305 est déjà donné à la ligne 1 : un transpondeur ne peut "
                        "désigner qu'un seul pilote, gardez l'une des deux lignes.")},
    };
    QTemporaryDir dossier;
    const QString chemin = dossier.path() + QStringLiteral("/Transpondeurs.txt");
    // The same path is rewritten for each case, so nothing of the previous content may remain when
    // the reader opens it.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.contenu.toStdString());
        ecrire_octets(chemin, c.contenu);
        EXPECT_EQ(message_de<ErreurFormat>([&] { lire_transpondeurs(chemin); }), fichier + c.message);
    }
    // A character no race file holds: the readers' own refusal, naming the file and the line.
    ecrire_octets(chemin, "1;1\r\n2;\x01" "2\r\n");
    // Just the start is compared, since the rest of the wording belongs to the general line
    // reader. A missing file raises ErreurFichier, not ErreurFormat, so a caller can tell an
    // absent table from a faulty one.
    EXPECT_TRUE(message_de<ErreurFormat>([&] { lire_transpondeurs(chemin); }).startsWith(fichier + QStringLiteral("ligne 2 ")));
    EXPECT_EQ(message_de<ErreurFichier>([&] { lire_transpondeurs(dossier.path() + QStringLiteral("/absent.txt")); }),
              QStringLiteral("Fichier introuvable"));
}

TEST(Transpondeurs, LAnalyseDonneChaqueDefautEtGardeLesBonnesLignes) {
    TableTranspondeurs table;
    QHash<quint32, int> numeros;
    const QStringList defauts = analyse_transpondeurs(
        QStringLiteral("T.txt"), {QStringLiteral("5;1"), QStringLiteral("x;2"), QString(), QStringLiteral("5;3"),
                                  QStringLiteral("6;4"), QStringLiteral("5;9")},
        table, &numeros);
    EXPECT_EQ(defauts, (QStringList{
                           QStringLiteral("Fichier « T.txt », ligne 2 « x;2 » : 'x' n'est pas un numéro de transpondeur correct "
                                          "(un nombre entier de 1 à 4294967295)."),
                           QStringLiteral("Fichier « T.txt », ligne 4 « 5;3 » : le transpondeur 5 est déjà donné à la ligne 1 : un "
                                          "transpondeur ne peut désigner qu'un seul pilote, gardez l'une des deux lignes."),
                           QStringLiteral("Fichier « T.txt », ligne 6 « 5;9 » : le transpondeur 5 est déjà donné à la ligne 1 : un "
                                          "transpondeur ne peut désigner qu'un seul pilote, gardez l'une des deux lignes."),
                       }));
    // The first row given for a transponder wins here, unlike definir, where the last one does.
    EXPECT_EQ(table.lignes(), (Lignes{{5, 1}, {6, 4}}));
    EXPECT_EQ(numeros, (QHash<quint32, int>{{5, 1}, {6, 5}}));
}

TEST(Transpondeurs, LaSaisieDUnTableauEstRefuseeAvecSaRaison) {
    using Rangees = QList<QPair<QString, QString>>;
    // Cells are trimmed before they are read, so " 7 " is 7. The rows need no order, as the table
    // sorts them.
    const Rangees bonnes{{QStringLiteral("305"), QStringLiteral("12")}, {QStringLiteral(" 7 "), QStringLiteral("12")},
                         {QStringLiteral("4294967295"), QStringLiteral("-3")}};
    EXPECT_EQ(table_saisie_transpondeurs(bonnes).lignes(), (Lignes{{7, 12}, {305, 12}, {4294967295u, -3}}));
    EXPECT_TRUE(table_saisie_transpondeurs({}).vide());

    struct Cas {
        Rangees rangees;
        QString motif; // after "Rien n'a été enregistré : "
    };
    // 2147483648 is one more than a signed 32-bit bib can hold. "009" and "9" are the same number,
    // so rows 1 and 3 clash although their texts differ: duplicates are compared after conversion.
    const Cas cas[] = {
        {{{QStringLiteral("1"), QStringLiteral("2")}, {QString(), QStringLiteral("5")}},
         QStringLiteral("la ligne 2 n'a pas de transpondeur. Tapez son numéro, ou supprimez la ligne.")},
        {{{QStringLiteral("8"), QStringLiteral(" ")}},
         QStringLiteral("la ligne 1 n'a pas de dossard. Tapez le dossard du pilote qui porte le transpondeur 8, ou supprimez "
                        "la ligne.")},
        {{{QStringLiteral("4294967296"), QStringLiteral("5")}},
         QStringLiteral("le transpondeur « 4294967296 » de la ligne 1 n'est pas un nombre entier de 1 à 4294967295. "
                        "Corrigez-le, puis enregistrez de nouveau.")},
        {{{QStringLiteral("9"), QStringLiteral("2147483648")}},
         QStringLiteral("le dossard « 2147483648 » de la ligne 1 n'est pas une valeur entière correcte. Corrigez-le, puis "
                        "enregistrez de nouveau.")},
        {{{QStringLiteral("9"), QStringLiteral("1")}, {QStringLiteral("10"), QStringLiteral("2")}, {QStringLiteral("009"), QStringLiteral("3")}},
         QStringLiteral("le transpondeur 9 est aux lignes 1 et 3, et un transpondeur ne peut désigner qu'un seul pilote. "
                        "Supprimez l'une des deux lignes, puis enregistrez de nouveau.")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.motif.toStdString());
        // The refusal covers the whole entry: one bad row throws, and no table is returned for the
        // good ones.
        EXPECT_EQ(message_de<ErreurFormat>([&] { table_saisie_transpondeurs(c.rangees); }),
                  QStringLiteral("Rien n'a été enregistré : ") + c.motif);
    }
}

} // namespace
