/*
 * Checks how text travels between race files and memory: Windows-1252 encoding, recognition of a
 * file's encoding, splitting into lines, refusal of characters, and the wording of system errors.
 * It then exercises the writers built on these rules: whole-file rewrite, exact copy and
 * line-by-line append. Tests that touch the disk work in their own temporary folder, and compare
 * raw bytes where a second decoding could hide a difference. The thread running through them is
 * that a refused operation leaves the old content in place, and that text written by the program
 * reads back as the same text.
 */
#include "noyau/encodage.h"
#include "noyau/erreurs.h"
#include "noyau/erreurs_systeme.h"
#include "noyau/fichiers_durables.h"
#include "noyau/texte.h"
#include "support/fichiers_test.h"
#include "support/impression_gtest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

#ifdef Q_OS_WIN
#include <thread>
#include <windows.h>
#endif

namespace {

// ---------------------------------------------------------------------------------------
// Encoding

TEST(Texte, DecodageDesOctetsWindows1252) {
    EXPECT_EQ(decoder_windows1252(QByteArray("\x80", 1)), QString(QChar(0x20AC)));
    EXPECT_EQ(decoder_windows1252(QByteArray("\xE9", 1)), QStringLiteral("é"));
    // The length is given in bytes, 14 here, since each accented letter takes a single byte in
    // Windows-1252.
    EXPECT_EQ(decoder_windows1252(QByteArray("engag\xE9s N\xB0 7 \x9C", 14)),
              QStringLiteral("engagés N° 7 œ"));
}

TEST(Texte, ChaqueOctetWindows1252FaitLAllerRetour) {
    // The characters of the bytes 0x80 to 0x9F (the others are the code point of the same
    // number). The five bytes that Windows-1252 leaves undefined read as the C1 control
    // character of the same number, so that any byte of a file reads and writes back unchanged.
    const char16_t de_80_a_9f[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    // Gathers the 256 bytes in order, so that the whole range is also converted in one call after
    // the byte-by-byte checks.
    QByteArray tous;
    for (int o = 0; o < 256; ++o) {
        SCOPED_TRACE(o);
        // The table is indexed from 0x80, so byte 0x9C reads entry 28, which is U+0153 (œ).
        // Outside 0x80 to 0x9F the byte value is itself the code point.
        const QString caractere(QChar(o >= 0x80 && o <= 0x9F ? de_80_a_9f[o - 0x80] : char16_t(o)));
        const QByteArray octet(1, char(o));
        EXPECT_EQ(decoder_windows1252(octet), caractere);
        EXPECT_EQ(encoder_windows1252(caractere), octet);
        // The single-character lookup must agree with the string encoder, including for 0x00 and
        // the five undefined bytes.
        EXPECT_EQ(octet_windows1252(caractere.at(0).unicode()), o);
        tous += octet;
    }
    const QString texte = decoder_windows1252(tous);
    // One character per byte is expected, the zero byte included: a conversion that stopped at a
    // terminator would give a shorter text.
    ASSERT_EQ(texte.size(), 256);
    EXPECT_EQ(encoder_windows1252(texte), tous);
}

TEST(Texte, EncodageDesAccents) {
    // The literal is cut after \xB0 because a hexadecimal escape takes in every hex digit that
    // follows: the 2 would otherwise become part of the escape.
    EXPECT_EQ(encoder_windows1252(QStringLiteral("Hélène N°2 € œ")),
              QByteArray("H\xE9l\xE8ne N\xB0" "2 \x80 \x9C"));
}

TEST(Texte, UnCaractereHorsWindows1252EstRefuse) {
    // Some have a look-alike in Windows-1252 ("Ā" and "A", the hyphen U+2010 and "-"): never
    // taken in their place.
    const QString textes[] = {
        QStringLiteral("Łukasz"),
        QStringLiteral("PILOTE ł"),
        QStringLiteral("车手"),
        QStringLiteral("A 😀 B"),
        QStringLiteral("Ādams"),
        QStringLiteral("Saint‐Lô"),
        // The C1 control character 0x80, which has no byte: 0x80 is "€".
        QStringLiteral("é") + QChar(0x80),
    };
    for (const QString& texte : textes) {
        SCOPED_TRACE(texte.toStdString());
        // The whole text is quoted in the message, not just the character at fault. Characters
        // made of a surrogate pair, such as the emoji, must be refused like the others rather than
        // encoded half by half.
        EXPECT_EQ(message_de<ErreurEncodage>([&]() { encoder_windows1252(texte); }),
                  QStringLiteral("Le texte « %1 » contient des caractères qu'un fichier de course ne peut pas "
                                 "enregistrer").arg(citation(texte)));
    }
}

// ---------------------------------------------------------------------------------------
// Lines

TEST(Texte, DecoupageEnLignes) {
    // A content and the lines expected from it, without their line ends.
    struct Cas {
        QString contenu;
        QStringList lignes;
    };
    // A line end closes a line and does not open another: "a\n" gives one line, and "\n" gives one
    // empty line. CR LF counts once, but LF CR counts twice, so "a\n\rb" has an empty line in the
    // middle. In "a\r\r\n" the first CR closes "a" and the CR LF closes an empty line.
    const Cas cas[] = {
        {QString(), {}},
        {QStringLiteral("a"), {QStringLiteral("a")}},
        {QStringLiteral("a\r\n"), {QStringLiteral("a")}},
        {QStringLiteral("a\n"), {QStringLiteral("a")}},
        {QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\nb\r\nc\n"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("a\n\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("\n"), {QString()}},
        {QStringLiteral("\r\n\r\n"), {QString(), QString()}},
        // A lone CR ends a line too (files from old Mac editors).
        {QStringLiteral("a\rb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r"), {QStringLiteral("a")}},
        {QStringLiteral("a\r\r\n"), {QStringLiteral("a"), QString()}},
        {QStringLiteral("a\rb\rc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("a\n\rb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.contenu.toStdString());
        EXPECT_EQ(decouper_lignes(c.contenu), c.lignes);
    }
}

TEST(Texte, LectureDUnFichierCrLfEtLf) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("lignes.txt"));
    // The file mixes CR LF with LF and has no final line end, so the last line must still be
    // returned. The byte E9 followed by "s" is not valid UTF-8, which makes the whole file read as
    // Windows-1252.
    ecrire_octets(chemin, QByteArray("Liste des engag\xE9s\r\nN\xB0;7\n\r\nderni\xE8re"));
    // The parentheses around the list are needed: the preprocessor would take the commas between
    // the braces as separators of macro arguments.
    EXPECT_EQ(lire_lignes(chemin),
              (QStringList{QStringLiteral("Liste des engagés"), QStringLiteral("N°;7"), QString(),
                           QStringLiteral("dernière")}));
}

TEST(Texte, LectureDUnFichierAbsent) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // Reading a missing file gives this short message with no path, unlike the other read errors
    // checked further down.
    EXPECT_EQ(message_de<ErreurFichier>([&]() { lire_lignes(dossier.filePath(QStringLiteral("absent.txt"))); }),
              QStringLiteral("Fichier introuvable"));
}

