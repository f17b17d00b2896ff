#pragma once

#include "noyau/recensement.h"
#include "ui_fenetre_configuration_groupes.h"

#include <QDialog>

#include <functional>

class Plateforme;
struct Fenetres;

// Decision aid for a sprint race: census of a discipline by category and grouping options.
// It works on the entrants analysis of the configuration window, whose discipline_courante
// it moves. Its controls are reached through `ui`.
class TFenetre_configuration_groupes : public QDialog {
    Q_OBJECT

public:
    TFenetre_configuration_groupes(Plateforme& plateforme, Fenetres& fenetres, QWidget* parent = nullptr);

    Ui::TFenetre_configuration_groupes ui;

    // The census of the current discipline, and the category shown (from 1).
    Recensement recensement;
    qint32 categorie_courante = 1;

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

    // The closing of the window by any way (close box, Escape) runs FormClose.
    void done(int resultat) override;

protected:
    void showEvent(QShowEvent* evenement) override;
    void executer(const std::function<void()>& gestionnaire);

private:
    // The configuration window's current discipline.
    QString discipline() const;

    Plateforme& plateforme_;
    Fenetres& fenetres_;
};
