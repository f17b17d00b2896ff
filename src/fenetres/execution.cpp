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
