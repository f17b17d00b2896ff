#include "fenetres/fenetre_modif_dossard.h"

TFenetre_modif_dossard::TFenetre_modif_dossard(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    move(350, 300);
}
