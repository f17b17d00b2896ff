// The race window's passages: the bib entry, the scratch ranking, the rider panel and lap
// detail, and the corrections of the passage log with the rebuild of the heat.
#include "fenetres/fenetre_sprint.h"

#include "fenetres/fenetre_insere_dossard.h"
#include "fenetres/fenetre_modif_dossard.h"
#include "fenetres/fenetre_tour_minimum.h"
#include "fenetres/fenetres.h"
#include "noyau/corrections.h"
#include "noyau/engages.h"
#include "noyau/erreurs.h"
#include "plateforme/plateforme.h"

#include <QDir>
#include <QKeyEvent>
#include <QTimer>
#include <QLabel>
#include <QLocale>

#include <algorithm>

// ---------------------------------------------------------------------------------------
// Passage entry and scratch ranking

void TFenetre_Sprint::saisie_dossard_entree(quint64 horodatage) {
    const QString texte = ui.saisie_dossard->text();
    if (texte.isEmpty()) {
        ui.saisie_dossard->clear();
        plateforme_.bip();
        return;
    }
    // A bib too long for an integer stops here: nothing is recorded, the field keeps its text.
    const qint32 dossard = convertir_entier(texte);
    etat.dossard_saisi = dossard;
    // The passage carries the moment its Enter key was pressed, not the moment the program got
    // round to it (the chronometer's display is only a view of the race time).
    const qint64 anciennete = anciennete_evenement(plateforme_.horloge_evenements(), horodatage);
    const QDateTime maintenant = plateforme_.maintenant();
    const QDateTime instant = anciennete < 0 ? maintenant : maintenant.addMSecs(-anciennete);
    etat.temps_saisi = temps_apres_dernier_passage(etat.chronologie, temps_de_course(etat.heure_depart, instant));
    if (etat.pilotes.rang_du_dossard(dossard) == 0)
        saisie_dossard_inconnu(etat);
    calcul_classement();
    ui.saisie_dossard->clear();
}

void TFenetre_Sprint::calcul_classement() {
    ui.Boutton_faux_depart->hide();
    int rang = 0;
    modele_journal->ajouter([this, &rang]() { rang = ::calcul_classement(etat); });
    const QString dossard = etat.chronologie[etat.chronologie.taille() - 1].dossard;
    ui.chronologie_de_passage->scrollToBottom();
    ui.Label_meilleur_tour->setText(etat.texte_meilleur_tour);
    // Counted as always; marked when it comes too soon after the same bib's previous passage.
    const int j = etat.chronologie.taille() - 1;
    if (double_saisie(etat.chronologie, j, tour_minimum_)) {
        modele_journal->marquer(j, true);
        plateforme_.bip_double_saisie();
        afficher_double_saisie(j);
    }

    affichage_info_pilote();
    affichage_detail_tours();

    // The passage is on disk before it counts as recorded: in the working folder, or while that
    // refuses it in the fallback copy on the machine's own disk. A refusal never opens a box
    // (the next keys would go to it): the banner says it, the entry keeps the keyboard.
    historique_.ajouter_passage(etat.chronologie);

    affichage_classement_apres_triage(replacer_pilote(etat, rang));
    suivre_historique();
}

void TFenetre_Sprint::affichage_classement_apres_triage(const DeplacementClassement& deplacement) {
    modele_classement->deplacement(deplacement.de, deplacement.vers);
}

QString TFenetre_Sprint::dossard_classement_selectionne() const {
    const QModelIndex ligne = ui.affichage_classement->currentIndex();
    if (!ligne.isValid() || !ui.affichage_classement->selectionModel()->isSelected(ligne))
        return {};
    return dossard_de_ligne_classement(ligne.data().toString());
}

