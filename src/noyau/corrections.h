#pragma once

#include "course.h"
#include "historique.h"
#include "pilotes.h"

#include <QString>

// Corrections of the passage log and the rebuild of the heat from it. The operator corrects
// the log (deletes a passage, inserts a missed one, changes a bib); every lap, race time and
// best lap of the heat is then recomputed from the log, as if each of its entries had been
// entered in order.

// Whether `texte`, a bib as typed, is the bib of a rider of the table. A text that is not a
// 32-bit integer is no rider's bib.
bool dossard_connu(const TableauPilotes& pilotes, const QString& texte);

// A bib typed in a correction dialog, as the log writes bibs: decimal, no leading zeros.
// Throws ErreurConversion when `dossard` is not an integer.
QString dossard_du_journal(const QString& dossard);

// Deletes entry `j` of the log and returns its bib text.
QString supprimer_passage(JournalPassages& journal, int j);

// The passage that inserer_passage puts before entry `j`: bib `dossard` written in decimal
// without leading zeros, as a passage typed in the bib entry is, one hundredth earlier than
// entry j (never before the start, race time 0). Throws ErreurConversion when `dossard` or the
// time of entry j is not an integer.
Passage passage_insere(const JournalPassages& journal, int j, const QString& dossard);
// Inserts that passage just before entry `j`; returns the bib text as logged.
QString inserer_passage(JournalPassages& journal, int j, const QString& dossard);

// Gives entry `j` the bib `dossard` (written as inserer_passage writes it); its race time is
// unchanged. Returns the bib text as logged. Throws ErreurConversion when `dossard` is not an
// integer.
QString modifier_passage(JournalPassages& journal, int j, const QString& dossard);

// Rebuilds the heat from the passage log, in one pass over the log and one stable sort:
// every rider's laps, cumulated time and best lap, the heat's best lap and its text, then the
// rows in scratch order (riders tied on both keys keep the order they had). Entries whose bib
// has no row count for nobody; bibs, texts, points and positions are not touched, no row is
// added or removed, and the absolute best lap is left alone. Every entry is converted first: a
// bib or a time that is not an integer throws ErreurConversion with the state unchanged.
void nouveau_classement(EtatCourse& etat);
