#pragma once

#include "ui_fenetre_fin_manche.h"

#include <QDialog>

// End-of-heat confirmation, shown modally: exec() returns QDialog::Accepted when "Confirmer"
// was pressed; "Annuler", Escape and the close box reject it.
class TFenetre_fin_manche : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_fin_manche(QWidget* parent = nullptr);

private:
    Ui::TFenetre_fin_manche ui;
};
