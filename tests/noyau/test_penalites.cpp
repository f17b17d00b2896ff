// Penalties: how each kind orders the ranking and scores the points, alone and combined, and
// how they are kept in the heat's history like passages.
#include "noyau/erreurs.h"
#include "noyau/historique.h"
#include "noyau/passages.h"
#include "noyau/penalites.h"
#include "noyau/reprise.h"
#include "noyau/resultats.h"
#include "noyau/session_course.h"
#include "support/course_deux_manches.h"
#include "support/fichiers_test.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

// A rider of the table: bib, laps ridden, race time of his last passage (hundredths).
struct Ligne {
    qint32 dossard;
    qint32 tours;
    qint32 temps;
};

TableauPilotes tableau(const std::vector<Ligne>& lignes, const QMap<qint32, Penalites>& penalites) {
    TableauPilotes pilotes;
    for (const Ligne& l : lignes) {
        Pilote p;
        p.dossard = l.dossard;
        p.nbre_tours = l.tours;
        p.temps_cumule = l.temps;
        p.penalites = penalites.value(l.dossard);
        pilotes.ajouter(p);
    }
    return pilotes;
}

QList<qint32> ordre(TableauPilotes pilotes) {
    std::stable_sort(pilotes.lignes().begin() + 1, pilotes.lignes().end(), avant_au_scratch);
    QList<qint32> dossards;
    for (int r = 1; r <= pilotes.nbre_pilotes(); ++r)
        dossards << pilotes[r].dossard;
    return dossards;
}

QList<qint32> points(TableauPilotes pilotes) {
    std::stable_sort(pilotes.lignes().begin() + 1, pilotes.lignes().end(), avant_au_scratch);
    position_arrivee(pilotes);
    attribution_points(pilotes);
    QMap<qint32, qint32> par_dossard;
    for (int r = 1; r <= pilotes.nbre_pilotes(); ++r)
        par_dossard.insert(pilotes[r].dossard, pilotes[r].points);
    return par_dossard.values();
}

Penalites temps(qint32 s) { return avec_penalite({}, GenrePenalite::Temps, s); }
Penalites tours(qint32 t) { return avec_penalite({}, GenrePenalite::Tours, t); }
Penalites genre(GenrePenalite g) { return avec_penalite({}, g); }

// Four riders without penalty: 1 (3 laps, 3:00), 2 (3 laps, 3:05), 3 (2 laps, 2:10), 4 (no lap).
const std::vector<Ligne> QUATRE{{1, 3, 18000}, {2, 3, 18500}, {3, 2, 13000}, {4, 0, 0}};

