#include "fenetres/fenetre_configuration.h"

TFenetre_Configuration::TFenetre_Configuration(Plateforme& plateforme, Fenetres& fenetres, QWidget* parent)
    : QDialog(parent), plateforme_(plateforme), fenetres_(fenetres) {
    ui.setupUi(this);
    // As wide as the screen the program is designed for: top-left corner, like the race window.
    move(0, 0);
}
