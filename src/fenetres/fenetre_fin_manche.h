#pragma once

#include "ui_fenetre_fin_manche.h"

#include <QDialog>
#include <QtGlobal>

// End-of-heat confirmation. The caller sets `confirmation_fin_manche` to 0, shows the dialog
// modally and reads the field afterwards: 1 when "Confirmer" was pressed. Closing the dialog
// any other way leaves the field as it is.
class TFenetre_fin_manche : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_fin_manche(QWidget* parent = nullptr);

    Ui::TFenetre_fin_manche ui;
    quint8 confirmation_fin_manche = 0;

public slots:
    void boutton_confirmerClick();
    void boutton_annulerClick();
};
