#pragma once

#include <QGroupBox>

#include <memory>

class QPushButton;
class SessionCourse;
namespace Ui {
class PanneauCommandesManche;
}

// The heat's run controls, "En Course": the heat's name, Start and Arrivée, Reprise and Stop
// (which take their places once the heat is halted), "Faux départ" under them, and "Imprime
// Classement", which the window sets under the panel. What each one shows and offers follows
// from the session alone, in suivre_session(); the window runs what the operator asks.
class PanneauCommandesManche : public QGroupBox {
    Q_OBJECT

public:
    PanneauCommandesManche(SessionCourse& session, QWidget* parent);
    ~PanneauCommandesManche() override;

    // "Imprime Classement", made here, set by the window in its column.
    QPushButton* bouton_feuille() const { return bouton_feuille_; }
    // The controls as the session's phase has them: before the halt Start (offered while the
    // heat waits) and Arrivée (while it is timed); once halted Reprise (unless its results are
    // written) and Stop; "Faux départ" from Start to the first passage; "Imprime Classement"
    // while a heat is on the track, and between heats once one has ended (the day's standings).
    void suivre_session();

signals:
    void start_demande();
    void arrivee_demandee();
    void reprise_demandee();
    void stop_demande();
    void faux_depart_demande();
    void feuille_demandee();

private:
    SessionCourse& session_;
    std::unique_ptr<Ui::PanneauCommandesManche> ui_;
    QPushButton* start_ = nullptr;
    QPushButton* arrivee_ = nullptr;
    QPushButton* reprise_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* faux_depart_ = nullptr;
    QPushButton* bouton_feuille_ = nullptr;
};
