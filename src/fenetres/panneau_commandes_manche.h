#pragma once

#include <QGroupBox>

#include <memory>

class QListWidget;
class QPushButton;
class SessionCourse;
namespace Ui {
class PanneauCommandesManche;
}

// The heat's run controls, "En Course": the heat's name, Start and Arrivée, Reprise and Stop
// (which take their places once the heat is halted), "Faux départ" under them, and "Imprime
// Classement" and the list of heats to run, which the window sets under the panel. What each one shows and offers follows
// from the session alone, in suivre_session(); the window runs what the operator asks.
class PanneauCommandesManche : public QGroupBox {
    Q_OBJECT

public:
    PanneauCommandesManche(SessionCourse& session, QWidget* parent);
    ~PanneauCommandesManche() override;

    // "Imprime Classement" and the heats still to run, made here, set by the window in its
    // column.
    QPushButton* bouton_feuille() const { return bouton_feuille_; }
    QListWidget* liste_manches() const { return liste_manches_; }
    // The list of heats sized to its first heats whole in the type of the moment (again when the
    // high contrast changes it).
    void ajuster_liste_manches();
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

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // The heats to come, by their names, nothing chosen in the list; its first heats whole
    // however their names wrap.
    void afficher_manches();

    SessionCourse& session_;
    std::unique_ptr<Ui::PanneauCommandesManche> ui_;
    QPushButton* start_ = nullptr;
    QPushButton* arrivee_ = nullptr;
    QPushButton* reprise_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* faux_depart_ = nullptr;
    QPushButton* bouton_feuille_ = nullptr;
    QListWidget* liste_manches_ = nullptr;
};
