#pragma once

#include "noyau/corrections.h"
#include "noyau/penalites.h"

#include <QGroupBox>

#include <functional>
#include <memory>
#include <optional>

struct Fenetres;
class ModeleClassement;
class Plateforme;
class QAction;
class QMenu;
class QTableView;
class QUndoStack;
class SessionCourse;
class TFenetre_penalite;
namespace Ui {
class PanneauClassement;
}

// "Classement Scratch": the heat's ranking, one line per rider, its columns sized to their
// texts in the type of the moment. On a line the operator asks, through its pop-up menu, for
// the rider's penalty ("Pénalité", in a window beside the race window) or for his lap detail
// ("Détail des tours"); a double click edits his record. Penalties and records go to the
// window's undo stack as corrections. The ranking is closed at the end of a heat: the records
// and the points are final, and a penalty or record window still open is closed unchanged.
// Whatever the operator did here, the keys then go back to the bib entry (retour_a_la_saisie).
class PanneauClassement : public QGroupBox {
    Q_OBJECT

public:
    PanneauClassement(SessionCourse& session, Plateforme& plateforme, Fenetres& fenetres, QUndoStack& corrections,
                      QWidget* parent);
    ~PanneauClassement() override;

    // The ranking open to the operator (a heat loaded or started), or closed (its end, a false
    // start), closing the penalty and record windows opened from it.
    void activer(bool actif);
    // The columns measured again in the type of the moment (the high contrast turned on or off).
    void ajuster_colonnes();

signals:
    // The keys are to go back to the bib entry.
    void retour_a_la_saisie();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // The table made ready: one line per rider, every line of one height.
    void preparer_table();
    void creer_menu();
    // Runs a handler under the application's error model, its errors in the race window's box.
    void executer(const std::function<void()>& gestionnaire);
    // The bib of the selected line, if any.
    std::optional<qint32> dossard_selectionne() const;

    // "Détail des tours": the laps of the selected rider under the ranking.
    void montrer_tours_selection();
    // "Pénalité": the penalty window for the selected rider, and its "Valider".
    void penaliser_selection();
    void valider_penalite(qint32 dossard, GenrePenalite genre, qint32 valeur);
    // The record edit of a double click: every row holding the bib, one after another.
    void modifier_fiche_selection();
    void montrer_fiche_suivante();
    void valider_fiche(const FichePilote& apres);
    void fermer_fiche(int resultat);
    // `fenetre` placed where it hides neither the bib entry nor the passage log.
    void placer_a_cote(QWidget& fenetre) const;

    SessionCourse& session_;
    Plateforme& plateforme_;
    Fenetres& fenetres_;
    QUndoStack& corrections_;
    std::unique_ptr<Ui::PanneauClassement> ui_;
    QTableView* table_ = nullptr;
    ModeleClassement* modele_ = nullptr;
    // The pop-up menu of a line: "Pénalité" (M1) and "Détail des tours" (Dtaildestours1).
    QMenu* menu_ = nullptr;
    QAction* penalite_ = nullptr;
    QAction* detail_tours_ = nullptr;
    // The penalty window, made at its first use.
    TFenetre_penalite* fenetre_penalite_ = nullptr;
    // The rows of the bib still to show in the record edit, each with its texts when the edit
    // began.
    QList<EditionFiche> fiches_a_modifier_;
};
