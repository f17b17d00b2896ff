// The simulated decoder on the loopback address, read by a plain socket client: passings sent as
// they are made, its clock, and its faults (a cut link, lost and duplicated passings) with the
// resend requests that mend them.

#include "decodeur/protocole_texte.h"
#include "simulateur_decodeur.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

namespace {

// The longest any wait may last; a wait ends as soon as its condition holds, so only a failing
// test takes this long.
constexpr int DELAI_MS = 5000;

// A client of the binary protocol: its socket and the records it has read.
class ClientBinaire {
public:
    // Waits for the simulator's side of the connection too, not just the socket's: a passing made
    // before the simulator has its client would not be sent to it. The wait turns the event loop
    // that both ends need.
    bool connecter(SimulateurDecodeur& simulateur) {
        socket_.connectToHost(QHostAddress::LocalHost, simulateur.port());
        return QTest::qWaitFor([&] { return simulateur.client_present(); }, DELAI_MS)
               && socket_.state() == QAbstractSocket::ConnectedState;
    }

    // The simulator reads these bytes only when the event loop next turns, so a wait must follow
    // before its answer can be checked.
    void envoyer(const QByteArray& octets) {
        socket_.write(octets);
        socket_.flush();
    }

    // Waits until `n` passings in all have come, or the time runs out; returns those that came.
    QList<PassageDecodeur> attendre_passages(qsizetype n) {
        // What came is returned even when the time runs out: the caller's checks say what is missing.
        static_cast<void>(QTest::qWaitFor([&] {
            lire();
            // The list is never emptied, so n counts from the client's creation: after 3 passings,
            // waiting for 4 more means asking for 7.
            return passages_.size() >= n;
        }, DELAI_MS));
        return passages_;
    }

    // Gives the last time read, or nothing if none came. The value is kept once read, so a second
    // request on the same client would not wait for its own answer.
    std::optional<qint64> attendre_heure() {
        static_cast<void>(QTest::qWaitFor([&] {
            lire();
            return heure_.has_value();
        }, DELAI_MS));
        return heure_;
    }

    QTcpSocket& socket() { return socket_; }
    const LecteurTrames& lecteur() const { return lecteur_; }

private:
    // One read may bring part of a record or several; the reader keeps the rest for the next call.
    // Each record is tried as a passing, then as a time, and one that is neither is ignored.
    void lire() {
        lecteur_.ajouter(socket_.readAll());
        while (const std::optional<EnregistrementDecodeur> enregistrement = lecteur_.suivant()) {
            if (const std::optional<PassageDecodeur> passage = lire_passage(*enregistrement))
                passages_.append(*passage);
            else if (const std::optional<qint64> heure = lire_heure_decodeur(*enregistrement))
                heure_ = heure;
        }
    }

    QTcpSocket socket_;
    LecteurTrames lecteur_;
    QList<PassageDecodeur> passages_;
    std::optional<qint64> heure_;
};

// Keeps the order of arrival and the duplicates, which is what the fault tests compare.
QList<quint32> numeros(const QList<PassageDecodeur>& passages) {
    QList<quint32> liste;
    for (const PassageDecodeur& p : passages)
        liste.append(p.numero);
    return liste;
}

} // namespace

