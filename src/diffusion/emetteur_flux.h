#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QThread>

#include <functional>

class QTcpSocket;

// The event streams of the live-results server, written from a thread of their own.
//
// Writing one message to 200 phones costs a few microseconds per socket (Qt's buffer, the
// socket's write notifier registered and removed with the event dispatcher, the system call):
// about a millisecond per passage, in the race window's own event loop if the streams lived
// there. So once a stream is open, its connection is handed over here: the server gives a
// duplicate of the socket's descriptor with the stream's first bytes and drops its own socket,
// and from then on a message costs the caller one queued call, whatever the number of streams;
// even the message's bytes are made here, from a copy of what it says.
//
// A stream ends when its client closes it or sends anything (a stream carries nothing from the
// client), when its client does not read (more than `retard_maxi` bytes wait in its socket), or
// when the caller removes it; ferme() says so, from this object's thread to the caller's.
class EmetteurFlux : public QObject {
    Q_OBJECT

public:
    // `retard_maxi`: a stream whose socket holds more than this, unsent, is closed.
    explicit EmetteurFlux(qint64 retard_maxi, QObject* parent = nullptr);
    // Closes every stream and stops the thread.
    ~EmetteurFlux() override;

    // A duplicate of the connection's descriptor, -1 when the system refuses one (out of
    // descriptors). The duplicate is the caller's to hand to ajouter().
    static qintptr dupliquer(qintptr descripteur);

    // Takes over stream `id` on `descripteur` (a duplicate, owned from now on) and sends it
    // `debut` (the answer's head and the race as it is).
    void ajouter(quint64 id, qintptr descripteur, const QByteArray& debut);
    // Sends the bytes that `message` makes (in this object's thread, once) to every stream,
    // after what was sent before. Nothing is made when no stream is open.
    using Message = std::function<QByteArray()>;
    void envoyer(Message message);
    // Closes stream `id` (no ferme() for it).
    void retirer(quint64 id);
    // Closes every stream, and returns once they are closed (no ferme() for them).
    void tout_fermer();

signals:
    // Stream `id` was closed by its client or, `abandonne`, because its client did not read.
    void ferme(quint64 id, bool abandonne);

private:
    class Travailleur;

    QThread fil_;
    Travailleur* travailleur_;
};

// The streams themselves, in the emitter's thread.
class EmetteurFlux::Travailleur : public QObject {
    Q_OBJECT

public:
    explicit Travailleur(qint64 retard_maxi) : retard_maxi_(retard_maxi) {}

    void ajouter(quint64 id, qintptr descripteur, const QByteArray& debut);
    void envoyer(const Message& message);
    // `signaler`: ferme() is emitted for it.
    void fermer(quint64 id, bool signaler, bool abandonne);
    void tout_fermer();

signals:
    void ferme(quint64 id, bool abandonne);

private:
    qint64 retard_maxi_;
    QHash<quint64, QTcpSocket*> flux_;
};
