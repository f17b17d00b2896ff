#pragma once

#include "decodeur/reglages_decodeur.h"
#include "decodeur/trame_decodeur.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

class QTcpServer;
class QTcpSocket;

// A transponder decoder for the tests, the benchmarks and trying the program by hand. It serves
// one protocol to one client on the loopback address only (a new client takes the place of the
// former one), and keeps every passing it made, numbered 1, 2, 3…, as a decoder keeps them in
// its memory. Its faults are the ones a link at the line has: passings lost on the way (a
// resend gives them back), passings sent twice, the link cut for a while.
//
// Binary protocol: RESEND requests are served from its memory and GET_TIME requests answered
// with its clock. Text protocol: it just sends lines; the numbers stay its own.
class SimulateurDecodeur : public QObject {
    Q_OBJECT

public:
    explicit SimulateurDecodeur(ReglagesDecodeur::Protocole protocole, QObject* parent = nullptr);
    ~SimulateurDecodeur() override;

    // Listens on 127.0.0.1, on the port given or, with 0, on one the system chooses.
    bool ecouter(quint16 port = 0);
    quint16 port() const;
    bool client_present() const;

    // Its clock, in microseconds (the tests set it; the program moves it on in real time).
    void regler_heure(qint64 heure_us) { heure_us_ = heure_us; }
    qint64 heure() const { return heure_us_; }

    // A passing: numbered, kept, and sent at once to the client unless the link is cut, there is
    // no client, or the passing is one to lose. Returns its number.
    quint32 passer(quint32 transpondeur, qint64 heure_us);
    const QList<PassageDecodeur>& memoire() const { return memoire_; }

    // The next n passings are kept but not sent (a resend gives them).
    void perdre(int n) { a_perdre_ = qMax(0, n); }
    int passages_a_perdre() const { return a_perdre_; }
    // The next n passings are sent twice.
    void dupliquer(int n) { a_dupliquer_ = qMax(0, n); }
    int passages_a_dupliquer() const { return a_dupliquer_; }
    // Closes the client's connection; until retablir(), a client that connects is closed at
    // once, and the passings made are kept, not sent.
    void couper();
    void retablir();
    bool coupe() const { return coupe_; }
    // Raw bytes to the client (a corrupt record, a stray line).
    void envoyer_brut(const QByteArray& octets);

    // The RESEND requests served.
    int renvois() const { return renvois_; }

signals:
    void client_connecte();
    void client_deconnecte();
    void renvoi_demande(quint32 depuis, quint32 jusqua);

private:
    void accepter();
    void lire_demandes();
    void liberer_client();
    void envoyer_passage(const PassageDecodeur& passage);

    ReglagesDecodeur::Protocole protocole_;
    QTcpServer* serveur_;
    QPointer<QTcpSocket> client_;
    LecteurTrames lecteur_;
    QList<PassageDecodeur> memoire_;
    qint64 heure_us_ = 0;
    int a_perdre_ = 0;
    int a_dupliquer_ = 0;
    bool coupe_ = false;
    int renvois_ = 0;
};

// The passings of a heat: riders with transponders 1001, 1002, …, each doing his laps at his own
// pace around the mean lap (a few per cent apart) with a small jitter per lap, all the same
// from one run to the next for a given seed. In time order, numbered 1, 2, 3… in that order.
QList<PassageDecodeur> passages_de_manche(int nbre_pilotes, int nbre_tours, qint64 depart_us,
                                          qint64 tour_moyen_us, quint32 graine);
