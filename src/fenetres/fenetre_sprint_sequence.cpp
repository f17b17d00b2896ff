// The race window's heat sequence: loading a race, the planning and the heats it names, the
// run of a heat from Start to the end-of-heat sequence, and the printed sheets.
#include "fenetres/fenetre_sprint.h"

#include "fenetres/fenetre_fin_manche.h"
#include "fenetres/fenetre_verification.h"
#include "noyau/verification.h"
#include "fenetres/fenetres.h"
#include "noyau/composition.h"
#include "noyau/configuration_course.h"
#include "noyau/engages.h"
#include "noyau/erreurs.h"
#include "noyau/feuille_classement.h"
#include "noyau/fin_de_manche.h"
#include "noyau/planning.h"
#include "noyau/resultats.h"
#include "plateforme/plateforme.h"

#include <QFileInfo>
#include <QLabel>
#include <QTimer>

// ---------------------------------------------------------------------------------------
// Entrants loading

void TFenetre_Sprint::analyse_fichier_pilotes() {
    ui.Memo_listing_pilotes->clear();
    QStringList listing;
    QString refus;
    try {
        refus = ::analyse_fichier_pilotes(etat.repertoire_travail + etat.fichier_engages, etat.pilotes,
                                          etat.liste_categories_genres, listing);
    } catch (const ErreurTrelvane&) {
        // The riders of the lines before the bad one stay loaded, and listed.
        ui.Memo_listing_pilotes->setPlainText(listing.join(QLatin1Char('\n')));
        throw;
    }
    if (!refus.isEmpty()) {
        // The file could not be opened ("Fichier pilote introuvable" when it does not exist):
        // the heat is set up all the same, with no known rider.
        plateforme_.information(this, refus);
        return;
    }
    ui.Memo_listing_pilotes->setPlainText(listing.join(QLatin1Char('\n')));
    ui.Memo_listing_pilotes->setEnabled(true);
}

// ---------------------------------------------------------------------------------------
// Race loading and heat sequence

void TFenetre_Sprint::charge_course() {
    afficher_groupes_chronometrage(false);
    ui.Groupe_chargement_course->hide();
    afficher_labels_meilleur_tour(false);

    const QString chemin =
        plateforme_.ouvrir_fichier(this, QStringLiteral("Chargement fichier course "), FILTRE_CONFIGURATION);
    if (chemin.isEmpty())
        return;
    choisir_course(chemin);
}

void TFenetre_Sprint::Verifier1Click() {
    const QString chemin =
        plateforme_.ouvrir_fichier(this, QStringLiteral("Vérification d'une course"), FILTRE_CONFIGURATION);
    if (chemin.isEmpty())
        return;
    // Nothing is changed: neither the race's files nor the race loaded in the window.
    TFenetre_verification rapport(verifier_course(chemin), this);
    rapport.exec();
}

void TFenetre_Sprint::ouvrir_course(const QString& chemin) {
    executer([this, &chemin]() { choisir_course(chemin); });
}

void TFenetre_Sprint::choisir_course(const QString& chemin) {
    prendre_configuration(etat, lire_configuration(chemin));

    ui.Edit4->setText(etat.nom_course);
    phase_course_choisie();
}

void TFenetre_Sprint::Boutton_annuler_chargement_courseClick() {
    ui.Edit4->clear();
    ui.Groupe_chargement_course->hide();
}

void TFenetre_Sprint::vider_journal_passages() {
    // The corrections of a log that is gone cannot be undone any more.
    pile_corrections->clear();
    modele_journal->recharger([this]() { etat.chronologie.vider(); });
}

void TFenetre_Sprint::preparer_listes_manche() {
    // Empty ranking, entry and passage log, ready for a heat's passages.
    modele_classement->vider();
    afficher_double_saisie(-1);
    ui.affichage_classement->setEnabled(true);
    ui.saisie_dossard->clear();
    vider_journal_passages();
    ui.chronologie_de_passage->setEnabled(true);
}

