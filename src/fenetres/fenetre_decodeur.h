#pragma once

#include "decodeur/reglages_decodeur.h"
#include "ui_fenetre_decodeur.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class Plateforme;
class SessionCourse;

// "Configuration" > "Décodeur…": the workstation's decoder settings (ReglagesDecodeur) and the
// transponders of the race chosen (Transpondeurs.txt of its working directory), edited in a
// table beside the riders' names. Not modal, so that it may be opened while a heat runs: it
// never takes the keys from the bib entry by itself, and says its faults in its own lines, never
// in a box of its own accord. "Enregistrer" keeps the settings and writes the file whole;
// closing it asks about the changes not saved, as the configuration window does.
// The decoder link is not its business: it asks for a test (essai_demande) and shows the answer
// it is given (montrer_essai), and says when the settings or the transponders were saved.
class FenetreDecodeur : public QDialog {
    Q_OBJECT

public:
    FenetreDecodeur(Plateforme& plateforme, SessionCourse& session, QWidget* parent = nullptr);

    // The settings as the window shows them.
    ReglagesDecodeur reglages() const;

    // Closing by any way (the close box, Escape, "Fermer") asks first what becomes of the changes
    // not saved ("Enregistrer", "Ne pas enregistrer"; "Annuler" keeps the window open).
    void done(int resultat) override;

public slots:
    // The answer to the last test asked, in the line under "Tester".
    void montrer_essai(const QString& texte);
    // The link's state as it goes (connected, lost, what came through), above that line.
    void montrer_etat(const QString& texte);

signals:
    // "Tester": the link is to try the decoder of these settings.
    void essai_demande(const ReglagesDecodeur& reglages);
    // "Enregistrer": the settings were kept.
    void reglages_changes(const ReglagesDecodeur& reglages);
    // "Enregistrer": the race's transponders file was written.
    void transpondeurs_changes();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    // What the window shows, from the settings and the race's file.
    void charger();
    void charger_transpondeurs();
    // The riders' names of the third column, from the heat loaded.
    void afficher_pilotes();
    void ajouter_rangee(const QString& transpondeur, const QString& dossard);
    void choisir_protocole(int index);
    void ajouter();
    void supprimer();
    // Keeps the settings and writes the file; false when something was refused or failed (said
    // in the window).
    bool enregistrer();
    // The (transponder, bib) texts of the table's rows, in order.
    QList<QPair<QString, QString>> rangees() const;
    bool modifications_non_enregistrees() const;
    bool fermeture_acceptee();
    void dire_enregistrement(const QString& texte, bool defaut);
    // The race's working directory, or an empty text when no race is chosen.
    QString repertoire_travail() const;

    Ui::FenetreDecodeur ui;
    Plateforme& plateforme_;
    SessionCourse& session_;
    // What was last loaded or saved: against it, the changes not saved.
    ReglagesDecodeur reglages_enregistres_;
    QList<QPair<QString, QString>> rangees_enregistrees_;
    // The file of the race could not be read: saving replaces it only once the organiser agreed.
    QString defaut_lecture_;
    // The operator typed a port of his own since the settings were loaded.
    bool port_saisi_ = false;
    bool chargement_ = false;
};
