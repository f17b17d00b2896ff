// The decoder's streams read by the program: what a decoder sends in a heat, and a resend of a
// whole heat arriving at once after the link came back.
//
// - BM_LectureTrames / BM_LectureLignes: the passings of a heat (1,000 riders, 10 laps: 10,000
//   passings) in the binary records or the text lines, cut into reads of 1,460 bytes (a TCP
//   segment), read to passings. Figures per passing and per byte.
// - BM_Copie: the physical floor, the same bytes copied read by read into one buffer.
// - BM_SimulateurBoucleLocale: the whole way on the loopback address: the simulated decoder
//   sends a resend of the 10,000 passings, a socket client reads and decodes them.

#include "decodeur/protocole_texte.h"
#include "decodeur/trame_decodeur.h"
#include "simulateur_decodeur.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

namespace {

constexpr qsizetype SEGMENT = 1460;

const QList<PassageDecodeur>& manche() {
    static const QList<PassageDecodeur> passages =
        passages_de_manche(1000, 10, 36'000'000'000, 90'000'000, 1);
    return passages;
}

QByteArray flux_binaire() {
    QByteArray octets;
    for (const PassageDecodeur& passage : manche())
        octets += trame_passage(passage);
    return octets;
}

QByteArray flux_texte() {
    QByteArray octets;
    for (const PassageDecodeur& passage : manche())
        octets += ligne_passage(passage.transpondeur, passage.heure_us);
    return octets;
}

template <typename Lecteur>
void lire_par_segments(benchmark::State& etat, const QByteArray& octets) {
    qsizetype lus = 0;
    for (auto _ : etat) {
        Lecteur lecteur;
        lus = 0;
        for (qsizetype debut = 0; debut < octets.size(); debut += SEGMENT) {
            lecteur.ajouter(QByteArrayView(octets).sliced(debut, qMin(SEGMENT, octets.size() - debut)));
            while (const auto suivant = lecteur.suivant()) {
                benchmark::DoNotOptimize(*suivant);
                ++lus;
            }
        }
    }
    if (lus != manche().size())
        etat.SkipWithError("des passages manquent");
    etat.SetItemsProcessed(etat.iterations() * lus);
    etat.SetBytesProcessed(etat.iterations() * octets.size());
}

void BM_LectureTrames(benchmark::State& etat) {
    lire_par_segments<LecteurTrames>(etat, flux_binaire());
}
BENCHMARK(BM_LectureTrames)->Unit(benchmark::kMillisecond);

void BM_LectureLignes(benchmark::State& etat) {
    lire_par_segments<LecteurLignesDecodeur>(etat, flux_texte());
}
BENCHMARK(BM_LectureLignes)->Unit(benchmark::kMillisecond);

void BM_Copie(benchmark::State& etat) {
    const QByteArray octets = flux_binaire();
    for (auto _ : etat) {
        QByteArray copie;
        for (qsizetype debut = 0; debut < octets.size(); debut += SEGMENT)
            copie.append(QByteArrayView(octets).sliced(debut, qMin(SEGMENT, octets.size() - debut)));
        benchmark::DoNotOptimize(copie.data());
    }
    etat.SetItemsProcessed(etat.iterations() * manche().size());
    etat.SetBytesProcessed(etat.iterations() * octets.size());
}
BENCHMARK(BM_Copie)->Unit(benchmark::kMillisecond);

void BM_SimulateurBoucleLocale(benchmark::State& etat) {
    SimulateurDecodeur simulateur(ReglagesDecodeur::Protocole::Binaire);
    if (!simulateur.ecouter()) {
        etat.SkipWithError("le simulateur n'écoute pas");
        return;
    }
    simulateur.couper(); // the heat is made without a client, kept in the decoder's memory
    for (const PassageDecodeur& passage : manche())
        simulateur.passer(passage.transpondeur, passage.heure_us);
    simulateur.retablir();
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, simulateur.port());
    QElapsedTimer attente;
    attente.start();
    while (!simulateur.client_present() && attente.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!simulateur.client_present()) {
        etat.SkipWithError("le client ne s'est pas connecté");
        return;
    }
    const qsizetype nombre = manche().size();
    for (auto _ : etat) {
        LecteurTrames lecteur;
        qsizetype lus = 0;
        client.write(demande_renvoi(1, quint32(nombre)));
        attente.restart();
        while (lus < nombre && attente.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            lecteur.ajouter(client.readAll());
            while (const auto enregistrement = lecteur.suivant())
                lus += lire_passage(*enregistrement).has_value();
        }
        if (lus != nombre) {
            etat.SkipWithError("des passages manquent");
            return;
        }
    }
    etat.SetItemsProcessed(etat.iterations() * nombre);
}
BENCHMARK(BM_SimulateurBoucleLocale)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
