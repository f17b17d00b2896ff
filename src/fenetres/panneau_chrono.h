#pragma once

#include <QGroupBox>

#include <functional>
#include <memory>

class Plateforme;
class QTimer;
class SessionCourse;
namespace Ui {
class MeilleursTours;
class PanneauChrono;
} // namespace Ui

// The chronometer: the heat's race time in large red figures, read from afar. It runs while
// the heat is timed, stands frozen at the halt and shows zero while a heat waits for its
// start; its type fills the room the window gives it. With it, the best laps: the heat's and
// the absolute one, each under its underlined caption, which a click clears.
class PanneauChrono : public QGroupBox {
    Q_OBJECT

public:
    PanneauChrono(SessionCourse& session, Plateforme& plateforme, QWidget* parent);
    ~PanneauChrono() override;

    // The best laps, made here, set by the window in its left column.
    QWidget* meilleurs_tours() const { return meilleurs_tours_; }
    // The best laps' texts: the heat's while it runs or is halted, the absolute one always.
    void afficher_meilleurs_tours();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // The chronometer as the session's phase has it.
    void suivre_phase();
    void afficher();
    // The type as large as the label's room allows, never smaller than its designed type.
    void ajuster_taille();
    // Runs a click's handler under the application's error model.
    void executer(const std::function<void()>& gestionnaire);

    SessionCourse& session_;
    Plateforme& plateforme_;
    std::unique_ptr<Ui::PanneauChrono> ui_;
    std::unique_ptr<Ui::MeilleursTours> ui_meilleurs_tours_;
    QWidget* meilleurs_tours_ = nullptr;
    // The chronometer's tick.
    QTimer* minuterie_ = nullptr;
    // The chronometer's type size, following the window's size.
    int taille_ = 0;
};
