#include "fenetres/fenetre_modif_info_pilote.h"

TFenetre_modif_info_pilote::TFenetre_modif_info_pilote(Plateforme& plateforme, QWidget* parent)
    : QDialog(parent), plateforme_(plateforme) {
    ui.setupUi(this);
    move(300, 300);
}