TEST(Texte, LectureDUnRepertoire) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // A folder in place of the file has its own message, raised as ErreurOuverture, so that the
    // user is told to give the file itself rather than that nothing was found.
    EXPECT_EQ(message_de<ErreurOuverture>([&]() { lire_lignes(dossier.path()); }),
              QStringLiteral("« %1 » est un dossier, pas un fichier : indiquez le fichier lui-même, "
                             "puis recommencez.").arg(QDir::toNativeSeparators(dossier.path())));
}

// ---------------------------------------------------------------------------------------
// Encodings of the files read

TEST(Texte, EncodageDesFichiersLus) {
    // Raw bytes of a file and the text they must decode to; quoi names the case when it fails.
    struct Cas {
        const char* quoi;
        QByteArray octets;
        QString texte;
    };
    // The choice is made for the whole file: valid UTF-8 is read as UTF-8, and a single invalid
    // sequence sends everything to Windows-1252, so that the correct UTF-8 "é" beside a lone E9
    // shows as "Ã©". Validity is strict: a sequence cut short, an overlong form (C0 A9) and an
    // encoded surrogate (ED A0 80) count as invalid and are read byte by byte. A leading UTF-8
    // mark is removed from the text.
    const Cas cas[] = {
        {"ASCII", "12;Quad\r\n", QStringLiteral("12;Quad\r\n")},
        {"Windows-1252", "H\xE9l\xE8ne \x80 \x9C", QStringLiteral("Hélène € œ")},
        {"UTF-8 sans marque", "H\xC3\xA9l\xC3\xA8ne \xE2\x82\xAC", QStringLiteral("Hélène €")},
        {"UTF-8 avec marque, la marque ôtée", "\xEF\xBB\xBFH\xC3\xA9l\xC3\xA8ne", QStringLiteral("Hélène")},
        {"la marque seule", "\xEF\xBB\xBF", QString()},
        {"ASCII avec marque", "\xEF\xBB\xBF" "12;Quad", QStringLiteral("12;Quad")},
        // One byte that is not UTF-8 is enough for the whole file to be Windows-1252.
        {"UTF-8 et un octet Windows-1252", "H\xC3\xA9l\xC3\xA8ne;Zo\xE9", QStringLiteral("HÃ©lÃ¨ne;Zoé")},
        {"UTF-8 coupé en fin de fichier", "Zo\xC3", QStringLiteral("ZoÃ")},
        {"forme trop longue", "\xC0\xA9", QStringLiteral("À©")},
        {"moitié de paire UTF-16 en UTF-8", "\xED\xA0\x80", QStringLiteral("í\u00A0€")},
        // The UTF-16 mark without the zero bytes of UTF-16 text: Windows-1252 that the program
        // may have written itself.
        {"ÿþ en tête", "\xFF\xFEManche;A\r\n", QStringLiteral("ÿþManche;A\r\n")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_EQ(decoder_fichier(c.octets, QStringLiteral("f")), c.texte);
    }
}

TEST(Texte, EncodagesRefuses) {
    // Bytes that must be refused and the complete message expected, file name included.
    struct Cas {
        const char* quoi;
        QByteArray octets;
        QString message;
    };
    // The UTF-16 samples give their length because they hold zero bytes, at which a conversion
    // from a plain literal would stop. Those zero bytes tell them from the accepted "ÿþManche"
    // above. The big-endian literal is cut before "1", which would otherwise join \0 as an octal
    // escape. In the last case the mark promises UTF-8, so a stray E9 is an error instead of a
    // reason to read Windows-1252; it appears as U+FFFD in the quoted line.
    const Cas cas[] = {
        {"UTF-16 LE", QByteArray("\xFF\xFE" "1\0;\0", 6),
         QStringLiteral("Fichier « Groupe A » : il est enregistré en Unicode UTF-16, qu'un fichier de course ne peut "
                        "pas être. Enregistrez-le en texte CSV (UTF-8 ou Windows-1252), puis recommencez.")},
        {"UTF-16 BE", QByteArray("\xFE\xFF\0" "1", 4),
         QStringLiteral("Fichier « Groupe A » : il est enregistré en Unicode UTF-16, qu'un fichier de course ne peut "
                        "pas être. Enregistrez-le en texte CSV (UTF-8 ou Windows-1252), puis recommencez.")},
        {"marque UTF-8 et octets Windows-1252", "\xEF\xBB\xBF" "1;A\r\n2;Zo\xE9\r\n",
         QStringLiteral("Fichier « Groupe A », ligne 2 « 2;Zo\uFFFD » : contient des octets qui ne sont pas de "
                        "l'UTF-8, alors que le fichier commence par la marque de l'UTF-8 : enregistrez-le à nouveau "
                        "en UTF-8, puis recommencez.")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_EQ(message_de<ErreurFormat>([&]() { decoder_fichier(c.octets, QStringLiteral("Groupe A")); }),
                  c.message);
    }
}

TEST(Texte, CaracteresDesLignesLues) {
    // A line already decoded and the defect expected for it, worded as a fragment that the caller
    // completes with the file and the line.
    struct Cas {
        const char* quoi;
        QString ligne;
        QString defaut; // empty: accepted
    };
    // The %1 receives the code of the character in hexadecimal, since a control character would be
    // invisible if it were quoted.
    const QString controle = QStringLiteral("contient un caractère de contrôle (%1), qui n'est pas du texte : le fichier "
                                            "est abîmé ou n'est pas un fichier texte ; enregistrez-le en texte CSV, "
                                            "puis recommencez");
    // Two kinds of defects go beyond control characters. One is a character with no Windows-1252
    // byte. The other is a run of characters whose bytes form valid UTF-8: "Ã©" is C3 A9, which
    // reads back as "é". An accented letter followed by ASCII passes, because E9 followed by ";"
    // cannot be UTF-8. A tab is the one control character accepted here.
    const Cas cas[] = {
        {"texte Windows-1252", QStringLiteral("12;Quad;Hélène N°2 € œ Ÿ;250 cm³;0"), QString()},
        {"tabulation", QStringLiteral("12;Quad\tJunior"), QString()},
        {"octet nul", QStringLiteral("12;Qu") + QChar(0) + QStringLiteral("ad"), controle.arg(QStringLiteral("0x00"))},
        {"Ctrl-Z de fin de fichier DOS", QStringLiteral("\x1A"), controle.arg(QStringLiteral("0x1A"))},
        {"DEL", QStringLiteral("a\x7F"), controle.arg(QStringLiteral("0x7F"))},
        {"octet 0x81 indéfini en Windows-1252", QStringLiteral("a") + QChar(0x81), controle.arg(QStringLiteral("0x81"))},
        {"caractère hors Windows-1252", QStringLiteral("12;Quad;Łukasz"),
         QStringLiteral("contient le caractère « Ł », qu'un fichier de course (Windows-1252) ne peut pas enregistrer : "
                        "remplacez-le, puis recommencez")},
        {"caractère hors du plan de base", QStringLiteral("12;A 😀 B"),
         QStringLiteral("contient le caractère « 😀 », qu'un fichier de course (Windows-1252) ne peut pas "
                        "enregistrer : remplacez-le, puis recommencez")},
        // Their Windows-1252 bytes C9 92 are a UTF-8 character: a file rewritten with only such
        // bytes would be read back as UTF-8.
        {"paire relue comme un autre caractère", QStringLiteral("12;ANDRÉ’S"),
         QStringLiteral("contient « É’ », que le programme relirait comme « ɒ » après avoir réécrit le fichier : "
                        "séparez ces caractères ou remplacez-en un, puis recommencez")},
        {"texte UTF-8 mal converti", QStringLiteral("HÃ©lÃ¨ne"),
         QStringLiteral("contient « Ã© », que le programme relirait comme « é » après avoir réécrit le fichier : "
                        "séparez ces caractères ou remplacez-en un, puis recommencez")},
        {"lettre accentuée suivie d'ASCII", QStringLiteral("Zoé;Léa;Ça"), QString()},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_EQ(defaut_caracteres(c.ligne), c.defaut);
    }
}

TEST(Texte, UneLigneRefuseeNommeLeFichierEtLaLigne) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Groupe B"));
    // The bytes are valid UTF-8, where C5 81 is "Ł": the file is decoded without trouble, and it
    // is the check on each line that refuses the character. The empty second line counts, which
    // makes the faulty line number 3.
    ecrire_octets(chemin, "1;Quad;Junior;M;Zo\xC3\xA9\r\n\r\n3;Quad;Junior;M;\xC5\x81ukasz\r\n");
    // The full message is the file name, the line number, the quoted line, then the fragment given
    // by defaut_caracteres and a final period.
    EXPECT_EQ(message_de<ErreurFormat>([&]() { lire_lignes(chemin); }),
              QStringLiteral("Fichier « Groupe B », ligne 3 « 3;Quad;Junior;M;Łukasz » : contient le caractère « Ł », "
                             "qu'un fichier de course (Windows-1252) ne peut pas enregistrer : remplacez-le, puis "
                             "recommencez."));
}

TEST(Texte, CeQuiEstLuSeReecritEtSeRelitALIdentique) {
    // A UTF-8 file and a Windows-1252 file of the same text: both rewritten in Windows-1252
    // read back as the same text.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("engages.csv"));
    const QStringList lignes{QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm³;0"),
                             QStringLiteral("7;Moto;Senior;F;Zoé « Œuvre »;KTM € 450;3")};
    // The two starting files differ in encoding and in line ends, CR LF against LF. Both must
    // reach the same bytes after the rewrite, and the last reading checks that these new bytes are
    // not mistaken for UTF-8.
    for (const QByteArray& octets : {octets_crlf(lignes), (lignes.join(QStringLiteral("\n")) + "\n").toUtf8()}) {
        ecrire_octets(chemin, octets);
        const QStringList lues = lire_lignes(chemin);
        EXPECT_EQ(lues, lignes);
        reecrire_fichier(chemin, lues);
        EXPECT_EQ(octets_du_fichier(chemin), octets_crlf(lignes));
        EXPECT_EQ(lire_lignes(chemin), lignes);
    }
}

// ---------------------------------------------------------------------------------------
// System errors

TEST(Texte, MessagesDesErreursDuSysteme) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // This file exists, so the cases that use it depend on the error passed in and not on a
    // missing path.
    const QString fichier = dossier.filePath(QStringLiteral("Liste des engagés"));
    ecrire_octets(fichier, "1\r\n");
    // Its parent folder is never created: for a write, ENOENT then means that the folder is
    // missing, not the file.
    const QString absent = dossier.filePath(QStringLiteral("absent/Liste des engagés"));
    const QString nom = QDir::toNativeSeparators(fichier);
    // The arguments of one call and its message. A numero of 0 stands for a failure where the
    // system gave no number, which leaves the Qt error and the state of the disk to explain it.
    struct Cas {
        const char* quoi;
        QString chemin;
        AccesFichier acces;
        int numero;
        QFileDevice::FileError erreur;
        QString message;
    };
    // Without a number, the path itself is looked at: writing with 0 and WriteError gives "un
    // dossier porte ce nom" for a folder, but the general sentence for an ordinary file.
    // PermissionsError and ResourceError lead to the same words as EACCES and ENOSPC. EDOM has no
    // words of its own here, so its number is added at the very end, after the advice.
    const Cas cas[] = {
        {"lecture d'un fichier absent", dossier.filePath(QStringLiteral("absent.csv")), AccesFichier::lecture, ENOENT,
         QFileDevice::OpenError, QStringLiteral("Fichier introuvable")},
        {"lecture d'un fichier absent, sans numéro", dossier.filePath(QStringLiteral("absent.csv")), AccesFichier::lecture, 0,
         QFileDevice::OpenError, QStringLiteral("Fichier introuvable")},
        {"lecture refusée", fichier, AccesFichier::lecture, EACCES, QFileDevice::OpenError,
         QStringLiteral("Le fichier « %1 » ne peut pas être lu : l'accès en est refusé. Donnez à votre compte le droit "
                        "de le lire, ou fermez le programme qui le bloque, puis recommencez.").arg(nom)},
        {"lecture refusée, sans numéro (Windows)", fichier, AccesFichier::lecture, 0, QFileDevice::PermissionsError,
         QStringLiteral("Le fichier « %1 » ne peut pas être lu : l'accès en est refusé. Donnez à votre compte le droit "
                        "de le lire, ou fermez le programme qui le bloque, puis recommencez.").arg(nom)},
        {"écriture refusée", fichier, AccesFichier::ecriture, EACCES, QFileDevice::OpenError,
         QStringLiteral("Le fichier « %1 » ne peut pas être enregistré : l'accès au fichier ou à son dossier est "
                        "refusé. Donnez à votre compte le droit d'y écrire, ou fermez le programme qui le bloque, puis "
                        "recommencez.").arg(nom)},
        {"écriture dans un dossier absent", absent, AccesFichier::ecriture, ENOENT, QFileDevice::OpenError,
         QStringLiteral("Le fichier « %1 » ne peut pas être enregistré : son dossier n'existe pas. Vérifiez le "
                        "répertoire de travail de la course, puis recommencez.").arg(QDir::toNativeSeparators(absent))},
        {"écriture sur un dossier", dossier.path(), AccesFichier::ecriture, 0, QFileDevice::WriteError,
         QStringLiteral("Le fichier « %1 » ne peut pas être enregistré : un dossier porte ce nom. Renommez ou "
                        "déplacez ce dossier, puis recommencez.").arg(QDir::toNativeSeparators(dossier.path()))},
        {"disque plein", fichier, AccesFichier::ecriture, ENOSPC, QFileDevice::ResourceError,
         QStringLiteral("Le fichier « %1 » ne peut pas être enregistré : le disque est plein. Libérez de la place sur "
                        "ce disque, puis recommencez.").arg(nom)},
        {"disque plein, sans numéro (Windows)", fichier, AccesFichier::ecriture, 0, QFileDevice::ResourceError,
         QStringLiteral("Le fichier « %1 » ne peut pas être enregistré : le disque est plein. Libérez de la place sur "
                        "ce disque, puis recommencez.").arg(nom)},
        {"disque en lecture seule", fichier, AccesFichier::ecriture, EROFS, QFileDevice::OpenError,
         QStringLiteral("Le fichier « %1 » ne peut pas être enregistré : le disque ou le dossier est en lecture seule. "
                        "Choisissez un répertoire de travail où l'on peut écrire, puis recommencez.").arg(nom)},
        {"erreur d'entrée-sortie en lecture", fichier, AccesFichier::lecture, EIO, QFileDevice::ReadError,
         QStringLiteral("Le fichier « %1 » ne peut pas être lu : le disque ou la clé USB qui le porte ne répond plus "
                        "(erreur d'entrée-sortie) ; il est peut-être défaillant, ou il a été retiré. Vérifiez ce "
                        "disque ou rebranchez cette clé, puis recommencez.").arg(nom)},
        {"erreur de lecture sans mots connus", fichier, AccesFichier::lecture, EDOM, QFileDevice::ReadError,
         QStringLiteral("Le fichier « %1 » ne peut pas être lu : le système l'a refusé sans donner de raison que le "
                        "programme connaisse. Vérifiez le disque ou la clé qui le porte, puis recommencez. (code "
                        "système %2)").arg(nom, QString::number(EDOM))},
        {"autre erreur d'écriture, sans numéro", fichier, AccesFichier::ecriture, 0, QFileDevice::WriteError,
         QStringLiteral("Le fichier « %1 » ne peut pas être enregistré. Vérifiez le disque ou la clé qui le porte, "
                        "puis recommencez.").arg(nom)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // The number system is given explicitly, so the errno cases expect the same result
        // whatever platform runs the test.
        EXPECT_EQ(message_erreur_fichier(c.chemin, c.acces, c.numero, c.erreur, SystemeErreurs::posix), c.message);
    }
}

// Every failure a read or a write can meet is told in words, with the file's full path, what
// happened and what to do; none is left as a bare number.
TEST(Texte, ChaqueErreurDuSystemeEstDiteEnMots) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // A '%' followed by a digit in the path: it must come out as it is, not as a placeholder.
    const QString chemin = dossier.filePath(QStringLiteral("Historique Manche à 100%2"));
    ecrire_octets(chemin, "1\r\n");
    const QString nom = QDir::toNativeSeparators(chemin);
    // Short names that keep each row of the table below on one line.
    const auto lu = AccesFichier::lecture;
    const auto enregistre = AccesFichier::ecriture;
    const auto posix = SystemeErreurs::posix;
    const auto windows = SystemeErreurs::windows;
    // A number, the kind of access, and a piece of the message that must appear. Rows that don't
    // name a system are read as errno values.
    struct Cas {
        int numero;
        AccesFichier acces;
        const char* fragment;
        SystemeErreurs systeme = SystemeErreurs::posix;
    };
    // The errno rows use the symbolic names, whose values vary between platforms, while the
    // Windows rows use plain numbers. The table covers both accesses because the words can differ:
    // EACCES speaks of the file and its folder for a write, and EPERM of the file alone for a
    // read.
    const Cas cas[] = {
        {EIO, lu, "ne répond plus (erreur d'entrée-sortie)"},
        {EIO, enregistre, "il est peut-être défaillant, ou il a été retiré. Vérifiez ce disque ou rebranchez cette clé"},
        {ENXIO, enregistre, "n'est plus branché sur l'ordinateur. Rebranchez ce disque ou cette clé"},
        {ENODEV, lu, "n'est plus branché sur l'ordinateur"},
        {ENOSPC, enregistre, "le disque est plein"},
        {EROFS, enregistre, "en lecture seule"},
        {EACCES, enregistre, "l'accès au fichier ou à son dossier est refusé"},
        {EPERM, lu, "l'accès en est refusé"},
        {EFBIG, enregistre, "il a atteint la plus grande taille que le disque ou le système permet"},
        {EOVERFLOW, lu, "il est trop grand pour que le système le lise"},
        {EMFILE, lu, "trop de fichiers sont ouverts sur cet ordinateur. Fermez d'autres programmes"},
        {ENFILE, enregistre, "trop de fichiers sont ouverts sur cet ordinateur. Fermez d'autres programmes"},
        {ENOMEM, enregistre, "la mémoire de l'ordinateur est épuisée"},
        {ENAMETOOLONG, enregistre, "son nom ou son chemin est trop long"},
#ifdef ESTALE
        {ESTALE, lu, "le dossier partagé en réseau qui le porte n'est plus accessible"},
#endif
        {ENOTCONN, enregistre, "le dossier partagé en réseau qui le porte n'est plus accessible"},
        {EBUSY, enregistre, "il est utilisé par un autre programme. Fermez ce programme"},
        {ETXTBSY, enregistre, "il est utilisé par un autre programme"},
        {ELOOP, lu, "liens symboliques qui tournent en rond"},
        {EINTR, enregistre, "le système a interrompu l'opération avant la fin. Attendez un instant"},
        {EAGAIN, lu, "le système a interrompu l'opération"},
        {EBADF, enregistre, "le fichier n'est plus ouvert pour le programme"},
        {EINVAL, enregistre, "refuse ce nom ou cette opération"},
        {EDOM, enregistre, "sans donner de raison que le programme connaisse"},
        // The numbers of Windows's GetLastError(), as a Windows build reads them.
        {32, enregistre, "il est utilisé par un autre programme. Fermez ce programme", windows},   // sharing violation
        {33, lu, "il est utilisé par un autre programme", windows},                                 // lock violation
        {5, enregistre, "l'accès au fichier ou à son dossier est refusé", windows},                // access denied
        {112, enregistre, "le disque est plein", windows},                                          // disk full
        {39, enregistre, "le disque est plein", windows},                                           // handle disk full
        {21, enregistre, "n'est plus branché sur l'ordinateur. Rebranchez ce disque ou cette clé", windows}, // not ready
        {1167, lu, "n'est plus branché sur l'ordinateur", windows},                                 // device not connected
        {31, enregistre, "ne répond plus (erreur d'entrée-sortie)", windows},                       // general failure
        {19, enregistre, "en lecture seule", windows},                                              // write protect
        {206, enregistre, "son nom ou son chemin est trop long", windows},                          // path too long
        {64, enregistre, "le dossier partagé en réseau qui le porte n'est plus accessible", windows}, // network name gone
        {53, lu, "le dossier partagé en réseau qui le porte n'est plus accessible", windows},      // bad network path
        {6, enregistre, "le fichier n'est plus ouvert pour le programme", windows},                 // invalid handle
        {123, enregistre, "refuse ce nom ou cette opération", windows},                            // invalid name
        {4, lu, "trop de fichiers sont ouverts sur cet ordinateur", windows},
        {8, enregistre, "la mémoire de l'ordinateur est épuisée", windows},
        {223, enregistre, "il a atteint la plus grande taille", windows},
        // The same numbers mean other things to errno.
        {5, enregistre, "ne répond plus (erreur d'entrée-sortie)", posix},                          // EIO
    };
    for (const Cas& c : cas) {
        const bool lecture = c.acces == AccesFichier::lecture;
        SCOPED_TRACE(testing::Message() << (c.systeme == windows ? "Windows " : "errno ") << c.numero
                                        << (lecture ? " en lecture" : " en écriture"));
        // The Qt error is WriteError throughout, even for reads, so the differences between
        // messages must come from the number, the access and the system.
        const QString message = message_erreur_fichier(chemin, c.acces, c.numero, QFileDevice::WriteError, c.systeme);
        // Both values go to a single arg call, which replaces the two markers in one pass. With
        // chained calls, the "%2" contained in the path would be taken for a marker and replaced
        // by the verb.
        const QString debut = QStringLiteral("Le fichier « %1 » ne peut pas être %2 : ")
                                  .arg(nom, lecture ? QStringLiteral("lu") : QStringLiteral("enregistré"));
        EXPECT_TRUE(message.startsWith(debut)) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.fragment))) << message.toStdString();
        // The advice is searched for and not required at the end, because EDOM is followed by its
        // code in parentheses.
        EXPECT_TRUE(message.contains(QStringLiteral(", puis recommencez."))) << message.toStdString();
    }
}

