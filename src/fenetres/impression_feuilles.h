#pragma once

#include "noyau/canevas_impression.h"

#include <QString>

#include <functional>

class Plateforme;
class QWidget;

// What a sheet's printing gave: the PDF's file name when it was written (empty otherwise),
// whether there was a default printer, and why it did not print the sheet (empty when it did).
struct Impressions {
    QString fichier_pdf;
    bool imprimante = false;
    QString echec_imprimante;
};

// Prints a sheet laid out by `mise_en_page` twice: as a PDF written to `chemin_pdf`, then on the
// default printer when there is one. A failure of either is given to `signaler` (by default the
// application's error box, with `parent`) and the other goes on: a printer failure must never
// cost anything else.
Impressions imprimer_partout(Plateforme& plateforme, QWidget* parent, const QString& chemin_pdf,
                             const std::function<void(CanevasImpression&)>& mise_en_page,
                             const std::function<void(const QString& message)>& signaler = {});
