#pragma once

#include "ui_fenetre_logo.h"

#include <QDialog>

// About window: the maker's logo, name, town, telephone number and web site; its OK button
// closes it.
class TFenetre_Logo : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_Logo(QWidget* parent = nullptr);

private:
    Ui::TFenetre_Logo ui;
};
