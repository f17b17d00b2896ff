#include "diffusion/garde_connexions.h"

#include <QByteArrayView>
#include <QTcpSocket>

#include <algorithm>

namespace {

// The address that counts for the bound per client: an IPv4 client reached through an IPv6
// socket is the same client as over IPv4.
QHostAddress adresse_client(const QTcpSocket& socket) {
    const QHostAddress adresse = socket.peerAddress();
    bool ipv4 = false;
    const quint32 v4 = adresse.toIPv4Address(&ipv4);
    return ipv4 ? QHostAddress(v4) : adresse;
}

} // namespace

GardeConnexions::GardeConnexions(const BornesConnexions& bornes, QObject* parent)
    : QTcpServer(parent), bornes_(bornes) {
    // As many connections may wait to be accepted as may be open: a crowd of phones opening the
    // page at the start of a heat is not made to wait for the system's retries.
    setListenBacklogSize(bornes_.clients_maxi);
    // Idle connections are looked for a few times per timeout, and at least once a second.
    const auto pas = std::clamp(bornes_.inactivite / 4, std::chrono::milliseconds(10), std::chrono::milliseconds(1000));
    balayage_.setInterval(pas);
    connect(&balayage_, &QTimer::timeout, this, &GardeConnexions::balayer);
}

GardeConnexions::~GardeConnexions() {
    // The sockets go before the guard's own members (their destruction is followed here).
    const QList<QTcpSocket*> sockets = suivis_.keys();
    qDeleteAll(sockets);
}

void GardeConnexions::incomingConnection(qintptr descripteur) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descripteur)) {
        delete socket;
        return;
    }
    const QHostAddress adresse = adresse_client(*socket);
    int& de_l_adresse = par_adresse_[adresse];
    if (nbre_connexions() >= bornes_.clients_maxi || de_l_adresse >= bornes_.clients_par_adresse) {
        if (de_l_adresse == 0)
            par_adresse_.remove(adresse);
        socket->abort();
        delete socket;
        return;
    }
    ++de_l_adresse;
    Suivi& suivi = suivis_[socket];
    suivi.depuis.start();
    suivi.adresse = adresse;
    // Connected before the HTTP server's own handler (it connects its own when the socket is
    // handed over below): the bytes are counted before its parser reads them.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { arrivee(socket); });
    connect(socket, &QObject::destroyed, this, [this, socket]() {
        const auto fini = suivis_.find(socket);
        if (fini == suivis_.end())
            return;
        decompter(fini->adresse);
        suivis_.erase(fini);
    });
    addPendingConnection(socket);
    if (!balayage_.isActive())
        balayage_.start();
}

void GardeConnexions::arrivee(QTcpSocket* socket) {
    const auto suivi = suivis_.find(socket);
    if (suivi == suivis_.end())
        return;
    // The bytes not yet read by the server's parser; those at the front were counted already
    // when the parser left them behind after a complete request.
    const qint64 disponibles = socket->bytesAvailable();
    const qint64 nouveaux = disponibles - suivi->deja_comptes;
    if (nouveaux > 0) {
        const QByteArray octets = socket->peek(disponibles);
        if (!compter(*suivi, QByteArrayView(octets).sliced(std::min<qint64>(suivi->deja_comptes, octets.size())))) {
            couper(socket);
            return;
        }
    }
    // The parser now reads everything there is (it stops early only at the end of a request,
    // and requete_complete() then counts what it left).
    suivi->deja_comptes = 0;
}

bool GardeConnexions::compter(Suivi& suivi, QByteArrayView octets) const {
    for (qsizetype i = 0; i < octets.size(); ++i) {
        if (suivi.tete_finie) {
            suivi.octets_corps += octets.size() - i;
            return suivi.octets_corps <= bornes_.octets_corps_maxi;
        }
        if (++suivi.octets_tete > bornes_.octets_tete_maxi)
            return false;
        const char c = octets[i];
        // Like the parser, the blank characters before a request line are skipped.
        if (!suivi.commencee) {
            if (c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\v')
                continue;
            suivi.commencee = true;
        }
        // The request line's version: its last characters.
        if (suivi.lignes == 0 && c != '\n' && c != '\r') {
            suivi.fin_ligne_requete += c;
            if (suivi.fin_ligne_requete.size() > 8)
                suivi.fin_ligne_requete.remove(0, 1);
        }
        if (c == '\n') {
            if (suivi.lignes == 0)
                suivi.http_1_0 = suivi.fin_ligne_requete == "HTTP/1.0";
            // An empty line after the request line ends the head.
            if (suivi.ligne_vide && suivi.lignes >= 1) {
                suivi.tete_finie = true;
                continue;
            }
            ++suivi.lignes;
            if (suivi.lignes - 1 > bornes_.entetes_maxi)
                suivi.trop_d_entetes = true;
            suivi.ligne_vide = true;
        } else if (c != '\r') {
            suivi.ligne_vide = false;
        }
    }
    return true;
}

GardeConnexions::Verdict GardeConnexions::requete_complete(QTcpSocket* socket) {
    const auto suivi = suivis_.find(socket);
    if (suivi == suivis_.end())
        return {};
    const Verdict verdict{suivi->trop_d_entetes, suivi->http_1_0};
    const QHostAddress adresse = suivi->adresse;
    *suivi = Suivi{};
    suivi->adresse = adresse;
    suivi->depuis.start();
    // What the client sent after this request (the next one, sent without waiting) is still in
    // the socket: it is the beginning of the next request.
    if (const qint64 reste = socket->bytesAvailable(); reste > 0) {
        if (!compter(*suivi, QByteArrayView(socket->peek(reste)))) {
            couper(socket);
            return verdict;
        }
        suivi->deja_comptes = reste;
        // The server's parser reads again only when new bytes arrive: it is told now that some
        // are waiting, once the current request's answer is written.
        QTimer::singleShot(0, socket, [socket]() {
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() > 0)
                emit socket->readyRead();
        });
    }
    return verdict;
}

void GardeConnexions::confier(QTcpSocket* socket, quint64 id) {
    const auto suivi = suivis_.find(socket);
    if (suivi == suivis_.end())
        return;
    confies_.insert(id, suivi->adresse);
    suivis_.erase(suivi);
    QObject::disconnect(socket, nullptr, this, nullptr);
}

void GardeConnexions::liberer(quint64 id) {
    if (const auto confie = confies_.find(id); confie != confies_.end()) {
        decompter(*confie);
        confies_.erase(confie);
    }
}

void GardeConnexions::decompter(const QHostAddress& adresse) {
    if (const auto compte = par_adresse_.find(adresse); compte != par_adresse_.end() && --*compte <= 0)
        par_adresse_.erase(compte);
}

void GardeConnexions::couper(QTcpSocket* socket) {
    // Nobody reads from it any more (the server's parser above all): the connection ends here.
    // The HTTP server deletes the socket once it is disconnected.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    socket->abort();
}

void GardeConnexions::balayer() {
    const QList<QTcpSocket*> sockets = suivis_.keys();
    for (QTcpSocket* socket : sockets) {
        const auto suivi = suivis_.constFind(socket);
        if (suivi != suivis_.cend() && suivi->depuis.hasExpired(bornes_.inactivite.count()))
            couper(socket);
    }
    if (suivis_.isEmpty())
        balayage_.stop();
}
