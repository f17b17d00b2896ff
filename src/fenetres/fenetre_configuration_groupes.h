#pragma once

#include "ui_fenetre_configuration_groupes.h"

#include <QDialog>

// Decision aid for a sprint race: census of a discipline by category and grouping options.
// Its controls are reached through `ui`.
class TFenetre_configuration_groupes : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_configuration_groupes(QWidget* parent = nullptr);

    Ui::TFenetre_configuration_groupes ui;
};
