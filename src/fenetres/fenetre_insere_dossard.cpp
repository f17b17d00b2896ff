#include "fenetres/fenetre_insere_dossard.h"

Tfenetre_insere_dossard::Tfenetre_insere_dossard(Plateforme& plateforme, QWidget* parent)
    : QDialog(parent), plateforme_(plateforme) {
    ui.setupUi(this);
    move(400, 400);
}
