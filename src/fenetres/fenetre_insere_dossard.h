#pragma once

#include "ui_fenetre_insere_dossard.h"

#include <QDialog>

class Plateforme;

// Dialog in which the operator types the bib of a passage to insert.
// Its controls are reached through `ui`.
class Tfenetre_insere_dossard : public QDialog {
    Q_OBJECT

public:
    explicit Tfenetre_insere_dossard(Plateforme& plateforme, QWidget* parent = nullptr);

    Ui::Tfenetre_insere_dossard ui;

private:
    Plateforme& plateforme_;
};