// Whatever number the system gives, for a read or a write, the message is a sentence in
// words that names the file: never a bare "erreur du système n° N", and a number the program
// has no words for comes last, after the sentence.
TEST(Texte, AucuneErreurDuSystemeNEstUnSimpleNumero) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Liste des engagés"));
    // The file must exist, or the reads could be answered with "Fichier introuvable" whatever the
    // number.
    ecrire_octets(chemin, "1\r\n");
    const QString nom = QDir::toNativeSeparators(chemin);
    // Counts the messages that end with a system code, to show after the loop that this branch was
    // really taken.
    int sans_mots = 0;
    // Far more numbers than either system has words for here: with the four pairs of access and
    // system, 8000 messages are built.
    for (int numero = 0; numero < 2000; ++numero) {
        for (const auto& [acces, systeme] : {std::pair{AccesFichier::lecture, SystemeErreurs::posix},
                                             std::pair{AccesFichier::ecriture, SystemeErreurs::posix},
                                             std::pair{AccesFichier::lecture, SystemeErreurs::windows},
                                             std::pair{AccesFichier::ecriture, SystemeErreurs::windows}}) {
            SCOPED_TRACE(testing::Message() << (systeme == SystemeErreurs::windows ? "Windows " : "errno ") << numero);
            const QString message = message_erreur_fichier(chemin, acces, numero, QFileDevice::WriteError, systeme);
            // Neither form of a bare number may appear, even in a message that also ends with its
            // code.
            EXPECT_FALSE(message.contains(QStringLiteral("erreur du système"))) << message.toStdString();
            EXPECT_FALSE(message.contains(QStringLiteral("n°"))) << message.toStdString();
            // This message has neither a path nor any advice, so the checks that follow don't
            // apply to it.
            if (message == QStringLiteral("Fichier introuvable"))
                continue;
            EXPECT_TRUE(message.contains(QStringLiteral("« %1 »").arg(nom))) << message.toStdString();
            const QString code = QStringLiteral(" (code système %1)").arg(numero);
            // A message with a code must also admit that no reason is known, and be a finished
            // sentence once the code is cut off. For number 1999 the suffix would be " (code
            // système 1999)".
            if (message.endsWith(code)) {
                ++sans_mots;
                EXPECT_TRUE(message.contains(QStringLiteral("sans donner de raison"))) << message.toStdString();
                EXPECT_TRUE(message.chopped(code.size()).endsWith(QStringLiteral(", puis recommencez.")))
                    << message.toStdString();
            } else {
                // Without a code, the advice has to be the last thing said.
                EXPECT_TRUE(message.endsWith(QStringLiteral(", puis recommencez."))) << message.toStdString();
            }
        }
    }
    // The sweep did meet numbers without words of their own (values unknown to each system,
    // at least).
    EXPECT_GT(sans_mots, 0);
}