void TFenetre_Sprint::Boutton_valider_chargement_courseClick() {
    // A missing or empty planning loads no heat, without a message.
    lecture_planning_courses(lire_planning(etat.repertoire_travail));
}

void TFenetre_Sprint::lecture_planning_courses(const QStringList& planning) {
    resultats_enregistres_.reset();
    effacer_bandeau();
    phase_manche_prete();
    preparer_listes_manche();
    // A race loaded or resumed starts with no absolute best lap (neither value nor holder), and
    // no lap detail of a rider of another race.
    etat.texte_dossard_courant.clear();
    ui.Groupe_detail_tours->setTitle(QStringLiteral("Détail des tours du dossard N°"));
    modele_detail_tours->vider();
    effacer_meilleur_tour_absolu(etat);
    ui.Label_meilleur_tour_absolu->clear();
    ui.Edit_en_course->clear();
    ui.TList_courses_a_courrir->clear();
    ui.TList_courses_a_courrir->addItems(planning);
    manche_suivante();
}

void TFenetre_Sprint::manche_suivante() {
    QListWidget* liste = ui.TList_courses_a_courrir;
    calcul_en_tete();
    if (liste->count() == 0)
        return; // nothing left, or a computation line last (a planning checked when read has none)
    const LigneManche manche = lire_ligne_manche(liste->item(0)->text());
    ui.Edit_en_course->setText(manche.nom_manche);
    etat.fichier_engages = manche.fichier_engages;

    preparer_listes_manche();
    analyse_fichier_pilotes();
    delete liste->takeItem(0);
    liste->setCurrentItem(nullptr); // the list shows what is to come; nothing is chosen in it
}

void TFenetre_Sprint::calcul_en_tete() {
    QListWidget* liste = ui.TList_courses_a_courrir;
    if (liste->count() == 0 || !est_ligne_calcul(liste->item(0)->text()))
        return;
    LigneCalcul ligne = lire_ligne_calcul(liste->item(0)->text());
    // The composed riders have a table of their own: the heat on screen stays whole if an
    // output cannot be written.
    TableauPilotes composes;
    calcul(etat.repertoire_travail, ligne, composes, [this, &composes](const QString& nom_fichier) {
        etat.impression_composition = true;
        Imprime_classement_manche(&composes, nom_fichier);
    });
    delete liste->takeItem(0);
}

QStringList TFenetre_Sprint::lignes_courses_a_courrir() const {
    QStringList lignes;
    for (int i = 0; i < ui.TList_courses_a_courrir->count(); ++i)
        lignes << ui.TList_courses_a_courrir->item(i)->text();
    return lignes;
}

// ---------------------------------------------------------------------------------------
// Printed sheets

