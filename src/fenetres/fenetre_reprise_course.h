#pragma once

#include "ui_fenetre_reprise_course.h"

#include <QDialog>
#include <QString>

class Plateforme;

// Dialog in which the operator names the configuration file of the race to resume. Each
// showing starts empty; after exec(), fichier_configuration() gives the file named, empty
// meaning no resume. "Annuler" empties it; the close box leaves it as it is, so a path
// already entered counts as confirmed.
class TFenetre_reprise_course : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_reprise_course(Plateforme& plateforme, QWidget* parent = nullptr);

    // The configuration file named in the dialog (empty: no resume).
    QString fichier_configuration() const;

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    void FormActivate();
    void Button_cherche_course1Click();
    void Button_annulerClick();
    void Button_confirmerClick();

    Ui::TFenetre_reprise_course ui;
    Plateforme& plateforme_;
};
