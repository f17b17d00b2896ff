#pragma once

#include "pilotes.h"
#include "temps.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The race state of the race session (SessionCourse owns it): the rider table of the heat, the
// passage log, the start, the best laps and the names of the race's files. The race rules that
// change it live in the core beside it; views read it through the session.
struct EtatCourse {
    // Race configuration (read from the .cfg file).
    QString nom_course;
    QString fichier_pilotes;
    QString repertoire_travail;
    QString type_course;

    // The entrants file of the current heat (the heat's name is the session's).
    QString fichier_engages;

    // Start of the heat as a full date and time of day (not a fraction of a day), so that a
    // heat running across midnight keeps a positive elapsed time. Invalid while no heat runs.
    QDateTime heure_depart;

    TableauPilotes pilotes;
    QStringList liste_categories_genres{QString()};
    JournalPassages chronologie;

    // Best laps, in hundredths; TEMPS_SANS_TOUR means none.
    qint32 meilleur_tour_manche = TEMPS_SANS_TOUR;
    qint32 meilleur_tour_absolu = TEMPS_SANS_TOUR;
    QString texte_meilleur_tour;
    QString texte_meilleur_tour_absolu;

    // The rider concerned by the last passage or correction: his row (0: none) and his bib
    // (none when the last passage's bib has no row).
    int ligne_pilote_courant = 0;
    std::optional<qint32> dossard_courant;
};
