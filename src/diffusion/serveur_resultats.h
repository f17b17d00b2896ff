#pragma once

#include "diffusion/emetteur_flux.h"
#include "diffusion/garde_connexions.h"
#include "diffusion/pages.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class SessionCourse;
class QTcpSocket;

// A finished heat as the results page lists it: its title and the name of its results file
// (CSV) in the race's working folder.
struct ResultatPublie {
    QString titre;
    QString fichier_csv;
};

// The live-results web server: a view of the race session, like the windows, for the phones of
// the public on the local network. It is off until demarrer() is called.
//
//   /                   the live page: race, heat, running chronometer, scratch ranking (rank,
//                       bib, name, laps, last lap, best lap) and the last passages; its script
//                       follows /evenements and polls /api/classement while the stream fails
//   /evenements         server-sent events: one `data:` JSON message per change of the race
//                       (a burst of changes makes one message), a comment line now and then to
//                       keep the stream open. The first message of a stream carries the whole
//                       view ("type": "vue"), as does the one after a correction or a new heat;
//                       a passage's carries what changed ("type": "changements": the riders
//                       that moved and the lines whose figures changed), whatever the size of
//                       the heat
//   /api/classement     the live view as JSON
//   /resultats          every finished heat of the race: its ranking and a link to its file
//   /resultats/<n>.csv  the results file of heat n of that list
//
// Only GET and HEAD are answered (405 otherwise); any other path is 404. No path of a request
// reaches the file system: a results file is read from the race's working folder under the name
// the list of finished heats gives. The connections are bounded (see BornesConnexions), and a
// change of the race costs the same whatever the number of pages open: it only notes what changed,
// one timer turn makes the message once, and the event streams' own thread (EmetteurFlux) writes
// it to every stream.
class ServeurResultats : public QAbstractHttpServer {
    Q_OBJECT

public:
    using Horloge = std::function<QDateTime()>;
    using SourceResultats = std::function<QList<ResultatPublie>()>;

    struct Reglages {
        BornesConnexions bornes;
        // At most one message per this interval on the event streams.
        std::chrono::milliseconds regroupement{200};
        // A comment line on every event stream this often, so that nothing between the phone
        // and the server closes a quiet stream.
        std::chrono::milliseconds battement{15000};
        // An event stream whose client does not read (its socket holds more than this, unsent)
        // is closed.
        qint64 retard_flux_maxi = 1024 * 1024;
        // How many of the last passages the pages show.
        int nbre_derniers_passages = 6;
    };

    // `horloge`: the time of day (the platform's clock), for the chronometer.
    ServeurResultats(const SessionCourse& session, Horloge horloge, QObject* parent = nullptr);
    ServeurResultats(const SessionCourse& session, Horloge horloge, const Reglages& reglages,
                     QObject* parent = nullptr);
    ~ServeurResultats() override;

    // Listens on `port` of `adresse` (0: a port the system chooses). Restarts when already
    // running. False when the system refuses, with the reason in French in erreur().
    bool demarrer(quint16 port, const QHostAddress& adresse = QHostAddress::Any);
    // Stops listening and closes every connection.
    void arreter();
    bool en_marche() const;
    // The port listened on, 0 when stopped.
    quint16 port() const;
    // Why the last demarrer() failed (empty after a success).
    const QString& erreur() const { return erreur_; }

    // The race session it serves.
    const SessionCourse& session() const { return session_; }

    // Where the list of the race's finished heats comes from (none: an empty list).
    void definir_resultats(SourceResultats source);

    // Connections open, event streams among them, messages sent to the streams (a message sent
    // to several streams counts once), streams closed because their client did not read.
    int nbre_connexions() const;
    int nbre_flux() const { return static_cast<int>(flux_.size()); }
    quint64 nbre_messages() const { return messages_; }
    quint64 nbre_flux_abandonnes() const { return flux_abandonnes_; }

public slots:
    // The list of finished heats changed (a heat's results written).
    void resultats_changes();

protected:
    bool handleRequest(const QHttpServerRequest& requete, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& requete, QTcpSocket* socket) override;

private:
    struct Reponse;
    struct FichierResultats;

    Reponse repondre(const QString& chemin);
    void envoyer(const QHttpServerRequest& requete, QTcpSocket* socket, const Reponse& reponse);
    void ouvrir_flux(const QHttpServerRequest& requete, QTcpSocket* socket);
    // The race changed: a message to the streams soon. marquer_tout_change(): one with the whole
    // view (a correction, another heat, another phase).
    void marquer_change();
    void marquer_tout_change();
    void noter_passage(int j);
    void noter_deplacement(int de, int vers);
    // After a change noted: the whole view instead when the changes grow long; a message soon.
    void noter_fin();
    void diffuser();
    // Stream `id` ended (its client left, or did not read).
    void flux_ferme(quint64 id, bool abandonne);
    // The finished heats, their files read once per change of the list.
    const QList<FichierResultats>& fichiers_resultats();

    const SessionCourse& session_;
    Horloge horloge_;
    Reglages reglages_;
    QPointer<GardeConnexions> garde_;
    QString erreur_;
    SourceResultats source_resultats_;
    std::optional<QList<FichierResultats>> resultats_;

    // The open event streams, written by the emitter's thread.
    EmetteurFlux emetteur_;
    QSet<quint64> flux_;
    quint64 dernier_flux_ = 0;
    // What changed since the last message to the streams.
    bool vue_a_envoyer_ = false;
    QList<std::pair<qint32, int>> deplacements_;
    QList<qint32> dossards_changes_;
    QTimer envoi_;
    QTimer battement_;
    QElapsedTimer dernier_envoi_;
    quint64 messages_ = 0;
    quint64 flux_abandonnes_ = 0;
};
