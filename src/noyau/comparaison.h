#pragma once

#include "pilotes.h"

#include <QString>
#include <QStringList>

// The lap comparison of chosen riders, for the lap-chart viewer: one column per bib typed in
// the comparison entry (";" between them), in typed order.

// The lines of the comparison file: line 1 holds the typed bibs, each followed by ";"; line
// 1 + k holds, for each of them in the same order, its k-th lap time in hundredths (or 0 when
// that rider has fewer laps), each followed by ";". An empty piece of the entry between two ";"
// is a column headed 0; a trailing ";" adds none; an entry with no bib gives no line. Bibs are
// matched as the log's bibs are written (decimal, no leading zeros): "012" is not the passages
// of bib 12, and a piece that is no integer has none. The first lap is measured from the heat's
// start.
QStringList lignes_comparatif(const JournalPassages& journal, const QString& entree);
