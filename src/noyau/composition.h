#pragma once

#include "pilotes.h"
#include "planning.h"

#include <QString>

#include <functional>

inline const QString SUFFIXE_GAGNANTS = QStringLiteral(" Gagnants");
inline const QString SUFFIXE_PERDANTS = QStringLiteral(" Perdants");

// Runs a computation line: builds a new entrants file (points 0) from the top
// `ligne.nbre_qualifies` riders of two ranked entrants files, taken alternately (first file's
// 1st, second file's 1st, first file's 2nd, ...). A ranking file shorter than the count gives
// what it has. For "Calcul Quart" the output is the winners' file (output name + " Gagnants",
// left in ligne.fichier_composition) and the riders not taken go, alternately again until both
// files are exhausted, to the losers' file (output name + " Perdants", left in
// ligne.fichier_perdants); for "Calcul", fichier_perdants is emptied.
//
// Each output is written whole and atomically. After it, `pilotes` holds the riders of that
// file in the order written (points 0, no lap) and `imprimer` is called with the file's name,
// so that the caller prints its composition sheet: once for "Calcul", twice for
// "Calcul Quart", the winners' sheet before the losers' file is written.
//
// Both ranking files are read and checked before anything is written. Throws ErreurFichier
// (a ranking file missing: "Fichier introuvable"; a read or write failure) and ErreurFormat
// (naming the file and the line: a bib that is not an integer, a ranking line of fewer than six
// fields, a character that a race file cannot hold; or an output that would replace one of the
// ranking files). `pilotes` is emptied first in any case.
// The files a computation line writes: its output, or for "Calcul Quart" the output name
// followed by " Gagnants" and by " Perdants".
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

void calcul(const QString& repertoire_travail, LigneCalcul& ligne, TableauPilotes& pilotes,
            const std::function<void(const QString& nom_fichier)>& imprimer);
