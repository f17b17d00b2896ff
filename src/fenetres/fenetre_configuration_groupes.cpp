#include "fenetres/fenetre_configuration_groupes.h"

TFenetre_configuration_groupes::TFenetre_configuration_groupes(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    // As wide as the screen the program is designed for: top-left corner, like the race window.
    move(0, 0);
}
