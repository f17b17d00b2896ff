#pragma once

#include <QString>
#include <stdexcept>

// The core's error model: an operation that cannot go on throws one of these, carrying
// the exact French text shown to the operator. A window handler catches them in one place
// and shows the text in the application's error box; the steps done before the throw stay.
class ErreurTrelvane : public std::runtime_error {
public:
    explicit ErreurTrelvane(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A character that is not text: the C0 and C1 controls and DEL (the tab excepted, which a
// spreadsheet may leave in a field).
inline bool caractere_de_controle(char16_t c) {
    return (c < 0x20 && c != u'\t') || (c >= 0x7F && c <= 0x9F);
}

// A text quoted in a message, cut to a readable length: a line of a million characters must
// not become a message of a million characters. Control characters (a NUL byte, for instance)
// are shown as U+FFFD (the replacement character) so that the message stays readable text.
inline QString citation(const QString& texte) {
    constexpr qsizetype longueur_maxi = 80;
    QString cite = texte.size() <= longueur_maxi ? texte : texte.left(longueur_maxi);
    // A character beyond the 16-bit range takes two units: never keep half of one.
    if (cite.size() < texte.size() && cite.back().isHighSurrogate())
        cite.chop(1);
    for (QChar& c : cite)
        if (caractere_de_controle(c.unicode()))
            c = QChar(0xFFFD);
    if (cite.size() < texte.size())
        cite += QStringLiteral("…");
    return cite;
}

// A text that is not a valid 32-bit integer.
class ErreurConversion : public ErreurTrelvane {
public:
    explicit ErreurConversion(const QString& texte)
        : ErreurTrelvane(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(citation(texte))) {}
};

// A text that is not a valid time of day.
class ErreurHeure : public ErreurTrelvane {
public:
    explicit ErreurHeure(const QString& texte)
        : ErreurTrelvane(QStringLiteral("'%1' n'est pas une heure correcte").arg(citation(texte))) {}
};

// An input/output failure: "Fichier introuvable" for a file that does not exist, otherwise a
// French message that names the file and says what to do (see message_erreur_fichier).
class ErreurFichier : public ErreurTrelvane {
public:
    using ErreurTrelvane::ErreurTrelvane;
};

// A file that could not be opened for reading: missing ("Fichier introuvable"), a folder, access
// refused. Thrown before any byte is read, so that a reader may treat it apart from a failure
// in the middle of the file.
class ErreurOuverture : public ErreurFichier {
public:
    using ErreurFichier::ErreurFichier;
};

// A file whose content breaks the format (for instance an entrants line that is too short).
class ErreurFormat : public ErreurTrelvane {
public:
    using ErreurTrelvane::ErreurTrelvane;
};

// A failure of the printing system.
class ErreurImpression : public ErreurTrelvane {
public:
    using ErreurTrelvane::ErreurTrelvane;
};

// A text that the single-byte Windows-1252 files cannot hold, or not so that it reads back the
// same (see encoder_windows1252); never written as '?'.
class ErreurEncodage : public ErreurTrelvane {
public:
    explicit ErreurEncodage(const QString& texte)
        : ErreurTrelvane(QStringLiteral("Le texte « %1 » contient des caractères qu'un fichier de course ne peut pas enregistrer").arg(citation(texte))) {}
};

// A fault of line `numero` (counted from 1, as an editor shows it) of the file `nom_fichier`:
// the message names the file and the line, quotes the line and says what is wrong with it.
inline ErreurFormat erreur_de_ligne(const QString& nom_fichier, int numero, const QString& ligne,
                                    const QString& defaut) {
    // One arg() call: a '%' in the file name or the line must not be taken for a placeholder.
    return ErreurFormat(QStringLiteral("Fichier « %1 », ligne %2 « %3 » : %4.")
                            .arg(nom_fichier, QString::number(numero), citation(ligne), defaut));
}

// A field of line `numero` of the file `nom_fichier`, converted by `convertir`: a text that the
// conversion refuses (ErreurConversion, ErreurHeure) is refused with the line error, whose
// fault is the conversion's own message.
template <typename Conversion>
auto convertir_champ(const QString& nom_fichier, int numero, const QString& ligne, Conversion convertir) {
    try {
        return convertir();
    } catch (const ErreurConversion& e) {
        throw erreur_de_ligne(nom_fichier, numero, ligne, e.message());
    } catch (const ErreurHeure& e) {
        throw erreur_de_ligne(nom_fichier, numero, ligne, e.message());
    }
}
