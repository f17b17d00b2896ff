/*
 * Binds the form's bib field and refusal line to a ChampDialogueDossard, which then handles every
 * request made through demander().
 */
#include "fenetres/fenetre_insere_dossard.h"

#include "fenetres/placement_ecran.h"

Tfenetre_insere_dossard::Tfenetre_insere_dossard(Plateforme& plateforme, QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    move(400, 400);
    garder_dans_l_ecran(this);
    // Needs setupUi() first: it creates the two widgets dereferenced here.
    champ_dossard_ = new ChampDialogueDossard(*this, *ui.Edit_insere_dossard, *ui.Label_refus, plateforme);
}

QString Tfenetre_insere_dossard::demander(const RefusDossard& refus) {
    return champ_dossard_->demander(refus);
}
