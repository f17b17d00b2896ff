#pragma once

#include <QGroupBox>

#include <memory>

class Plateforme;
class QTimer;
class SessionCourse;
namespace Ui {
class PanneauChrono;
}

// The chronometer: the heat's race time in large red figures, read from afar. It runs while
// the heat is timed, stands frozen at the halt and shows zero while a heat waits for its
// start; its type fills the room the window gives it.
class PanneauChrono : public QGroupBox {
    Q_OBJECT

public:
    PanneauChrono(SessionCourse& session, Plateforme& plateforme, QWidget* parent);
    ~PanneauChrono() override;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // The chronometer as the session's phase has it.
    void suivre_phase();
    void afficher();
    // The type as large as the label's room allows, never smaller than its designed type.
    void ajuster_taille();

    SessionCourse& session_;
    Plateforme& plateforme_;
    std::unique_ptr<Ui::PanneauChrono> ui_;
    // The chronometer's tick.
    QTimer* minuterie_ = nullptr;
    // The chronometer's type size, following the window's size.
    int taille_ = 0;
};