void TFenetre_Sprint::affichage_info_pilote() {
    const int rang = etat.ligne_pilote_courant;
    if (rang >= 1 && rang <= etat.pilotes.nbre_pilotes()) {
        const QStringList textes = textes_info_pilote(etat.pilotes[rang]);
        QLabel* const labels[] = {ui.info_dossard, ui.info_nom, ui.info_categorie, ui.info_genre,
                                  ui.info_machine, ui.info_nbre_tours, ui.info_temps_cumule,
                                  ui.info_meilleur_tour};
        for (int i = 0; i < 8; ++i)
            if (labels[i]->text() != textes.at(i))
                labels[i]->setText(textes.at(i));
    }
    ui.affichage_classement->clearSelection();
    regle_focus();
}

void TFenetre_Sprint::affichage_detail_tours() {
    ui.Groupe_detail_tours->setTitle(QStringLiteral("Détail des tours du dossard N° ") + etat.texte_dossard_courant);
    modele_detail_tours->afficher(etat.texte_dossard_courant);
    regle_focus();
}

void TFenetre_Sprint::Dtaildestours1Click() {
    const QString dossard = dossard_classement_selectionne();
    if (dossard.isEmpty())
        return;
    etat.texte_dossard_courant = dossard;
    affichage_detail_tours();
    ui.affichage_classement->clearSelection();
    regle_focus();
}

void TFenetre_Sprint::Label_meilleur_tour2Click() {
    effacer_meilleur_tour_manche(etat);
    ui.Label_meilleur_tour->clear();
}

void TFenetre_Sprint::Label_Meilleur_tour_absolu2Click() {
    effacer_meilleur_tour_absolu(etat);
    ui.Label_meilleur_tour_absolu->clear();
}

// ---------------------------------------------------------------------------------------
// Corrections of the passage log and the rebuild

int TFenetre_Sprint::passage_selectionne() const {
    return ui.chronologie_de_passage->ligne_selectionnee();
}

void TFenetre_Sprint::Supprimer_passageClick() {
    const int j = passage_selectionne();
    if (j < 0)
        return;
    // No confirmation is asked: "Annuler" puts the passage back.
    pile_corrections->push(new CommandePassage(*this, CommandePassage::Suppression, j, etat.chronologie[j]));
}

void TFenetre_Sprint::corriger_suppression(int j) {
    modele_journal->supprimer(j, [this, j]() { etat.texte_dossard_courant = supprimer_passage(etat.chronologie, j); });
    nouveau_classement(true);
    apres_correction(false);
}

void TFenetre_Sprint::corriger_insertion(int j, const Passage& passage) {
    modele_journal->inserer(j, [this, j, &passage]() { etat.chronologie.inserer(j, passage); });
    etat.texte_dossard_courant = passage.dossard;
    nouveau_classement(true);
    apres_correction(true);
}

void TFenetre_Sprint::corriger_dossard(int j, const QString& dossard) {
    etat.texte_dossard_courant = modifier_passage(etat.chronologie, j, dossard);
    modele_journal->modifier(j);
    nouveau_classement(true);
    apres_correction(true);
}

void TFenetre_Sprint::corriger_fiches(const QList<EditionFiche>& editions, bool nouvelles) {
    for (const EditionFiche& edition : editions) {
        const FichePilote& de = nouvelles ? edition.avant : edition.apres;
        const FichePilote& vers = nouvelles ? edition.apres : edition.avant;
        for (int rang = 1; rang <= etat.pilotes.nbre_pilotes(); ++rang) {
            Pilote& pilote = etat.pilotes[rang];
            if (pilote.dossard != edition.dossard
                || FichePilote{pilote.nom, pilote.categorie, pilote.genre, pilote.machine} != de)
                continue;
            pilote.nom = vers.nom;
            pilote.categorie = vers.categorie;
            pilote.genre = vers.genre;
            pilote.machine = vers.machine;
            break;
        }
    }
    nouveau_classement(false);
    regle_focus();
}

