// The race window's resume of an interrupted heat: the operator names the race, the session
// takes it up from its files, and the window says what it found.
#include "fenetres/fenetre_sprint.h"

#include "fenetres/fenetre_affichage_public.h"
#include "fenetres/fenetre_reprise_course.h"
#include "fenetres/fenetre_resultats_direct.h"
#include "fenetres/fenetres.h"
#include "plateforme/plateforme.h"

void TFenetre_Sprint::choisir_reprise() {
    TFenetre_reprise_course& dialogue = *fenetres_.Fenetre_reprise_course;
    dialogue.exec();
    const QString chemin = dialogue.fichier_configuration();
    if (!chemin.isEmpty())
        reprendre_course(chemin);
}

void TFenetre_Sprint::reprendre_course(const QString& chemin) {
    bandeau_->effacer();
    const SessionCourse::Reprise reprise = session_.reprendre(chemin, plateforme_.maintenant());
    if (session_.phase() == SessionCourse::Phase::Repos)
        phase_repos(); // nothing taken up: the window as at start-up
    if (reprise.manche_reprise) {
        chrono_->meilleurs_tours()->setVisible(true);
        ui.Boutton_histo_pilote->show();
    }
    QStringList avis = reprise.avis;
    // The live results and the public display come back as they were when the program stopped.
    if (session_.phase() != SessionCourse::Phase::Repos) {
        if (const QString refus = resultats_direct->reprendre(); !refus.isEmpty())
            avis << refus;
        affichage_public->reprendre();
        Affichage_public1->setChecked(affichage_public->isVisible());
    }
    for (const QString& texte : avis)
        plateforme_.information(this, texte);
}
