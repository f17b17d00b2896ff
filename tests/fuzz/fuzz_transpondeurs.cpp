// The transponders reader. A file it accepts, written again, reads back the same table, and the
// analysis of its lines finds no fault; a file it refuses has a fault for the analysis too. Every
// refusal is the program's own error.

#include "fuzz_commun.h"

#include "noyau/fichiers_durables.h"
#include "noyau/transpondeurs.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const QString chemin = fuzz::ecrire(NOM_FICHIER_TRANSPONDEURS, reinterpret_cast<const char*>(donnees),
                                        qsizetype(taille));
    TableTranspondeurs lue;
    const bool acceptee = fuzz::accepte([&] { lue = lire_transpondeurs(chemin); });

    // The race checker's reading of the same lines agrees with the reader.
    QStringList lignes;
    if (fuzz::accepte([&] { lignes = lire_lignes(chemin); })) {
        TableTranspondeurs analysee;
        const QStringList defauts = analyse_transpondeurs(NOM_FICHIER_TRANSPONDEURS, lignes, analysee);
        fuzz::exiger(defauts.isEmpty() == acceptee, "l'analyse trouve un défaut si et seulement si la lecture refuse",
                     defauts.join(QLatin1Char('\n')));
        fuzz::exiger(defauts.size() <= lignes.size(), "au plus un défaut par ligne");
        if (acceptee)
            fuzz::exiger(analysee == lue, "l'analyse donne la table lue");
    }
    if (!acceptee)
        return 0;
    for (const auto& ligne : lue.lignes())
        fuzz::exiger(ligne.first != 0, "aucun transpondeur 0");

    const QString ecrit = fuzz::dossier() + QStringLiteral("Transpondeurs écrits.txt");
    fuzz::sans_erreur("la table acceptée s'écrit", [&] { ecrire_transpondeurs(ecrit, lue); });
    TableTranspondeurs relue;
    fuzz::sans_erreur("la table écrite se relit", [&] { relue = lire_transpondeurs(ecrit); });
    fuzz::exiger(relue == lue, "la table relue est la même");
    return 0;
}
