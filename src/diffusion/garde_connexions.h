#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>

#include <chrono>

class QTcpSocket;

// The bounds that keep the live-results server safe from a slow, broken or hostile client.
struct BornesConnexions {
    // Connections open at once; one more is closed as soon as it is accepted.
    int clients_maxi = 256;
    // Connections open at once from one address, well below clients_maxi: one client that opens
    // connections again and again takes a few places, never every place (the phones of the public
    // always find some free).
    int clients_par_adresse = 32;
    // Header lines of a request; a request with more is answered 431 and its connection closed.
    int entetes_maxi = 64;
    // The request line and header lines of a request, in bytes: past this the connection is
    // closed at once, before the HTTP server's parser buffers any more of it.
    qint64 octets_tete_maxi = 16 * 1024;
    // What follows a request's head before the request is complete (a body): closed past this.
    qint64 octets_corps_maxi = 16 * 1024;
    // A connection that brings no complete request for this long is closed (event streams,
    // handed over, are not watched for this).
    std::chrono::milliseconds inactivite{30000};
};

// The listening socket of the live-results server, bound to its QAbstractHttpServer, and the
// guard of every connection it accepts.
//
// Qt's HTTP server (6.4) reads a request's line and headers into memory until their end,
// however long they are, and keeps a connection open as long as the client does. So every
// socket is made here and watched before the server sees it: its bytes are counted as they
// arrive, ahead of the server's parser (this guard's readyRead handler is connected first, and
// looks with peek() without consuming anything), and the connection is cut as soon as a bound is
// passed. Nothing here waits on a socket: a slow client costs nothing while it is silent.
class GardeConnexions : public QTcpServer {
    Q_OBJECT

public:
    explicit GardeConnexions(const BornesConnexions& bornes, QObject* parent = nullptr);
    ~GardeConnexions() override;

    // What the guard saw of a whole request.
    struct Verdict {
        // More header lines than the bound: refused, the connection closed.
        bool trop_d_entetes = false;
        // The request line ends with "HTTP/1.0" (such a client keeps the connection only when
        // it asks to).
        bool http_1_0 = false;
    };
    // The HTTP server has read a whole request on `socket`: what the guard says of it. The
    // connection's idle clock starts again, and its counts start again for the next request
    // (from the bytes already received after this one, if any).
    Verdict requete_complete(QTcpSocket* socket);
    // `socket` now carries event stream `id`, handed over to another owner that will close it:
    // the guard forgets the socket (its owner deletes it) but still counts the connection, for
    // its address and in all, until liberer(id).
    void confier(QTcpSocket* socket, quint64 id);
    // Event stream `id` ended: its place is free.
    void liberer(quint64 id);
    // The connection ends now, whatever it was doing.
    void couper(QTcpSocket* socket);

    int nbre_connexions() const { return static_cast<int>(suivis_.size() + confies_.size()); }

protected:
    void incomingConnection(qintptr descripteur) override;

private:
    // What the guard knows of one connection.
    struct Suivi {
        // Since the connection opened, or since its last complete request.
        QElapsedTimer depuis;
        // The client's address (an IPv4 address mapped into IPv6 as plain IPv4).
        QHostAddress adresse;
        // Bytes at the front of the socket's buffer that were counted already.
        qint64 deja_comptes = 0;
        // The request being received.
        qint64 octets_tete = 0;
        qint64 octets_corps = 0;
        int lignes = 0;
        bool commencee = false;
        bool ligne_vide = true;
        bool tete_finie = false;
        bool trop_d_entetes = false;
        // The last characters of the request line (its protocol version), while it is read.
        QByteArray fin_ligne_requete;
        bool http_1_0 = false;
    };

    void arrivee(QTcpSocket* socket);
    // Counts `octets` into the request being received; false when a bound that closes the
    // connection is passed.
    bool compter(Suivi& suivi, QByteArrayView octets) const;
    void balayer();
    // One connection fewer from `adresse`.
    void decompter(const QHostAddress& adresse);

    BornesConnexions bornes_;
    QHash<QTcpSocket*, Suivi> suivis_;
    // The event streams handed over, by id: their client's address.
    QHash<quint64, QHostAddress> confies_;
    // Connections open per client address.
    QHash<QHostAddress, int> par_adresse_;
    QTimer balayage_;
};
