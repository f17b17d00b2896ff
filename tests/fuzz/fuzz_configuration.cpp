// The race configuration reader. A file it accepts, saved again by the configuration window and
// read again, gives the same four values; every refusal is the program's own error.

#include "fuzz_commun.h"

#include "noyau/configuration_course.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const QString chemin = fuzz::ecrire(QStringLiteral("course.cfg"), reinterpret_cast<const char*>(donnees),
                                        qsizetype(taille));
    ConfigurationCourse lue;
    if (!fuzz::accepte([&] { lue = lire_configuration(chemin); }))
        return 0;
    for (const QString& valeur : {lue.nom_course, lue.fichier_pilotes, lue.repertoire_travail, lue.type_course})
        fuzz::exiger(!valeur.contains(QLatin1Char('\r')) && !valeur.contains(QLatin1Char('\n')),
                     "aucune valeur ne tient de fin de ligne", valeur);

    const QString enregistre = fuzz::dossier() + QStringLiteral("course enregistrée.cfg");
    fuzz::sans_erreur("la configuration acceptée s'enregistre", [&] { ecrire_configuration(enregistre, lue); });
    ConfigurationCourse relue;
    fuzz::sans_erreur("la configuration enregistrée se relit", [&] { relue = lire_configuration(enregistre); });
    fuzz::exiger(relue == lue, "la configuration relue est la même", lue.nom_course);
    return 0;
}
