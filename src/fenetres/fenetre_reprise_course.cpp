#include "fenetres/fenetre_reprise_course.h"

TFenetre_reprise_course::TFenetre_reprise_course(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    move(300, 300);
}
