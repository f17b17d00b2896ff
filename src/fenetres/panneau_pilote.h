#pragma once

#include <QGroupBox>

#include <array>
#include <memory>
#include <optional>

class QLabel;
class Rafraichissement;
class SessionCourse;
namespace Ui {
class PanneauPilote;
}

// "Informations Pilote": the record of the rider of the last passage or correction, from his
// bib to his best lap, as the ranking holds it now. It follows the rider through the rebuilds
// of the heat (a correction, an undo, a record edited) and empties when he has no passage left.
// Disabled (its labels take no input), it stays readable from afar.
class PanneauPilote : public QGroupBox {
    Q_OBJECT

public:
    PanneauPilote(SessionCourse& session, QWidget* parent);
    ~PanneauPilote() override;

    // Nothing shown (the heat ended).
    void vider();
    // The colours of the window back (the high contrast turned off), disabled texts kept as
    // readable as enabled ones.
    void retrouver_couleurs();

private:
    // The rider the session designates now, if any.
    void montrer_pilote_courant();
    // The record of `dossard_` as the ranking now holds it, or nothing when that rider has no
    // passage left: at the next turn of the event loop, once for a burst of passages.
    void rafraichir();
    void montrer_fiche();
    void lisible_de_loin();

    SessionCourse& session_;
    std::unique_ptr<Ui::PanneauPilote> ui_;
    // The eight labels in the order of textes_info_pilote(), from the bib to the best lap.
    std::array<QLabel*, 8> labels_{};
    // The bib whose record the panel shows, if any.
    std::optional<qint32> dossard_;
    Rafraichissement* rafraichissement_ = nullptr;
};
