/*
 * Plays the decoder's side of one TCP link: passer() numbers a passing, keeps it in memory_, then
 * sends it unless a fault or the absence of a client prevents it. Requests come in through
 * lire_demandes(), which answers from that same memory, so a passing lost or made during a cut can
 * still be fetched. A client leaves through liberer_client(), whether replaced, gone or cut off;
 * the destructor alone closes it silently. A separate function draws a whole heat in advance from
 * a seed.
 */
#include "simulateur_decodeur.h"

#include "decodeur/protocole_texte.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

SimulateurDecodeur::SimulateurDecodeur(ReglagesDecodeur::Protocole protocole, QObject* parent)
    : QObject(parent), protocole_(protocole), serveur_(new QTcpServer(this)) {
    connect(serveur_, &QTcpServer::newConnection, this, &SimulateurDecodeur::accepter);
}

SimulateurDecodeur::~SimulateurDecodeur() {
    // The client goes without a signal: nobody listens to a simulator being destroyed.
    if (client_) {
        // abort() makes a connected socket emit disconnected; left connected, that signal would
        // run liberer_client() and emit from an object being destroyed.
        client_->disconnect(this);
        client_->abort();
    }
}

bool SimulateurDecodeur::ecouter(quint16 port) {
    return serveur_->listen(QHostAddress::LocalHost, port);
}

quint16 SimulateurDecodeur::port() const {
    return serveur_->serverPort();
}

bool SimulateurDecodeur::client_present() const {
    return client_ && client_->state() == QAbstractSocket::ConnectedState;
}

void SimulateurDecodeur::accepter() {
    while (QTcpSocket* nouveau = serveur_->nextPendingConnection()) {
        if (coupe_) {
            nouveau->abort();
            nouveau->deleteLater();
            continue;
        }
        // The former client goes first, so listeners get client_deconnecte before the
        // client_connecte of the new one.
        liberer_client();
        client_ = nouveau;
        // A fresh reader drops any half-received frame of the former client, which would otherwise
        // be joined to the first bytes of this one.
        lecteur_ = LecteurTrames();
        connect(nouveau, &QTcpSocket::readyRead, this, &SimulateurDecodeur::lire_demandes);
        connect(nouveau, &QTcpSocket::disconnected, this, [this, nouveau] {
            // A socket already replaced must not take the present client down with it.
            if (client_ == nouveau)
                liberer_client();
        });
        emit client_connecte();
    }
}

void SimulateurDecodeur::liberer_client() {
    if (!client_)
        return;
    QTcpSocket* ancien = client_;
    // Cleared before the abort and the signal: a handler that asks sees no client, and a nested
    // call returns at once.
    client_ = nullptr;
    ancien->disconnect(this);
    ancien->abort();
    // Deletion is deferred because this can run inside a signal of that very socket, such as
    // disconnected.
    ancien->deleteLater();
    emit client_deconnecte();
}

void SimulateurDecodeur::lire_demandes() {
    if (!client_)
        return;
    const QByteArray octets = client_->readAll();
    // The text protocol has no requests: what a client writes is ignored.
    if (protocole_ != ReglagesDecodeur::Protocole::Binaire)
        return;
    lecteur_.ajouter(octets);
    while (const std::optional<EnregistrementDecodeur> enregistrement = lecteur_.suivant()) {
        if (const std::optional<QPair<quint32, quint32>> plage = lire_demande_renvoi(*enregistrement)) {
            ++renvois_;
            emit renvoi_demande(plage->first, plage->second);
            // Both bounds are included: 3 to 5 resends three passings, and a reversed range none.
            // Resends bypass passer(), so they use up neither the loss nor the duplication
            // counter.
            for (const PassageDecodeur& passage : std::as_const(memoire_))
                if (passage.numero >= plage->first && passage.numero <= plage->second)
                    envoyer_passage(passage);
        } else if (enregistrement->type == ENREGISTREMENT_HEURE && enregistrement->champs.isEmpty()) {
            envoyer_brut(trame_heure(heure_us_));
        }
        // The signal handlers may have cut the link.
        if (!client_)
            return;
    }
}

void SimulateurDecodeur::envoyer_passage(const PassageDecodeur& passage) {
    envoyer_brut(protocole_ == ReglagesDecodeur::Protocole::Binaire
                     ? trame_passage(passage)
                     : ligne_passage(passage.transpondeur, passage.heure_us));
}

void SimulateurDecodeur::envoyer_brut(const QByteArray& octets) {
    if (client_present())
        client_->write(octets);
}

quint32 SimulateurDecodeur::passer(quint32 transpondeur, qint64 heure_us) {
    PassageDecodeur passage;
    // Taken before the append, so the first passing gets 1 and the number is always its index in
    // memory_ plus one.
    passage.numero = quint32(memoire_.size() + 1);
    passage.transpondeur = transpondeur;
    passage.heure_us = heure_us;
    passage.force = 120;
    passage.impacts = 30;
    memoire_.append(passage);
    // Returning before the counters keeps the faults for passings that would really have gone out.
    if (coupe_ || !client_present())
        return passage.numero;
    // Loss comes before duplication: with 2 to lose and 1 to duplicate, two passings are dropped
    // and the third is sent twice.
    if (a_perdre_ > 0) {
        --a_perdre_;
        return passage.numero;
    }
    envoyer_passage(passage);
    if (a_dupliquer_ > 0) {
        --a_dupliquer_;
        envoyer_passage(passage);
    }
    return passage.numero;
}

void SimulateurDecodeur::couper() {
    // Set before the client is released, so handlers of client_deconnecte already see the link as
    // cut.
    coupe_ = true;
    liberer_client();
}

void SimulateurDecodeur::retablir() {
    coupe_ = false;
}

QList<PassageDecodeur> passages_de_manche(int nbre_pilotes, int nbre_tours, qint64 depart_us,
                                          qint64 tour_moyen_us, quint32 graine) {
    QRandomGenerator hasard(graine);
    QList<PassageDecodeur> passages;
    passages.reserve(qsizetype(qMax(0, nbre_pilotes)) * qMax(0, nbre_tours));
    for (int pilote = 0; pilote < nbre_pilotes; ++pilote) {
        // Each rider's pace: within 4 % of the mean lap; each lap within 2 % of his pace.
        const double allure = tour_moyen_us * (0.96 + 0.08 * hasard.generateDouble());
        qint64 heure = depart_us;
        for (int tour = 0; tour < nbre_tours; ++tour) {
            // For a mean lap of 60 s, the pace lies between 57.6 and 62.4 s, and a lap between
            // about 56.4 and 63.6 s. Laps add up, so a rider's times rise.
            heure += qint64(allure * (0.98 + 0.04 * hasard.generateDouble()));
            PassageDecodeur passage;
            passage.transpondeur = quint32(1001 + pilote);
            passage.heure_us = heure;
            passages.append(passage);
        }
    }
    // Riders crossing at the same microsecond keep their rider order, so a seed gives the same
    // numbering again.
    std::stable_sort(passages.begin(), passages.end(), [](const PassageDecodeur& a, const PassageDecodeur& b) {
        return a.heure_us < b.heure_us;
    });
    for (qsizetype i = 0; i < passages.size(); ++i)
        passages[i].numero = quint32(i + 1);
    return passages;
}
