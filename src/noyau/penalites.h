#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// What the race director hands a rider during or right after a heat. A rider has at most one
// penalty of each kind; a new one of a kind replaces the old one.
enum class GenrePenalite { Temps, Tours, Abandon, NonPartant, Disqualifie, Aucune };

inline constexpr qint32 SECONDES_PENALITE_MAX = 3600;
inline constexpr qint32 TOURS_PENALITE_MAX = 99;

struct Penalites {
    // "Temps": seconds added to the race time of his last passage when riders with as many
    // laps are ordered (0: none).
    qint32 secondes = 0;
    // "Tours": laps taken off his count for the ranking and the points (0: none).
    qint32 tours = 0;
    bool abandon = false;
    bool non_partant = false;
    bool disqualifie = false;

    bool aucune() const { return secondes == 0 && tours == 0 && !abandon && !non_partant && !disqualifie; }
    bool operator==(const Penalites&) const = default;
};

// The rider's penalties once one choice of the "Pénalité" dialog is given: a kind replaces the
// same kind, "Aucune" takes back everything. `valeur` is the seconds or the laps (1 to the
// maximum) of "Temps" and "Tours"; out of range, it throws std::out_of_range.
Penalites avec_penalite(Penalites penalites, GenrePenalite genre, qint32 valeur = 0);

// What the rankings show after a penalised rider's name: "+10 s", "-1 tour", "-2 tours",
// "Abandon", "NP", "DSQ", joined by spaces; empty without a penalty. One text for the screens
// and for every file: the plain hyphen-minus, which Windows-1252 holds (the race's CSV, the
// history's checker), never the typographic minus sign.
QString texte_penalites(const Penalites& penalites);

// The history lines that give a rider exactly `penalites`: "Pénalité;<bib>;Aucune", then one
// line per kind he has ("Pénalité;12;Temps;10", "Pénalité;12;Tours;1", "Pénalité;12;Abandon",
// "Pénalité;12;Non partant", "Pénalité;12;Disqualifié"). A passage line starts with a bib,
// never with this word, so these lines never stand in a history file written before.
QStringList lignes_penalites(qint32 dossard, const Penalites& penalites);

// One penalty line read back.
struct LignePenalite {
    qint32 dossard = 0;
    GenrePenalite genre = GenrePenalite::Aucune;
    qint32 valeur = 0;
    bool operator==(const LignePenalite&) const = default;
};

// Whether `ligne` is a penalty line (it starts with "Pénalité;").
bool est_ligne_penalite(const QString& ligne);

// Reads a penalty line. Throws ErreurFormat with a French message naming what is wrong (a bib
// that is not an integer, an unknown kind, a number missing or out of range).
LignePenalite lire_ligne_penalite(const QString& ligne);

// `penalites` after the line read: "Aucune" empties them, a kind replaces the same kind.
Penalites appliquer_ligne_penalite(const Penalites& penalites, const LignePenalite& ligne);
