#pragma once

#include "noyau/feuille_classement.h"
#include "noyau/session_course.h"
#include "fenetres/commandes_corrections.h"
#include "fenetres/panneau_bandeau.h"
#include "fenetres/panneau_chargement.h"
#include "fenetres/panneau_chrono.h"
#include "fenetres/panneau_classement.h"
#include "fenetres/panneau_commandes_manche.h"
#include "fenetres/panneau_detail_tours.h"
#include "fenetres/panneau_fin_course.h"
#include "fenetres/panneau_pilote.h"
#include "fenetres/panneau_saisie_passages.h"
#include "fenetres/regles_clavier_ligne.h"
#include "fenetres/vues_course.h"
#include "ui_fenetre_sprint.h"

#include <QMainWindow>
#include <QRect>

#include <utility>
#include <functional>
#include <memory>
#include <optional>

class Plateforme;
struct Fenetres;
class QLabel;
class QMenu;
class QTimer;
class TFenetre_affichage_public;
class TFenetre_resultats_direct;
class FenetreDecodeur;
class SourceDecodeur;
class ServeurResultats;

class QUndoStack;

// The race window: the operator's view of the race session. Its panels follow the session
// themselves (PanneauCommandesManche: the heat's run controls; PanneauChrono: the chronometer
// and the best laps; PanneauPilote and PanneauDetailTours: the designated rider and his laps;
// PanneauClassement: the scratch ranking and its penalties and record edits;
// PanneauSaisiePassages: the bib entry, the passage log and its corrections; PanneauBandeau: a
// fault at the line), and ReglesClavierLigne keeps the keys at the bib entry. The window places
// the panels, keeps the menus, the undo stack, the public display and the live results, prints,
// and shows the rest of the session (its listing);
// its handlers are thin: they ask the operator what the session needs, call the session and
// report errors. It holds no race state of its own beyond what its widgets display.
class TFenetre_Sprint : public QMainWindow {
    Q_OBJECT

public:
    TFenetre_Sprint(Plateforme& plateforme, Fenetres& fenetres, SessionCourse& session, QWidget* parent = nullptr);
    ~TFenetre_Sprint() override;

    // The race of the configuration file `chemin` chosen, as after "Lancement" and its file
    // chooser, its errors shown in the error box: the loading panel shows its name, for the
    // operator to confirm (a race named on the command line).
    void ouvrir_course(const QString& chemin);

    // The window of "Configuration" > "Décodeur…", made at the first call (the menu's or the
    // decoder link's, which connects to its signals).
    FenetreDecodeur* fenetre_decodeur();

    // The settings that keep the window's size and place, and the high contrast of its display.
    static inline const QString CLE_GEOMETRIE = QStringLiteral("fenetre_course/geometrie");
    static inline const QString CLE_CONTRASTE = QStringLiteral("affichage/contraste_eleve");

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;

private:
    // Runs a handler under the application's error model: a core error stops the handler
    // at the failing step and its message goes to the error box.
    void executer(const std::function<void()>& gestionnaire);

    Plateforme& plateforme_;
    Fenetres& fenetres_;
    SessionCourse& session_;
    Ui::TFenetre_Sprint ui;

    // ---- Controls made in code (each with its objectName) -----------------------------

    // Where the last printed sheet was kept (its PDF copy); shown without interrupting timing.
    QLabel* Label_impression = nullptr;
    // "Configuration" > "Tour minimum (double saisie)…": the setting of that warning.
    QAction* Tour_minimum1 = nullptr;
    // "Lancement Course" > "Vérifier une course…": the race checker's report on a chosen race.
    QAction* Verifier1 = nullptr;
    // "Configuration" > "Décodeur…": the decoder settings and the race's transponders, in a
    // window that is not modal, made at its first opening.
    QAction* Decodeur1 = nullptr;
    std::unique_ptr<FenetreDecodeur> decodeur_;
    // The transponder decoder at the line, a second source of passages (off unless this
    // workstation's settings turn it on); its link's faults go to the banner.
    SourceDecodeur* source_decodeur_ = nullptr;
    // The corrections of the current heat, for "Édition" > "Annuler" / "Rétablir" (the passage
    // panel and the ranking push theirs); emptied whenever the session says they cannot be
    // undone any more.
    QUndoStack* pile_corrections = nullptr;
    QAction* Annuler1 = nullptr;
    QAction* Retablir1 = nullptr;
    // What the last undo or redo took back or gave again, beside the chronometer.
    QLabel* Label_annulation = nullptr;
    // "Affichage" > "Affichage public": the second window for riders and spectators, and its
    // full screen (F11).
    std::unique_ptr<TFenetre_affichage_public> affichage_public;
    QAction* Affichage_public1 = nullptr;
    QAction* Plein_ecran1 = nullptr;
    // The live results: the race's web server (stopped until the operator starts it) and the
    // window that starts it and shows its addresses.
    std::unique_ptr<ServeurResultats> serveur_resultats;
    std::unique_ptr<TFenetre_resultats_direct> resultats_direct;
    QAction* Resultats_direct1 = nullptr;
    // "Affichage" > "Contraste élevé": dark text on white, larger type in the lists and a thicker
    // selection, for a screen in daylight.
    QAction* Contraste_eleve1 = nullptr;
    // The banner of a fault at the line, across the foot of the window.
    PanneauBandeau* bandeau_ = nullptr;
    // The chronometer, in the middle of the window, and its best laps in the left column.
    PanneauChrono* chrono_ = nullptr;
    // The heat's run controls, at the top of the left column.
    PanneauCommandesManche* commandes_ = nullptr;
    // The rider panel, at the foot of the left column, and the lap detail under the ranking.
    PanneauPilote* pilote_ = nullptr;
    PanneauDetailTours* detail_tours_ = nullptr;
    // The loading panel and the race's summary, pages of the middle of the window.
    PanneauChargement* chargement_ = nullptr;
    PanneauFinCourse* fin_course_ = nullptr;
    // The scratch ranking, in the right column over the lap detail.
    PanneauClassement* classement_ = nullptr;
    // The bib entry and the passage log, under the chronometer; the double-entry warning in the
    // left column.
    PanneauSaisiePassages* saisie_ = nullptr;

