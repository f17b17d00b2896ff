#pragma once

#include "ui_fenetre_reprise_course.h"

#include <QDialog>

class Plateforme;

// Dialog in which the operator names the configuration file of the race to resume. The
// caller shows it modally and reads Edit_fichier_config afterwards: empty means no resume.
// "Annuler" empties it; the close box leaves it as it is, so a path already entered counts as
// confirmed.
class TFenetre_reprise_course : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_reprise_course(Plateforme& plateforme, QWidget* parent = nullptr);

    Ui::TFenetre_reprise_course ui;

    void FormActivate();
    void Button_cherche_course1Click();
    void Button_annulerClick();
    void Button_confirmerClick();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    Plateforme& plateforme_;
};
