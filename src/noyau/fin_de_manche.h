#pragma once

#include "course.h"
#include "pilotes.h"

#include <QString>
#include <QStringList>

// The results of a heat written at its end. Nothing slow stands between the end of a heat and
// its results on disk: the planning and the entrants file are rewritten one right after the
// other, and the ranking sheet is printed afterwards, from the finishing order kept for it.
struct ResultatsFinManche {
    // The riders in finishing order, with their positions and their new totals: what the
    // heat's "Classement Final" sheet prints.
    TableauPilotes ordre_arrivee;
    // The same rows in points order, as the entrants file now holds them.
    TableauPilotes par_points;
};

// End of the heat `nom_manche`, in this order: the planning rewritten with `lignes_restantes`
// (the lines still to run), finishing positions from the scratch order, the heat's points, the
// rows sorted by points and the heat's entrants file (repertoire_travail + fichier_engages)
// rewritten with the new totals.
//
// A heat ends only once both files are written. `etat` is not changed: the results are
// computed on copies. When a file cannot be written, ErreurFichier is thrown with a message
// that says the heat is not ended, names the file, what happened and what to do; the entrants
// file is then as it was (every rewrite is atomic) and so is the planning, put back when the
// entrants file failed after it (the message says so if even that was refused). Called again
// once the disk is put right, it writes the same results: nothing is counted twice.
ResultatsFinManche enregistrer_fin_de_manche(const EtatCourse& etat, const QString& nom_manche,
                                             const QStringList& lignes_restantes);