    // ---- Rendering the session (fenetre_sprint.cpp) ------------------------------------

    void relier_session();
    // The phase's controls: each phase sets everything it shows; the handlers that enter a
    // phase apply the differences of their own step afterwards.
    void afficher_phase();
    void phase_repos();            // Idle: menu bar only
    void phase_course_choisie();   // the loading panel with the race name
    void phase_manche_prete();     // timing groups shown, Start offered
    void phase_manche_en_cours();  // chronometer running, bibs entered
    void phase_manche_arretee();   // chronometer frozen, Reprise and Stop offered
    void afficher_manche();
    // The heat's name and its phase in words, over the chronometer.
    void afficher_titre_manche();
    // "Liste des pilotes": the heat's listing as the session has it now.
    void afficher_listing();
    // The window's size and place: as kept at the last run, otherwise its designed size when the
    // screen has room for it, otherwise the whole available area of the screen.
    void placer_fenetre();
    // "Liste des pilotes" sized to whole lines of its type.
    void ajuster_listing();
    void appliquer_contraste(bool eleve);
    // After the last heat: the heats run and where their sheets, results and files are.
    void afficher_fin_course();
    // The page of the middle of the window that shows `panneau` (the loading panel, the race's
    // summary), or none (nullptr).
    void montrer_page(QWidget* panneau);
    // The lap detail of the bib the session designates, the keys back to the bib entry.
    void afficher_detail_tours();
    // Menus disabled from the first Start of a race to its end.
    void activer_menus_course(bool actifs);
    void afficher_groupes_chronometrage(bool visibles);

    // ---- Menus and race loading (fenetre_sprint_sequence.cpp) --------------------------

    void montrer_a_propos();
    void creer_course();
    void regler_tour_minimum();
    // Shows the decoder window (raised when it is open already); while a heat is on the track
    // the keys stay at the bib entry.
    void ouvrir_decodeur();
    void charge_course();
    void verifier_une_course();
    void valider_chargement();
    void annuler_chargement();
    // A heat just loaded whose history already holds passages was cut by a crash: the operator
    // is told at once and offered its resume.
    void proposer_reprise();

    // ---- Heat run control and printing (fenetre_sprint_sequence.cpp) --------------------

    void lancement_depart();
    void arreter_chronometrage();
    void relancer_chronometrage();
    void annuler_depart();
    void terminer_manche();
    // The window once a heat's results are written: its run controls and rider panel cleared.
    void fin_de_manche_affichee();
    // "Imprime Classement": during a heat its provisional ranking; between heats, once one has
    // ended (and after the last), the day's standings.
    void imprimer_classement();
    // Prints a sheet the session asks for: the default printer and a PDF copy in the working
    // folder. While a heat runs (a provisional sheet) a failure goes to the banner.
    void imprimer(const DonneesFeuille& donnees);
    // Where a sheet went, under the list of heats: the last sheets printed, one line each and
    // the newest last, so that the end of a heat's ranking is still read beside the next
    // heat's start order. `chemin` is the sheet's PDF.
    void annoncer_feuille(const QString& annonce, const QString& chemin);
    // Each sheet announced: the line said, and its PDF's path.
    QList<std::pair<QString, QString>> feuilles_annoncees_;

    // ---- Resume (fenetre_sprint_reprise.cpp) --------------------------------------------

    void choisir_reprise();
    // The race of configuration file `chemin` resumed, and what the resume found told.
    void reprendre_course(const QString& chemin);

    // ---- The lap comparison of "Historique Pilote" (fenetre_sprint_pilote.cpp) ----------

    void ouvrir_comparatif();
    void valider_comparatif();

    // ---- The keyboard at the line ------------------------------------------------------

    // The keys back to the bib entry (a click anywhere, a menu closed, the menu bar).
    ReglesClavierLigne* clavier_ = nullptr;
    // What an undo or a redo did, said beside the chronometer.
    void annoncer_correction(const QString& annonce);
};
