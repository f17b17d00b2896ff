#pragma once

#include "noyau/course.h"
#include "noyau/fin_de_manche.h"
#include "noyau/historique.h"
#include "noyau/passages.h"
#include "fenetres/commandes_corrections.h"
#include "fenetres/fenetre_tour_minimum.h"
#include "fenetres/vues_course.h"
#include "ui_fenetre_sprint.h"

#include <QMainWindow>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class Plateforme;
struct Fenetres;
class QKeyEvent;
class QLabel;
class QMenu;
class QTimer;
class TFenetre_affichage_public;

// The banner's looks: a fault (white on red) and a fault cleared (dark green on light green).
inline const QString STYLE_BANDEAU_DEFAUT =
    QStringLiteral("QLabel { color: white; background: #b40000; font-weight: bold; padding: 4px; }");
inline const QString STYLE_BANDEAU_RETABLI =
    QStringLiteral("QLabel { color: #0a4a0a; background: #c8f0c8; padding: 4px; }");
class QUndoStack;

// The race window: the main window and the owner of all race state. Its handlers are
// thin: they read the widgets, call the core, refresh the widgets and report errors.
class TFenetre_Sprint : public QMainWindow {
    Q_OBJECT

public:
    TFenetre_Sprint(Plateforme& plateforme, Fenetres& fenetres, QWidget* parent = nullptr);
    ~TFenetre_Sprint() override;

    Ui::TFenetre_Sprint ui;
    EtatCourse etat;
    // The passage log shown by chronologie_de_passage (bibs) and chronologie_de_temps (times);
    // every change of etat.chronologie goes through it.
    ModeleJournal* modele_journal = nullptr;
    // The lap detail shown by List_detail_tours.
    ModeleDetailTours* modele_detail_tours = nullptr;
    // The scratch ranking shown by affichage_classement.
    ModeleClassement* modele_classement = nullptr;

    QTimer* Timer1 = nullptr;
    // Where the last printed sheet was kept (its PDF copy); shown without interrupting timing.
    QLabel* Label_impression = nullptr;
    // The warning of a passage that looks like a double entry (the latest one still in the log).
    QLabel* Label_double_saisie = nullptr;
    // "Configuration" > "Tour minimum (double saisie)…": the setting of that warning.
    QAction* Tour_minimum1 = nullptr;
    // "Lancement Course" > "Vérifier une course…": the race checker's report on a chosen race.
    QAction* Verifier1 = nullptr;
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
    void Tour_minimum1Click();

    // Entrants loading: the current heat's entrants file into the rider table and the list.
    void analyse_fichier_pilotes();

    // Race loading and heat sequence.
    void charge_course();
    void Verifier1Click();
    // The race of the configuration file `chemin` chosen, as after "Lancement" and its file
    // chooser: the loading panel shows its name, for the operator to confirm.
    void choisir_course(const QString& chemin);
    // The same for a race named on the command line, its errors shown in the error box.
    void ouvrir_course(const QString& chemin);
    void Boutton_valider_chargement_courseClick();
    void Boutton_annuler_chargement_courseClick();
    // Puts the window in the Heat ready phase with the planning lines `planning` still to run,
    // and takes the first heat (running a computation line in front of it).
    void lecture_planning_courses(const QStringList& planning);
    void manche_suivante();
    // The planning lines still to run, as the list of heats shows them.
    QStringList lignes_courses_a_courrir() const;

    // Printed sheets: the current rows, or the rows given (the finishing order kept at the end
    // of a heat).
    // `nom` names the sheet's heat in place of the current one (a composed file's sheet).
    void Imprime_classement_manche(const TableauPilotes* pilotes = nullptr, const QString& nom = QString());
    void Boutton_imprimeClick();

    // Passage entry and scratch ranking.
    // Enter in the bib entry; `horodatage` is the key event's own timestamp (0 when unknown).
    void saisie_dossard_entree(quint64 horodatage);
    void calcul_classement();
    // Refreshes the ranking lines that the rider's move changed (the rows between his old and
    // new places), adding his line at his first lap.
    void affichage_classement_apres_triage(const DeplacementClassement& deplacement);
    // The bib of the selected ranking line, or an empty text when none is selected.
    QString dossard_classement_selectionne() const;
    void affichage_info_pilote();
    void affichage_detail_tours();
    void Dtaildestours1Click();

    // Corrections of the passage log (its pop-up menu) and the rebuild of the heat.
    void Supprimer_passageClick();
    void Inserer_passageClick();
    void Modifier_passageClick();
    // The heat rebuilt from the passage log and shown. The history file is rewritten when the
    // log changed (`journal_change`); otherwise it is left as it is, unless an earlier write
    // failed and it is behind the log.
    void nouveau_classement(bool journal_change);

    // The corrections as the undo stack applies them and takes them back: each changes the log
    // (or the records), rebuilds the heat with its history and refreshes the rider panel and
    // the lap detail. corriger_fiches applies the edits' new texts, or their old ones.
    void corriger_suppression(int j);
    void corriger_insertion(int j, const Passage& passage);
    void corriger_dossard(int j, const QString& dossard);
    void corriger_fiches(const QList<EditionFiche>& editions, bool nouvelles);
    // The corrections of the current heat, for "Édition" > "Annuler" / "Rétablir"; emptied
    // when a heat starts, ends or is false-started, and when a race is loaded or resumed.
    QUndoStack* pile_corrections = nullptr;
    QAction* Annuler1 = nullptr;
    QAction* Retablir1 = nullptr;
    // The keyboard at the line (fenetre_sprint_clavier.cpp). Label_annulation says what the
    // last undo or redo took back or gave again, until the next one or until the corrections
    // are emptied.
    QLabel* Label_annulation = nullptr;

