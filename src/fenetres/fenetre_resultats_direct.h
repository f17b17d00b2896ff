#pragma once

#include <QDialog>
#include <QStringList>

class Plateforme;
class QLabel;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class ServeurResultats;

// The live results on the spectators' phones: starts and stops the web server of the race,
// sets its port (kept in the settings), and shows the address of each network interface of
// the machine as a link with its QR code. Opened from "Affichage" > "Résultats en direct…";
// not modal, so that the bib entry keeps its keys while it is open.
class TFenetre_resultats_direct : public QDialog {
    Q_OBJECT

public:
    TFenetre_resultats_direct(ServeurResultats& serveur, Plateforme& plateforme, QWidget* parent = nullptr);

    // The setting of the port and its default.
    static const QString cle_port;
    static constexpr int port_defaut = 8080;
    static int port_regle(const Plateforme& plateforme);

    // The addresses at which the phones reach the server on `port`: one "http://address:port/"
    // per IPv4 address of a network interface that is up (the loopback left out), or the
    // loopback's alone when the machine is on no network.
    static QStringList adresses(quint16 port);

    // After a resume: the server started again on the port it served when the program stopped
    // while it served the race now resumed. Why it could not start, empty otherwise.
    QString reprendre();
    // The setting that keeps, from one run to the next, whether the server serves:
    // {race name, working folder, its port, or "" when stopped}.
    static const QString cle_reprise;

signals:
    // The server started (the first address, for the public display) or stopped (empty).
    void adresse_changee(const QString& adresse);

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    void Boutton_demarrerClick();
    void Boutton_arreterClick();
    void afficher_etat();
    // Keeps in the settings the port served, or none (see cle_reprise).
    void noter_etat();

    ServeurResultats& serveur_;
    Plateforme& plateforme_;
    QSpinBox* Edit_port = nullptr;
    QPushButton* Boutton_demarrer = nullptr;
    QPushButton* Boutton_arreter = nullptr;
    QLabel* Label_etat = nullptr;
    QWidget* Groupe_adresses = nullptr;
    QVBoxLayout* lignes_adresses_ = nullptr;
};
