// The race window's resume of an interrupted heat: the race, its planning, the heat's riders
// and its passages taken up again from the files, the chronometer counting from the heat's
// recorded start.
#include "fenetres/fenetre_sprint.h"

#include "fenetres/fenetre_reprise_course.h"
#include "fenetres/fenetres.h"
#include "noyau/erreurs.h"
#include "noyau/historique.h"
#include "noyau/planning.h"
#include "noyau/reprise.h"
#include "noyau/texte.h"
#include "plateforme/plateforme.h"

#include <QDir>

void TFenetre_Sprint::Reprise_course() {
    TFenetre_reprise_course& dialogue = *fenetres_.Fenetre_reprise_course;
    dialogue.exec();
    const QString chemin = dialogue.ui.Edit_fichier_config->text();
    if (chemin.isEmpty())
        return;

    // Everything is read and checked before the window or any file changes: an unreadable
    // or malformed file stops the resume here, with the file and the line named.
    const LectureReprise lecture = lire_reprise(chemin, plateforme_.dossier_donnees());
    prendre_configuration(etat, lecture.configuration);

    if (lecture.nom_manche.isEmpty()) {
        phase_repos();
        plateforme_.information(this, QStringLiteral("La course « %1 » n'a plus de manche à courir : son planning "
                                                     "(« %2 ») est vide ou absent. Rien n'a été repris.")
                                          .arg(citation(etat.nom_course), QDir::toNativeSeparators(chemin_planning(etat.repertoire_travail))));
        return;
    }

    // The heat becomes current as after "Lancement": a computation line in front of it is
    // run again (same outputs), its riders are loaded.
    lecture_planning_courses(lecture.planning);
    if (!lecture.historique) {
        // The program stopped between two heats: this one was never started.
        plateforme_.information(this, QStringLiteral("La manche « %1 » n'avait pas encore commencé : elle est prête, "
                                                     "lancez-la avec « Start ».")
                                          .arg(citation(nom_manche())));
        return;
    }

    const HistoriqueLu& historique = *lecture.historique;
    etat.heure_depart = heure_depart_reprise(historique.heure_depart, plateforme_.maintenant());
    modele_journal->recharger([this, &historique]() { etat.chronologie = historique.passages; });

    activer_menus_course(false);
    phase_manche_en_cours();
    afficher_labels_meilleur_tour(true);
    ui.Boutton_histo_pilote->show();
    ui.Boutton_imprime->show();
    Timer1Timer();

    // The rebuild recomputes the heat from the passages and rewrites the history file, which
    // the next passages are appended to (a log read from the fallback copy is so copied back
    // into the working folder).
    const QString chemin_historique = chemin_fichier_historique(etat.repertoire_travail, nom_manche());
    historique_.reprendre(chemin_historique, chemin_historique_secours_manche(), etat.heure_depart);
    nouveau_classement(true);

    if (!lecture.historique_secours.isEmpty())
        plateforme_.information(
            this, QStringLiteral("La manche a été reprise de la copie de secours de son historique, « %1 », plus complète "
                                 "que « %2 » (%3) : le répertoire de la course avait refusé les derniers passages. %4")
                      .arg(QDir::toNativeSeparators(lecture.historique_secours), QDir::toNativeSeparators(chemin_historique),
                           pluriel(lecture.passages_de_plus, QStringLiteral("passage de plus"), QStringLiteral("passages de plus")),
                           historique_.en_retard()
                               ? QStringLiteral("Le répertoire de la course refuse encore l'historique : les passages vont "
                                                "dans la copie de secours jusqu'à ce qu'il puisse être réécrit.")
                               : QStringLiteral("L'historique complet a été recopié dans le répertoire de la course.")));

    if (historique.ligne_coupee)
        plateforme_.information(
            this, QStringLiteral("La dernière ligne de l'historique « %1 » était incomplète : l'écriture du "
                                 "passage « %2 » a été coupée par l'arrêt du programme. Ce passage n'a pas été "
                                 "repris ; vérifiez-le et insérez-le si besoin (« Inserer passage »).")
                      .arg(nom_fichier_historique(nom_manche()), citation(*historique.ligne_coupee)));
}
