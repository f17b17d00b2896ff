#include "fenetres/fenetre_modif_dossard.h"

#include "fenetres/filtre_dossard.h"

TFenetre_modif_dossard::TFenetre_modif_dossard(Plateforme& plateforme, QWidget* parent)
    : QDialog(parent), plateforme_(plateforme) {
    ui.setupUi(this);
    move(350, 300);
    new FiltreDossard(ui.Edit_nouveau_dossard, [this](const QKeyEvent&) { Edit_nouveau_dossardKeyPress(); });
}

void TFenetre_modif_dossard::showEvent(QShowEvent* evenement) {
    FormCreate();
    QDialog::showEvent(evenement);
}

void TFenetre_modif_dossard::FormCreate() {
    ui.Edit_ancien_dossard->setText(ancien_dossard);
    ui.Edit_nouveau_dossard->clear();
    ui.Edit_nouveau_dossard->setFocus(Qt::OtherFocusReason);
}

void TFenetre_modif_dossard::Edit_nouveau_dossardKeyPress() {
    valider_dialogue_dossard(*this, *ui.Edit_nouveau_dossard, nouveau_dossard, plateforme_);
}