// ---------------------------------------------------------------------------------------
// Whole-file rewrite

TEST(Texte, ReecritureEnCrLfWindows1252) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Planning Courses.txt"));
    // The old content is longer than the new one on purpose: a rewrite that only overwrote the
    // beginning would leave a tail behind.
    ecrire_octets(chemin, QByteArray("ancien contenu plus long que le nouveau\r\n\r\n\r\n"));

    reecrire_fichier(chemin, {QStringLiteral("Manche 1;Liste des engagés"), QString(),
                              QStringLiteral("N°2 € ")});

    // The empty line is kept as a lone CR LF, the trailing space of the last line survives, and
    // that last line gets its line end too.
    EXPECT_EQ(octets_du_fichier(chemin),
              QByteArray("Manche 1;Liste des engag\xE9s\r\n\r\nN\xB0" "2 \x80 \r\n"));
    // The temporary file of the rewrite is gone.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("Planning Courses.txt")});
}

TEST(Texte, ReecritureSansLigneDonneUnFichierVide) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("vide.txt"));
    ecrire_octets(chemin, QByteArray("x\r\n"));
    reecrire_fichier(chemin, {});
    // An empty list gives zero bytes, not one empty line: a lone CR LF would read back as a list
    // of one element.
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray());
    EXPECT_TRUE(lire_lignes(chemin).isEmpty());
}

