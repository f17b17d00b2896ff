// The decoder link as the race sees it: a simulated decoder on the loopback address, a race
// session, and the passings that come through, counted, placed in race time, merged, or kept
// aside; the link cut, a passing sent twice, a frame corrupted, the program restarted.
#include "decodeur/source_decodeur.h"
#include "decodeur/trame_decodeur.h"
#include "noyau/historique.h"
#include "noyau/transpondeurs.h"
#include "simulateur_decodeur.h"
#include "support/course_deux_manches.h"

#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <memory>

namespace {

using Protocole = ReglagesDecodeur::Protocole;

constexpr SourcePassage D = SourcePassage::Decodeur;

// The decoder's clock when the heat starts: 5,000 s.
constexpr qint64 D0 = 5'000'000'000;
constexpr qint64 S = 1'000'000;

// Waits for `condition` while the event loop turns, 10 s at most.
bool attendre(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 10000);
}

// Riders 12, 7 and 21 in the heat; transponders 1012, 1007 and 1021 are theirs, 1099 is rider
// 99's, who is in no heat.
struct LiaisonDecodeur : CourseDeDeuxManches {
    SimulateurDecodeur simulateur{Protocole::Binaire};
    std::unique_ptr<SessionCourse> session = std::make_unique<SessionCourse>(donnees.path());
    // This computer's clock, at the start unless a test moves it.
    qint64 horloge_ms = depart.toMSecsSinceEpoch();
    std::unique_ptr<SourceDecodeur> source;

    void SetUp() override {
        TableTranspondeurs transpondeurs;
        for (qint32 dossard : {12, 7, 21, 99})
            transpondeurs.definir(quint32(1000 + dossard), dossard);
        ecrire_transpondeurs(rep() + NOM_FICHIER_TRANSPONDEURS, transpondeurs);
        charger(*session);
    }

    void brancher(Protocole protocole = Protocole::Binaire) {
        const qint64 heure = simulateur.heure() == 0 ? D0 : simulateur.heure();
        if (protocole != Protocole::Binaire) {
            simulateur.~SimulateurDecodeur();
            new (&simulateur) SimulateurDecodeur(protocole);
        }
        ASSERT_TRUE(simulateur.ecouter());
        simulateur.regler_heure(heure);
        source = std::make_unique<SourceDecodeur>(*session, [this]() { return horloge_ms; });
        source->regler_delais(50, 5000);
        source->lire_transpondeurs_de_la_course();
        source->regler({true, QStringLiteral("127.0.0.1"), simulateur.port(), protocole});
        // The decoder has its client, and told its time when the link came up (a text reader
        // has no time to tell).
        ASSERT_TRUE(attendre([&]() {
            return source->etat() == SourceDecodeur::Etat::Connecte && simulateur.client_present()
                && (protocole != Protocole::Binaire || source->heure_recue());
        }));
    }
    bool journal_de(int n) {
        return attendre([&]() { return session->journal().taille() == n; });
    }
    QStringList historique() const { return lire(nom_fichier_historique(QStringLiteral("Manche 1"))); }
};

TEST_F(LiaisonDecodeur, LesPassagesDesPilotesDeLaMancheComptentAuCentiemeLesAutresSontMisDeCote) {
    brancher();
    simulateur.passer(1012, D0 - 3 * S);
    ASSERT_TRUE(attendre([&]() { return source->non_comptes().size() == 1; }));

    session->demarrer(depart);
    simulateur.passer(1012, D0 + 61'234'567);
    simulateur.passer(1007, D0 + 62'500'000);
    simulateur.passer(1099, D0 + 63 * S);
    simulateur.passer(4242, D0 + 64 * S);
    ASSERT_TRUE(journal_de(2));
    ASSERT_TRUE(attendre([&]() { return source->non_comptes().size() == 3; }));

    EXPECT_EQ(session->journal()[0], (Passage{12, 6123, D, 2}));
    EXPECT_EQ(session->journal()[1], (Passage{7, 6250, D, 3}));
    EXPECT_EQ(historique(), (QStringList{QStringLiteral("14:00:00"), QStringLiteral("12;6123;D2"), QStringLiteral("7;6250;D3")}));
    // The passings not counted, in their own file beside the race's: the heat, the transponder,
    // the decoder's time of day and why.
    const QStringList non_comptes{QStringLiteral("Manche 1;1012;01:23:17.000;avant le départ"),
                                  QStringLiteral("Manche 1;1099;01:24:23.000;dossard 99 absent de la manche"),
                                  QStringLiteral("Manche 1;4242;01:24:24.000;transpondeur absent de Transpondeurs.txt")};
    EXPECT_EQ(source->non_comptes(), non_comptes);
    EXPECT_EQ(lire(SourceDecodeur::nom_fichier_non_comptes()), non_comptes);
    EXPECT_EQ(source->passages_comptes(), 2);
    EXPECT_TRUE(source->defaut().isEmpty());
}

