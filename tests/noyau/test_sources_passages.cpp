// Passages from the keyboard and from a transponder decoder in one heat: the same crossing seen
// by both counted once, the decoder's clock placed on the race's, and the decoder's mark kept
// by the history through a resume.
#include "noyau/historique.h"
#include "noyau/reprise.h"
#include "noyau/session_course.h"
#include "noyau/sources_passages.h"
#include "support/course_deux_manches.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

constexpr SourcePassage C = SourcePassage::Clavier;
constexpr SourcePassage D = SourcePassage::Decodeur;

JournalPassages journal_de(const QList<Passage>& passages) {
    JournalPassages journal;
    for (const Passage& p : passages)
        journal.ajouter(p);
    return journal;
}

TEST(PassageRepete, LeMemePassageEstCeluiDeLAutreSourceAQuelquesSecondesPres) {
    Passage confirme{12, 9000, D, 3};
    confirme.confirme = true;
    const JournalPassages journal = journal_de({{12, 1000, D, 1}, {7, 1100, C}, {12, 5000, C}, {21, 6000, D, 2},
                                                confirme});
    struct Cas {
        const char* quoi;
        qint32 dossard;
        qint32 temps;
        SourcePassage source;
        int attendu;
    };
    const Cas cas[] = {
        {"saisi 3 s après le passage du décodeur", 12, 1300, C, 0},
        {"saisi 1 s avant le passage du décodeur", 12, 900, C, 0},
        {"saisi 5 s après : un autre tour", 12, 1500, C, -1},
        {"le décodeur 2 s après la saisie", 12, 5200, D, 2},
        {"le décodeur après la saisie d'un autre pilote", 7, 1150, D, 1},
        {"même source : deux passages", 12, 1300, D, -1},
        {"même source au clavier", 7, 1150, C, -1},
        {"un autre dossard", 21, 6100, D, -1},
        {"un passage déjà confirmé ne l'est pas deux fois", 12, 9100, C, -1},
        {"le passage du décodeur d'un autre pilote", 21, 6100, C, 3},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(passage_repete(journal, c.dossard, c.temps, c.source), c.attendu) << c.quoi;
}

TEST(PlaceChronologique, UnPassageArriveEnRetardPrendSaPlaceDansLeTemps) {
    const JournalPassages journal = journal_de({{1, 100}, {2, 200}, {3, 200}, {4, 300}});
    EXPECT_EQ(place_chronologique(journal, 400), 4);
    EXPECT_EQ(place_chronologique(journal, 300), 4);
    EXPECT_EQ(place_chronologique(journal, 250), 3);
    EXPECT_EQ(place_chronologique(journal, 200), 3);
    EXPECT_EQ(place_chronologique(journal, 50), 0);
    EXPECT_EQ(place_chronologique(JournalPassages(), 50), 0);
}

// The decoder's clock: 5,000 s on its own clock when this computer read 1,000,000 ms.
constexpr qint64 HEURE_US = 5'000'000'000;
constexpr qint64 RECU_MS = 1'000'000;

TEST(RecalageDecodeur, LaLectureAvantLeDepartPlaceLesPassagesAuCentieme) {
    RecalageDecodeur recalage;
    EXPECT_EQ(recalage.temps_de_course(HEURE_US, RECU_MS), std::nullopt) << "avant le départ";
    recalage.noter_heure(HEURE_US, RECU_MS);
    // Started 2 s after the reading: the decoder read 5,002 s at the start.
    recalage.demarrer(RECU_MS + 2000);
    EXPECT_EQ(recalage.origine_us(), HEURE_US + 2'000'000);
    // A passing 61.23456 s after the start on the decoder's clock, arrived late: its own stamp
    // counts, to the hundredth below.
    EXPECT_EQ(recalage.temps_de_course(HEURE_US + 2'000'000 + 61'234'560, RECU_MS + 70'000), 6123);
    // Stamped a little before the start (the two clocks a hair apart): at the start.
    EXPECT_EQ(recalage.temps_de_course(HEURE_US + 1'999'000, RECU_MS + 70'000), 0);
}

TEST(RecalageDecodeur, LaLectureDemandeeAuDepartRemplaceLaPrecedenteJusquAuPremierPassage) {
    RecalageDecodeur recalage;
    recalage.noter_heure(HEURE_US, RECU_MS);
    recalage.demarrer(RECU_MS + 10'000);
    // The decoder's clock runs 3 ms fast against this computer's since the first reading: the
    // time asked for at the start says so.
    recalage.noter_heure(HEURE_US + 10'003'000 + 20'000, RECU_MS + 10'020);
    EXPECT_EQ(recalage.origine_us(), HEURE_US + 10'003'000);
    EXPECT_EQ(recalage.temps_de_course(HEURE_US + 10'003'000 + 1'000'000, RECU_MS + 11'200), 100);
    // Once a passing is placed, a later reading does not move the laps.
    recalage.noter_heure(HEURE_US + 20'000'000, RECU_MS + 15'000);
    EXPECT_EQ(recalage.origine_us(), HEURE_US + 10'003'000);
}

TEST(RecalageDecodeur, SansLectureLePremierPassageEstPlaceASonArrivee) {
    RecalageDecodeur recalage;
    recalage.demarrer(RECU_MS);
    // A reader without time records: its first passing, 30 s after the start on this computer.
    EXPECT_EQ(recalage.temps_de_course(HEURE_US, RECU_MS + 30'000), 3000);
    EXPECT_EQ(recalage.temps_de_course(HEURE_US + 45'678'900, RECU_MS + 76'000), 3000 + 4567);
    // The heat halted: nothing is placed until the next start fixes the clock again.
    recalage.arreter();
    EXPECT_EQ(recalage.temps_de_course(HEURE_US + 50'000'000, RECU_MS + 80'000), std::nullopt);
    EXPECT_EQ(recalage.origine_us(), std::nullopt);
}

TEST(HistoriqueDecodeur, LaMarqueDuDecodeurEstEcriteEtRelueLesAutresTroisiemesChampsIgnores) {
    EXPECT_EQ(ligne_passage(Passage{12, 4567, C}), QStringLiteral("12;4567"));
    EXPECT_EQ(ligne_passage(Passage{12, 4567, D, 1523}), QStringLiteral("12;4567;D1523"));
    EXPECT_EQ(ligne_passage(Passage{12, 4567, D, 0}), QStringLiteral("12;4567;D"));
    struct Cas {
        QString champ;
        SourcePassage source;
        quint32 numero;
    };
    const Cas cas[] = {{QStringLiteral("D1523"), D, 1523}, {QStringLiteral("D"), D, 0},
                       {QStringLiteral("Dx"), C, 0},       {QStringLiteral("note"), C, 0},
                       {QString(), C, 0}};
    for (const Cas& c : cas) {
        Passage p{12, 4567};
        lire_marque_source(c.champ, p);
        EXPECT_EQ(p.source, c.source) << c.champ.toStdString();
        EXPECT_EQ(p.numero_decodeur, c.numero) << c.champ.toStdString();
    }
}

// A heat of riders 12, 7 and 21 started at 14:00:00.
struct MancheDeuxSources : CourseDeDeuxManches {
    SessionCourse session{donnees.path()};
    void SetUp() override {
        charger(session);
        session.demarrer(depart);
    }
    QStringList historique() const { return lire(nom_fichier_historique(QStringLiteral("Manche 1"))); }
};

TEST_F(MancheDeuxSources, LaSaisieEtLeDecodeurDuMemePassageNeComptentQuUnTour) {
    QSignalSpy confirmations(&session, &SessionCourse::passage_confirme);
    // The decoder first, the operator 2 s later: one lap, at the decoder's time.
    auto resultat = session.enregistrer_passage_decodeur(12, 6000, 1);
    EXPECT_EQ(resultat.nature, SessionCourse::ResultatPassage::Nature::Compte);
    resultat = session.saisir_dossard(12, 6200);
    EXPECT_EQ(resultat.nature, SessionCourse::ResultatPassage::Nature::Confirme);
    EXPECT_EQ(resultat.j, 0);
    ASSERT_EQ(confirmations.count(), 1);
    EXPECT_TRUE(session.journal()[0].confirme);
    // The operator first (rider 7's transponder is slow to answer), the decoder 1 s later.
    session.saisir_dossard(7, 6500);
    resultat = session.enregistrer_passage_decodeur(7, 6400, 2);
    EXPECT_EQ(resultat.nature, SessionCourse::ResultatPassage::Nature::Confirme);
    EXPECT_EQ(resultat.j, 1);
    // Rider 21's transponder is dead: typed, counted as typed.
    session.saisir_dossard(21, 7000);
    // The next lap of 12 from the decoder: a passage of its own.
    session.enregistrer_passage_decodeur(12, 12000, 3);

    EXPECT_EQ(session.journal().taille(), 4);
    EXPECT_EQ(session.pilotes()[session.pilotes().rang_du_dossard(12)].nbre_tours, 2);
    EXPECT_EQ(session.pilotes()[session.pilotes().rang_du_dossard(7)].nbre_tours, 1);
    EXPECT_EQ(session.pilotes()[session.pilotes().rang_du_dossard(21)].nbre_tours, 1);
    EXPECT_EQ(historique(), (QStringList{QStringLiteral("14:00:00"), QStringLiteral("12;6000;D1"),
                                         QStringLiteral("7;6500"), QStringLiteral("21;7000"),
                                         QStringLiteral("12;12000;D3")}));
}

TEST_F(MancheDeuxSources, UnPassageDuDecodeurArriveApresDAutresPrendSaPlaceEtLaRepriseLeRelit) {
    QSignalSpy insertions(&session, &SessionCourse::passage_insere);
    session.saisir_dossard(21, 7000);
    session.saisir_dossard(21, 14000);
    // Rider 12's passing at 65.00 s, resent after the link was cut, arrives after 21's second
    // lap: it goes to its place in time, and the laps are counted from there.
    const auto resultat = session.enregistrer_passage_decodeur(12, 6500, 9);
    EXPECT_EQ(resultat.nature, SessionCourse::ResultatPassage::Nature::Compte);
    EXPECT_EQ(resultat.j, 0);
    EXPECT_EQ(insertions.count(), 1);
    EXPECT_EQ(session.journal()[0], (Passage{12, 6500, D, 9}));
    EXPECT_EQ(session.pilotes()[1].dossard, 21) << "deux tours devant un";
    EXPECT_EQ(historique(), (QStringList{QStringLiteral("14:00:00"), QStringLiteral("12;6500;D9"),
                                         QStringLiteral("21;7000"), QStringLiteral("21;14000")}));

    // The program cut and the heat resumed: the decoder's passage is one again.
    SessionCourse reprise(donnees.path());
    reprise.reprendre(cfg(), depart.addSecs(300));
    ASSERT_EQ(reprise.journal().taille(), 3);
    EXPECT_EQ(reprise.journal()[0], (Passage{12, 6500, D, 9}));
    EXPECT_EQ(reprise.journal()[1], (Passage{21, 7000, C}));
}

// Passings handled in one run (a part of a burst): those that go among later passages take
// their places at once, the laps and the history are rebuilt once at the end of the run, the
// same as one by one.
TEST_F(MancheDeuxSources, UnLotDePassagesEstRecalculeUneFois) {
    session.saisir_dossard(21, 7000);
    session.saisir_dossard(21, 14000);
    QSignalSpy recharges(&session, &SessionCourse::classement_recharge);
    QSignalSpy insertions(&session, &SessionCourse::passage_insere);
    session.commencer_lot();
    session.enregistrer_passage_decodeur(12, 6500, 1);
    session.enregistrer_passage_decodeur(7, 6600, 2);
    session.enregistrer_passage_decodeur(12, 15000, 3);
    EXPECT_EQ(insertions.count(), 2);
    EXPECT_EQ(recharges.count(), 0);
    session.terminer_lot();
    EXPECT_EQ(recharges.count(), 1);

    ASSERT_EQ(session.journal().taille(), 5);
    EXPECT_EQ(session.journal()[0], (Passage{12, 6500, D, 1}));
    EXPECT_EQ(session.journal()[1], (Passage{7, 6600, D, 2}));
    EXPECT_EQ(session.journal()[4], (Passage{12, 15000, D, 3}));
    for (const auto& [dossard, tours] : {std::pair{12, 2}, std::pair{21, 2}, std::pair{7, 1}})
        EXPECT_EQ(session.pilotes()[session.pilotes().rang_du_dossard(dossard)].nbre_tours, tours) << dossard;
    EXPECT_EQ(historique(), (QStringList{QStringLiteral("14:00:00"), QStringLiteral("12;6500;D1"),
                                         QStringLiteral("7;6600;D2"), QStringLiteral("21;7000"),
                                         QStringLiteral("21;14000"), QStringLiteral("12;15000;D3")}));

    // A run with no insertion rebuilds nothing; the passages appended are on disk.
    session.commencer_lot();
    session.enregistrer_passage_decodeur(7, 16000, 4);
    session.terminer_lot();
    EXPECT_EQ(recharges.count(), 1);
    EXPECT_EQ(historique().constLast(), QStringLiteral("7;16000;D4"));
}

} // namespace