TEST(Texte, ReecritureRefuseeParLEncodageLaisseLAncienContenu) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("engagés.csv"));
    const QByteArray ancien("12;Quad;Junior;M;PILOTE A;250 cm3;0\r\n");
    ecrire_octets(chemin, ancien);

    // The first line can be encoded and the second cannot. The refusal must cover the whole list,
    // so that no file is left holding just the first line.
    EXPECT_THROW(reecrire_fichier(chemin, {QStringLiteral("1;Quad;Junior;M;PILOTE B;KTM;0"),
                                           QStringLiteral("2;Quad;Junior;M;Łukasz;KTM;0")}),
                 ErreurEncodage);

    EXPECT_EQ(octets_du_fichier(chemin), ancien);
    // The folder still lists one file: the refusal leaves no temporary file beside the target.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("engagés.csv")});
}

TEST(Texte, UnTexteQuiSeRelitAutrementNEstPasEcrit) {
    // "É’" is C9 92 in Windows-1252, the UTF-8 form of "ɒ": a file holding no other non-ASCII
    // byte would be read back as UTF-8.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Finale"));
    const QByteArray ancien("1;Quad;Junior;M;A;KTM;0\r\n");
    ecrire_octets(chemin, ancien);
    // Each character has its own byte, so the encoding alone would accept this line; it is the
    // comparison with what a later reading would give that refuses it.
    EXPECT_THROW(reecrire_fichier(chemin, {QStringLiteral("12;Quad;Junior;M;ANDRÉ’S;KTM;0")}), ErreurEncodage);
    EXPECT_EQ(octets_du_fichier(chemin), ancien);
    // The same letters apart are written.
    reecrire_fichier(chemin, {QStringLiteral("12;Quad;Junior;M;ANDRÉ ’S;KTM;0")});
    // With a space between them the bytes are C9 20 92. C9 needs a continuation byte right after
    // it, so the file is not valid UTF-8 and reads back as Windows-1252.
    EXPECT_EQ(lire_lignes(chemin), QStringList{QStringLiteral("12;Quad;Junior;M;ANDRÉ ’S;KTM;0")});
}

