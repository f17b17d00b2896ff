/*
 * Shows the old bib beside an entry for the new one; a ChampDialogueDossard bound to that entry
 * and the refusal line handles the request.
 */
#include "fenetres/fenetre_modif_dossard.h"

#include "fenetres/placement_ecran.h"

TFenetre_modif_dossard::TFenetre_modif_dossard(Plateforme& plateforme, QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    move(350, 300);
    garder_dans_l_ecran(this);
    champ_dossard_ = new ChampDialogueDossard(*this, *ui.Edit_nouveau_dossard, *ui.Label_refus, plateforme);
}

QString TFenetre_modif_dossard::demander(const QString& ancien_dossard, const RefusDossard& refus) {
    ui.Edit_ancien_dossard->setText(ancien_dossard);
    return champ_dossard_->demander(refus);
}

// The dialog is reused, and Qt remembers a window's last focused widget, so the focus is set again
// at each showing.
void TFenetre_modif_dossard::showEvent(QShowEvent* evenement) {
    // Typing starts in the new bib.
    ui.Edit_nouveau_dossard->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(evenement);
}
