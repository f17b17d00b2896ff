#pragma once

#include <QGroupBox>

#include <memory>

class SessionCourse;
namespace Ui {
class PanneauChargement;
}

// "Chargement Course de Sprint": the race chosen ("Lancement" and its file chooser, or the
// command line) named for the operator to confirm before its first heat is loaded. It shows the
// name the session chose itself; the window runs "Confirmer" and "Annuler".
class PanneauChargement : public QGroupBox {
    Q_OBJECT

public:
    PanneauChargement(SessionCourse& session, QWidget* parent);
    ~PanneauChargement() override;

    // The race's name forgotten ("Annuler").
    void vider();

signals:
    void confirmation_demandee();
    void annulation_demandee();

private:
    SessionCourse& session_;
    std::unique_ptr<Ui::PanneauChargement> ui_;
};
