#include "fenetres/fenetre_fin_manche.h"

TFenetre_fin_manche::TFenetre_fin_manche(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    move(350, 300);
    connect(ui.boutton_confirmer, &QPushButton::clicked, this, &TFenetre_fin_manche::boutton_confirmerClick);
    connect(ui.boutton_annuler, &QPushButton::clicked, this, &TFenetre_fin_manche::boutton_annulerClick);
}

void TFenetre_fin_manche::boutton_confirmerClick() {
    confirmation_fin_manche = 1;
    accept();
}

void TFenetre_fin_manche::boutton_annulerClick() {
    confirmation_fin_manche = 0;
    reject();
}
