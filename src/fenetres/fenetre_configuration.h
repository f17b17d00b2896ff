#pragma once

#include "ui_fenetre_configuration.h"

#include <QDialog>

// Window in which a race configuration is created or modified.
// Its controls are reached through `ui`.
class TFenetre_Configuration : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_Configuration(QWidget* parent = nullptr);

    Ui::TFenetre_Configuration ui;
};
