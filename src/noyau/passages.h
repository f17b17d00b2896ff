#pragma once

#include "course.h"
#include "pilotes.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Passage processing and the scratch ranking of a heat, as operations on the race state.
// A confirmed bib is recorded by enregistrer_passage, which does in one call what the pieces
// below do in this order: saisie_dossard_inconnu when the bib has no row, calcul_classement,
// then replacer_pilote. The race window then refreshes the ranking lines that changed.

// The name that marks an unknown-bib row: "Inconnu", reserved to those rows.
const QString& nom_inconnu();

// Appends the unknown-bib row for `dossard`: name "Inconnu", category "Inconnue",
// genre "Inconnu", machine "Inconnue", the discipline of row 1 at this moment (empty when
// the table has no rider), no lap and no points. The name "Inconnu" is what marks the row.
void saisie_dossard_inconnu(EtatCourse& etat, qint32 dossard);

// Counts one lap for the rider in row `rang`, who passed at race time `temps`: one more lap,
// temps_cumule, the rider's best lap and the heat's best lap with texte_meilleur_tour (strict
// comparisons: on equal laps the earlier passage keeps the record). Leaves
// ligne_pilote_courant, dossard_courant and the passage log alone, so the ranking rebuild
// applies it to log entries as they are.
void compter_tour(EtatCourse& etat, int rang, qint32 temps);

// Processes the passage of `dossard` at race time `temps`: finds the rider's row by bib,
// counts the lap (compter_tour), points ligne_pilote_courant and dossard_courant at that
// rider, and appends the passage to etat.chronologie. Returns the rider's row. The caller
// appends the unknown-bib row first when the bib has none; a bib that still has no row counts
// for nobody: the passage is logged, and 0 is returned with ligne_pilote_courant 0 and no
// dossard_courant.
int calcul_classement(EtatCourse& etat, qint32 dossard, qint32 temps);
// The same for a passage of any source (its bib and time as above, its source kept in the log).
int calcul_classement(EtatCourse& etat, const Passage& passage);

// Race time of a new passage at `temps`, never earlier than the log's last passage: times
// never go backwards in the log, whatever the clock did between two passages.
qint32 temps_apres_dernier_passage(const JournalPassages& journal, qint32 temps);

// A bib passing again sooner than the shortest believable lap after its previous passage looks
// like a double entry (two operators calling one rider, a bib typed twice): the passage counts
// as always, but it is marked. The shortest lap is a setting, in seconds; 0 turns the marks off.
inline constexpr int TOUR_MINIMUM_DEFAUT_SECONDES = 10;

// How long after the previous entry of the same bib entry j of the log comes, in hundredths;
// -1 for the bib's first entry.
qint64 ecart_avec_passage_precedent(const JournalPassages& journal, int j);
// Whether entry j comes less than `tour_minimum` hundredths after the previous entry of the same
// bib (never when tour_minimum is 0 or less).
bool double_saisie(const JournalPassages& journal, int j, qint32 tour_minimum);
// The marks of the whole log in one pass: element j for entry j.
std::vector<bool> doubles_saisies(const JournalPassages& journal, qint32 tour_minimum);

// The laps that count for the ranking and the points: none for a non-starter, otherwise the laps
// ridden less the laps taken off (never below 0).
qint32 tours_retenus(const Pilote& pilote);
// The time that orders riders with as many laps: the race time of his last passage plus his
// time penalty.
qint64 temps_retenu(const Pilote& pilote);
// Whether the scratch ranking lists the rider: he has laps, or a penalty.
bool pilote_liste(const Pilote& pilote);
// How many rows the scratch ranking lists: down to the last rider listed (a disqualified rider
// stands after the riders without a lap, who are then listed with him).
int nbre_pilotes_listes(const TableauPilotes& pilotes);

// Scratch order: a disqualified rider after every other one; then more laps that count
// (tours_retenus) first; for as many, the smaller temps_retenu (the rider who completed his
// last lap earlier, his time penalty added) first. Rows equal on these keys keep their
// relative order.
bool avant_au_scratch(const Pilote& a, const Pilote& b);

// Where replacer_pilote moved a row: from rank `de` to rank `vers` (equal when it stayed).
// Only the ranking lines between the two ranks changed.
struct DeplacementClassement {
    int de = 0;
    int vers = 0;
    bool operator==(const DeplacementClassement&) const = default;
};

