#pragma once

#include "pilotes.h"

#include <QString>

// End of a heat: finishing positions, the heat's points, the order by points and the rewrite
// of the heat's entrants file. The rows are riders 1 to nbre_pilotes(); a rider's row number
// is its finishing position and the points it earns.

// Sets `position` of every rider from the current (scratch) row order: a rider with laps gets
// its row number; the riders without a lap all share the position after the last rider with a
// lap. That last row starts at 1, so when nobody has a lap everybody gets position 2.
void position_arrivee(TableauPilotes& pilotes);

// The points the rider of row `rang` earns in the heat, the rows being in finishing order: his
// row number for a rider with a lap that counts, the number of rider rows for a rider without
// one (not the shared position), one more for a disqualified rider. The one rule of the heat's
// points: the totals, the results files and the final sheet all take them from here.
qint32 points_de_la_manche(const TableauPilotes& pilotes, int rang);

// Adds the heat's points (points_de_la_manche) to every rider's running total.
void attribution_points(TableauPilotes& pilotes);

// Reorders the rows by `points` descending, equal points by `position` descending; rows equal
// on both keys keep their relative order.
void classement_par_points(TableauPilotes& pilotes);

// Rewrites the entrants file `chemin` with rows n down to 1, one entrants line each, so that
// the file lists the riders from the fewest points to the most. The rewrite is atomic: on any
// failure the previous content is left whole and ErreurFichier or ErreurEncodage is thrown.
void generation_classement(const QString& chemin, const TableauPilotes& pilotes);
