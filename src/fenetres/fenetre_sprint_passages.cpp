// The race window's scratch ranking: the bib of its selected line and its lap detail. (The bib
// entry and the corrections of the passage log are PanneauSaisiePassages'.)
#include "fenetres/fenetre_sprint.h"

#include "noyau/passages.h"

// ---------------------------------------------------------------------------------------
// Scratch ranking

std::optional<qint32> TFenetre_Sprint::dossard_classement_selectionne() const {
    const QModelIndex ligne = ui.affichage_classement->currentIndex();
    if (!ligne.isValid() || !ui.affichage_classement->selectionModel()->isSelected(ligne))
        return std::nullopt;
    // Whichever cell was clicked, the bib is read from the line's text.
    return dossard_de_ligne_classement(ligne.siblingAtColumn(ModeleClassement::Ligne).data().toString());
}

void TFenetre_Sprint::afficher_detail_tours() {
    detail_tours_->montrer_dossard_courant();
    clavier_->rendre_a_la_saisie();
}

void TFenetre_Sprint::montrer_tours_selection() {
    const std::optional<qint32> dossard = dossard_classement_selectionne();
    if (!dossard)
        return;
    session_.montrer_tours(*dossard);
    ui.affichage_classement->clearSelection();
    clavier_->rendre_a_la_saisie();
}
