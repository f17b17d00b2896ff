#include "encodage.h"

#include "erreurs.h"
#include "texte.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

#ifdef Q_OS_WIN
// Qt built without ICU knows Windows-1252 by no name: the system's own code page serves.
constexpr UINT page_windows1252 = 1252;

// The code page 1252 bytes of `texte`. `perdu` is set when a character has no byte there: the
// system then puts its default character, and never a look-alike ("Ł" is not written "L").
QByteArray octets_page_1252(QStringView texte, bool& perdu) {
    perdu = false;
    if (texte.isEmpty())
        return {};
    const auto unites = reinterpret_cast<const wchar_t*>(texte.utf16());
    const int n = int(texte.size());
    BOOL defaut = FALSE;
    const int taille = WideCharToMultiByte(page_windows1252, WC_NO_BEST_FIT_CHARS, unites, n, nullptr, 0, nullptr,
                                           &defaut);
    QByteArray octets(taille, Qt::Uninitialized);
    defaut = FALSE;
    const int ecrits = taille > 0 ? WideCharToMultiByte(page_windows1252, WC_NO_BEST_FIT_CHARS, unites, n,
                                                        octets.data(), taille, nullptr, &defaut)
                                  : 0;
    // One byte per character, none of them the default one.
    perdu = defaut != FALSE || ecrits != n;
    return octets;
}

// The text of code page 1252 bytes: each of the 256 values has a character there.
QString texte_page_1252(QByteArrayView octets) {
    if (octets.isEmpty())
        return {};
    const int n = int(octets.size());
    QString texte(n, Qt::Uninitialized);
    const int ecrits = MultiByteToWideChar(page_windows1252, 0, octets.data(), n,
                                           reinterpret_cast<wchar_t*>(texte.data()), n);
    texte.truncate(ecrits);
    return texte;
}
#else
const char* const nom_encodage = "windows-1252";
#endif
const QByteArray marque_utf8 = QByteArrayLiteral("\xEF\xBB\xBF");

// ---------------------------------------------------------------------------------------
// Characters

bool ascii(QByteArrayView octets) {
    return std::all_of(octets.begin(), octets.end(), [](char o) { return uchar(o) < 0x80; });
}

// The characters of the bytes 0x80 to 0x9F, the only bytes whose Windows-1252 character is
// not the code point of the same number (0xA0 to 0xFF are Latin-1), as the converter has them.
const std::array<char16_t, 32>& caracteres_80_9f() {
    static const std::array<char16_t, 32> table = [] {
        QByteArray octets;
        for (int o = 0x80; o <= 0x9F; ++o)
            octets += char(o);
        const QString texte = decoder_windows1252(octets);
        std::array<char16_t, 32> t{};
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = texte.at(qsizetype(i)).unicode();
        return t;
    }();
    return table;
}

// Where the first character of two bytes or more of valid UTF-8 starts in `octets`, and how
// many bytes it takes; {-1, 0} when there is none. A file whose non-ASCII bytes hold no such
// character is not valid UTF-8, so it is read as Windows-1252.
std::pair<qsizetype, int> premier_caractere_utf8(QByteArrayView octets) {
    const qsizetype n = octets.size();
    for (qsizetype i = 0; i < n; ++i) {
        const uchar tete = uchar(octets[i]);
        const int longueur = tete >= 0xC2 && tete <= 0xDF ? 2
            : tete >= 0xE0 && tete <= 0xEF                ? 3
            : tete >= 0xF0 && tete <= 0xF4                ? 4
                                                          : 0;
        if (longueur == 0 || i + longueur > n)
            continue;
        bool suite = true;
        for (int k = 1; k < longueur && suite; ++k)
            suite = (uchar(octets[i + k]) & 0xC0) == 0x80;
        if (!suite)
            continue;
        // The finer rules (no overlong form, no surrogate, nothing past U+10FFFF) are those of
        // the decoder that decides how a file is read.
        QStringDecoder decodeur(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        decodeur.decode(octets.sliced(i, longueur));
        if (!decodeur.hasError())
            return {i, longueur};
    }
    return {-1, 0};
}

QString defaut_controle(char16_t c) {
    return QStringLiteral("contient un caractère de contrôle (0x%1), qui n'est pas du texte : le fichier est "
                          "abîmé ou n'est pas un fichier texte ; enregistrez-le en texte CSV, puis recommencez")
        .arg(QString::number(c, 16).toUpper().rightJustified(2, QLatin1Char('0')));
}

} // namespace

int octet_windows1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    const std::array<char16_t, 32>& table = caracteres_80_9f();
    const auto it = std::find(table.begin(), table.end(), c);
    return it == table.end() ? -1 : 0x80 + int(it - table.begin());
}

