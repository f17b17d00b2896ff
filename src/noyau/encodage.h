#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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
