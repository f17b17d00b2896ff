/*
 * Runs window handlers so that their standard exceptions end in the error box, and turns the
 * answer to the save question into a ReponseFermeture.
 */
#include "fenetres/execution.h"

#include "noyau/erreurs.h"
#include "plateforme/plateforme.h"

void executer_gestionnaire(Plateforme& plateforme, QWidget* fenetre, const std::function<void()>& gestionnaire) {
    try {
        gestionnaire();
    } catch (const ErreurTrelvane& e) {
        plateforme.erreur(fenetre, e.message());
    } catch (const std::exception& e) {
        plateforme.erreur(fenetre, QStringLiteral("Erreur interne : %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

ReponseFermeture demander_enregistrement(Plateforme& plateforme, QWidget* fenetre, const QString& texte) {
    // The cases follow the order of the labels; any value but 0 and 1 counts as "Annuler", so an
    // unexpected answer never passes for a refusal to save.
    switch (plateforme.choix(fenetre, texte,
                             {QStringLiteral("Enregistrer"), QStringLiteral("Ne pas enregistrer"), QStringLiteral("Annuler")})) {
    case 0:
        return ReponseFermeture::Enregistrer;
    case 1:
        return ReponseFermeture::NePasEnregistrer;
    default:
        return ReponseFermeture::Annuler;
    }
}
