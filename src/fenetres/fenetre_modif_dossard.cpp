#include "fenetres/fenetre_modif_dossard.h"

TFenetre_modif_dossard::TFenetre_modif_dossard(Plateforme& plateforme, QWidget* parent)
    : QDialog(parent), plateforme_(plateforme) {
    ui.setupUi(this);
    move(350, 300);
}