    // "Affichage" > "Affichage public": the second window for riders and spectators, and its
    // full screen (F11).
    std::unique_ptr<TFenetre_affichage_public> affichage_public;
    QAction* Affichage_public1 = nullptr;
    QAction* Plein_ecran1 = nullptr;

    // Resume of an interrupted heat.
    void Reprise_course();

    // The ranking list's pop-up "Pénalité", the record edit of its double click, and the lap
    // comparison of "Historique Pilote".
    void M1Click();
    void affichage_classementDblClick();
    void Boutton_histo_piloteClick();
    void Boutton_valider_comparatifClick();
    void Label_meilleur_tour2Click();
    void Label_Meilleur_tour_absolu2Click();

    // Heat run control.
    void lancement_depart();
    void ArriveeClick();
    void RepriseClick();
    void Boutton_faux_departClick();
    void StopClick();

    // The history file of the running heat, and its fallback copy while the working folder
    // refuses it.
    const HistoriqueAvecSecours& historique() const { return historique_; }

    // The banner of a fault at the line: red while the heat's history cannot be written in the
    // working folder or a provisional sheet cannot be printed (what failed, where the passages
    // are kept, what to do), then a short word once the fault has cleared. Never a box: keys
    // typed at the line would go to it.
    QLabel* Bandeau_defaut = nullptr;
    // While the working folder refuses the history, it is tried again at this pace even when
    // no rider passes, so that the banner clears as soon as the disk is back.
    QTimer* Timer_rattrapage = nullptr;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

    // Runs a handler under the application's error model: a core error stops the handler
    // at the failing step and its message goes to the error box.
    void executer(const std::function<void()>& gestionnaire);

    Plateforme& plateforme_;
    Fenetres& fenetres_;

private:
    void regle_focus();
    // The keyboard at the line (fenetre_sprint_clavier.cpp): while a heat runs, the keys come
    // back to the bib entry from a menu that closes, from the menu bar and from the comparison
    // entry (Escape); an undo or a redo is announced. relier_clavier() wires it all once the
    // menus exist.
    void relier_clavier();
    void rendre_clavier();
    void annoncer_correction(const QString& annonce);
    // The record edit of a double click (fenetre_sprint_pilote.cpp): the rows of the bib still
    // to show, one after another, each with its texts when the edit began.
    QList<EditionFiche> fiches_a_modifier_;
    void fiche_suivante();
    void fiche_validee(const FichePilote& apres);
    void fiche_fermee(int resultat);
    void vider_journal_passages();
    // The selected passage of the log, or -1.
    int passage_selectionne() const;
    // Shows a bib dialog through `demander` (which returns the bib typed, empty when the
    // operator gave up) until a bib of the heat is typed; returns it, or an empty text.
    QString demander_dossard_connu(const std::function<QString()>& demander);
    // Shows the warning of passage j, or hides it (j < 0).
    void afficher_double_saisie(int j);
    // After a correction: the rider panel of the rider now holding texte_dossard_courant, the
    // lap detail, the log deselected and the focus rule.
    void apres_correction(bool panneau);
    void preparer_listes_manche();
    void fin_de_course();
    // A computation line in front of the next heat run (its outputs written, its sheets
    // printed) and taken off the list of heats to run. Throws when an output cannot be written;
    // the line then stays first.
    void calcul_en_tete();

    // After every write of the history: the banner shown, changed or cleared, with the alarm
    // when a fault begins.
    void suivre_historique();
    // The banner's texts (empty: no fault of that kind).
    void afficher_bandeau();
    // No fault any more to show (a heat starts, ends or is false-started).
    void effacer_bandeau();
    QString defaut_historique_;
    QString defaut_impression_;
    // The fault that the banner showed last, to beep once per new fault and to say when it
    // has cleared.
    bool bandeau_en_defaut_ = false;
    // Which faults it showed: the word of a fault cleared names them.
    bool bandeau_historique_ = false;
    bool bandeau_impression_ = false;
    QTimer* Timer_bandeau = nullptr;

    // The results of a heat whose files are written but whose next heat could not be
    // prepared yet (a computation line's output refused): "Stop" then "Confirmer" goes on
    // from there, without counting the heat again.
    std::optional<ResultatsFinManche> resultats_enregistres_;

    HistoriqueAvecSecours historique_;
    // The shortest believable lap, in hundredths (0: no double-entry warning): the setting,
    // read once and again when its dialog changes it, not at every passage.
    qint32 tour_minimum_ = TFenetre_tour_minimum::secondes(plateforme_) * CENTIEMES_PAR_SECONDE;

    // A line of messages on the window (word-wrapped, hidden until it has something to say),
    // at `place` when given, in the colours of `style`.
    QLabel* ligne_de_message(const QString& nom, const QRect& place, Qt::Alignment alignement,
                             const QString& style = QString());
    // The fallback copy of the current heat's history, on the machine's own disk.
    QString chemin_historique_secours_manche() const;

    void creer_menus_contextuels();
    void relier_regle_focus();
    void afficher_groupes_chronometrage(bool visibles);
    void afficher_labels_meilleur_tour(bool visibles);
    void boutons_course(bool start_actif, bool arrivee_actif);
};
