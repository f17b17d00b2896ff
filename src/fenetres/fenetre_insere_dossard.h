#pragma once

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

    // Shows the dialog modally; returns the bib typed and confirmed with Enter, or an empty
    // text when the operator gave up (the close box).
    QString demander();

private:
    // Enter in the bib field: a bib closes the dialog with it; an empty field beeps and the
    // dialog stays.
    void Edit_insere_dossardKeyPress();

    Ui::Tfenetre_insere_dossard ui;
    Plateforme& plateforme_;
    QString dossard_insere_;
};
