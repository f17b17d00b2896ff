#include "diffusion/serveur_resultats.h"

#include "diffusion/vue_directe.h"
#include "noyau/encodage.h"
#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "noyau/historique.h"
#include "noyau/session_course.h"
#include "noyau/texte.h"

#include <QDir>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>
#include <utility>

using Statut = QHttpServerResponder::StatusCode;

struct ServeurResultats::Reponse {
    Statut statut = Statut::Ok;
    QByteArray type;
    QByteArray corps;
    QList<std::pair<QByteArray, QByteArray>> entetes;
    bool fermer = false;
};

struct ServeurResultats::FichierResultats {
    QString titre;
    QString nom;
    // The file's bytes, none when it cannot be read (`erreur` says so to the public).
    std::optional<QByteArray> octets;
    QString erreur;
    QList<QStringList> lignes;
};

namespace {

const QByteArray TYPE_HTML = QByteArrayLiteral("text/html; charset=utf-8");

// A bare file name, as the program makes them from race data (nom_sans_separateur): no folder,
// no way out of the working folder, whatever the list holds.
bool nom_simple(const QString& nom) {
    return !nom.isEmpty() && nom != QLatin1String(".") && nom != QLatin1String("..") && nom_sans_separateur(nom) == nom;
}

// The charset of a results file's bytes: the program writes Windows-1252; a file whose bytes
// are valid UTF-8 (written by another program) is UTF-8.
QByteArray jeu_de_caracteres(const QByteArray& octets) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString texte = utf8(octets);
    return utf8.hasError() ? QByteArrayLiteral("windows-1252") : QByteArrayLiteral("utf-8");
}

// Content-Disposition of a file sent as an attachment: the name in UTF-8 (RFC 6266), and a plain
// ASCII form for old clients; neither can hold a quote or a line end.
QByteArray piece_jointe(const QString& nom) {
    QByteArray ascii;
    for (const QChar c : nom)
        ascii += (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'"' && c != u'\\') ? char(c.unicode()) : '_';
    return "attachment; filename=\"" + ascii + "\"; filename*=UTF-8''" + QUrl::toPercentEncoding(nom);
}

QString message_demarrage(const QTcpServer& serveur, quint16 port, const QHostAddress& adresse) {
    switch (serveur.serverError()) {
    case QAbstractSocket::AddressInUseError:
        return QStringLiteral("Le port %1 est déjà utilisé par un autre programme : choisissez-en un autre.").arg(port);
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("Le système refuse l’accès au port %1 (les ports au-dessous de 1024 lui sont réservés) : "
                              "choisissez-en un autre.")
            .arg(port);
    case QAbstractSocket::SocketAddressNotAvailableError:
        return QStringLiteral("L’adresse %1 n’appartient pas à cet ordinateur.").arg(adresse.toString());
    default:
        return QStringLiteral("Le serveur ne peut pas écouter sur le port %1 : %2.").arg(port).arg(serveur.errorString());
    }
}

} // namespace

ServeurResultats::ServeurResultats(const SessionCourse& session, Horloge horloge, QObject* parent)
    : ServeurResultats(session, std::move(horloge), Reglages{}, parent) {}

ServeurResultats::ServeurResultats(const SessionCourse& session, Horloge horloge, const Reglages& reglages,
                                   QObject* parent)
    : QAbstractHttpServer(parent), session_(session), horloge_(std::move(horloge)), reglages_(reglages),
      emetteur_(reglages.retard_flux_maxi) {
    // Every change of what the pages show is noted; the message goes out from diffuser(). A
    // passage moves one rider: the message says so. Anything else sends the whole view again.
    connect(&session, &SessionCourse::passage_ajoute, this, &ServeurResultats::noter_passage);
    connect(&session, &SessionCourse::classement_deplace, this, &ServeurResultats::noter_deplacement);
    connect(&session, &SessionCourse::meilleurs_tours_changes, this, &ServeurResultats::marquer_change);
    for (auto signal : {&SessionCourse::passage_insere, &SessionCourse::passage_supprime, &SessionCourse::passage_modifie})
        connect(&session, signal, this, &ServeurResultats::marquer_tout_change);
    for (auto signal : {&SessionCourse::journal_recharge, &SessionCourse::classement_recharge,
                        &SessionCourse::manche_chargee, &SessionCourse::course_choisie})
        connect(&session, signal, this, &ServeurResultats::marquer_tout_change);
    connect(&session, &SessionCourse::phase_changee, this, &ServeurResultats::marquer_tout_change);
    // Another race or another heat: the list of finished heats is asked for again.
    connect(&session, &SessionCourse::course_choisie, this, &ServeurResultats::resultats_changes);
    connect(&session, &SessionCourse::manche_chargee, this, &ServeurResultats::resultats_changes);

    envoi_.setSingleShot(true);
    connect(&envoi_, &QTimer::timeout, this, &ServeurResultats::diffuser);
    battement_.setInterval(reglages_.battement);
    connect(&battement_, &QTimer::timeout, this,
            [this]() { emetteur_.envoyer([]() { return QByteArrayLiteral(":\n\n"); }); });
    connect(&emetteur_, &EmetteurFlux::ferme, this, &ServeurResultats::flux_ferme);
}

