#pragma once

#include <QWidget>

class ModeleClassement;
class ModeleClassementPublic;
class Plateforme;
class QLabel;
class QTimer;
class SessionCourse;
class VueClassementPublic;

// The public display: a second window for a screen that riders and spectators see. The race
// and heat names, the running chronometer, the heat's best lap, the scratch ranking (rank, bib,
// name, laps, last lap, best lap) and the last passages (bib, name, time, the most recent
// first, in rows under the ranking), in type that reads from metres away and fills the window at
// any size (the ranking spreads over several columns when that makes it larger). Once the race
// is over it says so in place of the chronometer, under the race's name. It follows the race session: the ranking through a model of its own (only the lines that
// changed are drawn again) and the passages as the race session announces them, the chronometer
// (the session's, at the platform's clock) and the names 25 times a second. It reads no other
// window. It never takes the keyboard focus: the bib entry keeps it.
//
// It shows a heat's timing (ranking, passages, best lap) only from the heat's start to its
// end: once a heat has ended, nothing of it remains; the next heat's name shows, over an
// empty display until that heat starts (the same when the race is over).
class TFenetre_affichage_public : public QWidget {
    Q_OBJECT

public:
    TFenetre_affichage_public(const SessionCourse& session, Plateforme& plateforme, QWidget* parent = nullptr);

    // Full screen on the screen it stands on, or back to a window.
    void basculer_plein_ecran();

    // The address of the live results, with its QR code, in the bottom right corner while the
    // web server runs; an empty address takes them away.
    void afficher_adresse_directe(const QString& adresse);

    // After a resume: the display opened again as it was (in a window or full screen) when the
    // program stopped while it showed the race now resumed; left as it is otherwise.
    void reprendre();
    // The setting that keeps, from one run to the next, whether the display is open and how:
    // {race name, working folder, "fenetre" | "plein_ecran" | "" when closed}.
    static const QString cle_reprise;

    // How many of the last passages the band at the bottom shows, and how many per row.
    static constexpr int nbre_derniers_passages = 6;
    static constexpr int passages_par_rangee = 2;

signals:
    // The window was closed or hidden.
    void cachee();

protected:
    void resizeEvent(QResizeEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    // Keeps in the settings how the display is now (see cle_reprise).
    void noter_etat(bool ouverte);
    void suivre();
    // The display follows the heat's phase: its timing shown only while it is on the track
    // (SessionCourse::manche_en_piste()).
    void suivre_manche();
    void afficher_derniers_passages();
    void ajuster_polices();
    void ajuster_derniers_passages();

    ModeleClassementPublic* modele_classement = nullptr;
    QLabel* Label_course = nullptr;
    QLabel* Label_manche = nullptr;
    QLabel* Label_chrono = nullptr;
    QLabel* Label_meilleur_tour = nullptr;
    QLabel* Label_titre_passages = nullptr;
    QLabel* Label_derniers_passages = nullptr;
    QLabel* Label_code_direct = nullptr;
    QLabel* Label_adresse_directe = nullptr;
    VueClassementPublic* classement = nullptr;

    const SessionCourse& session_;
    Plateforme& plateforme_;
    ModeleClassement* classement_session_ = nullptr;
    QTimer* suivi_ = nullptr;
};

// The ranking of the public display, drawn line by line from its model.
class VueClassementPublic : public QWidget {
    Q_OBJECT

public:
    VueClassementPublic(const ModeleClassementPublic& modele, QWidget* parent = nullptr);

    // The lines it shows.
    const ModeleClassementPublic& modele() const { return modele_; }
    // The layout of the moment: lines shown, columns of lines, and the type's pixel size.
    int nbre_colonnes() const { return colonnes_; }
    int taille_police() const { return taille_police_; }
    // How many ranking lines are shown (the first ones); none while the lines are hidden.
    int nbre_lignes_montrees() const;
    // Shows the ranking's lines, or hides them all (no heat being timed).
    void montrer_lignes(bool montrer);
    bool lignes_montrees() const { return montrer_lignes_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void calculer_disposition();
    QRect rectangle_ligne(int ligne) const;

    const ModeleClassementPublic& modele_;
    int colonnes_ = 1;
    int lignes_par_colonne_ = 1;
    int taille_police_ = 12;
    bool montrer_lignes_ = true;
};
