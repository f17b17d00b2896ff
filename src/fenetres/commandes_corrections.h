#pragma once

#include "noyau/pilotes.h"

#include <QList>
#include <QString>
#include <QUndoCommand>

class TFenetre_Sprint;

// The corrections of a heat as commands of the race window's undo stack ("Édition" >
// "Annuler" / "Rétablir"). Each one changes the passage log or the rider records, then the
// heat is rebuilt and its history rewritten, exactly as the correction itself did; undoing it
// goes through the same rebuild. Passages typed after a correction are appended at the end of
// the log, so the places the commands remember stay right.

// "Supprimer passage" (passage j removed) and "Inserer passage" (`passage` put at index j):
// each is the other one undone.
class CommandePassage : public QUndoCommand {
public:
    enum Sens { Suppression, Insertion };
    CommandePassage(TFenetre_Sprint& fenetre, Sens sens, int j, const Passage& passage);
    void redo() override;
    void undo() override;

private:
    void appliquer(Sens sens);

    TFenetre_Sprint& fenetre_;
    Sens sens_;
    int j_;
    Passage passage_;
};

// "Modifier passage": passage j given another bib.
class CommandeModification : public QUndoCommand {
public:
    CommandeModification(TFenetre_Sprint& fenetre, int j, const QString& ancien, const QString& nouveau);
    void redo() override;
    void undo() override;

private:
    TFenetre_Sprint& fenetre_;
    int j_;
    QString ancien_;
    QString nouveau_;
};

// The texts of a rider's record that the record edit changes.
struct FichePilote {
    QString nom;
    QString categorie;
    QString genre;
    QString machine;
    bool operator==(const FichePilote&) const = default;
};

// One row's record edit: the row holding `dossard` whose texts were `avant` now has `apres`.
struct EditionFiche {
    qint32 dossard = 0;
    FichePilote avant;
    FichePilote apres;
};

// A validated record edit (one or several rows of one bib).
class CommandeFiche : public QUndoCommand {
public:
    CommandeFiche(TFenetre_Sprint& fenetre, const QList<EditionFiche>& editions);
    void redo() override;
    void undo() override;

private:
    TFenetre_Sprint& fenetre_;
    QList<EditionFiche> editions_;
};