ServeurResultats::~ServeurResultats() {
    // The connections go while this object is whole (their destruction is followed here).
    arreter();
}

bool ServeurResultats::demarrer(quint16 port, const QHostAddress& adresse) {
    arreter();
    auto* garde = new GardeConnexions(reglages_.bornes, this);
    if (!garde->listen(adresse, port)) {
        erreur_ = message_demarrage(*garde, port, adresse);
        delete garde;
        return false;
    }
    bind(garde);
    garde_ = garde;
    erreur_.clear();
    return true;
}

void ServeurResultats::arreter() {
    envoi_.stop();
    battement_.stop();
    // The streams' places go with the guard, below.
    emetteur_.tout_fermer();
    flux_.clear();
    vue_a_envoyer_ = false;
    deplacements_.clear();
    dossards_changes_.clear();
    if (!garde_)
        return;
    GardeConnexions* garde = garde_;
    garde_ = nullptr;
    garde->close();
    // Its sockets go with it.
    delete garde;
}

bool ServeurResultats::en_marche() const {
    return garde_ && garde_->isListening();
}

quint16 ServeurResultats::port() const {
    return garde_ ? garde_->serverPort() : 0;
}

int ServeurResultats::nbre_connexions() const {
    return garde_ ? garde_->nbre_connexions() : 0;
}

void ServeurResultats::definir_resultats(SourceResultats source) {
    source_resultats_ = std::move(source);
    resultats_changes();
}

void ServeurResultats::resultats_changes() {
    resultats_.reset();
}

void ServeurResultats::missingHandler(const QHttpServerRequest&, QTcpSocket*) {
    // handleRequest() answers every request.
}

bool ServeurResultats::handleRequest(const QHttpServerRequest& requete, QTcpSocket* socket) {
    const GardeConnexions::Verdict verdict = garde_ ? garde_->requete_complete(socket) : GardeConnexions::Verdict{};
    if (socket->state() != QAbstractSocket::ConnectedState)
        return true;
    // HTTP/1.1 keeps the connection unless the client says "close"; HTTP/1.0 closes it unless
    // the client says "keep-alive". A client that expects the end of the connection to end the
    // answer gets it at once, not at the idle timeout.
    const QByteArray connexion = requete.value(QByteArrayLiteral("connection")).toLower();
    const bool fermer = verdict.http_1_0 ? !connexion.contains("keep-alive") : connexion.contains("close");
    if (verdict.trop_d_entetes) {
        envoyer(requete, socket,
                {Statut::RequestHeaderFieldsTooLarge, TYPE_HTML,
                 page_message(QStringLiteral("Requête refusée"), QStringLiteral("La requête a trop d’en-têtes.")),
                 {},
                 true});
        return true;
    }
    const auto methode = requete.method();
    if (methode != QHttpServerRequest::Method::Get && methode != QHttpServerRequest::Method::Head) {
        envoyer(requete, socket,
                {Statut::MethodNotAllowed, TYPE_HTML,
                 page_message(QStringLiteral("Méthode non autorisée"),
                              QStringLiteral("Ce serveur ne fait que montrer les résultats.")),
                 {{QByteArrayLiteral("Allow"), QByteArrayLiteral("GET, HEAD")}},
                 fermer});
        return true;
    }
    // The path only: a query string is ignored.
    const QString chemin = requete.url().path();
    if (chemin == QLatin1String("/evenements")) {
        ouvrir_flux(requete, socket);
        return true;
    }
    Reponse reponse = repondre(chemin);
    reponse.fermer = reponse.fermer || fermer;
    envoyer(requete, socket, reponse);
    return true;
}

