#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The lap comparison file that the race window writes (Comparatif.csv): Windows-1252 text,
// one column per compared rider, every cell followed by ";". Line 1 holds the column headers
// (the bibs as typed, "0" for an empty piece of the entry); line 1 + k holds each rider's k-th
// lap time in hundredths of a second, or 0 when that rider has fewer than k laps. A file of
// line 1 alone (riders without laps) and an empty file (no rider) are valid comparisons.
//
// This is the viewer's model: what the chart and the table show, computed without widgets.

// A point of a rider's line: the lap number (from 1) and the lap time in hundredths.
struct PointTour {
    int tour = 0;
    qint32 temps = 0;

    bool operator==(const PointTour&) const = default;
};

// One column of the file.
struct PiloteComparatif {
    // The column header as written (the bib as typed in the race window).
    QString entete;
    // The time of lap k at index k - 1, in hundredths; 0 for a lap not ridden.
    QList<qint32> temps_tours;

    // The ridden laps in lap order: the laps whose time is 0 are left out.
    QList<PointTour> points() const;
    // The ridden lap with the smallest time, the first of equal ones; {0, 0} when the rider
    // has no ridden lap.
    PointTour meilleur_tour() const;
    // The ridden lap nearest to the abscissa `x` of the chart (the earlier one of two equally
    // near); {0, 0} when the rider has no ridden lap.
    PointTour tour_le_plus_proche(double x) const;

    bool operator==(const PiloteComparatif&) const = default;
};

// An axis of the chart: from `debut` to `fin` with a tick every `pas`, in the axis's unit
// (laps, or hundredths of a second). Wide enough for any time that a 32-bit lap time holds.
struct Graduation {
    qint64 debut = 0;
    qint64 fin = 0;
    qint64 pas = 1;

    // The ticks: debut, debut + pas, ... up to fin.
    QList<qint64> valeurs() const;

    bool operator==(const Graduation&) const = default;
};

struct Comparatif {
    QList<PiloteComparatif> pilotes;
    // The number of lap lines of the file; every rider has that many entries.
    int nbre_tours = 0;

    // True when no rider has a ridden lap (including when there is no rider at all).
    bool sans_tour() const;
    // Laps 1 to nbre_tours (at least 1); the step is 1, 2 or 5 times a power of ten, giving
    // at most 20 ticks.
    Graduation axe_tours() const;
    // Lap times: the step is a round duration of at least one second (1, 2, 5, 10, 15, 30 s,
    // 1, 2, 5, 15, 30 min, 1 h, then 2, 5, 10, ... h) and the range spans at most 8 steps,
    // from a multiple of the step at least a quarter of a step below the fastest lap (or 0)
    // to one at least a quarter of a step above the slowest, but never past the largest race
    // time (2^31 - 1). Without any ridden lap: 0 to one minute.
    Graduation axe_temps() const;

    bool operator==(const Comparatif&) const = default;
};

// Reads a comparison file. Throws ErreurFichier when the file is missing or cannot be read,
// and ErreurFormat when its content breaks the format (a cell that is not an integer, a line
// whose number of cells differs from the header's, a negative time); every message names the
// file, and the line for a format fault. Blank lines at the end of the file are ignored.
Comparatif lire_comparatif(const QString& chemin);
