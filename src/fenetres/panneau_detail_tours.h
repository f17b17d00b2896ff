#pragma once

#include <QGroupBox>

#include <memory>

class ModeleDetailTours;
class SessionCourse;
namespace Ui {
class PanneauDetailTours;
}

// "Détail des tours du dossard N°": the laps of the bib the session designates (the last
// passage, a ranking line asked for, a best lap clicked), its number in the title.
class PanneauDetailTours : public QGroupBox {
    Q_OBJECT

public:
    PanneauDetailTours(SessionCourse& session, QWidget* parent);
    ~PanneauDetailTours() override;

    // The laps of the bib the session designates now, or nothing.
    void montrer_dossard_courant();

private:
    SessionCourse& session_;
    std::unique_ptr<Ui::PanneauDetailTours> ui_;
    ModeleDetailTours* modele_ = nullptr;
};
