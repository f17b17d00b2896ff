#pragma once

#include "noyau/course.h"
#include "noyau/historique.h"
#include "noyau/passages.h"
#include "ui_fenetre_sprint.h"

#include <QMainWindow>

#include <functional>

class Plateforme;
struct Fenetres;
class QKeyEvent;
class QLabel;
class QMenu;
class QTimer;

// The race window: the main window and the owner of all race state. Its handlers are
// thin: they read the widgets, call the core, refresh the widgets and report errors.
class TFenetre_Sprint : public QMainWindow {
    Q_OBJECT

public:
    TFenetre_Sprint(Plateforme& plateforme, Fenetres& fenetres, QWidget* parent = nullptr);
    ~TFenetre_Sprint() override;

    Ui::TFenetre_Sprint ui;
    EtatCourse etat;

    QTimer* Timer1 = nullptr;
    // Where the last printed sheet was kept (its PDF copy); shown without interrupting timing.
    QLabel* Label_impression = nullptr;
    QMenu* menu_modif_passage = nullptr;
    QMenu* menu_modif_classement = nullptr;
    QAction* Supprimer_passage = nullptr;
    QAction* Inserer_passage = nullptr;
    QAction* Modifier_passage = nullptr;
    QAction* M1 = nullptr;
    QAction* Dtaildestours1 = nullptr;

    // The heat being run: the text of Edit_en_course (empty when none).
    QString nom_manche() const;

    // Phases of the window. Each sets everything its phase shows; the handlers that enter
    // a phase call its helper, then apply the differences of their own step.
    void phase_repos();            // Idle: menu bar only
    void phase_course_choisie();   // the loading panel with the race name
    void phase_manche_prete();     // timing groups shown, Start offered
    void phase_manche_en_cours();  // chronometer running, bibs entered
    void phase_manche_arretee();   // chronometer frozen, Reprise and Stop offered

    // Menus disabled from the first Start of a race to its end.
    void activer_menus_course(bool actifs);

    // Race-time text and chronometer.
    void FormCreate();
    void Timer1Timer();
    void affichage_classementMouseDown();

    void Information1Click();
    void Creer1Click();

    // Entrants loading: the current heat's entrants file into the rider table and the list.
    void analyse_fichier_pilotes();

    // Race loading and heat sequence.
    void charge_course();
    void Boutton_valider_chargement_courseClick();
    void Boutton_annuler_chargement_courseClick();
    void lecture_planning_courses();
    void manche_suivante();
    void enregristrement_fichier_course();

    // Printed sheets.
    void Imprime_classement_manche();
    void Boutton_imprimeClick();

    // Passage entry and scratch ranking.
    // Enter in the bib entry; `horodatage` is the key event's own timestamp (0 when unknown).
    void saisie_dossard_entree(quint64 horodatage);
    void calcul_classement();
    // Refreshes the ranking lines that the rider's move changed (the rows between his old and
    // new places), appending his line at his first lap.
    void affichage_classement_apres_triage(const DeplacementClassement& deplacement);
    void affichage_info_pilote();
    void affichage_detail_tours();
    void Dtaildestours1Click();
    void Label_meilleur_tour2Click();
    void Label_Meilleur_tour_absolu2Click();

    // Heat run control.
    void lancement_depart();
    void ArriveeClick();
    void RepriseClick();
    void Boutton_faux_departClick();
    void StopClick();

    // The history file of the running heat.
    const HistoriqueManche& historique() const { return historique_; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

    // Runs a handler under the application's error model: a core error stops the handler
    // at the failing step and its message goes to the error box.
    void executer(const std::function<void()>& gestionnaire);

    Plateforme& plateforme_;
    Fenetres& fenetres_;

private:
    void regle_focus();
    void vider_journal_passages();
    void preparer_listes_manche();
    void fin_de_course();
    bool filtrer_touche_saisie(QKeyEvent* evenement);

    HistoriqueManche historique_;

    void creer_menus_contextuels();
    void relier_regle_focus();
    void afficher_groupes_chronometrage(bool visibles);
    void afficher_labels_meilleur_tour(bool visibles);
    void boutons_course(bool start_actif, bool arrivee_actif);
};
