/*
 * Loads and saves the race configuration as plain lines known only by their position, and copies
 * it into the race state.
 */
#include "configuration_course.h"

#include "fichiers_durables.h"

ConfigurationCourse lire_configuration(const QString& chemin) {
    const QStringList lignes = lire_lignes(chemin);
    ConfigurationCourse configuration;
    // value() gives an empty text for a line the file does not have.
    configuration.nom_course = lignes.value(0);
    configuration.fichier_pilotes = lignes.value(1);
    configuration.repertoire_travail = lignes.value(2);
    configuration.type_course = lignes.value(3);
    return configuration;
}

// The order here must match the indexes lire_configuration reads, since no line carries a label.
void ecrire_configuration(const QString& chemin, const ConfigurationCourse& configuration) {
    reecrire_fichier(chemin, {configuration.nom_course, configuration.fichier_pilotes,
                              configuration.repertoire_travail, configuration.type_course});
}

// Only these four fields are assigned; the rest of `etat` stays as it was, so a caller starting
// another race must deal with it separately.
void prendre_configuration(EtatCourse& etat, const ConfigurationCourse& configuration) {
    etat.nom_course = configuration.nom_course;
    etat.fichier_pilotes = configuration.fichier_pilotes;
    etat.repertoire_travail = configuration.repertoire_travail;
    etat.type_course = configuration.type_course;
}
