#include "fin_de_manche.h"

#include "erreurs.h"
#include "fichiers_durables.h"
#include "planning.h"
#include "resultats.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace {

// The message of an end of heat that could not be written: `quoi` says which file, `erreur`
// why (the system's refusal, which names the file and says what to do about it).
ErreurFichier manche_non_terminee(const QString& nom_manche, const QString& quoi, const QString& erreur,
                                  const QString& suite = QString()) {
    return ErreurFichier(QStringLiteral("La manche « %1 » n'est pas terminée : %2.\n\n%3%4\n\nLa manche reste arrêtée "
                                        "avec son classement, ses passages et ses corrections ; rien n'a été compté "
                                        "ni imprimé. Une fois le problème réglé, cliquez de nouveau sur « Stop » puis "
                                        "« Confirmer » pour terminer la manche.")
                             .arg(citation(nom_manche), quoi, erreur, suite));
}

} // namespace

ResultatsFinManche enregistrer_fin_de_manche(const EtatCourse& etat, const QString& nom_manche,
                                             const QStringList& lignes_restantes) {
    const QString planning = chemin_planning(etat.repertoire_travail);
    // The planning as it is, to be put back if the results cannot follow it: a heat whose
    // points are in no file must still be named first in the planning for a resume.
    std::optional<QStringList> planning_avant;
    try {
        planning_avant = lire_lignes(planning);
    } catch (const ErreurTrelvane&) {
        // Unreadable or absent: there is nothing to put back.
    }
    try {
        enregistrer_planning(etat.repertoire_travail, lignes_restantes);
    } catch (const ErreurTrelvane& e) {
        throw manche_non_terminee(nom_manche, QStringLiteral("le planning de la course n'a pas pu être enregistré"),
                                  e.message());
    }

    ResultatsFinManche resultats;
    resultats.par_points = etat.pilotes;
    position_arrivee(resultats.par_points);
    attribution_points(resultats.par_points);
    resultats.ordre_arrivee = resultats.par_points;
    classement_par_points(resultats.par_points);
    const QString engages = etat.repertoire_travail + etat.fichier_engages;
    try {
        generation_classement(engages, resultats.par_points);
    } catch (const ErreurTrelvane& e) {
        QString suite;
        try {
            if (planning_avant)
                enregistrer_planning(etat.repertoire_travail, *planning_avant);
        } catch (const ErreurTrelvane& retour) {
            suite = QStringLiteral("\n\nLe planning « %1 » n'a pas pu être remis comme avant la fin de la manche : %2 "
                                   "Tant qu'il n'est pas réenregistré, ne fermez pas le programme : une reprise "
                                   "ne retrouverait pas cette manche.")
                        .arg(QDir::toNativeSeparators(planning), retour.message());
        }
        throw manche_non_terminee(
            nom_manche, QStringLiteral("ses points n'ont pas pu être enregistrés dans le fichier des engagés « %1 »")
                            .arg(QDir::toNativeSeparators(engages)),
            e.message(), suite);
    }
    return resultats;
}
