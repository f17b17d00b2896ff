#pragma once

#include "ui_fenetre_reprise_course.h"

#include <QDialog>

class Plateforme;

// Dialog in which the operator names the configuration file of the race to resume.
// Its controls are reached through `ui`.
class TFenetre_reprise_course : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_reprise_course(Plateforme& plateforme, QWidget* parent = nullptr);

    Ui::TFenetre_reprise_course ui;

private:
    Plateforme& plateforme_;
};
