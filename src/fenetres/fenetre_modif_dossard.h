#pragma once

#include "ui_fenetre_modif_dossard.h"

#include <QDialog>

// Dialog in which the operator corrects the bib number of a passage.
// Its controls are reached through `ui`.
class TFenetre_modif_dossard : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_modif_dossard(QWidget* parent = nullptr);

    Ui::TFenetre_modif_dossard ui;
};
