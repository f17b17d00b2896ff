#pragma once

// A plain HTTP client over a QTcpSocket on the loopback address, for the live-results server's
// tests: the server runs in the same thread, so every wait turns the event loop (QTest::qWaitFor)
// and is bounded in time; nothing here blocks on a socket.

#include "diffusion/serveur_resultats.h"
#include "noyau/fichiers_durables.h"
#include "noyau/planning.h"
#include "noyau/session_course.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// One answer as it came: status (0 when none came), header fields (names in lower case), body.
struct ReponseHttp {
    int statut = 0;
    QMap<QByteArray, QByteArray> entetes;
    QByteArray corps;

    QByteArray entete(const QByteArray& nom) const { return entetes.value(nom.toLower()); }
};

class ClientHttp {
public:
    // `depuis`: the loopback address the client connects from (127.0.0.1 when null; the whole of
    // 127.0.0.0/8 is the loopback, so that a test has as many client addresses as it needs).
    explicit ClientHttp(quint16 port, const QHostAddress& depuis = {}) {
        if (!depuis.isNull())
            socket_.bind(depuis, 0);
        socket_.connectToHost(QHostAddress::LocalHost, port);
    }

    QTcpSocket& socket() { return socket_; }
    bool connecte(int ms = 3000) {
        return QTest::qWaitFor([this]() { return socket_.state() == QAbstractSocket::ConnectedState; }, ms);
    }
    // The server closed the connection (within `ms`).
    bool fermee(int ms = 3000) {
        return QTest::qWaitFor([this]() { return socket_.state() == QAbstractSocket::UnconnectedState; }, ms);
    }
    void envoyer(const QByteArray& octets) { socket_.write(octets); }
    void envoyer_requete(const QByteArray& methode, const QByteArray& chemin, const QByteArray& entetes = {}) {
        envoyer(methode + ' ' + chemin + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + entetes + "\r\n");
    }

    // The next answer on the connection: its head, then as many bytes as its Content-Length
    // says (none for the answer to a HEAD, `tete_seule`). Status 0 when the connection closed
    // or `ms` passed first.
    ReponseHttp lire(bool tete_seule = false, int ms = 3000) {
        ReponseHttp reponse;
        qsizetype fin_tete = -1;
        if (!attendre([&]() { return (fin_tete = recus_.indexOf("\r\n\r\n")) >= 0; }, ms))
            return reponse;
        const QList<QByteArray> lignes = recus_.left(fin_tete).split('\n');
        const QList<QByteArray> statut = lignes.value(0).trimmed().split(' ');
        for (qsizetype i = 1; i < lignes.size(); ++i) {
            const qsizetype deux_points = lignes[i].indexOf(':');
            if (deux_points > 0)
                reponse.entetes.insert(lignes[i].left(deux_points).trimmed().toLower(),
                                       lignes[i].mid(deux_points + 1).trimmed());
        }
        const qsizetype debut = fin_tete + 4;
        const qsizetype longueur = tete_seule ? 0 : reponse.entete("content-length").toLongLong();
        if (!attendre([&]() { return recus_.size() >= debut + longueur; }, ms))
            return ReponseHttp{};
        reponse.statut = statut.value(1).toInt();
        reponse.corps = recus_.mid(debut, longueur);
        recus_.remove(0, debut + longueur);
        return reponse;
    }

    // The next message of an event stream (what follows "data: "), empty when none came in `ms`.
    // Comment lines are skipped.
    QByteArray message(int ms = 3000) {
        QByteArray donnees;
        attendre(
            [&]() {
                qsizetype fin;
                while ((fin = recus_.indexOf("\n\n")) >= 0) {
                    const QByteArray bloc = recus_.left(fin);
                    recus_.remove(0, fin + 2);
                    for (const QByteArray& ligne : bloc.split('\n'))
                        if (ligne.startsWith("data: "))
                            donnees += ligne.mid(6);
                    if (!donnees.isEmpty())
                        return true;
                }
                return false;
            },
            ms);
        return donnees;
    }
    // Everything received and not read yet.
    QByteArray& recus() {
        recus_ += socket_.readAll();
        return recus_;
    }

private:
    template <typename Condition>
    bool attendre(Condition condition, int ms) {
        return QTest::qWaitFor(
            [&]() {
                recus_ += socket_.readAll();
                return condition();
            },
            ms);
    }

    QTcpSocket socket_;
    QByteArray recus_;
};

// One request on a connection of its own.
inline ReponseHttp requete(quint16 port, const QByteArray& methode, const QByteArray& chemin,
                           const QByteArray& entetes = {}) {
    ClientHttp client(port);
    client.envoyer_requete(methode, chemin, entetes);
    return client.lire(methode == "HEAD");
}

inline QJsonObject json(const QByteArray& octets) {
    return QJsonDocument::fromJson(octets).object();
}

// A race in a temporary folder, its first heat loaded and running since `depart`, followed by a
// live-results server listening on the loopback address on a port the system chose. The clock
// the server reads is `maintenant`, set by the test.
struct CourseEnDirect {
    QTemporaryDir dossier;
    QTemporaryDir donnees;
    const QDateTime depart{QDate(2026, 6, 14), QTime(14, 0, 0)};
    QDateTime maintenant = depart;
    std::unique_ptr<SessionCourse> session;
    std::unique_ptr<ServeurResultats> serveur;

    // The entrants lines of the heat ("bib;discipline;category;genre;name;machine;points").
    explicit CourseEnDirect(const QStringList& engages = {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
                                                          QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0"),
                                                          QStringLiteral("21;Quad;Senior;M;Cédric Noël;450 cm3;0")},
                            const ServeurResultats::Reglages& reglages = {},
                            const QString& nom_course = QStringLiteral("Trophée")) {
        reecrire_fichier(rep() + QStringLiteral("Engagés"), engages);
        reecrire_fichier(rep() + NOM_FICHIER_PLANNING,
                         {QStringLiteral("Manche 1;Engagés"), QStringLiteral("Manche 2;Engagés")});
        reecrire_fichier(rep() + QStringLiteral("course.cfg"),
                         {nom_course, rep() + QStringLiteral("Engagés"), rep(), QStringLiteral("Sprint")});
        session = std::make_unique<SessionCourse>(donnees.path());
        session->choisir_course(rep() + QStringLiteral("course.cfg"));
        session->valider_course();
        session->demarrer(depart);
        serveur = std::make_unique<ServeurResultats>(*session, [this]() { return maintenant; }, reglages);
        serveur->demarrer(0, QHostAddress::LocalHost);
    }
    ~CourseEnDirect() {
        serveur.reset();
        session.reset();
    }

    QString rep() const { return dossier.path() + QLatin1Char('/'); }
    quint16 port() const { return serveur->port(); }
    QJsonObject classement() { return json(requete(port(), "GET", "/api/classement").corps); }
};
