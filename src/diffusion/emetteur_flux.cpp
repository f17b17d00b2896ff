#include "diffusion/emetteur_flux.h"

#include <QTcpSocket>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

void fermer_descripteur(qintptr descripteur) {
#ifdef Q_OS_WIN
    ::closesocket(static_cast<SOCKET>(descripteur));
#else
    ::close(static_cast<int>(descripteur));
#endif
}

} // namespace

qintptr EmetteurFlux::dupliquer(qintptr descripteur) {
    if (descripteur < 0)
        return -1;
#ifdef Q_OS_WIN
    // A socket of this process, duplicated for this process: both handles reach the same
    // connection, which ends when the last of them is closed.
    WSAPROTOCOL_INFOW info;
    if (::WSADuplicateSocketW(static_cast<SOCKET>(descripteur), ::GetCurrentProcessId(), &info) != 0)
        return -1;
    const SOCKET copie =
        ::WSASocketW(FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, &info, 0, WSA_FLAG_OVERLAPPED);
    return copie == INVALID_SOCKET ? -1 : static_cast<qintptr>(copie);
#else
    return ::fcntl(static_cast<int>(descripteur), F_DUPFD_CLOEXEC, 0);
#endif
}

EmetteurFlux::EmetteurFlux(qint64 retard_maxi, QObject* parent)
    : QObject(parent), travailleur_(new Travailleur(retard_maxi)) {
    fil_.setObjectName(QStringLiteral("Flux d'événements"));
    travailleur_->moveToThread(&fil_);
    // The streams (children of the worker) go with it, in its thread.
    connect(&fil_, &QThread::finished, travailleur_, &QObject::deleteLater);
    connect(travailleur_, &Travailleur::ferme, this, &EmetteurFlux::ferme);
    fil_.start();
}

EmetteurFlux::~EmetteurFlux() {
    tout_fermer();
    fil_.quit();
    fil_.wait();
}

void EmetteurFlux::ajouter(quint64 id, qintptr descripteur, const QByteArray& debut) {
    QMetaObject::invokeMethod(travailleur_, [t = travailleur_, id, descripteur, debut]() { t->ajouter(id, descripteur, debut); },
                              Qt::QueuedConnection);
}

void EmetteurFlux::envoyer(Message message) {
    QMetaObject::invokeMethod(
        travailleur_, [t = travailleur_, message = std::move(message)]() { t->envoyer(message); }, Qt::QueuedConnection);
}

void EmetteurFlux::retirer(quint64 id) {
    QMetaObject::invokeMethod(travailleur_, [t = travailleur_, id]() { t->fermer(id, false, false); }, Qt::QueuedConnection);
}

void EmetteurFlux::tout_fermer() {
    if (!fil_.isRunning())
        return;
    QMetaObject::invokeMethod(travailleur_, [t = travailleur_]() { t->tout_fermer(); }, Qt::BlockingQueuedConnection);
}

void EmetteurFlux::Travailleur::ajouter(quint64 id, qintptr descripteur, const QByteArray& debut) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descripteur)) {
        delete socket;
        fermer_descripteur(descripteur);
        emit ferme(id, false);
        return;
    }
    flux_.insert(id, socket);
    // The client closed the stream, or sent something on it: either ends it.
    connect(socket, &QTcpSocket::disconnected, this, [this, id]() { fermer(id, true, false); });
    connect(socket, &QTcpSocket::readyRead, this, [this, id]() { fermer(id, true, false); });
    socket->write(debut);
    socket->flush();
}

void EmetteurFlux::Travailleur::envoyer(const Message& message) {
    if (flux_.isEmpty())
        return;
    // The message made once for every stream.
    const QByteArray octets = message();
    const QList<quint64> ids = flux_.keys();
    for (const quint64 id : ids) {
        QTcpSocket* socket = flux_.value(id);
        if (socket->state() != QAbstractSocket::ConnectedState)
            continue;
        // What waits in the socket is what the system did not take: the client is that far
        // behind (messages queued here faster than this thread's loop turns are not).
        socket->flush();
        if (socket->bytesToWrite() > retard_maxi_) {
            fermer(id, true, true);
            continue;
        }
        socket->write(octets);
        socket->flush();
    }
}

void EmetteurFlux::Travailleur::fermer(quint64 id, bool signaler, bool abandonne) {
    QTcpSocket* socket = flux_.take(id);
    if (!socket)
        return;
    socket->disconnect(this);
    // What is still unsent is dropped: the connection ends now.
    socket->abort();
    socket->deleteLater();
    if (signaler)
        emit ferme(id, abandonne);
}

void EmetteurFlux::Travailleur::tout_fermer() {
    const QList<quint64> ids = flux_.keys();
    for (const quint64 id : ids)
        fermer(id, false, false);
}