QByteArray encoder_windows1252(const QString& texte) {
    // ASCII is the same in Windows-1252: the common case (bibs, times) needs no converter.
    const auto en_ascii = [](QChar c) { return c.unicode() < 0x80; };
    if (std::all_of(texte.cbegin(), texte.cend(), en_ascii))
        return texte.toLatin1();
    // The converter substitutes a replacement byte for what it cannot encode and reports it;
    // such a byte must never reach a race file. Bytes that form a UTF-8 character would make
    // the file read back as UTF-8 once they are its only non-ASCII bytes.
#ifdef Q_OS_WIN
    bool perdu = false;
    const QByteArray octets = octets_page_1252(texte, perdu);
#else
    QStringEncoder encodeur(nom_encodage);
    const QByteArray octets = encodeur.encode(texte);
    const bool perdu = encodeur.hasError();
#endif
    if (perdu || premier_caractere_utf8(octets).first >= 0)
        throw ErreurEncodage(texte);
    return octets;
}

QString decoder_windows1252(const QByteArray& octets) {
    // Every one of the 256 byte values decodes (the five unassigned ones to the matching C1
    // control characters), so decoding then encoding gives the same bytes back.
#ifdef Q_OS_WIN
    return texte_page_1252(octets);
#else
    QStringDecoder decodeur(nom_encodage);
    return decodeur.decode(octets);
#endif
}

QString decoder_fichier(const QByteArray& octets, const QString& nom_fichier) {
    // The UTF-16 mark is also "ÿþ" in Windows-1252, a text the program may write: the file is
    // taken for UTF-16 when it holds zero bytes too, as UTF-16 text does (and as no text file
    // that the program could read does).
    const bool marque_utf16 = octets.startsWith("\xFF\xFE") || octets.startsWith("\xFE\xFF");
    if (marque_utf16 && octets.contains('\0'))
        throw ErreurFormat(QStringLiteral("Fichier « %1 » : il est enregistré en Unicode UTF-16, qu'un fichier de "
                                          "course ne peut pas être. Enregistrez-le en texte CSV (UTF-8 ou "
                                          "Windows-1252), puis recommencez.")
                               .arg(nom_fichier));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    if (octets.startsWith(marque_utf8)) {
        const QString texte = utf8.decode(QByteArrayView(octets).sliced(marque_utf8.size()));
        if (!utf8.hasError())
            return texte;
        // The decoder put U+FFFD in place of the bytes that are not UTF-8: name their line.
        const QStringList lignes = decouper_lignes(texte);
        for (qsizetype i = 0; i < lignes.size(); ++i)
            if (lignes.at(i).contains(QChar(0xFFFD)))
                throw erreur_de_ligne(nom_fichier, int(i + 1), lignes.at(i),
                                      QStringLiteral("contient des octets qui ne sont pas de l'UTF-8, alors que le "
                                                     "fichier commence par la marque de l'UTF-8 : enregistrez-le à "
                                                     "nouveau en UTF-8, puis recommencez"));
    }
    if (ascii(octets))
        return QString::fromLatin1(octets);
    const QString texte = utf8.decode(octets);
    return utf8.hasError() ? decoder_windows1252(octets) : texte;
}

QString defaut_caracteres(const QString& ligne) {
    bool que_de_l_ascii = true;
    for (const QChar c : ligne) {
        if (caractere_de_controle(c.unicode()))
            return defaut_controle(c.unicode());
        que_de_l_ascii = que_de_l_ascii && c.unicode() < 0x80;
    }
    if (que_de_l_ascii)
        return {};
    // The line's Windows-1252 bytes, one per character.
    QByteArray octets(ligne.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < ligne.size(); ++i) {
        const int octet = octet_windows1252(ligne.at(i).unicode());
        if (octet < 0) {
            // A character beyond the 16-bit range takes two units: quote it whole.
            const bool paire = ligne.at(i).isHighSurrogate() && i + 1 < ligne.size() && ligne.at(i + 1).isLowSurrogate();
            return QStringLiteral("contient le caractère « %1 », qu'un fichier de course (Windows-1252) ne peut "
                                  "pas enregistrer : remplacez-le, puis recommencez")
                .arg(ligne.mid(i, paire ? 2 : 1));
        }
        octets[i] = char(octet);
    }
    const auto [debut, longueur] = premier_caractere_utf8(octets);
    if (debut >= 0)
        return QStringLiteral("contient « %1 », que le programme relirait comme « %2 » après avoir réécrit le "
                              "fichier : séparez ces caractères ou remplacez-en un, puis recommencez")
            .arg(ligne.mid(debut, longueur), QString::fromUtf8(octets.mid(debut, longueur)));
    return {};
}

void verifier_caracteres(const QString& nom_fichier, const QStringList& lignes) {
    for (qsizetype i = 0; i < lignes.size(); ++i)
        if (const QString defaut = defaut_caracteres(lignes.at(i)); !defaut.isEmpty())
            throw erreur_de_ligne(nom_fichier, int(i + 1), lignes.at(i), defaut);
}
