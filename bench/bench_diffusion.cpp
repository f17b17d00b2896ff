// A passage with the live-results server running, followed by no page or by 200 pages (event
// streams on loopback sockets, their clients in a thread of their own, as phones are outside the
// program), in a heat of 40 riders (a usual
// heat) or of 1,000 (the large heat of the other benchmarks), every rider already ranked:
//
// - BM_Passage: SessionCourse::enregistrer_passage alone (the history line synced, the rider
//   moved in the ranking, the server told), the streams open and quiet: the message waits (the
//   interval between messages is set to an hour). The passage must cost the same with 200
//   streams as with none: the server only marks its view stale.
// - BM_PassageDiffuse: the passage and the turn of the event loop that sends the change (the
//   interval set to 0): the message of what changed (the rider moved and his line) made once and
//   handed to the streams' thread. With no stream, that turn finds nothing to do. It must cost
//   the race window's thread (the CPU time counted) about the same with 200 streams as with
//   none, at 40 riders as at 1,000. Not timed: the streams' thread writing the message and the
//   clients reading it, before the next passage. (That traffic between two passages leaves the
//   caches cold: it also shows in the timed part.)
// - BM_Message: the message of the whole view alone (the one a stream gets when it opens, or
//   after a correction), made from the session (the view, its JSON); it counts its size in bytes.
//
// The race's files are written in a temporary directory ($TMPDIR, else /tmp).

#include "diffusion/serveur_resultats.h"
#include "diffusion/vue_directe.h"
#include "noyau/fichiers_durables.h"
#include "noyau/planning.h"
#include "noyau/session_course.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <vector>

namespace {

const QDateTime depart(QDate(2026, 6, 14), QTime(9, 0, 0));

// The clients of the event stream, in their own thread: each counts the messages it has read
// whole (each ends with a blank line; the first block is the stream's "retry:" line).
class Abonnes : public QObject {
public:
    // Opens `nombre` streams to `port`, each from an address of its own, as phones are (the
    // server bounds the connections of one address); the whole of 127.0.0.0/8 is the loopback.
    void ouvrir(int nombre, quint16 port) {
        QMetaObject::invokeMethod(
            this,
            [this, nombre, port]() {
                blocs_ = std::vector<std::atomic<qint64>>(static_cast<std::size_t>(nombre));
                for (int i = 0; i < nombre; ++i) {
                    auto* socket = new QTcpSocket(this);
                    socket->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i)), 0);
                    socket->connectToHost(QHostAddress::LocalHost, port);
                    socket->write("GET /evenements HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
                    connect(socket, &QTcpSocket::readyRead, this,
                            [this, socket, i, fin_en_ligne = false]() mutable { lire(*socket, blocs_[i], fin_en_ligne); });
                }
            },
            Qt::BlockingQueuedConnection);
    }

    // Every client has read `blocs` blocks.
    bool a_jour(qint64 blocs) const {
        for (const auto& lus : blocs_)
            if (lus.load() < blocs)
                return false;
        return true;
    }

private:
    static void lire(QTcpSocket& socket, std::atomic<qint64>& blocs, bool& fin_en_ligne) {
        const QByteArray octets = socket.readAll();
        for (const char c : octets) {
            if (c == '\n') {
                if (fin_en_ligne)
                    ++blocs;
                fin_en_ligne = true;
            } else {
                fin_en_ligne = false;
            }
        }
    }

    std::vector<std::atomic<qint64>> blocs_;
};

