#pragma once

#include "fenetres/dialogue_a_la_ligne.h"
#include "noyau/penalites.h"

class QButtonGroup;
class QLabel;
class QSpinBox;

// "Pénalité du dossard N° <bib>": one penalty chosen for the rider selected in the ranking —
// "Temps" (seconds), "Tours" (laps), "Abandon", "Non partant", "Disqualifié", or "Aucune" to take
// back what he has — then "Valider". The close box (or Escape) gives nothing.
//
// Opened while riders are being timed, it is not modal and appears without taking the keyboard
// (DialogueALaLigne).
class TFenetre_penalite : public DialogueALaLigne {
    Q_OBJECT

public:
    explicit TFenetre_penalite(QWidget* parent = nullptr);

    // Ready for the rider `dossard` named `nom`, who has `actuelles` (shown, and the numbers
    // offered first).
    void preparer(qint32 dossard, const QString& nom, const Penalites& actuelles);
    qint32 dossard() const { return dossard_; }

signals:
    // "Valider": the choice `genre` given to the rider `dossard`, with its seconds or laps
    // (`valeur`, 1 to the maximum; unused by the other choices). The window is then closed.
    void penalite_validee(qint32 dossard, GenrePenalite genre, qint32 valeur);

protected:
    // The keyboard, once the operator works in the window, on the choice checked.
    void quand_active() override;

private:
    void suivre_choix();

    qint32 dossard_ = 0;
    Penalites actuelles_;
    QButtonGroup* choix_ = nullptr;
    QSpinBox* Edit_valeur_penalite = nullptr;
    QLabel* Label_pilote_penalise = nullptr;
    QLabel* Label_penalites_actuelles = nullptr;
};
