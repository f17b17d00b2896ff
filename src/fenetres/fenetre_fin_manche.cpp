/*
 * Confirmation dialog whose two buttons end it through accept() or reject(), so the choice travels
 * only as the dialog's result code.
 */
#include "fenetres/fenetre_fin_manche.h"

#include "fenetres/placement_ecran.h"

TFenetre_fin_manche::TFenetre_fin_manche(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    move(350, 300);
    garder_dans_l_ecran(this);
    connect(ui.boutton_confirmer, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui.boutton_annuler, &QPushButton::clicked, this, &QDialog::reject);
}
