#pragma once

#include "fenetres/filtre_dossard.h"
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
    // typed and confirmed with Enter that `refus` takes, or an empty text when the operator gave
    // up (Escape, the close box). An empty field or a bib refused is said in the dialog, which
    // stays open.
    QString demander(const QString& ancien_dossard, const RefusDossard& refus);

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    Ui::TFenetre_modif_dossard ui;
    ChampDialogueDossard* champ_dossard_ = nullptr;
};
