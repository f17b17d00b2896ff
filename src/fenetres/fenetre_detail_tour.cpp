/*
 * Builds the dialog's widgets from its form; no signals are connected here.
 */
#include "fenetres/fenetre_detail_tour.h"

Tfenetre_detail_tour::Tfenetre_detail_tour(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
}
