#pragma once

#include "pilotes.h"
#include "planning.h"

#include <QString>

#include <functional>

inline const QString SUFFIXE_GAGNANTS = QStringLiteral(" Gagnants");
inline const QString SUFFIXE_PERDANTS = QStringLiteral(" Perdants");

// The files a computation line writes, in the order it writes them: its output (or for m heats
// the output name followed by " 1" … " m"), for "Calcul Quart" with " Gagnants" after the output
// name, and then the output name followed by " Perdants" ("Calcul Repêchage" writes its output
// alone, as "Calcul" does).
QStringList fichiers_produits(const LigneCalcul& ligne);

// The key under which two paths of one file are equal: the absolute, cleaned path, in lower
// case where the file system ignores case.
QString cle_fichier(const QString& chemin);

// Whether two paths name the same file: the same absolute path (without regard to case where
// the file system ignores it), or, for existing files, the same file behind links.
bool meme_fichier(const QString& chemin_a, const QString& chemin_b);

// The outputs are written after the ranking files have been read, but an output that
// replaced a ranking file would destroy a heat's results: throws ErreurFormat when `sortie`
// names one of the line's ranking files, before anything is written.
void verifier_sortie(const QString& repertoire_travail, const QString& sortie, const LigneCalcul& ligne);

// Runs a computation line: builds new entrants files (points 0) from the top riders of ranked
// entrants files. The riders are taken block after block, rank by rank within a block (the 1st
// of each of its files, then the 2nd, …), each file giving at most its count: today's line of
// two files and a count `n` gives the first file's 1st, the second's 1st, the first's 2nd, …
// A ranking file shorter than its count gives what it has. With one heat the riders taken go to
// the output file; with m heats they are dealt in a snake to "<output> 1" … "<output> m". For
// "Calcul Quart" those outputs carry " Gagnants" (left in ligne.fichier_composition for the
// first) and the riders not taken go, rank by rank again until every file is exhausted, to the
// losers' file (output name + " Perdants", left in ligne.fichier_perdants); for "Calcul",
// fichier_perdants is emptied. "Calcul Repêchage" writes only the riders the counts leave out
// (each file's riders after the ones its count takes, rank by rank again until every file is
// exhausted), into its output or dealt in a snake to "<output> 1" … "<output> m": the
// last-chance heats of the riders that a stage does not take straight.
//
// Each output is written whole and atomically. After it, `pilotes` holds the riders of that
// file in the order written (points 0, no lap) and `imprimer` is called with the file's name,
// so that the caller prints its composition sheet, in the order of fichiers_produits.
//
// Every ranking file is read and checked before anything is written. Throws ErreurFichier
// (a ranking file missing: "Fichier introuvable"; a read or write failure) and ErreurFormat
// (naming the file and the line: a bib that is not an integer, a ranking line of fewer than six
// fields, a character that a race file cannot hold; or an output that would replace one of the
// ranking files). `pilotes` is emptied first in any case.
void calcul(const QString& repertoire_travail, LigneCalcul& ligne, TableauPilotes& pilotes,
            const std::function<void(const QString& nom_fichier)>& imprimer);
