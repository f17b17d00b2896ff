#pragma once

// The nasty files that every reader of race files is tried on: line ends, bytes that are not
// text, encodings, a line of a million characters, integers at the edges, and paths that are no
// readable file. Each reader's test gives its own correct file as a model; the helper makes the
// nasty variants of it, and the test states what the reader makes of each.

#include "noyau/erreurs.h"
#include "support/fichiers_test.h"
#include "support/impression_gtest.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

enum class Vicieux {
    vide,
    crlf,
    sans_fin_de_ligne,
    lf,
    cr_seul,
    octet_00,
    octet_81,
    utf8_avec_marque,
    utf8_sans_marque,
    ligne_geante,
    entier_2147483647,
    entier_2147483648,
    entier_moins_1,
    entier_plus_7,
    entier_espace_7,
    entier_007,
    dossier,
    absent,
    illisible,
};

inline const char* nom_vicieux(Vicieux cas) {
    switch (cas) {
    case Vicieux::vide: return "vide";
    case Vicieux::crlf: return "crlf";
    case Vicieux::sans_fin_de_ligne: return "sans_fin_de_ligne";
    case Vicieux::lf: return "lf";
    case Vicieux::cr_seul: return "cr_seul";
    case Vicieux::octet_00: return "octet_00";
    case Vicieux::octet_81: return "octet_81";
    case Vicieux::utf8_avec_marque: return "utf8_avec_marque";
    case Vicieux::utf8_sans_marque: return "utf8_sans_marque";
    case Vicieux::ligne_geante: return "ligne_geante";
    case Vicieux::entier_2147483647: return "entier_2147483647";
    case Vicieux::entier_2147483648: return "entier_2147483648";
    case Vicieux::entier_moins_1: return "entier_moins_1";
    case Vicieux::entier_plus_7: return "entier_plus_7";
    case Vicieux::entier_espace_7: return "entier_espace_7";
    case Vicieux::entier_007: return "entier_007";
    case Vicieux::dossier: return "dossier";
    case Vicieux::absent: return "absent";
    case Vicieux::illisible: return "illisible";
    }
    return "?";
}

// A reader's correct file. Its lines hold "{N}" where an integer field stands (the integer
// cases put their value there, the others `entier`) and "{T}" inside a text field (the two
// byte cases put their byte there, the others nothing). The lines should hold accented
// letters, so that the UTF-8 files differ from the Windows-1252 ones.
struct ModeleFichier {
    QStringList lignes;
    QString entier;
};

// One row of a reader's table: the nasty file and the exact outcome ("accepté : <what was
// read>" or "refusé : <message>", see issue_lecture), where "%CHEMIN%" stands for the native
// path of the nasty file.
struct LigneVicieuse {
    Vicieux cas;
    QString attendu;
};

inline void PrintTo(const LigneVicieuse& ligne, std::ostream* os) {
    *os << nom_vicieux(ligne.cas);
}

// The names the test framework gives the rows.
inline std::string nom_de_ligne(const ::testing::TestParamInfo<LigneVicieuse>& info) {
    return nom_vicieux(info.param.cas);
}

// The one-million-character integer of the giant line.
inline const QString ENTIER_GEANT(1000000, QLatin1Char('1'));

// The model's text for case `cas`, before encoding and line ends.
inline QStringList lignes_vicieuses(const ModeleFichier& modele, Vicieux cas) {
    QString entier = modele.entier;
    QString intrus;
    switch (cas) {
    case Vicieux::octet_00: intrus = QChar(0x00); break;
    case Vicieux::octet_81: intrus = QChar(0x81); break; // decodes from the byte 0x81, undefined in Windows-1252
    case Vicieux::ligne_geante: entier = ENTIER_GEANT; break;
    case Vicieux::entier_2147483647: entier = QStringLiteral("2147483647"); break;
    case Vicieux::entier_2147483648: entier = QStringLiteral("2147483648"); break;
    case Vicieux::entier_moins_1: entier = QStringLiteral("-1"); break;
    case Vicieux::entier_plus_7: entier = QStringLiteral("+7"); break;
    case Vicieux::entier_espace_7: entier = QStringLiteral(" 7"); break;
    case Vicieux::entier_007: entier = QStringLiteral("007"); break;
    default: break;
    }
    QStringList lignes;
    for (QString ligne : modele.lignes)
        lignes << ligne.replace(QStringLiteral("{N}"), entier).replace(QStringLiteral("{T}"), intrus);
    return lignes;
}

