#pragma once

#include "ui_fenetre_modif_dossard.h"

#include <QDialog>
#include <QString>

class Plateforme;

// Dialog in which the operator corrects the bib of a passage. It exists for the whole run;
// each demander() shows it modally with the old bib and an empty field for the new one.
class TFenetre_modif_dossard : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_modif_dossard(Plateforme& plateforme, QWidget* parent = nullptr);

    // Shows the dialog modally over the passage of bib `ancien_dossard`; returns the new bib
    // typed and confirmed with Enter, or an empty text when the operator gave up.
    QString demander(const QString& ancien_dossard);

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    // Enter in the new-bib field: a bib closes the dialog with it; an empty field beeps and
    // the dialog stays.
    void Edit_nouveau_dossardKeyPress();

    Ui::TFenetre_modif_dossard ui;
    Plateforme& plateforme_;
    QString nouveau_dossard_;
};
