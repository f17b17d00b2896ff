#pragma once

#include "ui_fenetre_configuration_groupes.h"

#include <QDialog>

class Plateforme;
struct Fenetres;

// Decision aid for a sprint race: census of a discipline by category and grouping options.
// Its controls are reached through `ui`.
class TFenetre_configuration_groupes : public QDialog {
    Q_OBJECT

public:
    TFenetre_configuration_groupes(Plateforme& plateforme, Fenetres& fenetres, QWidget* parent = nullptr);

    Ui::TFenetre_configuration_groupes ui;

private:
    Plateforme& plateforme_;
    Fenetres& fenetres_;
};