TEST_F(LiaisonDecodeur, UneCoupureEstRattrapeeParLeRenvoiUnDoubleEtUneTrameAbimeeNeComptentPas) {
    brancher();
    session->demarrer(depart);
    simulateur.passer(1012, D0 + 60 * S);
    ASSERT_TRUE(journal_de(1));

    // The cable pulled: the link is said lost, and tried again.
    simulateur.couper();
    ASSERT_TRUE(attendre([&]() { return source->etat() == SourceDecodeur::Etat::Perdu; }));
    EXPECT_TRUE(source->defaut().contains(QStringLiteral("liaison perdue"))) << source->defaut().toStdString();
    EXPECT_TRUE(source->defaut().contains(QStringLiteral("redemandés"))) << source->defaut().toStdString();
    // Meanwhile two riders cross, and the operator types rider 21, whose transponder the decoder
    // missed too.
    simulateur.passer(1007, D0 + 61 * S);
    simulateur.passer(1021, D0 + 62 * S);
    session->saisir_dossard(21, 6230);
    // The cable back: the two passings missed are asked for and placed in time; 21's is the
    // crossing the operator typed.
    simulateur.retablir();
    ASSERT_TRUE(attendre([&]() { return source->passages_recus() == 3 && source->etat() == SourceDecodeur::Etat::Connecte; }));
    EXPECT_GE(simulateur.renvois(), 1);
    EXPECT_TRUE(source->defaut().isEmpty());
    ASSERT_EQ(session->journal().taille(), 3);
    EXPECT_EQ(session->journal()[1], (Passage{7, 6100, D, 2}));
    EXPECT_EQ(session->journal()[2].dossard, 21);
    EXPECT_TRUE(session->journal()[2].confirme);

    // A passing sent twice counts once; a corrupted frame is skipped and the next one read.
    simulateur.dupliquer(1);
    simulateur.passer(1012, D0 + 120 * S);
    QByteArray abimee = trame_passage(PassageDecodeur{99, 1007, D0 + 121 * S, {}, {}, {}, {}});
    abimee[abimee.size() / 2] = char(abimee[abimee.size() / 2] ^ 0x55);
    simulateur.envoyer_brut(abimee);
    simulateur.passer(1007, D0 + 122 * S);
    ASSERT_TRUE(journal_de(5));
    EXPECT_TRUE(attendre([&]() { return source->doublons() == 1 && source->illisibles() == 1; }));
    EXPECT_EQ(historique(), (QStringList{QStringLiteral("14:00:00"), QStringLiteral("12;6000;D1"),
                                         QStringLiteral("7;6100;D2"), QStringLiteral("21;6230"),
                                         QStringLiteral("12;12000;D4"), QStringLiteral("7;12200;D5")}));
}

TEST_F(LiaisonDecodeur, SansHeureDuDecodeurLePremierPassageEstPlaceASonArrivee) {
    brancher(Protocole::Texte);
    session->demarrer(depart);
    // A reader of time-of-day lines, its clock at 10:00:00; the first line comes 30 s into
    // the heat on this computer's clock.
    constexpr qint64 DIX_HEURES = 36'000 * S;
    horloge_ms += 30'000;
    simulateur.passer(1012, DIX_HEURES);
    ASSERT_TRUE(journal_de(1));
    horloge_ms += 5'000;
    simulateur.passer(1007, DIX_HEURES + 1'500'000);
    simulateur.passer(1007, DIX_HEURES + 1'500'000);
    ASSERT_TRUE(journal_de(2));
    EXPECT_EQ(session->journal()[0], (Passage{12, 3000, D, 0}));
    EXPECT_EQ(session->journal()[1], (Passage{7, 3150, D, 0}));
    EXPECT_TRUE(attendre([&]() { return source->doublons() == 1; }));
    EXPECT_EQ(historique(), (QStringList{QStringLiteral("14:00:00"), QStringLiteral("12;3000;D"), QStringLiteral("7;3150;D")}));
}

