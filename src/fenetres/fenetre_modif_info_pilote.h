#pragma once

#include "fenetres/commandes_corrections.h"
#include "fenetres/dialogue_a_la_ligne.h"
#include "ui_fenetre_modif_info_pilote.h"

#include <QStringList>
#include <QtGlobal>

class Plateforme;

// Window in which the operator corrects a rider's record during a heat: name, category, genre
// and machine (the bib is shown, not changed). The caller fills it (remplir), places it and
// shows it; it is not modal and appears without taking the keyboard, which stays in the race
// window's bib entry until the operator clicks into it. "Valider" reports the texts through
// fiche_validee, then closes it (finished(Accepted)); "Annuler", Escape and the close box close
// it without change (finished(Rejected)). "Valider" refuses an empty name and a text that the
// entrants file could not hold, naming the field on a red line of the window (never in a box,
// which would take the next Enter typed at the line); the window then stays open with what was
// typed.
class TFenetre_modif_info_pilote : public DialogueALaLigne {
    Q_OBJECT

public:
    explicit TFenetre_modif_info_pilote(Plateforme& plateforme, QWidget* parent = nullptr);

    // Fills the window from a rider's row; both drop-down lists offer the elements 1 and up
    // of `liste_categories_genres`, each once.
    void remplir(qint32 dossard, const QString& nom, const QString& categorie, const QString& genre,
                 const QString& machine, const QStringList& liste_categories_genres);

signals:
    // "Valider" accepted these texts for the row the window was filled from.
    void fiche_validee(const FichePilote& fiche);

protected:
    void quand_active() override { FormActivate(); }

private:
    // The window made active (clicked into): the first time after remplir(), typing starts in
    // the name, unless the click chose another field.
    void FormActivate();
    void boutton_validerClick();
    // Why the texts typed cannot be validated, or empty.
    QString refus_fiche() const;

    Ui::TFenetre_modif_info_pilote ui;
    Plateforme& plateforme_;
    // The refusal of the last "Valider", until the window is filled again.
    QLabel* Label_refus = nullptr;
    // The rider's name when the window was filled.
    QString nom_initial_;
    // Filled and not yet made active: the name field waits for the first activation.
    bool nom_en_premier_ = false;
};
