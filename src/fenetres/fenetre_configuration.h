#pragma once

#include "noyau/recensement.h"
#include "ui_fenetre_configuration.h"

#include <QDialog>

#include <functional>

class Plateforme;
struct Fenetres;

// Window in which a race configuration is created or modified: race name, entrants file,
// working directory, sprint or endurance and the heat count, saved to the race configuration
// file (and, for an endurance race, its planning file). It keeps the analysis of the chosen
// entrants file, which it gives to the categories and groups window when it opens it.
// It exists for the whole run and is shown modally; closing it clears what was entered (the
// race type excepted, kept for the next opening), after asking whether to save what was
// changed and not saved.
class TFenetre_Configuration : public QDialog {
    Q_OBJECT

public:
    TFenetre_Configuration(Plateforme& plateforme, Fenetres& fenetres, QWidget* parent = nullptr);

    // Path of the configuration file being edited; empty while none has been chosen.
    QString chemin_configuration() const { return chemin_configuration_; }
    // The riders of the entrants file named in the window, its listing and its disciplines
    // (empty until a file is analysed).
    const AnalyseEngages& analyse() const { return analyse_; }
    // Heat count of an endurance race, as last read from its edit.
    qint32 nbre_manches() const { return nbre_manches_; }

    // The closing of the window by any way (close box, Escape) runs FormClose, once the
    // operator has said what becomes of changes not saved ("Enregistrer", "Ne pas enregistrer";
    // "Annuler" keeps the window open).
    void done(int resultat) override;

protected:
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // Handlers.
    void FormActivate();
    void choisir_creation();
    void choisir_modification();
    void chercher_fichier_pilotesClick();
    void chercher_rep_de_travailClick();
    void Groupe_listing_pilotesClick();
    void choisir_sprint();
    void choisir_endurance();
    void Edit_nbre_mancheChange();
    void enregistrer();
    void enregistrer_sous();
    void constituer_groupes();
    void FormClose();

    // The entrants analysis of the file named in Edit_fichier_pilotes, shown in the listing.
    void analyse_fichier_pilotes();

    // Runs a handler under the application's error model: a core error stops the handler
    // at the failing step and its message goes to the error box.
    void executer(const std::function<void()>& gestionnaire);

    // Writes the configuration file to chemin_configuration_ (and the planning of an
    // endurance race); the edits are known to be filled.
    // A race name that cannot name a file on Windows is refused (ErreurFormat), before anything
    // is asked or written.
    void verifier_nom_course() const;
    void enregistrer_configuration();
    // After an endurance race is saved: offers to copy the chosen entrants file to the
    // "Liste des engagés" that every heat of its planning loads, when the working directory
    // has none.
    // The planning of an endurance race written from its name and heat count, unless the race
    // is under way and the operator keeps its planning; returns what the save line says of it.
    QString ecrire_planning_endurance(const QString& repertoire, const QString& nom_course);
    void proposer_liste_engages();
    bool champs_renseignes() const;
    // What a save writes, as the window shows it: compared with what was last opened or saved,
    // it tells the changes not saved.
    struct Saisie {
        QString nom_course;
        QString fichier_pilotes;
        QString repertoire_travail;
        bool sprint = true;
        QString nbre_manches; // an endurance race's only
        bool operator==(const Saisie&) const = default;
    };
    Saisie saisie() const;
    // A race is being created or modified, something is typed, and it differs from what was last
    // opened or saved.
    bool modifications_non_enregistrees() const;
    // Asks what becomes of the changes not saved; true when the window may close (saved, or
    // given up).
    bool fermeture_acceptee();
    void afficher_groupes_course(bool visibles);
    // Shows "Constitution et Configuration des groupes" when the race is a sprint race and its
    // entrants file is named; hides it otherwise.
    void afficher_bouton_groupes();

    Ui::TFenetre_Configuration ui;
    Plateforme& plateforme_;
    Fenetres& fenetres_;
    QString chemin_configuration_;
    AnalyseEngages analyse_;
    qint32 nbre_manches_ = 0;
    Saisie saisie_enregistree_;
    // Saved from the question at the closing: the window then says where in a box, since its
    // own line goes with it.
    bool enregistrement_a_la_fermeture_ = false;
};
