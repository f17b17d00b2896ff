#pragma once

#include "tirage.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The race written from a draw: the entrants file of every group and the planning, with the
// qualifying heats of every group and, key by key, the stages that follow them.

// One stage after the qualifying heats of a key: its heats, and how its riders come from the
// heats before it (the groups, for the first stage).
struct EtapeTirage {
    enum class Genre { Quart, Demi, Finale };
    Genre genre = Genre::Finale;
    // The riders of each of its heats.
    QList<int> tailles;
    // The riders taken straight from each heat before it, in their order.
    QList<int> pris;
    // The places given by the last-chance heats run before it (0: none), the riders of each of
    // those heats and the places each gives.
    int places_repechage = 0;
    QList<int> tailles_repechage;
    QList<int> pris_repechage;

    int nbre_pilotes() const;
    bool operator==(const EtapeTirage&) const = default;
};

// The stages of a key whose groups hold `groupes` riders each (the groups of no rider left
// out), under the options' counts:
// - the key's riders all go on to its first stage: the final when they are at most
//   "pilotes_finale"; otherwise two semi-finals when they are at most twice "pilotes_demi";
//   otherwise as many quarter-finals of at most "pilotes_quart" as needed;
// - after quarter-finals come two semi-finals of twice "pilotes_demi" places at most, after
//   semi-finals the final of "pilotes_finale" places at most; when the heats before hold no more
//   riders than that, they all go on;
// - otherwise each heat before gives its best, in numbers as equal as the heats allow (the
//   larger heats giving one more); with the last-chance heats on, the riders left out run
//   last-chance heats of at most "pilotes_par_groupe" each (as few as that allows, sizes
//   differing by one at most), whose best take the stage's last places: two per heat of the
//   stage, at most a quarter of its places, at least one; and at least one for each last-chance
//   heat, up to half the stage's places, shared between them as the heats before share theirs;
// - the riders of a stage are dealt to its heats in a snake (see the extended computation
//   line), so that its heats' sizes differ by one at most.
QList<EtapeTirage> etapes_cle(const QList<int>& groupes, const OptionsTirage& options);

// The stages of `etapes` in words, for the draw sheet and the README's table:
// "3 groupes (7, 6, 6) ; 2 demi-finales (10, 9) ; finale (15 : 8 + 7)", a last-chance stage as
// "repêchage (6 pour 2 places)" or "2 repêchages (6, 5 pour 2 places)".
QString resume_etapes(const QList<int>& groupes, const QList<EtapeTirage>& etapes);

// One line per category key of `groupes` (in the order of their first group, empty groups left
// out): "<discipline> <key> : " and resume_etapes of its stages.
QStringList resumes_etapes(const QList<GroupeTire>& groupes, const OptionsTirage& options);

// The third field of a qualifying heat line: its start order under the options.
QString ordre_depart_manche(int manche, const OptionsTirage& options, quint32 numero);

// The race written from the draw of `groupes` (the empty ones left out).
struct CourseTiree {
    QStringList fichiers_groupes; // in the order of the groups kept
    QList<GroupeTire> groupes;    // the groups kept
    QStringList planning;         // the lines of "Planning Courses.txt"
};

// The files and planning of the race of `groupes`: the qualifying heats ("<group> Manche <r>")
// round by round across every group, the first round of every group first, then key by key its
// stages, each preceded by its computation line, and by its last-chance heats ("<key> Repêchage
// <stage>", numbered when there are several) with theirs ("Calcul Repêchage"). Everything a race file cannot be is checked
// here: two files or two heats' histories meeting in one name, the planning's name, characters
// a race file cannot hold, or no rider in any group (ErreurFormat). Writes nothing.
CourseTiree preparer_course_tiree(const QString& repertoire, const QList<GroupeTire>& groupes,
                                  const OptionsTirage& options, quint32 numero);

// What writing `course` in `repertoire` would replace, then or as its heats run, of a race
// already there: the planning if it still holds heats to run; the entrants files that the new
// race writes or composes and that hold points (results written back) or cannot be read; the
// passage history and the final ranking's copies (PDF, page, table) of any heat of the new
// planning; the list of the heats ended. `fichiers` are their names in the working directory;
// `elements` says what they hold in French, one line per kind; both empty when nothing would
// be lost.
struct RemplacementsTirage {
    QStringList fichiers;
    QStringList elements;
    bool vide() const { return fichiers.isEmpty(); }
};
RemplacementsTirage remplacements_tirage(const QString& repertoire, const CourseTiree& course);

// The folder of the working directory where the files replaced by the draw of `date` are kept:
// "Avant le tirage du 2026-12-16 10-42-05", followed by " (2)", " (3)"… when that name is taken.
QString dossier_avant_tirage(const QString& repertoire, const QDateTime& date);

// Moves `fichiers` (names in `repertoire`) into its folder `dossier` (created), under their own
// names, so that a new race can be written without losing them. Throws ErreurFichier naming the
// file that could not be moved; those moved before it are in `dossier`, the others where they
// were, and nothing else is changed.
void deplacer_dans_dossier(const QString& repertoire, const QString& dossier, const QStringList& fichiers);

// Writes the group files then the planning, each atomically (ErreurFichier on failure).
void ecrire_course_tiree(const QString& repertoire, const CourseTiree& course);
