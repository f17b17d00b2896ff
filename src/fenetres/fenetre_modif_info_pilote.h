#pragma once

#include "ui_fenetre_modif_info_pilote.h"

#include <QDialog>
#include <QStringList>
#include <QtGlobal>

class Plateforme;

// Dialog in which the operator corrects a rider's record during a heat: name, category, genre
// and machine (the bib is shown, not changed). The caller fills it (remplir), shows it modally
// and writes the fields back when `modification_validee` is 1, that is when "Valider" closed it.
// "Valider" refuses a text that the entrants file could not hold, naming the field; the dialog
// then stays open with what was typed.
class TFenetre_modif_info_pilote : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_modif_info_pilote(Plateforme& plateforme, QWidget* parent = nullptr);

    Ui::TFenetre_modif_info_pilote ui;
    int modification_validee = 0;

    // Fills the dialog from a rider's row; both drop-down lists offer the elements 1 and up
    // of `liste_categories_genres`, each once.
    void remplir(qint32 dossard, const QString& nom, const QString& categorie, const QString& genre,
                 const QString& machine, const QStringList& liste_categories_genres);

    void FormActivate();
    void boutton_validerClick();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    Plateforme& plateforme_;
    // The rider's name when the dialog was filled.
    QString nom_initial_;
};
