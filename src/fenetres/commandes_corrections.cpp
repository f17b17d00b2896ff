#include "fenetres/commandes_corrections.h"

#include "fenetres/fenetre_sprint.h"

CommandePassage::CommandePassage(TFenetre_Sprint& fenetre, Sens sens, int j, const Passage& passage)
    : QUndoCommand((sens == Suppression ? QStringLiteral("la suppression du passage %1") : QStringLiteral("l'insertion du passage %1"))
                       .arg(passage.dossard)),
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
    : QUndoCommand(QStringLiteral("la modification du passage %1 en %2").arg(ancien, nouveau)), fenetre_(fenetre), j_(j),
      ancien_(ancien), nouveau_(nouveau) {}

void CommandeModification::redo() {
    fenetre_.corriger_dossard(j_, nouveau_);
}

void CommandeModification::undo() {
    fenetre_.corriger_dossard(j_, ancien_);
}

CommandeFiche::CommandeFiche(TFenetre_Sprint& fenetre, const QList<EditionFiche>& editions)
    : QUndoCommand(QStringLiteral("la modification de la fiche du dossard %1").arg(editions.value(0).dossard)),
      fenetre_(fenetre), editions_(editions) {}

void CommandeFiche::redo() {
    fenetre_.corriger_fiches(editions_, true);
}

void CommandeFiche::undo() {
    fenetre_.corriger_fiches(editions_, false);
}
