#pragma once

#include "ui_fenetre_modif_dossard.h"

#include <QDialog>

class Plateforme;

// Dialog in which the operator corrects the bib number of a passage.
// Its controls are reached through `ui`.
class TFenetre_modif_dossard : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_modif_dossard(Plateforme& plateforme, QWidget* parent = nullptr);

    Ui::TFenetre_modif_dossard ui;

private:
    Plateforme& plateforme_;
};
