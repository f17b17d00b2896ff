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

// A text that is not a valid 32-bit integer.
class ErreurConversion : public ErreurTrelvane {
public:
    explicit ErreurConversion(const QString& texte)
        : ErreurTrelvane(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(texte)) {}
};

// A text that is not a valid time of day.
class ErreurHeure : public ErreurTrelvane {
public:
    explicit ErreurHeure(const QString& texte)
        : ErreurTrelvane(QStringLiteral("'%1' n'est pas une heure correcte").arg(texte)) {}
};

// An input/output failure; the message is the system's own, or "Fichier introuvable".
class ErreurFichier : public ErreurTrelvane {
public:
    using ErreurTrelvane::ErreurTrelvane;
    static ErreurFichier introuvable() { return ErreurFichier(QStringLiteral("Fichier introuvable")); }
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

// A text that the single-byte Windows-1252 files cannot hold; never written as '?'.
class ErreurEncodage : public ErreurTrelvane {
public:
    explicit ErreurEncodage(const QString& texte)
        : ErreurTrelvane(QStringLiteral("Le texte « %1 » contient des caractères qu'un fichier de course ne peut pas enregistrer").arg(texte)) {}
};

// A text quoted in a message, cut to a readable length: a line of a million characters must
// not become a message of a million characters.
inline QString citation(const QString& texte) {
    constexpr qsizetype longueur_maxi = 80;
    if (texte.size() <= longueur_maxi)
        return texte;
    return texte.left(longueur_maxi) + QStringLiteral("…");
}

// A fault of line `numero` (counted from 1, as an editor shows it) of the file `nom_fichier`:
// the message names the file and the line, quotes the line and says what is wrong with it.
inline ErreurFormat erreur_de_ligne(const QString& nom_fichier, int numero, const QString& ligne,
                                    const QString& defaut) {
    // One arg() call: a '%' in the file name or the line must not be taken for a placeholder.
    return ErreurFormat(QStringLiteral("Fichier « %1 », ligne %2 « %3 » : %4.")
                            .arg(nom_fichier, QString::number(numero), citation(ligne), defaut));
}
