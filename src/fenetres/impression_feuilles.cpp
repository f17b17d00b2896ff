/*
 * Runs one layout function on two canvases in turn, the PDF and then the default printer, and
 * turns a thrown ErreurTrelvane into a returned message so that a failure on the first does not
 * keep the second from being tried.
 */
#include "fenetres/impression_feuilles.h"

#include "noyau/erreurs.h"
#include "plateforme/plateforme.h"

#include <QFileInfo>

Impressions imprimer_partout(Plateforme& plateforme, QWidget* parent, const QString& chemin_pdf,
                             const std::function<void(CanevasImpression&)>& mise_en_page,
                             const std::function<void(const QString& message)>& signaler) {
    // The error, empty when the sheet was made.
    const auto imprimer_sur = [&](CanevasImpression& canevas) {
        try {
            mise_en_page(canevas);
            return QString();
        } catch (const ErreurTrelvane& e) {
            if (signaler)
                signaler(e.message());
            else
                plateforme.erreur(parent, e.message());
            return e.message();
        }
    };
    Impressions faites;
    // The name is kept only when a canvas was given and the layout ran to its end.
    if (auto pdf = plateforme.document_pdf(chemin_pdf); pdf && imprimer_sur(*pdf).isEmpty())
        faites.fichier_pdf = QFileInfo(chemin_pdf).fileName();
    if (auto imprimante = plateforme.imprimante_par_defaut()) {
        faites.imprimante = true;
        faites.echec_imprimante = imprimer_sur(*imprimante);
    }
    return faites;
}