ServeurResultats::Reponse ServeurResultats::repondre(const QString& chemin) {
    if (chemin == QLatin1String("/"))
        return {Statut::Ok, TYPE_HTML,
                page_directe(vue_directe(session_, horloge_(), reglages_.nbre_derniers_passages)), {}, false};
    if (chemin == QLatin1String("/api/classement"))
        return {Statut::Ok, QByteArrayLiteral("application/json; charset=utf-8"),
                QJsonDocument(en_json(vue_directe(session_, horloge_(), reglages_.nbre_derniers_passages)))
                    .toJson(QJsonDocument::Compact),
                {}, false};
    if (chemin == QLatin1String("/resultats")) {
        QList<MancheTerminee> manches;
        for (const FichierResultats& fichier : fichiers_resultats())
            manches << MancheTerminee{fichier.titre, fichier.lignes, fichier.erreur};
        return {Statut::Ok, TYPE_HTML,
                page_resultats(session_.etat().nom_course, manches, session_.classement_journee()), {}, false};
    }
    static const QRegularExpression fichier_csv(QStringLiteral("^/resultats/(0|[1-9][0-9]{0,8})\\.csv$"));
    if (const auto trouve = fichier_csv.match(chemin); trouve.hasMatch()) {
        const qsizetype n = trouve.captured(1).toLongLong();
        const QList<FichierResultats>& fichiers = fichiers_resultats();
        if (n < fichiers.size() && fichiers[n].octets)
            return {Statut::Ok, "text/csv; charset=" + jeu_de_caracteres(*fichiers[n].octets), *fichiers[n].octets,
                    {{QByteArrayLiteral("Content-Disposition"), piece_jointe(fichiers[n].nom)}}, false};
        return {Statut::NotFound, TYPE_HTML,
                page_message(QStringLiteral("Fichier introuvable"),
                             QStringLiteral("Ce fichier de résultats n’existe pas ou ne peut pas être lu.")),
                {}, false};
    }
    return {Statut::NotFound, TYPE_HTML,
            page_message(QStringLiteral("Page introuvable"), QStringLiteral("Cette page n’existe pas sur ce serveur.")),
            {}, false};
}

