#pragma once

#include "fenetres/filtre_dossard.h"

#include <QGroupBox>

#include <functional>
#include <memory>
#include <optional>

class ListeJournal;
class ModeleJournal;
class PanneauBandeau;
class Plateforme;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QUndoStack;
class SessionCourse;
struct Fenetres;
namespace Ui {
class PanneauSaisiePassages;
}

// "Saisie passage": the bib entry and the passage log over it. Enter records the bib typed
// with the moment its key was pressed; outside timing the bib is refused with a word in the
// banner. The log scrolls to its newest passage, and its pop-up menu corrects a passage
// (Supprimer / Insérer / Modifier passage), each correction pushed on the window's undo stack.
// With it, the warning of a passage that looks like a double entry, which the window sets in
// its left column. It follows the session's log itself; the window opens the entry at each
// phase and says when the log takes corrections.
class PanneauSaisiePassages : public QGroupBox {
    Q_OBJECT

public:
    // `corrections`: the window's undo stack, which the corrections of the log go on.
    PanneauSaisiePassages(SessionCourse& session, Plateforme& plateforme, Fenetres& fenetres, QUndoStack& corrections,
                          PanneauBandeau& bandeau, QWidget* parent);
    ~PanneauSaisiePassages() override;

    // The bib entry, which the keyboard at the line goes back to.
    QLineEdit& saisie_dossard() const { return *saisie_; }
    // The double-entry warning, made here, set by the window in its column.
    QLabel* avertissement_double_saisie() const { return double_saisie_; }

    // The heat waits for its Start: the log of bibs shown, the entry open (a bib typed too
    // soon is refused with a word in the banner).
    void attendre_depart();
    // Timing begins: digits typed while the heat waited are no passage, and the refusal said
    // then is forgotten.
    void ouvrir_chronometrage();
    // The entry open with the keys (timing halted: a late rider's bib is refused in the banner).
    void ouvrir_saisie();
    // The log open to corrections, or closed (a false start, no heat left).
    void activer_journal(bool actif);
    // The high contrast: a thick frame around the selected passage; without it, the log back in
    // the window's type and colours.
    void appliquer_contraste(bool eleve);

signals:
    // A correction given up: the keys go back to the bib entry.
    void correction_abandonnee();

private:
    // Enter in the bib entry; `horodatage` is the key event's own timestamp (0 when unknown).
    void enregistrer_dossard(quint64 horodatage);
    // Why a bib typed now is not counted (the heat not started, or halted).
    QString raison_hors_chronometrage() const;
    // After passage j: the log at its newest line, and the warning when it looks doubled.
    void suivre_passage(int j);
    // Shows the warning of passage j, or hides it (j < 0).
    void afficher_double_saisie(int j);

    void supprimer_passage_selectionne();
    void inserer_passage();
    void modifier_passage_selectionne();
    // Shows a bib dialog through `demander`, which returns the bib typed that its refusal rule
    // takes, empty when the operator gave up; the rule takes the bibs of the heat. Returns the
    // bib, or nothing.
    std::optional<qint32> demander_dossard_connu(const std::function<QString(const RefusDossard&)>& demander);
    // A correction given up: the heat rebuilt all the same.
    void abandonner_correction();
    void creer_menu_corrections();
    // Runs a handler under the application's error model.
    void executer(const std::function<void()>& gestionnaire);

    SessionCourse& session_;
    Plateforme& plateforme_;
    Fenetres& fenetres_;
    QUndoStack& corrections_;
    PanneauBandeau& bandeau_;
    std::unique_ptr<Ui::PanneauSaisiePassages> ui_;
    QLineEdit* saisie_ = nullptr;
    // The log: the bibs with their race times beside them, and the times of day alone, one
    // model over the session's log for both.
    ModeleJournal* modele_journal_ = nullptr;
    ListeJournal* journal_ = nullptr;
    ListeJournal* journal_temps_ = nullptr;
    QLabel* double_saisie_ = nullptr;
    // The log's pop-up menu and its three corrections.
    QMenu* menu_corrections_ = nullptr;
    QAction* supprimer_ = nullptr;
    QAction* inserer_ = nullptr;
    QAction* modifier_ = nullptr;
};
