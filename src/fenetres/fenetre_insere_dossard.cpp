#include "fenetres/fenetre_insere_dossard.h"

Tfenetre_insere_dossard::Tfenetre_insere_dossard(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    move(400, 400);
}
