#include "fenetres/fenetre_insere_dossard.h"

#include "fenetres/filtre_dossard.h"

Tfenetre_insere_dossard::Tfenetre_insere_dossard(Plateforme& plateforme, QWidget* parent)
    : QDialog(parent), plateforme_(plateforme) {
    ui.setupUi(this);
    move(400, 400);
    new FiltreDossard(ui.Edit_insere_dossard, [this](const QKeyEvent&) { Edit_insere_dossardKeyPress(); });
}

void Tfenetre_insere_dossard::Edit_insere_dossardKeyPress() {
    valider_dialogue_dossard(*this, *ui.Edit_insere_dossard, dossard_insere, plateforme_);
}