// Turns the event loop until `condition` holds; false after 10 s.
template <typename Condition>
bool attendre(Condition condition) {
    QElapsedTimer chrono;
    chrono.start();
    while (!condition()) {
        if (chrono.hasExpired(10000))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// A heat of `nbre_pilotes` riders, started, every rider through the line once.
struct MancheLancee {
    QTemporaryDir dossier;
    QTemporaryDir donnees;
    SessionCourse session{donnees.path()};
    qint32 temps = 0;

    explicit MancheLancee(int nbre_pilotes) {
        const QString rep = dossier.path() + QLatin1Char('/');
        QStringList engages;
        for (int d = 1; d <= nbre_pilotes; ++d)
            engages << QStringLiteral("%1;Quad;Senior;M;Pilote %1;450 cm3;0").arg(d);
        reecrire_fichier(rep + QStringLiteral("Engagés"), engages);
        reecrire_fichier(rep + NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés")});
        reecrire_fichier(rep + QStringLiteral("course.cfg"),
                         {QStringLiteral("Banc"), rep + QStringLiteral("Engagés"), rep, QStringLiteral("Sprint")});
        session.choisir_course(rep + QStringLiteral("course.cfg"));
        session.valider_course();
        session.demarrer(depart);
        for (int d = 1; d <= nbre_pilotes; ++d)
            session.enregistrer_passage(d, temps += 50);
    }
};

void passages(benchmark::State& state, bool diffuser) {
    const int nbre_pilotes = static_cast<int>(state.range(0));
    const int nbre_flux = static_cast<int>(state.range(1));
    MancheLancee manche(nbre_pilotes);
    SessionCourse& session = manche.session;
    qint32& temps = manche.temps;

    // Every change its own message, sent at the next turn of the loop; or none during the measure.
    ServeurResultats::Reglages reglages;
    reglages.regroupement = diffuser ? std::chrono::milliseconds(0) : std::chrono::milliseconds(3600 * 1000);
    reglages.battement = std::chrono::hours(1);
    QDateTime maintenant = depart.addSecs(3600);
    ServeurResultats serveur(session, [&maintenant]() { return maintenant; }, reglages);
    if (!serveur.demarrer(0, QHostAddress::LocalHost)) {
        state.SkipWithError("le serveur ne demarre pas");
        return;
    }
    QThread fil;
    auto* abonnes = new Abonnes;
    abonnes->moveToThread(&fil);
    QObject::connect(&fil, &QThread::finished, abonnes, &QObject::deleteLater);
    fil.start();
    const auto fin = qScopeGuard([&fil]() {
        fil.quit();
        fil.wait();
    });
    abonnes->ouvrir(nbre_flux, serveur.port());
    // The "retry:" line and the race as it is (the head ends with CR LF CR LF: not counted).
    const auto tous_a_jour = [abonnes](qint64 blocs) { return abonnes->a_jour(blocs); };
    qint64 attendus = 2;
    if (!attendre([&]() { return serveur.nbre_flux() == nbre_flux && tous_a_jour(attendus); })) {
        state.SkipWithError("les flux ne sont pas ouverts");
        return;
    }

    for (auto _ : state) {
        const quint64 messages = serveur.nbre_messages();
        temps += 50;
        session.enregistrer_passage(1 + (temps / 50) % nbre_pilotes, temps);
        if (!diffuser)
            continue;
        QCoreApplication::processEvents();
        while (nbre_flux > 0 && serveur.nbre_messages() == messages)
            QCoreApplication::processEvents();
        state.PauseTiming();
        ++attendus;
        if (nbre_flux > 0 && !attendre([&]() { return tous_a_jour(attendus); })) {
            state.SkipWithError("un client n'a pas recu le message");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    if (session.journal().taille() != nbre_pilotes + static_cast<int>(state.iterations()))
        state.SkipWithError("des passages n'ont pas ete enregistres");
}

void BM_Passage(benchmark::State& state) {
    passages(state, false);
}

void BM_PassageDiffuse(benchmark::State& state) {
    passages(state, true);
}

void BM_Message(benchmark::State& state) {
    MancheLancee manche(static_cast<int>(state.range(0)));
    const QDateTime maintenant = depart.addSecs(3600);
    qsizetype taille = 0;
    for (auto _ : state) {
        const QByteArray json = QJsonDocument(en_json(vue_directe(manche.session, maintenant, 6))).toJson(QJsonDocument::Compact);
        taille = json.size();
        benchmark::DoNotOptimize(json.constData());
    }
    state.counters["octets_message"] = static_cast<double>(taille + 8);
}

} // namespace

BENCHMARK(BM_Message)->ArgNames({"pilotes"})->Arg(40)->Arg(1000)->Unit(benchmark::kMicrosecond);
// Both passage benchmarks over the same heats: 40 or 1,000 riders, with no stream or 200.
void heats_et_flux(benchmark::internal::Benchmark* b) {
    b->ArgNames({"pilotes", "flux"})->ArgsProduct({{40, 1000}, {0, 200}})->Iterations(300)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_Passage)->Apply(heats_et_flux);
BENCHMARK(BM_PassageDiffuse)->Apply(heats_et_flux);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