#ifdef Q_OS_WIN
// A spreadsheet holds the entrants file open without sharing it: Windows refuses to replace or
// read it. The program tries again for a moment; a file freed meanwhile is written, one still
// held is named in the message, which says to close the program, and keeps its old content.
TEST(Texte, UnFichierTenuParUnAutreProgrammeEstAttenduPuisNomme) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Liste des engagés"));
    const QByteArray ancien("1;Quad;Junior;M;A;KTM;0\r\n");
    ecrire_octets(chemin, ancien);
    // The share mode is 0: while the handle is open, other openings of the file are refused,
    // including those made by this same process.
    const auto tenir = [&chemin]() {
        return CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(chemin).utf16()),
                           GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };

    HANDLE tenu = tenir();
    ASSERT_NE(tenu, INVALID_HANDLE_VALUE);
    // The path fills %1 and leaves %2 in place, to be completed by the verb of the write or of the
    // read.
    const QString message = QStringLiteral("Le fichier « %1 » ne peut pas être %2 : il est utilisé par un autre programme. "
                                           "Fermez ce programme, puis recommencez.")
                                .arg(QDir::toNativeSeparators(chemin));
    // The handle is held for the whole call, so the repeated tries must come to an end and report
    // the sharing error instead of waiting forever.
    EXPECT_EQ(message_de<ErreurFichier>([&]() { reecrire_fichier(chemin, {QStringLiteral("2;Quad;Junior;M;B;KTM;0")}); }),
              message.arg(QStringLiteral("enregistré")));
    EXPECT_EQ(message_de<ErreurFichier>([&]() { lire_octets(chemin); }), message.arg(QStringLiteral("lu")));
    // The handle has to be closed before the next check, which would itself be refused the reading
    // of the file.
    CloseHandle(tenu);
    EXPECT_EQ(octets_du_fichier(chemin), ancien);

    // Held for a moment only (an antivirus scanning it): the write waits and goes through.
    tenu = tenir();
    ASSERT_NE(tenu, INVALID_HANDLE_VALUE);
    // The handle is captured by value because the thread closes it while the main thread is busy
    // in the rewrite. The 150 ms must stay shorter than the time during which the program keeps
    // trying.
    std::thread liberation([tenu]() {
        Sleep(150);
        CloseHandle(tenu);
    });
    // An exception is recorded here and does not leave the test, so join is still reached;
    // destroying a thread that was not joined would end the whole program.
    EXPECT_NO_THROW(reecrire_fichier(chemin, {QStringLiteral("2;Quad;Junior;M;B;KTM;0")}));
    liberation.join();
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray("2;Quad;Junior;M;B;KTM;0\r\n"));
}
#endif

