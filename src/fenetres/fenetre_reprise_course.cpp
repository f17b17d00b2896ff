#include "fenetres/fenetre_reprise_course.h"

TFenetre_reprise_course::TFenetre_reprise_course(Plateforme& plateforme, QWidget* parent)
    : QDialog(parent), plateforme_(plateforme) {
    ui.setupUi(this);
    move(300, 300);
}