TEST_F(LiaisonDecodeur, UnDecodeurBrancheEnCoursDeMancheEstPlaceSurSonDepart) {
    // The heat started on the keyboard; the decoder turned on two minutes later.
    session->demarrer(depart);
    session->saisir_dossard(21, 6000);
    horloge_ms += 120'000;
    simulateur.regler_heure(D0 + 120 * S);
    brancher();
    simulateur.passer(1012, D0 + 125 * S);
    ASSERT_TRUE(journal_de(2));
    EXPECT_EQ(session->journal()[1], (Passage{12, 12500, D, 1}));
}

TEST_F(LiaisonDecodeur, DesTranspondeursIllisiblesSontDitsALaLigne) {
    // The file broken on the evening before (a transponder given twice).
    ecrire(NOM_FICHIER_TRANSPONDEURS, {QStringLiteral("1012;12"), QStringLiteral("1012;7")});
    brancher();
    EXPECT_TRUE(source->defaut().contains(QStringLiteral("les transpondeurs de la course ne sont pas lus")))
        << source->defaut().toStdString();
    EXPECT_TRUE(source->defaut().contains(QStringLiteral("1012"))) << source->defaut().toStdString();
    // Put right and read again at the next heat or from the decoder window: nothing more to say.
    ecrire(NOM_FICHIER_TRANSPONDEURS, {QStringLiteral("1012;12")});
    EXPECT_TRUE(source->lire_transpondeurs_de_la_course().isEmpty());
    EXPECT_TRUE(source->defaut().isEmpty());
}

TEST_F(LiaisonDecodeur, UnDecodeurRedemarreQuiRenumeroteSesPassagesEstCompteQuandMeme) {
    brancher();
    session->demarrer(depart);
    simulateur.passer(1012, D0 + 60 * S);
    simulateur.passer(1007, D0 + 61 * S);
    ASSERT_TRUE(journal_de(2));
    // The decoder restarted with its memory emptied: its passings are numbered from 1 again.
    const quint16 port = simulateur.port();
    simulateur.~SimulateurDecodeur();
    new (&simulateur) SimulateurDecodeur(Protocole::Binaire);
    ASSERT_TRUE(simulateur.ecouter(port));
    simulateur.regler_heure(D0 + 90 * S);
    ASSERT_TRUE(attendre([&]() { return simulateur.client_present() && source->etat() == SourceDecodeur::Etat::Connecte; }));
    EXPECT_EQ(simulateur.passer(1021, D0 + 95 * S), 1u);
    EXPECT_EQ(simulateur.passer(1012, D0 + 120 * S), 2u);
    ASSERT_TRUE(journal_de(4));
    EXPECT_EQ(session->journal()[2], (Passage{21, 9500, D, 1}));
    EXPECT_EQ(session->journal()[3], (Passage{12, 12000, D, 2}));
    EXPECT_EQ(source->doublons(), 0);
}

TEST_F(LiaisonDecodeur, ApresUnArretDuProgrammeLaRepriseRedemandeCeQuiAEteManque) {
    brancher();
    session->demarrer(depart);
    simulateur.passer(1012, D0 + 60 * S);
    simulateur.passer(1007, D0 + 61 * S);
    ASSERT_TRUE(journal_de(2));

    // The laptop cut: the decoder goes on and keeps a passing nobody received.
    source.reset();
    session.reset();
    ASSERT_TRUE(attendre([&]() { return !simulateur.client_present(); }));
    simulateur.passer(1021, D0 + 62 * S);

    // Started again: the link comes up with the program, then "Reprise Course".
    session = std::make_unique<SessionCourse>(donnees.path());
    horloge_ms += 300'000;
    simulateur.regler_heure(D0 + 300 * S);
    source = std::make_unique<SourceDecodeur>(*session, [this]() { return horloge_ms; });
    source->regler_delais(50, 5000);
    source->regler({true, QStringLiteral("127.0.0.1"), simulateur.port(), Protocole::Binaire});
    ASSERT_TRUE(attendre([&]() { return source->heure_recue() && simulateur.client_present(); }));
    session->reprendre(cfg(), QDateTime::fromMSecsSinceEpoch(horloge_ms));
    ASSERT_TRUE(journal_de(3));
    EXPECT_EQ(session->journal()[2], (Passage{21, 6200, D, 3}));
    EXPECT_EQ(source->doublons(), 0) << "ce qui était déjà dans l'historique n'est pas redemandé";
    EXPECT_EQ(historique(), (QStringList{QStringLiteral("14:00:00"), QStringLiteral("12;6000;D1"),
                                         QStringLiteral("7;6100;D2"), QStringLiteral("21;6200;D3")}));
}

} // namespace
