#include "fin_de_manche.h"

#include "erreurs.h"
#include "planning.h"
#include "resultats.h"

ResultatsFinManche enregistrer_fin_de_manche(EtatCourse& etat, const QStringList& lignes_restantes) {
    ResultatsFinManche resultats;
    try {
        enregistrer_planning(etat.repertoire_travail, lignes_restantes);
    } catch (const ErreurTrelvane& e) {
        resultats.erreur_planning = e.message();
    }
    position_arrivee(etat.pilotes);
    attribution_points(etat.pilotes);
    resultats.ordre_arrivee = etat.pilotes;
    classement_par_points(etat.pilotes);
    try {
        generation_classement(etat.repertoire_travail + etat.fichier_engages, etat.pilotes);
    } catch (const ErreurTrelvane& e) {
        resultats.erreur_engages = e.message();
    }
    return resultats;
}
