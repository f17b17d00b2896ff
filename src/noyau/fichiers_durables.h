#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// The bytes of a whole file. Throws ErreurOuverture when the file cannot be opened ("Fichier
// introuvable" when it does not exist) and ErreurFichier when reading it fails; the messages
// are those of message_erreur_fichier.
QByteArray lire_octets(const QString& chemin);

// A race file as lines, before any check of their characters.
struct LignesFichier {
    // The file's name without its folder, as messages name it.
    QString nom;
    QStringList lignes;
    // False when the file does not end with a line end (its last line is then unterminated).
    bool fin_de_ligne_finale = true;
};

// Reads a file and cuts it into lines (decoder_fichier, decouper_lignes), checking nothing of
// their characters. Throws as lire_octets and decoder_fichier. Messages name the file `nom`,
// or by its file name when `nom` is empty.
LignesFichier lire_lignes_brutes(const QString& chemin, const QString& nom = QString());

// All lines of a race file, each checked by defaut_caracteres. Throws as lire_lignes_brutes,
// and ErreurFormat naming the file, the line and the character for a refused line.
QStringList lire_lignes(const QString& chemin, const QString& nom = QString());

// Rewrites a whole file atomically: the old content stays intact until the new content,
// each line ended by CR LF, is complete and synced to disk. Throws ErreurFichier or
// ErreurEncodage (nothing is written then).
void reecrire_fichier(const QString& chemin, const QStringList& lignes);

// Replaces the whole file `chemin` with `contenu`, byte for byte and atomically like
// reecrire_fichier (the writer under it): for a file that is not a race file, whose bytes are
// made by its own format (a UTF-8 page, for instance). Throws ErreurFichier.
void reecrire_octets(const QString& chemin, const QByteArray& contenu);

// Copies the bytes of `source` unchanged over `destination`, atomically like reecrire_fichier.
// Throws ErreurFichier ("Fichier introuvable" when `source` does not exist; the destination
// is then untouched).
void copier_fichier(const QString& source, const QString& destination);

// A file that grows line by line, each line on disk (written, flushed and synced) before
// ajouter_ligne returns, so that pulling the plug never loses a line already added.
class FichierAjout {
public:
    FichierAjout();
    ~FichierAjout();
    FichierAjout(const FichierAjout&) = delete;
    FichierAjout& operator=(const FichierAjout&) = delete;

    // Both open calls close the file held before, if any. Throw ErreurFichier.
    // Creates the file (replacing any file of that name) and keeps it open for appending.
    void creer(const QString& chemin);
    // Opens an existing file (or creates it) for appending at its end.
    void ouvrir_en_ajout(const QString& chemin);
    // Appends `ligne` + CR LF and syncs it to disk. Throws ErreurFichier / ErreurEncodage
    // (nothing is written then).
    void ajouter_ligne(const QString& ligne);
    // Closes the file (nothing when none is open). Throws ErreurFichier. The destructor
    // closes too, silently.
    void fermer();
    bool ouvert() const;
    // The path given to the last creer / ouvrir_en_ajout (empty before the first).
    QString chemin() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
