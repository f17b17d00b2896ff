#pragma once

#include "pilotes.h"
#include "temps.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The whole race state that the race window owns: the rider table of the heat, the passage
// log, the chronometer fields, the best laps and the names of the race's files. Windows
// render it; the race rules that change it live in the core beside it.
struct EtatCourse {
    // Race configuration (read from the .cfg file).
    QString nom_course;
    QString fichier_pilotes;
    QString repertoire_travail;
    QString type_course;

    // Current heat. The heat's name itself is the text of the race window's Edit_en_course.
    QString fichier_engages;

    // Start of the heat as a full date and time of day (not a fraction of a day), so that a
    // heat running across midnight keeps a positive elapsed time. Invalid while no heat runs.
    QDateTime heure_depart;
    Chronometre chrono;
    qint32 chrono_actif = 0;

    TableauPilotes pilotes;
    QStringList liste_categories_genres{QString()};
    JournalPassages chronologie;

    // Best laps, in hundredths; TEMPS_SANS_TOUR means none.
    qint32 meilleur_tour_manche = TEMPS_SANS_TOUR;
    qint32 meilleur_tour_absolu = TEMPS_SANS_TOUR;
    QString texte_meilleur_tour;
    QString texte_meilleur_tour_absolu;

    // Passage being processed and rider concerned by the last passage or correction.
    qint32 dossard_saisi = 0;
    qint32 temps_saisi = 0;
    qint32 temps_tour = 0;
    int ligne_pilote_courant = 0;
    QString texte_dossard_courant;

    // Print flags: the kind of the next printed sheet; both cleared by every completed print.
    bool impression_provisoire = false;
    bool impression_composition = false;
};