void TFenetre_Sprint::Imprime_classement_manche(const TableauPilotes* pilotes, const QString& nom) {
    DonneesFeuille donnees;
    donnees.nom_course = etat.nom_course;
    donnees.nom_manche = nom.isEmpty() ? nom_manche() : nom;
    donnees.type_course = etat.type_course;
    donnees.texte_meilleur_tour = etat.texte_meilleur_tour;
    donnees.texte_meilleur_tour_absolu = etat.texte_meilleur_tour_absolu;
    donnees.heure = plateforme_.maintenant().time().toString(QStringLiteral("HH:mm:ss"));
    donnees.impression_composition = etat.impression_composition;
    donnees.impression_provisoire = etat.impression_provisoire;
    donnees.pilotes = pilotes != nullptr ? pilotes : &etat.pilotes;
    donnees.liste_categories_genres = etat.liste_categories_genres;

    // A printer failure must never cost the results: each output reports its own error and
    // whoever asked for the print goes on. While a heat runs (a provisional sheet) the error
    // goes to the banner, never to a box that would take the keys typed at the line.
    const bool a_la_ligne = etat.impression_provisoire;
    QStringList echecs;
    const auto imprimer = [&](CanevasImpression& canevas) {
        try {
            imprimer_feuille(canevas, donnees);
            return true;
        } catch (const ErreurTrelvane& e) {
            if (a_la_ligne)
                echecs << e.message();
            else
                plateforme_.erreur(this, e.message());
            return false;
        }
    };

    // Every sheet is also kept as a PDF in the working directory.
    const QString chemin_pdf = etat.repertoire_travail + nom_fichier_pdf(titre_feuille(donnees));
    bool pdf_ecrit = false;
    if (auto pdf = plateforme_.document_pdf(chemin_pdf))
        pdf_ecrit = imprimer(*pdf);
    auto imprimante = plateforme_.imprimante_par_defaut();
    if (imprimante)
        imprimer(*imprimante);
    const QString fichier = QFileInfo(chemin_pdf).fileName();
    if (pdf_ecrit) {
        // No modal box: a provisional print happens while riders are being timed.
        Label_impression->setText(imprimante ? QStringLiteral("Classement imprimé, copie « %1 » dans le répertoire de la course.").arg(fichier)
                                             : QStringLiteral("Aucune imprimante : classement « %1 » enregistré dans le répertoire de la course.").arg(fichier));
        Label_impression->setToolTip(chemin_pdf);
        Label_impression->show();
    }
    if (a_la_ligne) {
        defaut_impression_ =
            echecs.isEmpty() ? QString()
                             : QStringLiteral("Le classement provisoire n'a pas pu être imprimé : %1\n%2Vérifiez "
                                              "l'imprimante ou le disque, puis cliquez à nouveau sur « Imprime "
                                              "Classement ». Le chronométrage continue.")
                                   .arg(echecs.join(QLatin1Char(' ')),
                                        pdf_ecrit ? QStringLiteral("Sa copie « %1 » est dans le répertoire de la course. ").arg(fichier)
                                                  : QString());
        afficher_bandeau();
    }
    etat.impression_composition = false;
    etat.impression_provisoire = false;
}

void TFenetre_Sprint::Boutton_imprimeClick() {
    etat.impression_provisoire = true;
    position_arrivee(etat.pilotes);
    Imprime_classement_manche();
    regle_focus();
}

// ---------------------------------------------------------------------------------------
// Heat run control

void TFenetre_Sprint::lancement_depart() {
    // The heat never runs without its history file: it is created first, and if the disk
    // refuses it nothing is started (the error box says why, the heat stays ready).
    const QDateTime depart = plateforme_.maintenant();
    historique_.creer(chemin_fichier_historique(etat.repertoire_travail, nom_manche()),
                      chemin_historique_secours_manche(), depart);
    effacer_bandeau();

    etat.heure_depart = depart;
    etat.chrono = Chronometre{};
    preparer_listes_manche();
    phase_manche_en_cours();
    ui.affichage_course_en_cours->setText(nom_manche() + QStringLiteral("  En course"));
    etat.meilleur_tour_manche = TEMPS_SANS_TOUR;
    etat.texte_meilleur_tour.clear();
    etat.temps_saisi = 0;
    activer_menus_course(false);
    ui.Boutton_faux_depart->show();
    ui.Boutton_imprime->show();
    ui.Boutton_histo_pilote->show();
    afficher_labels_meilleur_tour(true);
    regle_focus();
}

void TFenetre_Sprint::ArriveeClick() {
    phase_manche_arretee();
}

void TFenetre_Sprint::RepriseClick() {
    // The start time is unchanged: the halted interval counts as race time.
    phase_manche_en_cours();
}

void TFenetre_Sprint::Boutton_faux_departClick() {
    phase_manche_prete();
    ui.Boutton_faux_depart->hide();
    ui.Boutton_imprime->hide();
    modele_classement->vider();
    afficher_double_saisie(-1);
    vider_journal_passages();
    ui.affichage_classement->setEnabled(false);
    ui.chronologie_de_passage->setEnabled(false);
    // The file keeps its header only; the next Start replaces it.
    executer([this]() { historique_.fermer(); });
    effacer_bandeau();
}

