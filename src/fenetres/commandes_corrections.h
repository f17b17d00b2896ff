#pragma once

#include "noyau/corrections.h"

#include <QList>
#include <QString>
#include <QUndoCommand>

class SessionCourse;

// The corrections of a heat as commands of the race window's undo stack ("Édition" >
// "Annuler" / "Rétablir"), acting on the race session. Each one changes the passage log or the
// rider records, then the heat is rebuilt and its history rewritten, exactly as the correction
// itself did; undoing it goes through the same rebuild. Passages typed after a correction are appended at the end of
// the log, so the places the commands remember stay right.

// "Supprimer passage" (passage j removed) and "Inserer passage" (`passage` put at index j):
// each is the other one undone.
class CommandePassage : public QUndoCommand {
public:
    enum Sens { Suppression, Insertion };
    CommandePassage(SessionCourse& session, Sens sens, int j, const Passage& passage);
    void redo() override;
    void undo() override;

private:
    void appliquer(Sens sens);

    SessionCourse& session_;
    Sens sens_;
    int j_;
    Passage passage_;
};

// "Modifier passage": passage j given another bib.
class CommandeModification : public QUndoCommand {
public:
    CommandeModification(SessionCourse& session, int j, qint32 ancien, qint32 nouveau);
    void redo() override;
    void undo() override;

private:
    SessionCourse& session_;
    int j_;
    qint32 ancien_;
    qint32 nouveau_;
};

// A validated record edit (one or several rows of one bib).
class CommandeFiche : public QUndoCommand {
public:
    CommandeFiche(SessionCourse& session, const QList<EditionFiche>& editions);
    void redo() override;
    void undo() override;

private:
    SessionCourse& session_;
    QList<EditionFiche> editions_;
};

// A rider's penalties changed by the "Pénalité" dialog: redo gives him `apres`, undo gives him
// back `avant`, each through the session's rebuild and history rewrite.
class CommandePenalite : public QUndoCommand {
public:
    CommandePenalite(SessionCourse& session, qint32 dossard, const Penalites& avant, const Penalites& apres);
    void redo() override;
    void undo() override;

private:
    SessionCourse& session_;
    qint32 dossard_;
    Penalites avant_;
    Penalites apres_;
};
