#pragma once

#include "ui_fenetre_configuration.h"

#include <QDialog>

class Plateforme;
struct Fenetres;

// Window in which a race configuration is created or modified.
// Its controls are reached through `ui`.
class TFenetre_Configuration : public QDialog {
    Q_OBJECT

public:
    TFenetre_Configuration(Plateforme& plateforme, Fenetres& fenetres, QWidget* parent = nullptr);

    Ui::TFenetre_Configuration ui;

private:
    Plateforme& plateforme_;
    Fenetres& fenetres_;
};
