#pragma once

#include "course.h"
#include "historique.h"
#include "pilotes.h"

#include <QList>
#include <QString>
#include <QStringList>

// Corrections of the passage log and the rebuild of the heat from it. The operator corrects
// the log (deletes a passage, inserts a missed one, changes a bib); every lap, race time and
// best lap of the heat is then recomputed from the log, as if each of its entries had been
// entered in order.

// Whether `texte`, a bib as typed, is the bib of a rider of the table. A text that is not a
// 32-bit integer is no rider's bib.
bool dossard_connu(const TableauPilotes& pilotes, const QString& texte);

// Deletes entry `j` of the log and returns its bib.
qint32 supprimer_passage(JournalPassages& journal, int j);

// The passage that inserer_passage puts before entry `j`: bib `dossard`, one hundredth earlier
// than entry j (never before the start, race time 0).
Passage passage_insere(const JournalPassages& journal, int j, qint32 dossard);
// Inserts that passage just before entry `j`; returns its bib.
qint32 inserer_passage(JournalPassages& journal, int j, qint32 dossard);

// Gives entry `j` the bib `dossard`; its race time is unchanged. Returns the bib.
qint32 modifier_passage(JournalPassages& journal, int j, qint32 dossard);

// Rebuilds the heat from the passage log, in one pass over the log and one stable sort:
// every rider's laps, cumulated time and best lap, the heat's best lap and its text, then the
// rows in scratch order (riders tied on both keys keep the order they had). Entries whose bib
// has no row count for nobody; bibs, texts, points and positions are not touched, no row is
// added or removed, and the absolute best lap is left alone.
void nouveau_classement(EtatCourse& etat);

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

// Applies record edits to the rider table (`nouvelles`: each row goes from `avant` to `apres`)
// or takes them back (from `apres` to `avant`). For each edit, the first row holding its bib
// whose texts are exactly the ones it goes from gets the other texts; a row whose texts have
// changed since is left alone, and so is an edit that finds no such row. Laps, ranks and the
// bib are not touched.
void appliquer_editions_fiches(TableauPilotes& pilotes, const QList<EditionFiche>& editions, bool nouvelles);
// The same edits on the heat's entrants listing (ligne_listing, one line per rider of the file):
// for each edit, the first line of its bib and of the name it goes from gets the other name.
void appliquer_editions_listing(QStringList& listing, const QList<EditionFiche>& editions, bool nouvelles);
