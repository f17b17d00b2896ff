#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// Race files are single-byte Windows-1252 text. Lines are written with CR LF; on reading,
// CR LF, LF or CR alone ends a line and a last line without a line end is read like any other.

// Windows-1252 bytes of `texte`; throws ErreurEncodage when a character cannot be encoded.
QByteArray encoder_windows1252(const QString& texte);
QString decoder_windows1252(const QByteArray& octets);

// Splits file content into lines (see above); an empty content gives no line.
QStringList decouper_lignes(const QString& contenu);

// A line that holds no record: empty, or spaces only. Every reader of race files skips such
// lines (a blank line closing a file typed by hand, for instance).
bool ligne_blanche(const QString& ligne);

// The bytes of a whole file. Throws ErreurFichier: "Fichier introuvable" when the file does
// not exist, the system's message for any other failure.
QByteArray lire_octets(const QString& chemin);

// All lines of a file. Throws ErreurFichier: "Fichier introuvable" when the file does not
// exist, the system's message for any other failure.
QStringList lire_lignes(const QString& chemin);

// Rewrites a whole file atomically: the old content stays intact until the new content,
// each line ended by CR LF, is complete and synced to disk. Throws ErreurFichier or
// ErreurEncodage (nothing is written then).
void reecrire_fichier(const QString& chemin, const QStringList& lignes);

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
