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
    // The message of a planning file that could not be rewritten (empty when it was).
    QString erreur_planning;
    // The message of an entrants file that could not be rewritten (empty when it was).
    QString erreur_engages;
};

// End of the heat, in this order: the planning rewritten with `lignes_restantes` (the lines
// still to run), finishing positions from the scratch order, the heat's points, the rows sorted
// by points and the heat's entrants file (repertoire_travail + fichier_engages) rewritten with
// the new totals. A file that cannot be written is reported in the result and the sequence goes
// on: both rewrites are atomic, so a failure leaves the previous file whole.
ResultatsFinManche enregistrer_fin_de_manche(EtatCourse& etat, const QStringList& lignes_restantes);
