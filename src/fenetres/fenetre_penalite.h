#pragma once

#include "noyau/penalites.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QSpinBox;

// "Pénalité du dossard N° <bib>": one penalty chosen for the rider selected in the ranking —
// "Temps" (seconds), "Tours" (laps), "Abandon", "Non partant", "Disqualifié", or "Aucune" to take
// back what he has — then "Valider". The close box gives nothing.
class TFenetre_penalite : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_penalite(QWidget* parent = nullptr);

    // Ready for the rider `dossard` named `nom`, who has `actuelles`.
    void preparer(qint32 dossard, const QString& nom, const Penalites& actuelles);
    // What the rider has once the choice is given.
    Penalites resultat() const;

private:
    void suivre_choix();

    Penalites actuelles_;
    QButtonGroup* choix_ = nullptr;
    QSpinBox* Edit_valeur_penalite = nullptr;
    QLabel* Label_pilote_penalise = nullptr;
    QLabel* Label_penalites_actuelles = nullptr;
};
