// The race window's "Historique Pilote": the lap comparison of chosen riders for the lap-chart
// viewer.
#include "fenetres/fenetre_sprint.h"

#include "noyau/comparaison.h"
#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "plateforme/plateforme.h"

#include <QDir>
#include <QFileInfo>

void TFenetre_Sprint::ouvrir_comparatif() {
    // The entry keeps the text of its previous use.
    ui.Edit_comparatif->show();
    ui.Boutton_valider_comparatif->show();
    ui.Edit_comparatif->raise();
    ui.Boutton_valider_comparatif->raise();
    // While a heat runs the keys stay with the bib entry: the operator clicks into the entry
    // to type the bibs to compare.
    if (session_.en_course())
        clavier_->rendre_a_la_saisie();
    else
        ui.Edit_comparatif->setFocus(Qt::OtherFocusReason);
}

void TFenetre_Sprint::valider_comparatif() {
    const QStringList lignes = lignes_comparatif(session_.journal(), ui.Edit_comparatif->text());
    const QString chemin = plateforme_.chemin_comparatif();
#ifndef Q_OS_WIN
    // The program's own folder in the home directory is made when it is missing.
    if (!QDir().mkpath(QFileInfo(chemin).absolutePath()))
        throw ErreurFichier(QStringLiteral("Le dossier « %1 » n'a pas pu être créé pour le fichier de comparaison.")
                                .arg(QDir::toNativeSeparators(QFileInfo(chemin).absolutePath())));
#endif
    reecrire_fichier(chemin, lignes);
    ui.Edit_comparatif->hide();
    ui.Boutton_valider_comparatif->hide();
    // An entry without any bib leaves an empty file and nothing to show.
    if (!lignes.isEmpty()) {
        // A viewer installed at the fixed path comes first; otherwise the one shipped beside
        // this program, told which file to show.
        const QString fixe = plateforme_.chemin_visionneuse();
        if (plateforme_.programme_present(fixe))
            plateforme_.lancer_visualiseur(fixe, {});
        else
            plateforme_.lancer_visualiseur(plateforme_.chemin_quessart(), {chemin});
    }
    clavier_->rendre_a_la_saisie();
}