TEST(Texte, ReecritureImpossibleLeveLErreurDuSysteme) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    QDir(dossier.path()).mkdir(QStringLiteral("un répertoire"));
    // A file inside the folder makes it possible to see that a refused rewrite neither replaced
    // nor emptied that folder.
    ecrire_octets(dossier.filePath(QStringLiteral("un répertoire/dedans.txt")), "garde\r\n");
    // A target that cannot be written and the message it must give.
    struct Cas {
        const char* quoi;
        QString chemin;
        QString message;
    };
    const QString absent = dossier.filePath(QStringLiteral("absent/fichier.txt"));
    const QString repertoire = dossier.filePath(QStringLiteral("un répertoire"));
    const Cas cas[] = {
        {"répertoire parent absent", absent,
         QStringLiteral("Le fichier « %1 » ne peut pas être enregistré : son dossier n'existe pas. Vérifiez le "
                        "répertoire de travail de la course, puis recommencez.").arg(QDir::toNativeSeparators(absent))},
        {"la cible est un répertoire", repertoire,
         QStringLiteral("Le fichier « %1 » ne peut pas être enregistré : un dossier porte ce nom. Renommez ou "
                        "déplacez ce dossier, puis recommencez.").arg(QDir::toNativeSeparators(repertoire))},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // The line itself can be encoded, so the failure can only come from the target.
        EXPECT_EQ(message_de<ErreurFichier>([&]() { reecrire_fichier(c.chemin, {QStringLiteral("ligne")}); }),
                  c.message);
    }
    // The missing parent is reported, not created: a mistyped working folder must not appear on
    // the disk.
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath(QStringLiteral("absent"))));
    EXPECT_TRUE(QFileInfo(dossier.filePath(QStringLiteral("un répertoire"))).isDir());
    EXPECT_EQ(octets_du_fichier(dossier.filePath(QStringLiteral("un répertoire/dedans.txt"))),
              QByteArray("garde\r\n"));
}

#ifdef Q_OS_UNIX
// A write that the system refuses half-way (the file size limit applies to every user,
// root included): the old file must come out of it untouched.
TEST(Texte, EcritureRefuseeEnCoursLaisseLAncienContenu) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Liste des engagés"));
    const QByteArray ancien("12;Quad;Junior;M;PILOTE A;250 cm3;0\r\n");
    ecrire_octets(chemin, ancien);
    // Each line takes 37 bytes with its CR LF, so the 2000 lines make 74000 bytes, well over the
    // limit of 4096 set below.
    const QStringList nouvelles(2000, QStringLiteral("13;Quad;Junior;M;PILOTE B;450 cm3;0"));

    QString message;
    try {
        // The limit is an object local to the try block, so its life ends before the checks that
        // follow, whether or not the rewrite throws.
        LimiteTailleFichiers limite(4096);
        reecrire_fichier(chemin, nouvelles);
    } catch (const ErreurFichier& e) {
        message = e.message();
    }

    // The message stays empty if nothing was thrown, which would mean that the limit did not act
    // and that the rest of the test proves nothing.
    EXPECT_FALSE(message.isEmpty()) << "la réécriture aurait dû échouer";
    // The system's own refusal (EFBIG), told in words.
    EXPECT_TRUE(message.contains(QStringLiteral("la plus grande taille que le disque ou le système permet")))
        << message.toStdString();
    EXPECT_EQ(octets_du_fichier(chemin), ancien);
    // The part already written when the refusal came must not remain in the folder under another
    // name.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("Liste des engagés")});
}
#endif

