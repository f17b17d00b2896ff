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

// The view as the JSON object of /api/classement and of the event stream's messages.
QJsonObject en_json(const VueDirecte& vue);
