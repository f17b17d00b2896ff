#pragma once

#include "pilotes.h"

#include <QString>
#include <QStringList>

// Integer fields of race files: optional leading spaces, an optional sign, digits, nothing
// after them, within the signed 32-bit range. Throws ErreurConversion
// ("'%s' n'est pas une valeur entière correcte") otherwise.
qint32 convertir_entier(const QString& texte);

// The entrants line of a rider, fields in file order joined by ";":
// bib;discipline;category;genre;name;machine;points (no line end).
QString ligne_engage(const Pilote& pilote);

// Why `texte` cannot stand in a text field of an entrants line, or an empty text when it can:
// a ";" would cut the field in two, a line break would cut the line, and a character that
// Windows-1252 cannot hold could not be written at the end of the heat.
QString defaut_champ_engage(const QString& texte);

// The line of the rider list "Liste des pilotes": bib, two spaces, name.
QString ligne_listing(const Pilote& pilote);

// What the operator is told when a heat's entrants file does not exist.
inline const QString MESSAGE_PILOTE_INTROUVABLE = QStringLiteral("Fichier pilote introuvable");

// An integer field of line `numero` (from 1) of the file `nom`; a bad one is refused with the
// line error (ErreurFormat): the file, the line and "'%s' n'est pas une valeur entière
// correcte".
qint32 entier_de_ligne(const QString& nom, int numero, const QString& ligne, const QString& champ);

// The rider of entrants line `numero` (from 1) of the file `nom`. A line of fewer than seven
// fields or with a bad bib or points is refused with the line error (ErreurFormat).
Pilote lire_ligne_engage(const QString& nom, int numero, const QString& ligne);

// Every rider of the entrants file `chemin`, in file order, blank lines skipped. Throws the
// readers' errors (the file that cannot be opened, the first line that cannot be read).
QList<Pilote> lire_fichier_engages(const QString& chemin);

// Loads an entrants file into the rider table, the category/genre list (element 0 empty,
// then distinct genres and categories in order of first appearance, a rider's genre before
// its category) and the rider list lines. All three are reset first.
// Returns an empty text when the file was read. When it cannot be opened, the outputs stay
// empty and the text returned is what the operator is told: MESSAGE_PILOTE_INTROUVABLE when
// the file does not exist, otherwise the system's refusal (a folder, access refused) naming
// the file. A line that is empty or only spaces is skipped; a line of fewer than seven fields
// or with a bad integer stops the load with the riders of the lines before it loaded, and
// leaves no row for the failing line (ErreurFormat naming the file, the line and the fault,
// as for a character that a race file cannot hold). A failure while reading throws
// ErreurFichier.
QString analyse_fichier_pilotes(const QString& chemin, TableauPilotes& pilotes,
                                QStringList& liste_categories_genres, QStringList& listing);
