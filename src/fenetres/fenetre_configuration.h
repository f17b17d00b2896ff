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
// race type excepted, kept for the next opening).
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

    // The closing of the window by any way (close box, Escape) runs FormClose.
    void done(int resultat) override;

protected:
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // Handlers.
    void FormActivate();
    void boutton_creation_courseClick();
    void boutton_modification_courseClick();
    void chercher_fichier_pilotesClick();
    void chercher_rep_de_travailClick();
    void Groupe_listing_pilotesClick();
    void boutton_sprintClick();
    void boutton_enduranceClick();
    void Edit_nbre_mancheChange();
    void Boutton_enregistrerClick();
    void Boutton_enregistrer_sousClick();
    void Boutton_Constitution_des_groupesClick();
    void FormClose();

    // The entrants analysis of the file named in Edit_fichier_pilotes, shown in the listing.
    void analyse_fichier_pilotes();

    // Runs a handler under the application's error model: a core error stops the handler
    // at the failing step and its message goes to the error box.
    void executer(const std::function<void()>& gestionnaire);

    // Writes the configuration file to chemin_configuration_ (and the planning of an
    // endurance race); the edits are known to be filled.
    void enregistrer_configuration();
    // After an endurance race is saved: offers to copy the chosen entrants file to the
    // "Liste des engagés" that every heat of its planning loads, when the working directory
    // has none.
    void proposer_liste_engages();
    bool champs_renseignes() const;
    void afficher_groupes_course(bool visibles);

    Ui::TFenetre_Configuration ui;
    Plateforme& plateforme_;
    Fenetres& fenetres_;
    QString chemin_configuration_;
    AnalyseEngages analyse_;
    qint32 nbre_manches_ = 0;
};
