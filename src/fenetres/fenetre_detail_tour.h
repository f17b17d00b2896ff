#pragma once

#include "ui_fenetre_detail_tour.h"

#include <QDialog>

// Separate lap-detail window. It is created at start-up but never shown: the lap detail
// is displayed inside the race window.
class Tfenetre_detail_tour : public QDialog {
    Q_OBJECT

public:
    explicit Tfenetre_detail_tour(QWidget* parent = nullptr);

private:
    Ui::Tfenetre_detail_tour ui;
};
