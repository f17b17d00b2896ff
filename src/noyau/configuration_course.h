#pragma once

#include "course.h"

#include <QString>

// The two types of race of the configuration's fourth line.
inline const QString TYPE_SPRINT = QStringLiteral("Sprint");
inline const QString TYPE_ENDURANCE = QStringLiteral("Endurance");

// The race configuration file: four lines, values byte for byte.
struct ConfigurationCourse {
    QString nom_course;
    QString fichier_pilotes;
    QString repertoire_travail; // ends with the path separator
    QString type_course;        // "Sprint" or "Endurance"
    bool operator==(const ConfigurationCourse&) const = default;
};

// The race of `configuration` taken by the race window: its name, entrants file, working
// directory and type.
void prendre_configuration(EtatCourse& etat, const ConfigurationCourse& configuration);

// Reads the four lines; missing lines give empty values, lines after the fourth are
// ignored. Throws ErreurFichier ("Fichier introuvable" for a missing file).
ConfigurationCourse lire_configuration(const QString& chemin);
// Writes the four lines atomically. Throws ErreurFichier / ErreurEncodage.
void ecrire_configuration(const QString& chemin, const ConfigurationCourse& configuration);
