#pragma once

#include "ui_fenetre_modif_info_pilote.h"

#include <QDialog>

class Plateforme;

// Dialog in which the operator corrects a rider's record during a heat.
// Its controls are reached through `ui`.
class TFenetre_modif_info_pilote : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_modif_info_pilote(Plateforme& plateforme, QWidget* parent = nullptr);

    Ui::TFenetre_modif_info_pilote ui;

private:
    Plateforme& plateforme_;
};
