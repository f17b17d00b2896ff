#pragma once

#include "noyau/canevas_impression.h"

#include <QString>

#include <functional>

class Plateforme;
class QWidget;

// Prints a sheet laid out by `mise_en_page` twice: as a PDF written to `chemin_pdf`, then on the
// default printer when there is one. A failure of either is told in the application's error box
// (with `parent`) and the other goes on. Returns the PDF's file name when it was written, or an
// empty text.
QString imprimer_partout(Plateforme& plateforme, QWidget* parent, const QString& chemin_pdf,
                         const std::function<void(CanevasImpression&)>& mise_en_page);