void TFenetre_Sprint::Inserer_passageClick() {
    const int j = passage_selectionne();
    if (j < 0)
        return;
    Tfenetre_insere_dossard& dialogue = *fenetres_.fenetre_insere_dossard;
    const QString dossard = demander_dossard_connu([&dialogue]() {
        dialogue.dossard_insere.clear();
        dialogue.ui.Edit_insere_dossard->clear();
        dialogue.exec();
        return dialogue.dossard_insere;
    });
    if (!dossard.isEmpty()) {
        pile_corrections->push(
            new CommandePassage(*this, CommandePassage::Insertion, j, passage_insere(etat.chronologie, j, dossard)));
        return;
    }
    // Given up: nothing inserted, the heat rebuilt all the same.
    nouveau_classement(false);
    apres_correction(true);
}

void TFenetre_Sprint::Modifier_passageClick() {
    const int j = passage_selectionne();
    if (j < 0)
        return;
    TFenetre_modif_dossard& dialogue = *fenetres_.Fenetre_modif_dossard;
    dialogue.ancien_dossard = etat.chronologie[j].dossard;
    const QString dossard = demander_dossard_connu([&dialogue]() {
        dialogue.nouveau_dossard.clear();
        dialogue.exec();
        return dialogue.nouveau_dossard;
    });
    if (!dossard.isEmpty()) {
        pile_corrections->push(new CommandeModification(*this, j, dialogue.ancien_dossard, dossard_du_journal(dossard)));
        return;
    }
    // Given up: the passage unchanged, the heat rebuilt all the same.
    nouveau_classement(false);
    apres_correction(true);
}

QString TFenetre_Sprint::demander_dossard_connu(const std::function<QString()>& demander) {
    // Until a bib of the heat is typed (an unknown one beeps and the dialog comes again), or the
    // dialog is closed without one.
    for (;;) {
        const QString dossard = demander();
        if (dossard.isEmpty() || dossard_connu(etat.pilotes, dossard))
            return dossard;
        plateforme_.bip();
    }
}

void TFenetre_Sprint::apres_correction(bool panneau) {
    if (panneau) {
        bool lu = false;
        const qint32 dossard = etat.texte_dossard_courant.toInt(&lu);
        etat.ligne_pilote_courant = lu ? etat.pilotes.rang_du_dossard(dossard) : 0;
        affichage_info_pilote();
    }
    affichage_detail_tours();
    ui.chronologie_de_passage->clearSelection();
    regle_focus();
}

void TFenetre_Sprint::afficher_double_saisie(int j) {
    if (j < 0) {
        Label_double_saisie->hide();
        return;
    }
    const double secondes = double(ecart_avec_passage_precedent(etat.chronologie, j)) / CENTIEMES_PAR_SECONDE;
    Label_double_saisie->setText(QStringLiteral("Dossard %1 repassé %2 s après son passage précédent : double saisie ? "
                                                "« Supprimer passage » (clic droit sur ce passage) l'enlève.")
                                     .arg(etat.chronologie[j].dossard, QLocale(QLocale::French).toString(secondes, 'f', 2)));
    Label_double_saisie->show();
}

void TFenetre_Sprint::nouveau_classement(bool journal_change) {
    ::nouveau_classement(etat);
    // The marks follow the corrected log.
    const std::vector<bool> marques = doubles_saisies(etat.chronologie, tour_minimum_);
    modele_journal->marquer_tout(marques);
    const auto derniere = std::find(marques.rbegin(), marques.rend(), true);
    afficher_double_saisie(derniere == marques.rend() ? -1 : int(marques.rend() - derniere) - 1);
    ui.Label_meilleur_tour->setText(etat.texte_meilleur_tour);
    ui.chronologie_de_passage->scrollToBottom();
    modele_classement->recharger();

    // The history is rewritten whole (atomically: the previous file stays intact until the new
    // one is on disk) and reopened for the next passages. If the disk refuses, the corrected
    // log goes to the fallback copy and the banner says so, as for a passage.
    if (historique_.chemin().isEmpty())
        return;
    if (journal_change)
        historique_.reecrire(etat.heure_depart, etat.chronologie);
    else
        historique_.rattraper(etat.chronologie);
    suivre_historique();
}

// ---------------------------------------------------------------------------------------
// The banner of a fault at the line

