#pragma once

#include <QGroupBox>

#include <memory>

class ModeleDetailTours;
class Rafraichissement;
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
    // The session's designations as they come, the laps shown once per turn of the event loop.
    Rafraichissement* rafraichissement_ = nullptr;
};
