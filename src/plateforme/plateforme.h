#pragma once

#include "noyau/canevas_impression.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <memory>

class QWidget;

// The seam between the program and the system: clock, beep, message boxes, file and folder
// choosers, the printer and the external viewer. The program uses PlateformeQt; tests use a
// fake that records what was shown and answers the choosers from a script.
// The file chooser's filter for race configuration files.
inline const QString FILTRE_CONFIGURATION = QStringLiteral("Configuration (*.cfg);;Tous les fichiers (*.*)");

class Plateforme {
public:
    virtual ~Plateforme() = default;

    // Local date and time of day, to the millisecond.
    virtual QDateTime maintenant() const = 0;

    // The clock that stamps the input events (QInputEvent::timestamp()), read now, in
    // milliseconds: the monotonic clock on X11 and Wayland, the tick count on Windows. Only
    // differences between its readings and event timestamps mean anything.
    virtual quint64 horloge_evenements() const = 0;

    // The system beep (a refused action).
    virtual void bip() = 0;
    // A beep of its own, unlike the refusal's: a passage that looks like a double entry.
    virtual void bip_double_saisie() = 0;
    // The alarm of a fault at the line (the heat's history cannot be written where it should):
    // unlike both beeps above, so that the operator looks at the window.
    virtual void bip_alerte() = 0;
    // Information box with an OK button; returns once it is closed.
    virtual void information(QWidget* parent, const QString& texte) = 0;
    // The application's standard error box.
    virtual void erreur(QWidget* parent, const QString& texte) = 0;
    // A question with the buttons "Oui" and "Non"; true for "Oui" (closing the box is "Non").
    virtual bool question(QWidget* parent, const QString& texte) = 0;
    // A question with the buttons `boutons` in order, the first one the default; returns the
    // index of the button clicked, or -1 when the box is closed (Escape, its close box): the
    // operator gave up, and callers take it as the answer that changes nothing.
    virtual int choix(QWidget* parent, const QString& texte, const QStringList& boutons) = 0;

    // The program's own settings (preferences of this workstation, not race data), kept from
    // one run to the next.
    virtual QVariant reglage(const QString& cle, const QVariant& defaut) const = 0;
    virtual void enregistrer_reglage(const QString& cle, const QVariant& valeur) = 0;

    // File choosers. Filters use Qt's form ("Configuration (*.cfg);;Tous les fichiers (*.*)").
    // An empty result means the operator cancelled. Each chooser opens in the folder of the
    // file or folder chosen last, kept from one run to the next.
    virtual QString ouvrir_fichier(QWidget* parent, const QString& titre, const QString& filtres) = 0;
    virtual QString enregistrer_fichier(QWidget* parent, const QString& titre, const QString& filtres,
                                        const QString& nom_propose) = 0;
    virtual QString choisir_dossier(QWidget* parent, const QString& titre) = 0;

    // The system's default printer, without a dialog; null when the system has none.
    virtual std::unique_ptr<CanevasImpression> imprimante_par_defaut() = 0;
    // A PDF document written to `chemin`.
    virtual std::unique_ptr<CanevasImpression> document_pdf(const QString& chemin) = 0;

    // The program's own folder, ending with the path separator: "C:\\Trelvane\\" on Windows,
    // the folder "Trelvane" of the user's home directory elsewhere. The comparison file and
    // the external viewer have fixed paths in it.
    virtual QString dossier_trelvane() const = 0;
    // The user's application data folder on the machine's own disk, ending with the path
    // separator: where the fallback copies of a heat's history are kept while the race's
    // working folder refuses it.
    virtual QString dossier_donnees() const = 0;
    // The folder of the running program (where the viewer shipped with it is installed).
    virtual QString dossier_programme() const = 0;
    // Whether `chemin` names a program that can be started.
    virtual bool programme_present(const QString& chemin) const = 0;
    // The two fixed paths of the lap comparison, both in dossier_trelvane().
    QString chemin_comparatif() const { return dossier_trelvane() + QStringLiteral("Comparatif.csv"); }
    QString chemin_visionneuse() const { return dossier_trelvane() + QStringLiteral("Quessart.exe"); }
    // The lap-chart viewer shipped with the program, installed beside it.
    QString chemin_quessart() const {
#ifdef Q_OS_WIN
        return dossier_programme() + QStringLiteral("quessart.exe");
#else
        return dossier_programme() + QStringLiteral("quessart");
#endif
    }

    // Starts the external viewer program without waiting for it; the result of the start is
    // not used.
    virtual void lancer_visualiseur(const QString& programme, const QStringList& arguments) = 0;

    // Shows `dossier` in the system's file manager, without waiting for it.
    virtual void ouvrir_dossier(const QString& dossier) = 0;
};
