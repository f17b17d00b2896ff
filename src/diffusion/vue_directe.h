#pragma once

// What the live-results pages show of the race being run, taken from the session in one pass:
// the same things as the public display (the race and heat names, the chronometer, the heat's
// best lap, the scratch ranking and the last passages). The HTML page and the JSON messages are
// two renderings of it, so that they can never disagree.

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <utility>

class SessionCourse;

// One line of the scratch ranking: a rider with at least one lap.
struct LigneDirecte {
    int rang = 0;
    qint32 dossard = 0;
    QString nom;
    qint32 tours = 0;
    QString dernier_tour;
    QString meilleur_tour;
    // His penalties ("+10 s", "DSQ"…), empty without any.
    QString penalite;
};

// One of the last passages of the log.
struct PassageDirect {
    qint32 dossard = 0;
    // The rider's name, empty for a bib that has no row.
    QString nom;
    QString temps;
};

struct VueDirecte {
    QString course;
    QString manche;
    // The heat's phase in words ("En course", "Arrivée", …).
    QString etat;
    // The race is over (its last heat ended): the page points to the results.
    bool course_terminee = false;
    // The chronometer at the moment the view was taken: its text, its race time in hundredths,
    // and whether it runs (a page counts on from there by itself).
    QString chrono;
    qint32 chrono_centiemes = 0;
    bool chrono_en_marche = false;
    // The heat's best lap as the race window words it ("Dossard N° 12 en …"), empty when none.
    QString meilleur_tour;
    QList<LigneDirecte> classement;
    // The most recent first.
    QList<PassageDirect> derniers_passages;
};

// The view of `session` at the moment `maintenant`, with at most `nbre_passages` passages.
VueDirecte vue_directe(const SessionCourse& session, const QDateTime& maintenant, int nbre_passages);

// What changed in the ranking since the last view a page received, for a message that carries the
// changes only: the view's header and last passages as in a whole view (`vue`, its ranking
// empty), the riders moved, in the order they moved, each with the rank he moved to, the lines
// of the riders whose figures changed (as they are now), and how many lines the ranking has now.
// A page that had the ranking before these changes, moving the lines (renumbered by their place)
// then replacing those given and cutting it to `nbre_lignes`, has the ranking as it is now.
struct ChangementsDirects {
    VueDirecte vue;
    QList<std::pair<qint32, int>> deplacements;
    QList<LigneDirecte> lignes;
    int nbre_lignes = 0;
};

// The changes of the ranking that the session says happened: `deplacements` (bib, rank) and the
// bibs whose figures changed, `dossards`. Nothing when the heat is not on the track.
ChangementsDirects changements_directs(const SessionCourse& session, const QDateTime& maintenant, int nbre_passages,
                                       const QList<std::pair<qint32, int>>& deplacements, const QList<qint32>& dossards);

// The view as the JSON object of /api/classement and of the event stream's messages that carry
// the whole view ("type": "vue").
QJsonObject en_json(const VueDirecte& vue);
// The changes as the JSON object of an event stream's message that carries them
// ("type": "changements").
QJsonObject en_json(const ChangementsDirects& changements);
