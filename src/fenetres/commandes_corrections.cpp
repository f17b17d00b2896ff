#include "fenetres/commandes_corrections.h"

#include "noyau/session_course.h"

namespace {

// A command's text says what the correction did, naming the rider's bib ("suppression du
// passage du dossard 12"): the race window's line after an undo or a redo shows it as it is.
// The items of "Édition" put it after "Annuler" / "Rétablir", with its article: QUndoCommand
// keeps what follows the line break as the items' text.
QString textes_commande(const QString& article, const QString& correction) {
    return correction + QLatin1Char('\n') + article + correction;
}

} // namespace

CommandePassage::CommandePassage(SessionCourse& session, Sens sens, int j, const Passage& passage)
    : QUndoCommand(sens == Suppression
                       ? textes_commande(QStringLiteral("la "),
                                         QStringLiteral("suppression du passage du dossard %1").arg(passage.dossard))
                       : textes_commande(QStringLiteral("l'"),
                                         QStringLiteral("insertion d'un passage du dossard %1").arg(passage.dossard))),
      session_(session), sens_(sens), j_(j), passage_(passage) {}

void CommandePassage::redo() {
    appliquer(sens_);
}

void CommandePassage::undo() {
    appliquer(sens_ == Suppression ? Insertion : Suppression);
}

void CommandePassage::appliquer(Sens sens) {
    if (sens == Suppression)
        session_.supprimer_passage(j_);
    else
        session_.inserer_passage(j_, passage_);
}

CommandeModification::CommandeModification(SessionCourse& session, int j, qint32 ancien, qint32 nouveau)
    : QUndoCommand(textes_commande(
          QStringLiteral("la "), QStringLiteral("modification du passage du dossard %1 en dossard %2").arg(QString::number(ancien), QString::number(nouveau)))),
      session_(session), j_(j), ancien_(ancien), nouveau_(nouveau) {}

void CommandeModification::redo() {
    session_.modifier_passage(j_, nouveau_);
}

void CommandeModification::undo() {
    session_.modifier_passage(j_, ancien_);
}

CommandeFiche::CommandeFiche(SessionCourse& session, const QList<EditionFiche>& editions)
    : QUndoCommand(textes_commande(QStringLiteral("la "),
                                   QStringLiteral("modification de la fiche du dossard %1").arg(editions.value(0).dossard))),
      session_(session), editions_(editions) {}

void CommandeFiche::redo() {
    session_.corriger_fiches(editions_, true);
}

void CommandeFiche::undo() {
    session_.corriger_fiches(editions_, false);
}

CommandePenalite::CommandePenalite(SessionCourse& session, qint32 dossard, const Penalites& avant, const Penalites& apres)
    : QUndoCommand(textes_commande(QStringLiteral("la "), QStringLiteral("pénalité du dossard %1").arg(dossard))),
      session_(session), dossard_(dossard), avant_(avant), apres_(apres) {}

void CommandePenalite::redo() {
    session_.penaliser(dossard_, apres_);
}

void CommandePenalite::undo() {
    session_.penaliser(dossard_, avant_);
}