void TFenetre_Sprint::StopClick() {
    if (!resultats_enregistres_) {
        // Unknown bibs: one box per unknown rider with laps; the rows without a lap go.
        for (const QString& message : test_si_dossard_inconnu(etat))
            plateforme_.information(this, message);
    }

    TFenetre_fin_manche& dialogue = *fenetres_.Fenetre_fin_manche;
    dialogue.confirmation_fin_manche = 0;
    dialogue.exec();
    if (dialogue.confirmation_fin_manche != 1)
        return; // the heat stays halted

    if (!resultats_enregistres_) {
        // The history gets every passage before the results are written, if the disk allows it.
        historique_.rattraper(etat.chronologie);
        suivre_historique();
        // End of the heat: the planning and the heat's results reach the disk first, one right
        // after the other; until both are written the heat is not ended (it stays halted as
        // it was, and "Stop" then "Confirmer" tries again). The sheet is printed afterwards
        // from the finishing order kept for it, so that a printer that hangs cannot keep the
        // points from the entrants file.
        try {
            resultats_enregistres_ = enregistrer_fin_de_manche(etat, nom_manche(), lignes_courses_a_courrir());
        } catch (const ErreurTrelvane& e) {
            plateforme_.erreur(this, e.message());
            return;
        }
        historique_.terminer(etat.chronologie);
        if (maj_meilleur_tour_absolu(etat, nom_manche()))
            ui.Label_meilleur_tour_absolu->setText(etat.texte_meilleur_tour_absolu);
        Imprime_classement_manche(&resultats_enregistres_->ordre_arrivee);
        // Its results are final: timing cannot go on.
        ui.Reprise->setEnabled(false);
    }

    // A computation line in front of the next heat writes its outputs now; if one is refused,
    // the heat's results stay written and the next heat waits for "Stop" then "Confirmer".
    try {
        calcul_en_tete();
    } catch (const ErreurTrelvane& e) {
        plateforme_.erreur(this, QStringLiteral("Les résultats de la manche « %1 » sont enregistrés et imprimés, mais la "
                                                "manche suivante n'a pas pu être préparée : %2\n\nUne fois le problème "
                                                "réglé, cliquez de nouveau sur « Stop » puis « Confirmer » : la manche "
                                                "suivante sera préparée, sans compter celle-ci une seconde fois.")
                                     .arg(citation(nom_manche()), e.message()));
        return;
    }

    etat.pilotes = std::move(resultats_enregistres_->par_points);
    resultats_enregistres_.reset();
    effacer_bandeau();

    boutons_course(true, false);
    ui.Boutton_faux_depart->hide();
    ui.Boutton_imprime->hide();
    ui.Boutton_histo_pilote->hide();

    modele_detail_tours->vider();
    for (QLabel* label : {ui.info_dossard, ui.info_genre, ui.info_categorie, ui.info_machine,
                          ui.info_meilleur_tour, ui.info_nbre_tours, ui.info_nom, ui.info_temps_cumule})
        label->clear();
    ui.Memo_listing_pilotes->setEnabled(false);
    // The list reads the rider table, now in points order; the heat's corrections are final.
    modele_classement->vider();
    pile_corrections->clear();
    afficher_double_saisie(-1);
    ui.affichage_classement->setEnabled(false);
    ui.chronologie_de_passage->setEnabled(false);
    ui.Label10->setText(QString::fromLatin1(TEXTE_CHRONO_ZERO));
    ui.Label_meilleur_tour->clear(); // texte_meilleur_tour itself stays for the printed sheet

    ui.Edit_en_course->clear();
    ui.affichage_course_en_cours->clear();
    try {
        manche_suivante();
    } catch (const ErreurTrelvane&) {
        // The next heat cannot be prepared: the menus come back so that the race can be
        // loaded or resumed once its files are put right.
        activer_menus_course(true);
        throw;
    }
    if (nom_manche().isEmpty())
        fin_de_course();
}

void TFenetre_Sprint::fin_de_course() {
    ui.Start->setEnabled(false);
    activer_menus_course(true);
    plateforme_.information(this, QStringLiteral("La course est finie."));
    phase_repos();
    etat.heure_depart = QDateTime();
    etat.temps_saisi = 0;
    etat.pilotes.vider();
}
