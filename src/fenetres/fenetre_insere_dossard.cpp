#include "fenetres/fenetre_insere_dossard.h"

#include "fenetres/filtre_dossard.h"
#include "fenetres/placement_ecran.h"

Tfenetre_insere_dossard::Tfenetre_insere_dossard(Plateforme& plateforme, QWidget* parent)
    : QDialog(parent), plateforme_(plateforme) {
    ui.setupUi(this);
    move(400, 400);
    garder_dans_l_ecran(this);
    new FiltreDossard(ui.Edit_insere_dossard, [this](const QKeyEvent&) { Edit_insere_dossardKeyPress(); });
}

QString Tfenetre_insere_dossard::demander() {
    dossard_insere_.clear();
    ui.Edit_insere_dossard->clear();
    exec();
    return dossard_insere_;
}

void Tfenetre_insere_dossard::Edit_insere_dossardKeyPress() {
    valider_dialogue_dossard(*this, *ui.Edit_insere_dossard, dossard_insere_, plateforme_);
}