// Moves the rider in row `rang`, whose keys have just changed, to his place in scratch
// order, the other rows keeping their relative order. When the other rows were in scratch
// order, the result is exactly the order of a full stable sort of the table, at the cost of
// the distance moved. Rank 0 (no rider) moves nothing.
DeplacementClassement replacer_pilote(EtatCourse& etat, int rang);

// What recording a passage did: the rider's row before the move (0: the bib counts for nobody)
// and where the ranking moved him.
struct PassageEnregistre {
    int rang = 0;
    DeplacementClassement deplacement;
};
// A bib confirmed at race time `temps`: the unknown-bib row appended when the bib has none,
// the lap counted, the passage appended to the log (its time never before the log's last one:
// temps_apres_dernier_passage), the rider moved to his place in scratch order.
// ligne_pilote_courant follows the rider to his new row; dossard_courant is his bib.
PassageEnregistre enregistrer_passage(EtatCourse& etat, qint32 dossard, qint32 temps);
// The same for a passage of any source (a decoder passage keeps its source and number).
PassageEnregistre enregistrer_passage(EtatCourse& etat, const Passage& passage);

// Sorts the whole table into scratch order (stable), for the ranking rebuild.
void boucle_de_triage(EtatCourse& etat);

// The rider's name as the rankings show it: followed, when he has penalties, by two spaces and
// their text ("Zoé Lefèvre  +10 s").
QString nom_et_penalites(const Pilote& pilote);
// A line of the scratch ranking list: rank, two spaces, "N° ", bib, two spaces, the name and
// its penalties (nom_et_penalites).
QString ligne_classement(int rang, const Pilote& pilote);
// The ranking list: the line of every row with at least one lap, in row order.
QStringList lignes_classement(const TableauPilotes& pilotes);
// The bib of a ranking line: its fourth piece when cut at every single space, read as an
// integer (none when the line has fewer pieces or that piece is not an integer).
std::optional<qint32> dossard_de_ligne_classement(const QString& ligne);

// What the rankings show of the rider in row `rang` beside his name (the race window, the public
// display, the live page): his laps, his last lap and his best lap (both empty before his
// first lap). The race window adds his gap to the leader (ecart_au_premier), which only it shows.
struct ValeursClassement {
    QString tours;
    QString dernier_tour;
    QString meilleur_tour;
};
ValeursClassement valeurs_classement(const TableauPilotes& pilotes, const JournalPassages& journal, int rang);

// The gap of the rider in row `rang` to the leader (row 1), on the keys of the scratch order:
// the laps that count missing ("+1 tour", "+3 tours"), or on as many laps the time behind
// ("+00:00:03.25", time penalties included). Empty for the leader, for a disqualified rider
// (ranked apart) and when neither has a lap that counts.
QString ecart_au_premier(const TableauPilotes& pilotes, int rang);

// End-of-heat check of the unknown-bib rows, from the last row up to row 1: a row named
// exactly "Inconnu" with laps gives the message for its bib (in that order); one without a
// lap is removed, the rows below moving up. Returns the messages, one box each.
QStringList test_si_dossard_inconnu(EtatCourse& etat);

// The eight captions of the rider panel, top to bottom: bib, name, category, genre,
// machine, laps, cumulated time and best lap.
QStringList textes_info_pilote(const Pilote& pilote);

// The lap lines of a bib ("Tour N° k en " + lap time), from the passage log's entries of
// `dossard`, the first lap measured from the start (race time 0).
QStringList detail_tours(const JournalPassages& journal, qint32 dossard);
// Line k (from 1) of that list, for the rider whose log entries are `entrees` (the indexes of
// entrees_du_dossard): a lap can be shown without computing all the others.
QString ligne_detail_tour(const JournalPassages& journal, const std::vector<int>& entrees, int k);
// The time of that lap k, in hundredths.
qint32 temps_tour_numero(const JournalPassages& journal, const std::vector<int>& entrees, int k);

// End of heat: a heat's best lap strictly better than the absolute best lap replaces it,
// with the text heat name + two spaces + texte_meilleur_tour. Returns true when it did;
// an equal lap leaves the earlier holder in place.
bool maj_meilleur_tour_absolu(EtatCourse& etat, const QString& nom_manche);

// Discards of a best lap by the operator: back to "no lap" and an empty text, so that the
// next completed lap sets it again.
void effacer_meilleur_tour_manche(EtatCourse& etat);
void effacer_meilleur_tour_absolu(EtatCourse& etat);