// The bytes of case `cas` (the cases that are files).
inline QByteArray octets_vicieux(const ModeleFichier& modele, Vicieux cas) {
    const QStringList lignes = lignes_vicieuses(modele, cas);
    const auto joindre = [&](const QByteArray& fin, bool derniere, bool utf8) {
        QByteArray octets;
        for (qsizetype i = 0; i < lignes.size(); ++i) {
            // toLatin1 keeps the bytes 0x00 and 0x81 as they are; every model letter is Latin-1.
            octets += utf8 ? lignes.at(i).toUtf8() : lignes.at(i).toLatin1();
            if (derniere || i + 1 < lignes.size())
                octets += fin;
        }
        return octets;
    };
    switch (cas) {
    case Vicieux::vide: return QByteArray();
    case Vicieux::sans_fin_de_ligne: return joindre("\r\n", false, false);
    case Vicieux::lf: return joindre("\n", true, false);
    case Vicieux::cr_seul: return joindre("\r", true, false);
    case Vicieux::utf8_avec_marque: return QByteArrayLiteral("\xEF\xBB\xBF") + joindre("\r\n", true, true);
    case Vicieux::utf8_sans_marque: return joindre("\r\n", true, true);
    default: return joindre("\r\n", true, false);
    }
}

// Makes case `cas` at `chemin`. Returns false when the case cannot be made here: an unreadable
// file that this process can read all the same (it runs as root).
inline bool fabriquer_vicieux(const ModeleFichier& modele, Vicieux cas, const QString& chemin) {
    switch (cas) {
    case Vicieux::absent:
        return true;
    case Vicieux::dossier:
        return QDir().mkpath(chemin);
    case Vicieux::illisible: {
        ecrire_octets(chemin, octets_vicieux(modele, Vicieux::crlf));
        QFile::setPermissions(chemin, QFileDevice::Permissions());
        QFile essai(chemin);
        return !essai.open(QIODevice::ReadOnly);
    }
    default:
        ecrire_octets(chemin, octets_vicieux(modele, cas));
        return true;
    }
}

// The permission case, made and then skipped when this process reads the file anyway.
#define FABRIQUER_OU_PASSER(modele, cas, chemin)                                                            \
    do {                                                                                                   \
        if (!fabriquer_vicieux(modele, cas, chemin))                                                       \
            GTEST_SKIP() << "Ce processus lit un fichier sans droit de lecture (il tourne en root) : le cas " \
                            "du fichier illisible ne peut pas être fait ici.";                             \
    } while (false)

// A text shown whole when short, by its start and length when long (a giant line read).
inline QString abrege(const QString& texte) {
    if (texte.size() <= 100)
        return texte;
    return texte.left(20) + QStringLiteral("… (%1 caractères)").arg(texte.size());
}

// What a reading gives: "accepté : " and the summary made by `lire`, or "refusé : " and the
// message of the program's error. Any other exception fails the test.
template <typename Lecture>
QString issue_lecture(Lecture lire) {
    try {
        return QStringLiteral("accepté : ") + lire();
    } catch (const ErreurTrelvane& e) {
        return QStringLiteral("refusé : ") + e.message();
    }
}

// The expected outcome of a row, "%CHEMIN%" replaced by the native path of the nasty file.
inline QString attendu_pour(const LigneVicieuse& ligne, const QString& chemin) {
    QString attendu = ligne.attendu;
    return attendu.replace(QStringLiteral("%CHEMIN%"), QDir::toNativeSeparators(chemin));
}

// Outcomes and messages that many rows share.
inline QString accepte(const QString& resume) {
    return QStringLiteral("accepté : ") + resume;
}
inline QString refuse(const QString& message) {
    return QStringLiteral("refusé : ") + message;
}
inline QString message_dossier() {
    return QStringLiteral("« %CHEMIN% » est un dossier, pas un fichier : indiquez le fichier lui-même, puis "
                          "recommencez.");
}
inline QString message_illisible() {
    return QStringLiteral("Le fichier « %CHEMIN% » ne peut pas être lu : l'accès en est refusé. Donnez à votre "
                          "compte le droit de le lire, ou fermez le programme qui le bloque, puis recommencez.");
}
// The fault of a control character (the byte `code`), quoted in its line.
inline QString refus_controle(const QString& fichier, int numero, const QString& ligne_citee, const char* code) {
    return QStringLiteral("refusé : Fichier « %1 », ligne %2 « %3 » : contient un caractère de contrôle (%4), qui "
                          "n'est pas du texte : le fichier est abîmé ou n'est pas un fichier texte ; enregistrez-le "
                          "en texte CSV, puis recommencez.")
        .arg(fichier, QString::number(numero), ligne_citee, QString::fromLatin1(code));
}
// The integer refusal of field `champ_cite` in line `ligne_citee`.
inline QString refus_entier(const QString& fichier, int numero, const QString& ligne_citee, const QString& champ_cite) {
    return QStringLiteral("refusé : Fichier « %1 », ligne %2 « %3 » : '%4' n'est pas une valeur entière correcte.")
        .arg(fichier, QString::number(numero), ligne_citee, champ_cite);
}
// The first 80 characters of the giant integer, as messages quote it.
inline QString debut_geant(int nbre = 80) {
    return QString(nbre, QLatin1Char('1')) + QStringLiteral("…");
}
