#include "fenetres/fenetre_modif_dossard.h"

#include "fenetres/filtre_dossard.h"
#include "fenetres/placement_ecran.h"

TFenetre_modif_dossard::TFenetre_modif_dossard(Plateforme& plateforme, QWidget* parent)
    : QDialog(parent), plateforme_(plateforme) {
    ui.setupUi(this);
    move(350, 300);
    garder_dans_l_ecran(this);
    new FiltreDossard(ui.Edit_nouveau_dossard, [this](const QKeyEvent&) { Edit_nouveau_dossardKeyPress(); });
}

QString TFenetre_modif_dossard::demander(const QString& ancien_dossard) {
    nouveau_dossard_.clear();
    ui.Edit_ancien_dossard->setText(ancien_dossard);
    ui.Edit_nouveau_dossard->clear();
    exec();
    return nouveau_dossard_;
}

void TFenetre_modif_dossard::showEvent(QShowEvent* evenement) {
    // Typing starts in the new bib.
    ui.Edit_nouveau_dossard->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(evenement);
}

void TFenetre_modif_dossard::Edit_nouveau_dossardKeyPress() {
    valider_dialogue_dossard(*this, *ui.Edit_nouveau_dossard, nouveau_dossard_, plateforme_);
}