namespace {

// The headers of every answer.
QList<std::pair<QByteArray, QByteArray>> entetes_communs() {
    return {{QByteArrayLiteral("Content-Security-Policy"), politique_securite()},
            {QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff")},
            {QByteArrayLiteral("Referrer-Policy"), QByteArrayLiteral("no-referrer")},
            // Every page shows the race as it is now.
            {QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store")}};
}

void entetes_communs(QHttpServerResponder& repondeur) {
    for (const auto& [nom, valeur] : entetes_communs())
        repondeur.writeHeader(nom, valeur);
}

// The head of an event stream's answer, as QHttpServerResponder writes a head: the stream has no
// length, it ends when either side closes it.
QByteArray tete_flux() {
    QByteArray tete = QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n");
    for (const auto& [nom, valeur] : entetes_communs())
        tete += nom + ": " + valeur + "\r\n";
    return tete + "\r\n";
}

// A message of the event streams: one `data:` line of JSON, ended by a blank line.
template <typename Vue>
QByteArray message_flux(const Vue& vue) {
    return QByteArrayLiteral("data: ") + QJsonDocument(en_json(vue)).toJson(QJsonDocument::Compact)
        + QByteArrayLiteral("\n\n");
}

} // namespace

void ServeurResultats::envoyer(const QHttpServerRequest& requete, QTcpSocket* socket, const Reponse& reponse) {
    QHttpServerResponder repondeur = makeResponder(requete, socket);
    repondeur.writeStatusLine(reponse.statut);
    repondeur.writeHeader(QByteArrayLiteral("Content-Type"), reponse.type);
    // HEAD: the length of what GET would send, and nothing after the headers.
    repondeur.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(reponse.corps.size()));
    entetes_communs(repondeur);
    for (const auto& [nom, valeur] : reponse.entetes)
        repondeur.writeHeader(nom, valeur);
    repondeur.writeHeader(QByteArrayLiteral("Connection"),
                          reponse.fermer ? QByteArrayLiteral("close") : QByteArrayLiteral("keep-alive"));
    repondeur.writeBody(requete.method() == QHttpServerRequest::Method::Head ? QByteArray() : reponse.corps);
    if (reponse.fermer) {
        // Nothing more is read from it: the answer goes out, then the connection closes.
        QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        socket->disconnectFromHost();
    }
}

void ServeurResultats::ouvrir_flux(const QHttpServerRequest& requete, QTcpSocket* socket) {
    if (requete.method() == QHttpServerRequest::Method::Head) {
        QHttpServerResponder repondeur = makeResponder(requete, socket);
        repondeur.writeStatusLine(Statut::Ok);
        repondeur.writeHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/event-stream"));
        entetes_communs(repondeur);
        repondeur.writeBody(QByteArray());
        return;
    }
    // The streams already open get the changes not sent yet first: the next message of changes
    // then starts from the view this one gets now.
    if (envoi_.isActive()) {
        envoi_.stop();
        diffuser();
    }
    // The connection goes to the streams' thread, with the head, the browser's delay before it
    // comes back after a cut (2 s) and the race as it is; this socket is closed, the connection
    // stays open through the duplicate. Out of descriptors, the page falls back on polling.
    const qintptr copie = EmetteurFlux::dupliquer(socket->socketDescriptor());
    if (copie < 0) {
        garde_->couper(socket);
        return;
    }
    const quint64 id = ++dernier_flux_;
    garde_->confier(socket, id);
    emetteur_.ajouter(id, copie, tete_flux() + QByteArrayLiteral("retry: 2000\n\n")
                                 + message_flux(vue_directe(session_, horloge_(), reglages_.nbre_derniers_passages)));
    flux_.insert(id);
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    socket->abort();
    if (!battement_.isActive())
        battement_.start();
}

void ServeurResultats::flux_ferme(quint64 id, bool abandonne) {
    if (!flux_.remove(id))
        return;
    if (garde_)
        garde_->liberer(id);
    if (abandonne)
        ++flux_abandonnes_;
    if (flux_.isEmpty())
        battement_.stop();
}

namespace {


// Past this many riders moved or changed before a message, the whole view is about as short as
// the changes and simpler to apply: it is sent instead.
constexpr qsizetype changements_maxi = 64;

} // namespace

void ServeurResultats::noter_passage(int j) {
    if (flux_.isEmpty())
        return;
    const qint32 dossard = session_.journal()[j].dossard;
    if (!vue_a_envoyer_ && !dossards_changes_.contains(dossard))
        dossards_changes_ << dossard;
    noter_fin();
}

void ServeurResultats::noter_deplacement(int de, int vers) {
    if (flux_.isEmpty())
        return;
    if (!vue_a_envoyer_ && de != vers)
        deplacements_ << std::pair{session_.pilotes()[vers].dossard, vers};
    noter_fin();
}

void ServeurResultats::noter_fin() {
    if (deplacements_.size() + dossards_changes_.size() > changements_maxi) {
        vue_a_envoyer_ = true;
        deplacements_.clear();
        dossards_changes_.clear();
    }
    marquer_change();
}

void ServeurResultats::marquer_tout_change() {
    if (flux_.isEmpty())
        return;
    vue_a_envoyer_ = true;
    deplacements_.clear();
    dossards_changes_.clear();
    marquer_change();
}

void ServeurResultats::marquer_change() {
    // Nobody follows: a stream opened later gets the race as it is then.
    if (flux_.isEmpty() || envoi_.isActive())
        return;
    // The first change after a quiet spell goes out at the next turn of the event loop; those
    // that follow it closely wait for the end of the interval and go out together.
    const qint64 ecoule = dernier_envoi_.isValid() ? dernier_envoi_.elapsed() : reglages_.regroupement.count();
    envoi_.start(static_cast<int>(std::max<qint64>(0, reglages_.regroupement.count() - ecoule)));
}

void ServeurResultats::diffuser() {
    const bool vue = vue_a_envoyer_;
    const QList<std::pair<qint32, int>> deplacements = std::exchange(deplacements_, {});
    const QList<qint32> dossards = std::exchange(dossards_changes_, {});
    vue_a_envoyer_ = false;
    if (flux_.isEmpty())
        return;
    // What the message says is taken here; its JSON is made in the streams' thread.
    if (vue) {
        emetteur_.envoyer([vue = vue_directe(session_, horloge_(), reglages_.nbre_derniers_passages)]() {
            return message_flux(vue);
        });
    } else {
        emetteur_.envoyer([changements = changements_directs(session_, horloge_(), reglages_.nbre_derniers_passages,
                                                             deplacements, dossards)]() { return message_flux(changements); });
    }
    ++messages_;
    dernier_envoi_.start();
}

const QList<ServeurResultats::FichierResultats>& ServeurResultats::fichiers_resultats() {
    if (resultats_)
        return *resultats_;
    QList<FichierResultats> fichiers;
    const QList<ResultatPublie> publies = source_resultats_ ? source_resultats_() : QList<ResultatPublie>();
    const QString dossier = session_.etat().repertoire_travail;
    for (const ResultatPublie& publie : publies) {
        FichierResultats fichier;
        fichier.titre = publie.titre;
        fichier.nom = publie.fichier_csv;
        try {
            if (!nom_simple(publie.fichier_csv) || dossier.isEmpty())
                throw ErreurTrelvane(QString());
            fichier.octets = lire_octets(QDir(dossier).filePath(publie.fichier_csv));
            for (const QString& ligne : decouper_lignes(decoder_fichier(*fichier.octets, publie.fichier_csv)))
                if (!ligne_blanche(ligne))
                    fichier.lignes << champs_csv(ligne);
        } catch (const ErreurTrelvane&) {
            // The public is not told the machine's folders.
            fichier.octets.reset();
            fichier.lignes.clear();
            fichier.erreur = QStringLiteral("Le fichier de ces résultats ne peut pas être lu pour l’instant.");
        }
        fichiers << fichier;
    }
    resultats_ = std::move(fichiers);
    return *resultats_;
}
