#pragma once

#include "fenetres/filtre_dossard.h"
#include "ui_fenetre_insere_dossard.h"

#include <QDialog>
#include <QString>

class Plateforme;

// Dialog in which the operator types the bib of a passage to insert. It exists for the whole
// run; each demander() shows it modally with an empty field.
class Tfenetre_insere_dossard : public QDialog {
    Q_OBJECT

public:
    explicit Tfenetre_insere_dossard(Plateforme& plateforme, QWidget* parent = nullptr);

    // Shows the dialog modally; returns the bib typed and confirmed with Enter that `refus`
    // takes, or an empty text when the operator gave up (Escape, the close box). An empty field
    // or a bib refused is said in the dialog, which stays open.
    QString demander(const RefusDossard& refus);

private:
    Ui::Tfenetre_insere_dossard ui;
    ChampDialogueDossard* champ_dossard_ = nullptr;
};
