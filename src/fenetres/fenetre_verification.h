#pragma once

#include <QDialog>

struct RapportVerification;

// The report of the race checker ("Lancement Course" > "Vérifier une course…"): one line per
// fault or warning, with the file and the line, then the summary; "Fermer" closes it.
class TFenetre_verification : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_verification(const RapportVerification& rapport, QWidget* parent = nullptr);
};
