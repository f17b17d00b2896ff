#pragma once

#include "noyau/recensement.h"
#include "noyau/tirage.h"
#include "ui_fenetre_configuration_groupes.h"

#include <QDialog>

#include <functional>

class Plateforme;

// Decision aid for a sprint race: census of a discipline by category, grouping options, and
// the draw of the groups of every discipline ("Valider les Options + Tirage au sort"), shown
// group by group in the group panel, where riders can be taken out and put back.
// It exists for the whole run; before each showing the caller gives it the entrants analysis
// to work on and the discipline to show first (remplir), then shows it modally.
class TFenetre_configuration_groupes : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_configuration_groupes(Plateforme& plateforme, QWidget* parent = nullptr);

    // The race being configured: its name and working directory (ending with its separator),
    // where "Écrire la course" writes the groups' files, the planning and the draw sheet.
    struct Course {
        QString nom_course;
        QString repertoire_travail;
    };

    // The entrants analysis of the race being configured, the discipline shown at the opening
    // (an index in analyse.liste_disciplines, from 1), and the race.
    void remplir(const AnalyseEngages& analyse, qint32 discipline, const Course& course);

    // The closing of the window by any way (close box, Escape) runs FormClose, once the
    // operator has said what becomes of a draw not written ("Enregistrer" writes the race,
    // "Ne pas enregistrer" gives it up; "Annuler" keeps the window open).
    void done(int resultat) override;

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    // Handlers and routines.
    void FormActivate();
    void recherche_categorie();
    void affichage_memo();
    void categorie_suivanteClick();
    void categorie_precedanteClick();
    void Button8Click();
    void Button9Click();
    void melangeClick(); // RadioButton11, RadioButton10, RadioButton4, RadioButton3
    void Button1Click();
    void FormClose();
    // The group panel: the group shown, the one before or after it (a beep at either end), and
    // a rider moved out of the group shown to the riders not placed, or back.
    void afficher_groupe();
    void Boutton_groupe_precedantClick();
    void Bouton_groupe_suivantClick();
    void ListBox1DblClick();
    void ListBox2DblClick();
    // Writes the race of the draw shown: the groups' entrants files and the planning (after a
    // "Oui" when they would replace a race's heats or passages), then prints the draw sheet.
    void Boutton_ecrire_courseClick();
    // Asks what becomes of a draw not written; true when the window may close.
    bool fermeture_acceptee();
    // The options as the window shows them, checked (ErreurFormat naming a bad field).
    OptionsTirage options_affichees() const;

    void executer(const std::function<void()>& gestionnaire);
    // The name of the discipline shown.
    QString discipline() const;

    Ui::TFenetre_configuration_groupes ui;
    Plateforme& plateforme_;
    // The entrants analysis given by remplir(), and the index in its liste_disciplines of the
    // discipline shown (0 while the window is closed).
    AnalyseEngages analyse_;
    qint32 discipline_courante_ = 0;
    // The census of the current discipline, and the category shown (from 1).
    Recensement recensement;
    qint32 categorie_courante = 1;
    // The groups of the last draw, the one shown, and the riders taken out of them.
    QList<GroupeTire> groupes_;
    int groupe_courant_ = 0;
    QList<Pilote> non_places_;
    // The race given by remplir(), and the options and number of the last draw.
    Course course_;
    OptionsTirage options_tirage_;
    quint32 numero_tirage_ = 0;
    // A draw was made, or its groups changed, since the race was last written.
    bool tirage_a_ecrire_ = false;
};
