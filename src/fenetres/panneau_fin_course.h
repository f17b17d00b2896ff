#pragma once

#include <QGroupBox>

#include <memory>

class Plateforme;
class SessionCourse;
namespace Ui {
class PanneauFinCourse;
}

// "Course terminée", after the race's last heat: the heats run, each category's podium of the
// day, each heat's sheet and results files, and where they all are, with a button to open that
// folder and one to print the day's standings (the window runs the printing).
class PanneauFinCourse : public QGroupBox {
    Q_OBJECT

public:
    PanneauFinCourse(SessionCourse& session, Plateforme& plateforme, QWidget* parent);
    ~PanneauFinCourse() override;

    // The summary of the race just finished, as the session has it.
    void afficher();

signals:
    void journee_demandee();

private:
    SessionCourse& session_;
    Plateforme& plateforme_;
    std::unique_ptr<Ui::PanneauFinCourse> ui_;
};
