#pragma once

#include "canevas_impression.h"
#include "pilotes.h"
#include "tirage.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The draw sheet of a sprint race, printed and kept as a PDF for the organiser to pin up: how
// the draw was made (its number and options), what each category key goes through, the riders
// of every group in their drawn order, the riders left out and the planning written. Laid out
// against CanevasImpression in device units.

// A drawn group as the sheet shows it: its file name and its riders in their drawn order.
struct GroupeFeuille {
    QString nom;
    QList<Pilote> pilotes;
};

// Everything the sheet prints; nothing in it is changed by the print.
struct DonneesTirage {
    QString nom_course;
    QDateTime date;             // when the race was written
    quint32 numero = 0;         // the draw number, which gives the same groups again
    OptionsTirage options;
    QList<GroupeFeuille> groupes;
    // One line per category key, e.g.
    // "Quad Junior M : 3 groupes (7, 6, 6) ; 2 demi-finales (10, 9) ; finale (15 : 8 + 7)".
    QStringList resumes;
    QList<Pilote> non_places;   // riders the organiser took out of the draw (may be empty)
    QStringList planning;       // the lines of the planning file written
};

// "Tirage au sort " + the race's name: the name of the sheet, and of its PDF copy through
// nom_fichier_pdf.
QString titre_feuille_tirage(const DonneesTirage& donnees);

// The whole print job: begins the document, writes every page and ends the document.
//
// Page 1 opens with the race's name and "Tirage au sort" centred in 15 points, then the date
// and number of the draw; then, in 10 points, the blocks "Options", "Étapes par catégorie",
// one block per group (start position, bib, name, category, genre, machine, in columns whose
// x come from the widest text of each column over the whole sheet), "Pilotes non placés"
// (only when there are some) and "Ordre des manches" (the heats of the planning by their
// names, numbered in running order). Headings are blue, the
// rest black. A line that would pass the page's bottom goes to a new page, and a heading goes
// there with the first line of its block. A line that would pass the right margin (as wide as
// the left one; the page's edge for a centred line) is cut with "…"; in a rider line the
// widest text columns give way first, the position and bib staying whole.
// Errors of the canvas (ErreurImpression) pass through.
void imprimer_feuille_tirage(CanevasImpression& canevas, const DonneesTirage& donnees);