TEST(Penalites, ClassementEtPointsSousChaqueGenre) {
    struct Cas {
        const char* quoi;
        QMap<qint32, Penalites> penalites;
        QList<qint32> ordre;
        // Points by bib 1, 2, 3, 4 (four riders: a rider without a lap gets 4, a disqualified one 5).
        QList<qint32> points;
    };
    const Cas cas[] = {
        {"none", {}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        // 10 s puts 1 behind 2, who has as many laps (3:10 against 3:05), not behind 3.
        {"time", {{1, temps(10)}}, {2, 1, 3, 4}, {2, 1, 3, 4}},
        // 5 s exactly: a tie on both keys keeps the order the riders had.
        {"time to a tie", {{1, temps(5)}}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"time on the last with laps", {{3, temps(600)}}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        // A lap off: 1 has 2 laps and a later time than 3.
        {"a lap", {{1, tours(1)}}, {2, 3, 1, 4}, {3, 1, 2, 4}},
        // Never below 0: with every lap off he scores as a rider without a lap.
        {"more laps than ridden", {{3, tours(5)}}, {1, 2, 4, 3}, {1, 2, 4, 4}},
        {"retired", {{2, genre(GenrePenalite::Abandon)}}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        // A non-starter goes with the riders without a lap, and scores as they do.
        {"non-starter", {{1, genre(GenrePenalite::NonPartant)}}, {2, 3, 4, 1}, {4, 1, 2, 4}},
        // Disqualified: after everyone, the riders without a lap included; one point more than them.
        {"disqualified", {{1, genre(GenrePenalite::Disqualifie)}}, {2, 3, 4, 1}, {5, 1, 2, 4}},
        {"two disqualified, ordered between them by laps and time", {{2, genre(GenrePenalite::Disqualifie)}, {1, genre(GenrePenalite::Disqualifie)}},
         {3, 4, 1, 2}, {5, 5, 1, 4}},
        // Combined on one rider: the time and the lap both count.
        {"time and lap", {{2, avec_penalite(tours(1), GenrePenalite::Temps, 1)}}, {1, 3, 2, 4}, {1, 3, 2, 4}},
        // A lap off 1 (2 laps, 3:00), 30 s on 3 (2 laps, 2:40): 3 comes first.
        {"on two riders", {{1, tours(1)}, {3, temps(30)}}, {2, 3, 1, 4}, {3, 1, 2, 4}},
        {"disqualified with a time", {{4, genre(GenrePenalite::Disqualifie)}, {1, temps(60)}}, {2, 1, 3, 4}, {2, 1, 3, 5}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_EQ(ordre(tableau(QUATRE, c.penalites)), c.ordre);
        EXPECT_EQ(points(tableau(QUATRE, c.penalites)), c.points);
    }
}

TEST(Penalites, LeDisqualifieEstPlaceApresLesPilotesSansTour) {
    TableauPilotes pilotes = tableau(QUATRE, {{1, genre(GenrePenalite::Disqualifie)}, {2, genre(GenrePenalite::NonPartant)}});
    std::stable_sort(pilotes.lignes().begin() + 1, pilotes.lignes().end(), avant_au_scratch);
    position_arrivee(pilotes);
    // 3 first; 4 (no lap) and the non-starter 2 share the next place; the disqualified 1 after them.
    QMap<qint32, qint32> positions;
    for (int r = 1; r <= pilotes.nbre_pilotes(); ++r)
        positions.insert(pilotes[r].dossard, pilotes[r].position);
    EXPECT_EQ(positions, (QMap<qint32, qint32>{{3, 1}, {4, 2}, {2, 2}, {1, 3}}));
}

TEST(Penalites, UnChoixRemplaceLeMemeGenreEtAucuneReprendTout) {
    Penalites p = avec_penalite({}, GenrePenalite::Temps, 10);
    p = avec_penalite(p, GenrePenalite::Tours, 2);
    p = avec_penalite(p, GenrePenalite::Temps, 30);
    EXPECT_EQ(p.secondes, 30);
    EXPECT_EQ(p.tours, 2);
    EXPECT_EQ(texte_penalites(p), QStringLiteral("+30 s -2 tours"));
    p = avec_penalite(p, GenrePenalite::Disqualifie);
    EXPECT_EQ(texte_penalites(p), QStringLiteral("+30 s -2 tours DSQ"));
    EXPECT_TRUE(avec_penalite(p, GenrePenalite::Aucune).aucune());
    EXPECT_EQ(texte_penalites(tours(1)), QStringLiteral("-1 tour"));
    EXPECT_EQ(texte_penalites(genre(GenrePenalite::NonPartant)), QStringLiteral("NP"));
    EXPECT_EQ(texte_penalites(genre(GenrePenalite::Abandon)), QStringLiteral("Abandon"));
    for (const auto& [g, v] : {std::pair{GenrePenalite::Temps, 0}, {GenrePenalite::Temps, 3601}, {GenrePenalite::Tours, 0},
                               {GenrePenalite::Tours, 100}})
        EXPECT_THROW(avec_penalite({}, g, v), std::out_of_range) << v;
}

TEST(Penalites, LignesDHistoriqueEcritesPuisRelues) {
    Penalites tout = avec_penalite(avec_penalite(temps(3600), GenrePenalite::Tours, 99), GenrePenalite::Abandon);
    tout = avec_penalite(avec_penalite(tout, GenrePenalite::NonPartant), GenrePenalite::Disqualifie);
    const QStringList lignes = lignes_penalites(12, tout);
    EXPECT_EQ(lignes, (QStringList{QStringLiteral("Pénalité;12;Aucune"), QStringLiteral("Pénalité;12;Temps;3600"),
                                   QStringLiteral("Pénalité;12;Tours;99"), QStringLiteral("Pénalité;12;Abandon"),
                                   QStringLiteral("Pénalité;12;Non partant"), QStringLiteral("Pénalité;12;Disqualifié")}));
    Penalites relues = temps(5); // what the lines replace
    for (const QString& ligne : lignes) {
        ASSERT_TRUE(est_ligne_penalite(ligne));
        relues = appliquer_ligne_penalite(relues, lire_ligne_penalite(ligne));
    }
    EXPECT_EQ(relues, tout);
    EXPECT_FALSE(est_ligne_penalite(QStringLiteral("12;6000")));

    // Lines that are wrong say what is wrong.
    for (const char* fausse : {"Pénalité;x;Temps;10", "Pénalité;12;Retard;10", "Pénalité;12;Temps", "Pénalité;12;Tours;0",
                               "Pénalité;12;Temps;3601", "Pénalité;12"})
        EXPECT_THROW(lire_ligne_penalite(QString::fromUtf8(fausse)), ErreurFormat) << fausse;
}

TEST(Penalites, UnHistoriqueAvecPenalitesEstRelu) {
    QTemporaryDir dossier;
    const QString chemin = dossier.path() + QStringLiteral("/Historique Manche 1");
    reecrire_fichier(chemin, {QStringLiteral("14:00:00"), QStringLiteral("12;6000"), QStringLiteral("Pénalité;12;Aucune"),
                              QStringLiteral("Pénalité;12;Temps;10"), QStringLiteral("7;6100"),
                              QStringLiteral("Pénalité;7;Aucune"), QStringLiteral("Pénalité;7;Disqualifié"),
                              QStringLiteral("Pénalité;7;Aucune"), QStringLiteral("Pénalité;12;Aucune"),
                              QStringLiteral("Pénalité;12;Tours;1")});
    const HistoriqueLu lu = lire_historique(chemin);
    EXPECT_EQ(lu.passages.taille(), 2);
    EXPECT_EQ(lu.penalites.value(12), tours(1));
    EXPECT_TRUE(lu.penalites.value(7).aucune());

    // A wrong penalty line is named with its file and line, as a wrong passage line is.
    reecrire_fichier(chemin, {QStringLiteral("14:00:00"), QStringLiteral("12;6000"), QStringLiteral("Pénalité;12;Temps;0")});
    try {
        lire_historique(chemin);
        ADD_FAILURE() << "read";
    } catch (const ErreurFormat& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ligne 3"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("de 1 à 3600"))) << e.message().toStdString();
    }
}

// The session: a penalty goes through the rebuild, is in the history file, survives a kill and a
// resume, and scores at the end of the heat.
TEST_F(CourseDeDeuxManches, UnePenaliteEstReconstruiteEcriteEtReprise) {
    const QString fichier = nom_fichier_historique(QStringLiteral("Manche 1"));
    {
        SessionCourse session(donnees.path());
        charger(session);
        session.demarrer(depart);
        session.enregistrer_passage(12, 6000);
        session.enregistrer_passage(7, 6100);
        session.enregistrer_passage(21, 6500);
        EXPECT_EQ(session.pilotes()[1].dossard, 12);
        // 12 given 2 s: behind 7 (1:02 against 1:01), before 21 (1:05).
        session.penaliser(12, temps(2));
        EXPECT_EQ(session.pilotes()[1].dossard, 7);
        EXPECT_EQ(session.pilotes()[2].dossard, 12);
        EXPECT_EQ(lire(fichier).mid(4), (QStringList{QStringLiteral("Pénalité;12;Aucune"), QStringLiteral("Pénalité;12;Temps;2")}));
        // 7 disqualified: last.
        session.penaliser(7, genre(GenrePenalite::Disqualifie));
        EXPECT_EQ(session.pilotes()[3].dossard, 7);
        // A passage typed after: the penalties are kept, and so are their lines.
        session.enregistrer_passage(21, 12000);
        EXPECT_EQ(session.pilotes()[1].dossard, 21);
        EXPECT_EQ(session.penalites_de(12), temps(2));
        EXPECT_TRUE(lire(fichier).contains(QStringLiteral("Pénalité;7;Disqualifié")));
        EXPECT_EQ(lire(fichier).last(), QStringLiteral("21;12000"));
        // A correction rewrites the history: the penalty lines stay in it.
        session.supprimer_passage(3);
        EXPECT_TRUE(lire(fichier).contains(QStringLiteral("Pénalité;12;Temps;2")));
        EXPECT_TRUE(lire(fichier).contains(QStringLiteral("Pénalité;7;Disqualifié")));
        // Killed here.
    }
    SessionCourse session(donnees.path());
    session.reprendre(cfg(), depart.addSecs(300));
    EXPECT_EQ(session.penalites_de(12), temps(2));
    EXPECT_EQ(session.penalites_de(7), genre(GenrePenalite::Disqualifie));
    EXPECT_EQ(session.pilotes()[1].dossard, 12);
    EXPECT_EQ(session.pilotes()[2].dossard, 21);
    EXPECT_EQ(session.pilotes()[3].dossard, 7);

    // Taken back ("Aucune"): 7 is ranked by his laps and time again.
    session.penaliser(7, Penalites{});
    EXPECT_EQ(session.pilotes()[1].dossard, 7);
    EXPECT_FALSE(lire(fichier).contains(QStringLiteral("Pénalité;7;Disqualifié")));
    session.penaliser(7, genre(GenrePenalite::Disqualifie));

    // The end of the heat: the disqualified rider gets the number of riders plus one.
    session.arreter(depart.addSecs(100));
    session.terminer_manche();
    const QStringList engages = lire(QStringLiteral("Engagés"));
    EXPECT_EQ(engages, (QStringList{QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;1"),
                                    QStringLiteral("21;Quad;Senior;M;Cédric Noël;450 cm3;2"),
                                    QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;4")}));
}

} // namespace
