#pragma once

#include <QDialog>

class Plateforme;
class QSpinBox;

// The setting of the double-entry warning: the shortest believable lap, in seconds (0: no
// warning). Opened from "Configuration" > "Tour minimum (double saisie)…"; "Valider" keeps the
// value in the program's settings, "Annuler" or the close box change nothing.
class TFenetre_tour_minimum : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_tour_minimum(Plateforme& plateforme, QWidget* parent = nullptr);

    // The setting's key and its value in seconds (the default when never set).
    static const QString cle;
    static int secondes(const Plateforme& plateforme);

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    Plateforme& plateforme_;
    QSpinBox* Edit_tour_minimum = nullptr;
};
