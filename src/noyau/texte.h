#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <memory>

// Race files are text. The program writes them in single-byte Windows-1252, each line ended by
// CR LF. On reading, CR LF, LF or CR alone ends a line and a last line without a line end is
// read like any other; a file that starts with the UTF-8 byte-order mark, or whose non-ASCII
// bytes form valid UTF-8 (files saved by spreadsheets and editors), is read as UTF-8, any other
// as Windows-1252. One reader of lines, lire_lignes, serves every race file.

// Windows-1252 bytes of `texte`. Throws ErreurEncodage when a character cannot be encoded, and
// when the bytes would read back as another text: Windows-1252 bytes that happen to form a UTF-8
// character ("Ã©" is C3 A9, which is "é" in UTF-8) would make a file that holds only such
// bytes be read as UTF-8.
QByteArray encoder_windows1252(const QString& texte);
// The Windows-1252 byte of the UTF-16 unit `c` (decoder_windows1252 gives `c` for it), or -1
// when Windows-1252 has no byte for it.
int octet_windows1252(char16_t c);
QString decoder_windows1252(const QByteArray& octets);

// The text of a race file's bytes, by the rule above (a UTF-8 byte-order mark is dropped).
// Throws ErreurFormat naming `nom_fichier` for a UTF-16 file (it starts with the UTF-16 mark
// and holds zero bytes) and for a file that starts with the UTF-8 mark but whose bytes are not
// UTF-8.
QString decoder_fichier(const QByteArray& octets, const QString& nom_fichier);

// Why `ligne` cannot be taken from a race file, or an empty text when it can: a control
// character (a NUL byte, the bytes that Windows-1252 leaves undefined; the tab is text), a
// character that Windows-1252 cannot hold (from a UTF-8 file), or characters whose
// Windows-1252 bytes would read back as another character. A text refused here could not be
// written back unchanged at the end of a heat.
QString defaut_caracteres(const QString& ligne);

// Throws the line error (erreur_de_ligne, naming `nom_fichier`; lines numbered from 1) of the
// first of `lignes` that defaut_caracteres refuses.
void verifier_caracteres(const QString& nom_fichier, const QStringList& lignes);

// A count and its noun, in French: "1 ligne", "0 ligne", "3 lignes".
QString pluriel(qsizetype n, const QString& singulier, const QString& pluriel);

// Splits file content into lines (see above); an empty content gives no line.
QStringList decouper_lignes(const QString& contenu);

// A line that holds no record: empty, or spaces only. Every reader of race files skips such
// lines (a blank line closing a file typed by hand, for instance).
bool ligne_blanche(const QString& ligne);

// What the program was doing with a file when the system refused.
enum class AccesFichier { lecture, ecriture };

// The systems whose error numbers message_erreur_fichier knows: errno's, and those of Windows's
// GetLastError() (Qt's file calls there are the system's own, and leave errno alone). A build
// reads its own system's numbers; the other's serve the tests.
enum class SystemeErreurs { posix, windows };
#ifdef Q_OS_WIN
inline constexpr SystemeErreurs SYSTEME_ERREURS = SystemeErreurs::windows;
#else
inline constexpr SystemeErreurs SYSTEME_ERREURS = SystemeErreurs::posix;
#endif
// The number of this thread's last system failure; and its reset, before the call to watch.
int erreur_systeme();
void effacer_erreur_systeme();

// The operator's message for a failure of the system on the file `chemin`: "Fichier
// introuvable" for reading a file that does not exist; otherwise a French sentence that names
// the file by its native path, says in words what happened and what to do: "Le fichier « … »
// ne peut pas être enregistré (or lu) : <what happened>. <what to do>, puis recommencez."
// Every failure a read or a write can meet has its words: access refused, a folder where a
// file is expected, a folder that does not exist, disk full, read-only disk, a disk or USB
// stick that no longer answers (input/output error) or that was unplugged, a file grown to
// the largest size allowed, too many open files, memory exhausted, a name too long, a network
// share gone, a file in use, a loop of symbolic links, an interrupted call, a file closed
// under the program, a name or operation the file system refuses. A number the program has no
// words for is said to be a refusal without a known reason, the number given last as
// "(code système N)". `numero` is the system's error number (erreur_systeme()) when the failed
// call set one, 0 otherwise, read as `systeme`'s; `erreur` is Qt's kind of failure. The file system is looked at too, where
// neither says enough.
QString message_erreur_fichier(const QString& chemin, AccesFichier acces, int numero,
                               QFileDevice::FileError erreur = QFileDevice::UnspecifiedError,
                               SystemeErreurs systeme = SYSTEME_ERREURS);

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
