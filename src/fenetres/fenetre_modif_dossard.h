#pragma once

#include "ui_fenetre_modif_dossard.h"

#include <QDialog>
#include <QString>

class Plateforme;

// Dialog in which the operator corrects the bib of a passage. The caller sets
// `ancien_dossard`, empties `nouveau_dossard`, shows the dialog modally and reads
// `nouveau_dossard` afterwards: the new bib as typed, or empty when the operator gave up.
class TFenetre_modif_dossard : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_modif_dossard(Plateforme& plateforme, QWidget* parent = nullptr);

    Ui::TFenetre_modif_dossard ui;
    QString ancien_dossard;
    QString nouveau_dossard;

    // Each showing presents the old bib and an empty field for the new one.
    void FormCreate();
    // Enter in the new-bib field: a bib closes the dialog with it; an empty field beeps and
    // the dialog stays.
    void Edit_nouveau_dossardKeyPress();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    Plateforme& plateforme_;
};
