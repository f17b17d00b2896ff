#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The race checker: a race's files read as the race would read them, the night before, without
// changing any of them, every fault listed at once (one line each, naming the file and the
// line), in file order: the configuration, the planning, the files its lines name, then the
// transponders file.

struct Constat {
    // A fault keeps the race from running as planned; a warning does not, but looks wrong.
    enum Gravite { Defaut, Avertissement };
    Gravite gravite = Defaut;
    QString message;
    bool operator==(const Constat&) const = default;
};

// The interrupted heat that "Reprise Course" would resume, as its history file holds it.
struct RepriseVerifiee {
    QString nom_manche;
    int passages = 0;
    int pilotes_penalises = 0;
};

struct RapportVerification {
    QString chemin_configuration;
    QString nom_course;
    QList<Constat> constats;
    int nbre_manches = 0;
    int nbre_calculs = 0;
    int nbre_fichiers_lus = 0;
    // Set when the planning's first heat has a history file that can be read.
    std::optional<RepriseVerifiee> reprise;

    int nbre_defauts() const;
    int nbre_avertissements() const;
    // True when the race can run: no fault (warnings allowed).
    bool course_possible() const { return nbre_defauts() == 0; }
    // The report: a heading, one line per finding ("Défaut : …" / "Avertissement : …") and a
    // summary.
    QStringList lignes() const;
    QString texte() const { return lignes().join(QLatin1Char('\n')); }
};

// Checks the race of the configuration file `chemin_configuration`:
// - the configuration: four lines, the type "Sprint" or "Endurance", a working directory that
//   ends with its separator, exists and can be written to, the entrants file of line 2
//   readable (a warning: only the configuration window reads it);
// - the planning: present, with at least one heat, every line passing the checks made when the
//   race is loaded;
// - every entrants file that a heat line names, unless a computation line before it writes it:
//   present, each line with its seven fields, bib and points, characters a race file can hold,
//   no bib twice;
// - computation lines: their ranking files present (or written by an earlier computation), with
//   as many riders as the count (a warning otherwise), no output named like a ranking file;
// - a heat line whose start order asks for a new draw ("Tirage …") without a readable draw
//   number (a warning: the heat runs without its start-order sheet);
// - no two heats whose history files would have the same name;
// - the history file of the planning's first heat, when there is one (an interrupted heat, which
//   "Reprise Course" would resume): read as the resume reads it, its passage and penalty lines
//   included; a penalty of a bib that is not among the heat's riders, or a last line cut short,
//   is a warning (the resume would leave it aside);
// - the transponders file "Transpondeurs.txt", when the working directory has one: every line
//   read as the race reads it (two fields, a transponder from 1 to 4294967295, an integer bib, no
//   transponder twice), each faulty line listed; a bib that no entrants file of the race gives is
//   a warning (the passages of its transponder would go to no rider).
// Characters a race file cannot hold are faults of their lines. Nothing is written.
RapportVerification verifier_course(const QString& chemin_configuration);
