#pragma once

#include "ui_fenetre_insere_dossard.h"

#include <QDialog>
#include <QString>

class Plateforme;
class QKeyEvent;

// Dialog in which the operator types the bib of a passage to insert. The caller empties
// `dossard_insere`, shows the dialog modally and reads it afterwards: the bib as typed, or
// empty when the operator gave up (the close box).
class Tfenetre_insere_dossard : public QDialog {
    Q_OBJECT

public:
    explicit Tfenetre_insere_dossard(Plateforme& plateforme, QWidget* parent = nullptr);

    Ui::Tfenetre_insere_dossard ui;
    QString dossard_insere;

    // Enter in the bib field: a bib closes the dialog with it; an empty field beeps and the
    // dialog stays.
    void Edit_insere_dossardKeyPress();

private:
    Plateforme& plateforme_;
};
