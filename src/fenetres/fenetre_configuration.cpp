#include "fenetres/fenetre_configuration.h"

TFenetre_Configuration::TFenetre_Configuration(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    // As wide as the screen the program is designed for: top-left corner, like the race window.
    move(0, 0);
}