TEST(Texte, CopieALIdentiqueRemplaceLaCible) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // Bytes that a reading and rewriting of lines would change: LF alone, no final line end,
    // a UTF-8 name.
    const QByteArray source_octets("1;Quad;Junior;M;H\xC3\xA9l\xC3\xA8ne;250;0\n2;Quad;Senior;F;Zo\xE9;450;0\r\n3;x");
    const QString source = dossier.filePath(QStringLiteral("engages.csv"));
    const QString cible = dossier.filePath(QStringLiteral("Liste des engagés"));
    ecrire_octets(source, source_octets);
    ecrire_octets(cible, "ancien\r\n");
    copier_fichier(source, cible);
    EXPECT_EQ(octets_du_fichier(cible), source_octets);
    // The source must stay as it was: this is a copy, not a move.
    EXPECT_EQ(octets_du_fichier(source), source_octets);
}

TEST(Texte, CopieSansSourceLaisseLaCible) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString cible = dossier.filePath(QStringLiteral("Liste des engagés"));
    ecrire_octets(cible, "ancien\r\n");
    // The source must be found before the target is touched, otherwise the old list would be lost
    // for a file that does not exist.
    EXPECT_EQ(message_de<ErreurFichier>([&]() { copier_fichier(dossier.filePath(QStringLiteral("absent.csv")), cible); }),
              QStringLiteral("Fichier introuvable"));
    EXPECT_EQ(octets_du_fichier(cible), QByteArray("ancien\r\n"));
    // One file in the folder: the failed copy created neither a temporary file nor the missing
    // source.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("Liste des engagés")});
}

// ---------------------------------------------------------------------------------------
// Appending file

TEST(Texte, FichierAjoutEcritChaqueLigneEnCrLf) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Historique Manche 1"));
    // Content left by an earlier race, which creer has to discard: the checks below expect the new
    // lines alone.
    ecrire_octets(chemin, "contenu d'une course précédente\r\n");

    FichierAjout fichier;
    EXPECT_FALSE(fichier.ouvert());
    fichier.creer(chemin);
    EXPECT_TRUE(fichier.ouvert());
    EXPECT_EQ(fichier.chemin(), chemin);
    fichier.ajouter_ligne(QStringLiteral("14:03:27"));
    fichier.ajouter_ligne(QStringLiteral("12;00:01:02.50"));
    // On disk while the file is still open.
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray("14:03:27\r\n12;00:01:02.50\r\n"));
    fichier.fermer();
    EXPECT_FALSE(fichier.ouvert());
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray("14:03:27\r\n12;00:01:02.50\r\n"));
}

TEST(Texte, FichierAjoutRouvertGardeLesLignesPrecedentes) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Historique Manche été"));
    {
        // This object lives in its own block and is never closed by hand, which checks that its
        // destruction releases the file before the second object opens it.
        FichierAjout fichier;
        fichier.creer(chemin);
        fichier.ajouter_ligne(QStringLiteral("14:03:27"));
        fichier.ajouter_ligne(QStringLiteral("12;00:01:02.50"));
    } // closed by the destructor
    FichierAjout fichier;
    // Unlike creer, this opening keeps what is there, and writing resumes after the last line. The
    // new line goes through the same encoding, where "°" becomes the single byte B0.
    fichier.ouvrir_en_ajout(chemin);
    fichier.ajouter_ligne(QStringLiteral("N°7;00:02:00.00"));
    fichier.fermer();
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray("14:03:27\r\n12;00:01:02.50\r\nN\xB0" "7;00:02:00.00\r\n"));
}

TEST(Texte, FichierAjoutSurUnFichierAbsentLeCree) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("nouveau"));
    FichierAjout fichier;
    // A missing file is not an error here, unlike a missing folder: appending starts from an empty
    // file.
    fichier.ouvrir_en_ajout(chemin);
    fichier.ajouter_ligne(QStringLiteral("a"));
    fichier.fermer();
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray("a\r\n"));
}

TEST(Texte, FichierAjoutRefuseUneLigneInencodableSansRienEcrire) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Historique"));
    FichierAjout fichier;
    fichier.creer(chemin);
    fichier.ajouter_ligne(QStringLiteral("14:03:27"));
    // The line begins with characters that can be encoded, "12;". It must be converted in full
    // before anything is written, or this beginning would stay in the file and be glued to the
    // next line.
    EXPECT_THROW(fichier.ajouter_ligne(QStringLiteral("12;Łódź")), ErreurEncodage);
    // The refusal leaves the file open and usable, and the next line follows the first directly.
    fichier.ajouter_ligne(QStringLiteral("12;00:01:02.50"));
    fichier.fermer();
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray("14:03:27\r\n12;00:01:02.50\r\n"));
}

TEST(Texte, FichierAjoutEnErreur) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    FichierAjout fichier;
    // A failed opening must leave the object closed, so that ouvert does not announce a file that
    // cannot take lines. The same object then serves for the second failure, a folder given as the
    // file.
    EXPECT_THROW(fichier.creer(dossier.filePath(QStringLiteral("absent/Historique"))), ErreurFichier);
    EXPECT_FALSE(fichier.ouvert());
    EXPECT_THROW(fichier.ouvrir_en_ajout(dossier.path()), ErreurFichier);
    EXPECT_FALSE(fichier.ouvert());
    // The object has no open file at this point, after two failed openings. Adding a line must
    // raise an error and not lose the passage in silence. A try block is used rather than
    // EXPECT_THROW in order to look at the message as well.
    try {
        fichier.ajouter_ligne(QStringLiteral("12;00:01:02.50"));
        // Reached when nothing was thrown; without it the test would pass even if the line were
        // silently dropped.
        ADD_FAILURE() << "aucune exception";
    } catch (const ErreurFichier& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}

} // namespace
