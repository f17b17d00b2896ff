#pragma once

#include "noyau/canevas_impression.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QWidget;

// The seam between the program and the system: clock, beep, message boxes, file and folder
// choosers, the printer and the external viewer. The program uses PlateformeQt; tests use a
// fake that records what was shown and answers the choosers from a script.
class Plateforme {
public:
    virtual ~Plateforme() = default;

    // Local date and time of day, to the millisecond.
    virtual QDateTime maintenant() const = 0;

    // The system beep (a refused action).
    virtual void bip() = 0;
    // Information box with an OK button; returns once it is closed.
    virtual void information(QWidget* parent, const QString& texte) = 0;
    // The application's standard error box.
    virtual void erreur(QWidget* parent, const QString& texte) = 0;

    // File choosers. Filters use Qt's form ("Configuration (*.cfg);;Tous les fichiers (*.*)").
    // An empty result means the operator cancelled.
    virtual QString ouvrir_fichier(QWidget* parent, const QString& titre, const QString& filtres) = 0;
    virtual QString enregistrer_fichier(QWidget* parent, const QString& titre, const QString& filtres,
                                        const QString& nom_propose) = 0;
    virtual QString choisir_dossier(QWidget* parent, const QString& titre) = 0;

    // The system's default printer, without a dialog; null when the system has none.
    virtual std::unique_ptr<CanevasImpression> imprimante_par_defaut() = 0;
    // A PDF document written to `chemin`.
    virtual std::unique_ptr<CanevasImpression> document_pdf(const QString& chemin) = 0;

    // Starts the external viewer program; the result of the start is not used.
    virtual void lancer_visualiseur(const QString& programme) = 0;
};