QString TFenetre_Sprint::chemin_historique_secours_manche() const {
    return chemin_historique_secours(plateforme_.dossier_donnees(), etat.repertoire_travail, nom_manche());
}

void TFenetre_Sprint::suivre_historique() {
    QString defaut;
    if (historique_.en_retard()) {
        const QString fichier = QDir::toNativeSeparators(historique_.chemin());
        defaut = QStringLiteral("L'historique de la manche ne peut plus être écrit dans le répertoire de la course : %1")
                     .arg(historique_.erreur());
        if (historique_.secours_a_jour())
            defaut += QStringLiteral("\nAucun passage n'est perdu : ils sont tous dans la copie de secours « %1 », sur le "
                                     "disque de cet ordinateur. Continuez à saisir les passages. Remettez la clé ou "
                                     "le disque en état : « %2 » sera réécrit en entier dès qu'il pourra l'être.")
                           .arg(QDir::toNativeSeparators(historique_.chemin_secours()), fichier);
        else
            defaut += QStringLiteral("\nLa copie de secours n'a pas pu être écrite non plus : %1\nLes passages sont "
                                     "gardés en mémoire seulement : continuez à saisir, ne fermez pas le programme, "
                                     "et libérez ou remettez en état un des deux disques au plus vite.")
                           .arg(historique_.erreur_secours());
    }
    if (defaut == defaut_historique_)
        return;
    defaut_historique_ = defaut;
    afficher_bandeau();
}

void TFenetre_Sprint::effacer_bandeau() {
    defaut_historique_.clear();
    defaut_impression_.clear();
    bandeau_en_defaut_ = false;
    bandeau_historique_ = false;
    bandeau_impression_ = false;
    Timer_bandeau->stop();
    Timer_rattrapage->stop();
    Bandeau_defaut->hide();
}

void TFenetre_Sprint::afficher_bandeau() {
    QStringList defauts;
    for (const QString& defaut : {defaut_historique_, defaut_impression_})
        if (!defaut.isEmpty())
            defauts << defaut;
    const bool en_defaut = !defauts.isEmpty();
    if (en_defaut) {
        // A new fault rings; the same fault changing its words (the copy refused too) does not.
        if (!bandeau_en_defaut_)
            plateforme_.bip_alerte();
        Timer_bandeau->stop();
        Bandeau_defaut->setStyleSheet(STYLE_BANDEAU_DEFAUT);
        Bandeau_defaut->setText(defauts.join(QStringLiteral("\n")));
        Bandeau_defaut->show();
        Bandeau_defaut->raise();
    } else if (bandeau_en_defaut_) {
        // Said briefly, then the banner goes.
        Bandeau_defaut->setStyleSheet(STYLE_BANDEAU_RETABLI);
        QStringList regles;
        if (bandeau_historique_)
            regles << QStringLiteral("l'historique « %1 » est de nouveau complet dans le répertoire de la course")
                          .arg(QDir::toNativeSeparators(historique_.chemin()));
        if (bandeau_impression_)
            regles << QStringLiteral("le classement provisoire a été imprimé");
        Bandeau_defaut->setText(QStringLiteral("Le problème est réglé : %1.").arg(regles.join(QStringLiteral(" ; "))));
        Bandeau_defaut->show();
        Bandeau_defaut->raise();
        Timer_bandeau->start();
    }
    if (Bandeau_defaut->isVisibleTo(this)) {
        // Across the foot of the window, as high as its text needs.
        const int largeur = ui.centralwidget->width() - 32;
        const int hauteur = std::max(Bandeau_defaut->heightForWidth(largeur), 40);
        Bandeau_defaut->setGeometry(16, ui.centralwidget->height() - hauteur - 4, largeur, hauteur);
    }
    bandeau_en_defaut_ = en_defaut;
    bandeau_historique_ = !defaut_historique_.isEmpty();
    bandeau_impression_ = !defaut_impression_.isEmpty();
    // The retry goes on while the working folder is behind.
    if (historique_.en_retard())
        Timer_rattrapage->start();
    else
        Timer_rattrapage->stop();
    regle_focus();
}
