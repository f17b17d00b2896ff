#include "fenetres/commandes_corrections.h"

#include "fenetres/fenetre_sprint.h"

namespace {

// A command's text says what the correction did, naming the rider's bib ("suppression du
// passage du dossard 12"): the race window's line after an undo or a redo shows it as it is.
// The items of "Édition" put it after "Annuler" / "Rétablir", with its article: QUndoCommand
// keeps what follows the line break as the items' text.
QString textes_commande(const QString& article, const QString& correction) {
    return correction + QLatin1Char('\n') + article + correction;
}

} // namespace

CommandePassage::CommandePassage(TFenetre_Sprint& fenetre, Sens sens, int j, const Passage& passage)
    : QUndoCommand(sens == Suppression
                       ? textes_commande(QStringLiteral("la "),
                                         QStringLiteral("suppression du passage du dossard %1").arg(passage.dossard))
                       : textes_commande(QStringLiteral("l'"),
                                         QStringLiteral("insertion d'un passage du dossard %1").arg(passage.dossard))),
      fenetre_(fenetre), sens_(sens), j_(j), passage_(passage) {}

void CommandePassage::redo() {
    appliquer(sens_);
}

void CommandePassage::undo() {
    appliquer(sens_ == Suppression ? Insertion : Suppression);
}

void CommandePassage::appliquer(Sens sens) {
    if (sens == Suppression)
        fenetre_.corriger_suppression(j_);
    else
        fenetre_.corriger_insertion(j_, passage_);
}

CommandeModification::CommandeModification(TFenetre_Sprint& fenetre, int j, const QString& ancien, const QString& nouveau)
    : QUndoCommand(textes_commande(
          QStringLiteral("la "), QStringLiteral("modification du passage du dossard %1 en dossard %2").arg(ancien, nouveau))),
      fenetre_(fenetre), j_(j), ancien_(ancien), nouveau_(nouveau) {}

void CommandeModification::redo() {
    fenetre_.corriger_dossard(j_, nouveau_);
}

void CommandeModification::undo() {
    fenetre_.corriger_dossard(j_, ancien_);
}

CommandeFiche::CommandeFiche(TFenetre_Sprint& fenetre, const QList<EditionFiche>& editions)
    : QUndoCommand(textes_commande(QStringLiteral("la "),
                                   QStringLiteral("modification de la fiche du dossard %1").arg(editions.value(0).dossard))),
      fenetre_(fenetre), editions_(editions) {}

void CommandeFiche::redo() {
    fenetre_.corriger_fiches(editions_, true);
}

void CommandeFiche::undo() {
    fenetre_.corriger_fiches(editions_, false);
}
