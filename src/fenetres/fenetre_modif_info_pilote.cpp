#include "fenetres/fenetre_modif_info_pilote.h"

TFenetre_modif_info_pilote::TFenetre_modif_info_pilote(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    move(300, 300);
}
