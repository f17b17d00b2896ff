#include "fenetres/impression_feuilles.h"

#include "noyau/erreurs.h"
#include "plateforme/plateforme.h"

#include <QFileInfo>

QString imprimer_partout(Plateforme& plateforme, QWidget* parent, const QString& chemin_pdf,
                         const std::function<void(CanevasImpression&)>& mise_en_page) {
    const auto imprimer_sur = [&](CanevasImpression& canevas) {
        try {
            mise_en_page(canevas);
            return true;
        } catch (const ErreurTrelvane& e) {
            plateforme.erreur(parent, e.message());
            return false;
        }
    };
    bool pdf_ecrit = false;
    if (auto pdf = plateforme.document_pdf(chemin_pdf))
        pdf_ecrit = imprimer_sur(*pdf);
    if (auto imprimante = plateforme.imprimante_par_defaut())
        imprimer_sur(*imprimante);
    return pdf_ecrit ? QFileInfo(chemin_pdf).fileName() : QString();
}
