#pragma once

#include "ui_fenetre_insere_dossard.h"

#include <QDialog>

// Dialog in which the operator types the bib of a passage to insert.
// Its controls are reached through `ui`.
class Tfenetre_insere_dossard : public QDialog {
    Q_OBJECT

public:
    explicit Tfenetre_insere_dossard(QWidget* parent = nullptr);

    Ui::Tfenetre_insere_dossard ui;
};