TEST(SimulateurDecodeur, PassageArriveDecode) {
    SimulateurDecodeur simulateur(ReglagesDecodeur::Protocole::Binaire);
    ASSERT_TRUE(simulateur.ecouter());
    ClientBinaire client;
    ASSERT_TRUE(client.connecter(simulateur));
    // Numbers start at 1 and are given when the passing is made, before the client has read
    // anything.
    EXPECT_EQ(simulateur.passer(1003, 36'125'432'000), 1u);
    EXPECT_EQ(simulateur.passer(1004, 36'126'000'000), 2u);
    const QList<PassageDecodeur> passages = client.attendre_passages(2);
    ASSERT_EQ(passages.size(), 2);
    EXPECT_EQ(passages[0].numero, 1u);
    EXPECT_EQ(passages[0].transpondeur, 1003u);
    EXPECT_EQ(passages[0].heure_us, 36'125'432'000);
    EXPECT_EQ(passages[1].transpondeur, 1004u);
    // The whole records must match, so every compared field survives the trip through the binary
    // form.
    EXPECT_EQ(passages, simulateur.memoire());
}

TEST(SimulateurDecodeur, HeureDemandee) {
    SimulateurDecodeur simulateur(ReglagesDecodeur::Protocole::Binaire);
    ASSERT_TRUE(simulateur.ecouter());
    ClientBinaire client;
    ASSERT_TRUE(client.connecter(simulateur));
    // 12:00:00.123456, with microseconds that a reply cut to the millisecond would lose.
    simulateur.regler_heure(43'200'123'456);
    client.envoyer(demande_heure());
    EXPECT_EQ(client.attendre_heure(), 43'200'123'456);
}

TEST(SimulateurDecodeur, CoupureRetablissementEtRenvoi) {
    SimulateurDecodeur simulateur(ReglagesDecodeur::Protocole::Binaire);
    ASSERT_TRUE(simulateur.ecouter());
    // A spy records only what is emitted after its creation, so both come before the cut.
    QSignalSpy deconnexions(&simulateur, &SimulateurDecodeur::client_deconnecte);
    QSignalSpy renvois(&simulateur, &SimulateurDecodeur::renvoi_demande);
    // Held by pointer so that it can be replaced after the cut by a client with an empty list and
    // a new socket.
    auto client = std::make_unique<ClientBinaire>();
    ASSERT_TRUE(client->connecter(simulateur));
    simulateur.passer(1001, 1'000'000);
    ASSERT_EQ(client->attendre_passages(1).size(), 1);

    simulateur.couper();
    // Checked without a wait: the signal must have been emitted by the time couper() returns. The
    // client's socket learns of it only once the event loop turns.
    EXPECT_EQ(deconnexions.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return client->socket().state() == QAbstractSocket::UnconnectedState; }, DELAI_MS));
    // Passings made during the cut still take numbers 2 and 3 and stay in the simulator's memory,
    // ready for a resend.
    simulateur.passer(1002, 2'000'000);
    simulateur.passer(1003, 3'000'000);
    // While cut, a client that comes is turned away: its connection is closed at once.
    QTcpSocket refuse;
    // QTcpSocket reports a close by the other end as an error, so this sees the refusal even if
    // the connection was briefly made.
    QSignalSpy fermeture(&refuse, &QTcpSocket::errorOccurred);
    refuse.connectToHost(QHostAddress::LocalHost, simulateur.port());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fermeture.isEmpty(); }, DELAI_MS));
    EXPECT_FALSE(simulateur.client_present());

    simulateur.retablir();
    client = std::make_unique<ClientBinaire>();
    ASSERT_TRUE(client->connecter(simulateur));
    simulateur.passer(1004, 4'000'000);
    // Only 4 comes on reconnection: the missed passings are not sent unasked, and the jump in the
    // numbers is the client's only sign of them.
    ASSERT_EQ(numeros(client->attendre_passages(1)), QList<quint32>{4});
    client->envoyer(demande_renvoi(2, 3));
    const QList<PassageDecodeur> passages = client->attendre_passages(3);
    // Resent passings keep their first numbers but arrive after 4, so arrival order is not number
    // order. Both ends of the requested range are included.
    EXPECT_EQ(numeros(passages), (QList<quint32>{4, 2, 3}));
    // value() gives a default passing when the index is missing, so a short list fails the check
    // instead of stopping the program.
    EXPECT_EQ(passages.value(1).transpondeur, 1002u);
    EXPECT_EQ(passages.value(2).heure_us, 3'000'000);
    // One request counts once, however many passings it brings back.
    EXPECT_EQ(simulateur.renvois(), 1);
    ASSERT_EQ(renvois.size(), 1);
    EXPECT_EQ(renvois[0][0].toUInt(), 2u);
    EXPECT_EQ(renvois[0][1].toUInt(), 3u);
}

TEST(SimulateurDecodeur, PerdusRenvoyesEtDoublons) {
    SimulateurDecodeur simulateur(ReglagesDecodeur::Protocole::Binaire);
    ASSERT_TRUE(simulateur.ecouter());
    ClientBinaire client;
    ASSERT_TRUE(client.connecter(simulateur));
    // The losses are used up first, and the duplicate then falls on the first passing really sent.
    simulateur.perdre(2);
    simulateur.dupliquer(1);
    // The time below is multiplied in unsigned 32 bits: 1004 * 1'000'000 fits, but a t above 4294
    // would wrap.
    for (quint32 t = 1001; t <= 1004; ++t)
        simulateur.passer(t, t * 1'000'000);
    // 1 and 2 lost, 3 twice, 4 once.
    EXPECT_EQ(numeros(client.attendre_passages(3)), (QList<quint32>{3, 3, 4}));
    // A resend of the whole range gives the lost ones back, and only what the decoder has.
    client.envoyer(demande_renvoi(1, 10));
    // Asking for 1 to 10 brings just the four that exist, each once: the duplicate was spent on 3.
    // The earlier 3 passings and these 4 make the 7 awaited.
    EXPECT_EQ(numeros(client.attendre_passages(7)), (QList<quint32>{3, 3, 4, 1, 2, 3, 4}));
    // A lost passing is simply not sent; it does not reach the client as a damaged record.
    EXPECT_EQ(client.lecteur().trames_corrompues(), 0);

    // A corrupt record is skipped by the client, the next one read.
    simulateur.envoyer_brut(QByteArray::fromHex("8E 02 0B 00 00 00 00 00 01 00 8F"));
    simulateur.passer(1005, 5'000'000);
    // The eighth passing in all, hence index 7; the corrupt record adds nothing to the list, only
    // to the count.
    EXPECT_EQ(client.attendre_passages(8).value(7).transpondeur, 1005u);
    EXPECT_EQ(client.lecteur().trames_corrompues(), 1);
}

TEST(SimulateurDecodeur, ProtocoleTexte) {
    SimulateurDecodeur simulateur(ReglagesDecodeur::Protocole::Texte);
    ASSERT_TRUE(simulateur.ecouter());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, simulateur.port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return simulateur.client_present(); }, DELAI_MS));
    // Text lines carry no number, so the two copies of 1003 are identical and nothing in them
    // tells a duplicate.
    simulateur.dupliquer(1);
    simulateur.passer(1003, 36'125'432'000);
    simulateur.passer(1004, 36'126'000'000);
    LecteurLignesDecodeur lecteur;
    QList<PassageTexte> lus;
    // The lines may come over several reads; the reader lives outside the lambda so that half a
    // line survives from one try to the next.
    static_cast<void>(QTest::qWaitFor([&] {
        lecteur.ajouter(socket.readAll());
        while (const std::optional<PassageTexte> passage = lecteur.suivant())
            lus.append(*passage);
        return lus.size() >= 3;
    }, DELAI_MS));
    EXPECT_EQ(lus, (QList<PassageTexte>{{1003, 36'125'432'000}, {1003, 36'125'432'000}, {1004, 36'126'000'000}}));
    EXPECT_EQ(lecteur.lignes_illisibles(), 0);
}

TEST(PassagesDeManche, ToursDeChaquePiloteDansLOrdre) {
    const qint64 depart = 36'000'000'000;
    const qint64 tour = 60'000'000;
    const QList<PassageDecodeur> manche = passages_de_manche(5, 4, depart, tour, 7);
    // 5 riders with 4 laps each: the start itself makes no passing.
    ASSERT_EQ(manche.size(), 20);
    EXPECT_EQ(manche, passages_de_manche(5, 4, depart, tour, 7)) << "la même graine rejoue la même manche";
    EXPECT_NE(manche, passages_de_manche(5, 4, depart, tour, 8));
    QMap<quint32, QList<qint64>> par_pilote;
    for (qsizetype i = 0; i < manche.size(); ++i) {
        // Numbers follow the race order across all riders, not each rider's own laps.
        EXPECT_EQ(manche[i].numero, quint32(i + 1));
        if (i > 0) {
            EXPECT_GE(manche[i].heure_us, manche[i - 1].heure_us);
        }
        // The heat is in time order, so each rider's list is too, which the lap differences below
        // rely on.
        par_pilote[manche[i].transpondeur].append(manche[i].heure_us);
    }
    EXPECT_EQ(par_pilote.keys(), (QList<quint32>{1001, 1002, 1003, 1004, 1005}));
    for (const QList<qint64>& heures : par_pilote) {
        ASSERT_EQ(heures.size(), 4);
        // The first lap runs from the start. Each later one is measured from the passing before
        // it, so the tolerance applies lap by lap: 6 % of 60 s allows 56.4 to 63.6 s.
        qint64 precedente = depart;
        for (const qint64 heure : heures) {
            // Within 6 % of the mean lap (the rider's pace and the lap's jitter).
            EXPECT_NEAR(double(heure - precedente), double(tour), 0.06 * tour);
            precedente = heure;
        }
    }
}
