/*
 * Checks how a passage at the line changes a heat: it is logged, counted as a lap, and its rider
 * is moved to his place in the ranking. Most tests build an EtatCourse from a list of bibs, feed
 * it passages, then read back the rider table, the log and the best-lap texts that these calls
 * share. Counting comes before moving, because calcul_classement returns the row that
 * replacer_pilote then takes. The sorts are compared with MancheLitterale on seeded random heats,
 * and the bib index with a plain scan. Ranks start at 1, 0 means no row, and times are whole
 * hundredths of a second.
 */
#include "noyau/erreurs.h"
#include "noyau/passages.h"
#include "support/manche_litterale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// An empty name is replaced by "Pilote N", so a test that needs a rider with no name at all has to
// set the field afterwards.
Pilote pilote(qint32 dossard, const QString& nom = QString(), const QString& discipline = QStringLiteral("Quad")) {
    return pilote_engage(dossard, discipline, QStringLiteral("Senior"), QStringLiteral("Homme"),
                         nom.isEmpty() ? QStringLiteral("Pilote %1").arg(dossard) : nom,
                         QStringLiteral("Yamaha"), 0);
}

// The riders get ranks 1, 2, 3 and so on in the order of the list, and none has a lap yet.
// Duplicate bibs are not filtered out.
EtatCourse etat_avec(const std::vector<qint32>& dossards) {
    EtatCourse etat;
    for (qint32 d : dossards)
        etat.pilotes.ajouter(pilote(d));
    return etat;
}

// Bibs run from 1 to nbre, so before any passage a rider's bib is also his rank. Zero gives an
// empty table.
EtatCourse etat_de(int nbre) {
    std::vector<qint32> dossards;
    for (int d = 1; d <= nbre; ++d)
        dossards.push_back(d);
    return etat_avec(dossards);
}

// A confirmed bib as the race window records it: the unknown-bib row first when the bib has
// no row, the passage, then the rider moved to his place.
DeplacementClassement passer(EtatCourse& etat, qint32 dossard, qint32 temps) {
    // Only the move is kept. Since enregistrer_passage brings a time earlier than the log's last
    // one up to that last time, a test that needs laps out of order cannot go through here.
    return enregistrer_passage(etat, dossard, temps).deplacement;
}

// Iterating over the table starts at rank 1, so element 0 of the result is the leader. This
// differs from lignes(), whose element 0 comes before the first rank.
std::vector<qint32> dossards(const TableauPilotes& table) {
    std::vector<qint32> resultat;
    for (const Pilote& p : table)
        resultat.push_back(p.dossard);
    return resultat;
}

// First row holding `dossard`, by scanning.
int rang_par_parcours(const TableauPilotes& table, qint32 dossard) {
    // Scanning upwards makes the lowest rank win when a bib appears twice, and 0 stands for an
    // absent bib. These are the two conventions that rang_du_dossard is held to.
    for (int r = 1; r <= table.nbre_pilotes(); ++r)
        if (table[r].dossard == dossard)
            return r;
    return 0;
}

// The index must answer like a scan, for every bib in the table and for absent ones.
void verifier_index(const TableauPilotes& table, const std::vector<qint32>& autres = {}) {
    // A failed ASSERT leaves this helper but not the test that called it. A caller that must stop
    // at the first mismatch has to wrap the call in ASSERT_NO_FATAL_FAILURE.
    for (int r = 1; r <= table.nbre_pilotes(); ++r) {
        const qint32 d = table[r].dossard;
        ASSERT_EQ(table.rang_du_dossard(d), rang_par_parcours(table, d)) << "dossard " << d;
    }
    // The extra bibs are meant for those with no row, where both sides must answer 0. A bib that
    // does have a row is simply checked again.
    for (qint32 d : autres)
        ASSERT_EQ(table.rang_du_dossard(d), rang_par_parcours(table, d)) << "dossard " << d;
}

// ---------------------------------------------------------------------------------------
// Laps and best laps

struct CasTours {
    // Becomes the suffix of the generated test name without any change, so it may hold only
    // letters, digits and underscores and must differ from the other cases.
    const char* nom;
    std::vector<qint32> temps;          // successive passages of bib 12
    std::vector<qint32> tours_attendus; // the lap each one completes
    // The smallest of tours_attendus. As bib 12 is the one rider who passes, it is also the best
    // lap of the heat.
    qint32 meilleur_attendu;
};

class ToursDUnPilote : public testing::TestWithParam<CasTours> {};

// A lap is the difference between two successive passages of the same bib, and the first one
// counts from zero. With passages at 30000, 40000 and 45000 the laps are 30000, 10000 and 5000, so
// the best lap drops at each passage.
TEST_P(ToursDUnPilote, TempsDeTourEtMeilleurTour) {
    const CasTours& cas = GetParam();
    EtatCourse etat = etat_avec({3, 12, 40});
    // Starts from the value that means "no lap", which is larger than the laps used here, so the
    // first lap always becomes the minimum.
    qint32 meilleur = TEMPS_SANS_TOUR;
    for (std::size_t k = 0; k < cas.temps.size(); ++k) {
        passer(etat, 12, cas.temps[k]);
        // The lap as the lap detail reads it from the log, and the rider's best lap so far.
        const int n = static_cast<int>(k) + 1;
        // Laps are numbered from 1 while the passages are indexed from 0, hence k + 1. The lap is
        // worked out from the log through the bib's own entries, independently of the totals kept
        // in the rider's row.
        EXPECT_EQ(temps_tour_numero(etat.chronologie, etat.chronologie.entrees_du_dossard(12), n), cas.tours_attendus[k])
            << "passage " << n;
        meilleur = std::min(meilleur, cas.tours_attendus[k]);
        // ligne_pilote_courant has to follow the move: bib 12 starts on row 2 and is on row 1
        // after his first lap. A rank left at its value before the sort would read another rider
        // here.
        EXPECT_EQ(etat.pilotes[etat.ligne_pilote_courant].meilleur_tour, meilleur) << "passage " << n;
    }
    const Pilote& p = etat.pilotes[etat.pilotes.rang_du_dossard(12)];
    EXPECT_EQ(p.nbre_tours, static_cast<qint32>(cas.temps.size()));
    EXPECT_EQ(p.temps_cumule, cas.temps.back());
    EXPECT_EQ(p.meilleur_tour, cas.meilleur_attendu);
    EXPECT_EQ(etat.meilleur_tour_manche, cas.meilleur_attendu);
    EXPECT_EQ(etat.texte_meilleur_tour, QStringLiteral("Dossard N° 12 en ") + conversion_temps(cas.meilleur_attendu));
}

// The last case has a first lap of 0, which must count as a real lap and stay the best one. Zero
// therefore cannot be used to mean "no lap"; TEMPS_SANS_TOUR has that role.
INSTANTIATE_TEST_SUITE_P(
    Passages, ToursDUnPilote,
    testing::Values(CasTours{"DeuxTours", {12000, 25000}, {12000, 13000}, 12000},
                    CasTours{"ToursDecroissants", {30000, 40000, 45000}, {30000, 10000, 5000}, 5000},
                    CasTours{"ToursEgaux", {10000, 20000, 30000}, {10000, 10000, 10000}, 10000},
                    CasTours{"PremierTourAZero", {0, 9000}, {0, 9000}, 0}),
    [](const testing::TestParamInfo<CasTours>& cas) { return std::string(cas.param.nom); });

// calcul_classement logs the passage, counts the lap and returns the rider's row without moving
// him. The time 6523 is 65.23 seconds, shown as 00:01:05.23.
TEST(Passages, CalculClassementDesigneLePiloteEtJournaliseLePassage) {
    EtatCourse etat = etat_avec({3, 12, 40});
    EXPECT_EQ(calcul_classement(etat, 12, 6523), 2);
    EXPECT_EQ(etat.ligne_pilote_courant, 2);
    EXPECT_EQ(etat.dossard_courant, 12);
    EXPECT_EQ(etat.texte_meilleur_tour, QStringLiteral("Dossard N° 12 en 00:01:05.23"));
    ASSERT_EQ(etat.chronologie.taille(), 1);
    EXPECT_EQ(etat.chronologie[0], (Passage{12, 6523}));
    // Not sorted yet: the window shows the rider from his row before the sort.
    EXPECT_EQ(dossards(etat.pilotes), (std::vector<qint32>{3, 12, 40}));
}

// The heat's best lap changes only for a strictly shorter one, so the first rider to set a time
// keeps it. Bib 7 ties at 10000, then takes the best with 19999 - 10000 = 9999.
TEST(Passages, UnTourEgalAuMeilleurNeLeRemplacePas) {
    EtatCourse etat = etat_avec({5, 7});
    passer(etat, 5, 10000);
    passer(etat, 7, 10000);
    EXPECT_EQ(etat.texte_meilleur_tour, QStringLiteral("Dossard N° 5 en 00:01:40.00"));
    passer(etat, 7, 19999);
    EXPECT_EQ(etat.meilleur_tour_manche, 9999);
    EXPECT_EQ(etat.texte_meilleur_tour, QStringLiteral("Dossard N° 7 en 00:01:39.99"));
}

// Without a row there is nobody to credit: the call returns 0, leaves the table and the best lap
// alone, yet still logs the passage.
TEST(Passages, UnDossardSansLigneNeCompteQuePourLeJournal) {
    EtatCourse etat = etat_avec({3, 12});
    const TableauPilotes avant = etat.pilotes;
    // A current rider is set beforehand so that the checks below show both fields being cleared,
    // not merely left at their initial values.
    etat.dossard_courant = 3;
    etat.ligne_pilote_courant = 1;
    EXPECT_EQ(calcul_classement(etat, 77, 500), 0);
    EXPECT_EQ(etat.ligne_pilote_courant, 0);
    EXPECT_FALSE(etat.dossard_courant.has_value());
    EXPECT_EQ(etat.pilotes, avant);
    ASSERT_EQ(etat.chronologie.taille(), 1);
    EXPECT_EQ(etat.chronologie[0], (Passage{77, 500}));
    EXPECT_EQ(etat.meilleur_tour_manche, TEMPS_SANS_TOUR);
}

// The returned rank is the row before the move, the same as deplacement.de, while
// ligne_pilote_courant already holds the row after it.
TEST(Passages, EnregistrerUnPassageEnUnSeulAppel) {
    EtatCourse etat = etat_avec({3, 12, 40});
    // An unknown bib: its row appended, its lap counted, then moved above the riders with none.
    PassageEnregistre passage = enregistrer_passage(etat, 77, 1000);
    EXPECT_EQ(passage.rang, 4);
    EXPECT_EQ(passage.deplacement, (DeplacementClassement{4, 1}));
    EXPECT_EQ(dossards(etat.pilotes), (std::vector<qint32>{77, 3, 12, 40}));
    EXPECT_EQ(etat.pilotes[1].nom, nom_inconnu());
    EXPECT_EQ(etat.ligne_pilote_courant, 1);
    EXPECT_EQ(etat.dossard_courant, 77);

    // A time before the log's last one (the clock went back) is logged at that last time; the
    // rider ties with 77 and stays behind him.
    passage = enregistrer_passage(etat, 40, 900);
    EXPECT_EQ(passage.rang, 4);
    EXPECT_EQ(passage.deplacement, (DeplacementClassement{4, 2}));
    EXPECT_EQ(etat.chronologie[1], (Passage{40, 1000}));
    EXPECT_EQ(dossards(etat.pilotes), (std::vector<qint32>{77, 40, 3, 12}));
    EXPECT_EQ(etat.ligne_pilote_courant, 2);
    EXPECT_EQ(etat.pilotes[2].temps_cumule, 1000);
    EXPECT_EQ(etat.dossard_courant, 40);
    verifier_index(etat.pilotes);
}

// ---------------------------------------------------------------------------------------
// Scratch order

TEST(Passages, UnTempsNeRemonteJamaisAvantLeDernierPassage) {
    // The result is the larger of the given time and the log's last time, and an empty log imposes
    // no limit. This keeps the times of the log from decreasing, so no lap computed from it can be
    // negative.
    JournalPassages journal;
    EXPECT_EQ(temps_apres_dernier_passage(journal, 1200), 1200);
    journal.ajouter({7, 6000});
    EXPECT_EQ(temps_apres_dernier_passage(journal, 6001), 6001);
    EXPECT_EQ(temps_apres_dernier_passage(journal, 6000), 6000);
    EXPECT_EQ(temps_apres_dernier_passage(journal, 5999), 6000);
    EXPECT_EQ(temps_apres_dernier_passage(journal, 0), 6000);
}

// More laps rank first, then the smaller cumulated time, and a full tie keeps the existing order.
TEST(Classement, ToursEgauxLePlusTotDevantEtEgaliteParfaiteGardeLOrdre) {
    // The ranking's keys whatever the order the laps come in (enregistrer_passage would bring a
    // time back up to the log's last one): the lap counted, then the rider moved.
    const auto classer = [](EtatCourse& e, qint32 dossard, qint32 temps) {
        // calcul_classement is evaluated first and its row goes straight to replacer_pilote. No
        // limit on the time is applied on this path, so laps may be given out of order.
        return replacer_pilote(e, calcul_classement(e, dossard, temps));
    };
    EtatCourse etat = etat_avec({1, 2, 3, 4});
    classer(etat, 3, 1000);
    classer(etat, 4, 1200);
    classer(etat, 2, 1100);
    EXPECT_EQ(dossards(etat.pilotes), (std::vector<qint32>{3, 2, 4, 1}));
    // Rider 1 finishes his lap at exactly rider 2's time: he stays behind him.
    classer(etat, 1, 1100);
    EXPECT_EQ(dossards(etat.pilotes), (std::vector<qint32>{3, 2, 1, 4}));
    // A second lap puts a rider ahead of everyone with one lap.
    const DeplacementClassement d = classer(etat, 4, 2000);
    // His total of 2000 is the largest of the four, but the lap count is compared before the time,
    // so he climbs from row 4 to row 1.
    EXPECT_EQ(d, (DeplacementClassement{4, 1}));
    EXPECT_EQ(dossards(etat.pilotes), (std::vector<qint32>{4, 3, 2, 1}));
}

// Row 0 is accepted and moves nothing, which lets the result of calcul_classement be passed on
// even for a bib with no row. Rider 2 ties with rider 1 at zero laps and keeps his place.
TEST(Classement, ReplacerPiloteSansPassageNeBougeRien) {
    EtatCourse etat = etat_avec({1, 2});
    EXPECT_EQ(replacer_pilote(etat, 0), (DeplacementClassement{0, 0}));
    EXPECT_EQ(replacer_pilote(etat, 2), (DeplacementClassement{2, 2}));
    EXPECT_EQ(dossards(etat.pilotes), (std::vector<qint32>{1, 2}));
}

TEST(Classement, ReplacerPiloteRedescendUnPiloteQuiARecule) {
    // A rider whose keys got worse (a lap taken away) goes down past the rows now before
    // him, and stays before a row equal to him.
    EtatCourse etat = etat_avec({1, 2, 3, 4});
    for (qint32 d : {1, 2, 3, 4})
        passer(etat, d, 1000 * d);
    // After these two passages riders 1 and 2 have two laps, at 5000 and 6000, and riders 3 and 4
    // have one, at 3000 and 4000.
    passer(etat, 1, 5000);
    passer(etat, 2, 6000);
    ASSERT_EQ(dossards(etat.pilotes), (std::vector<qint32>{1, 2, 3, 4}));
    // Row 1 now has exactly rider 3's keys, one lap at 3000. He must drop below rider 2, who has
    // two laps, and stop before rider 3, hence the move from 1 to 2.
    etat.pilotes[1].nbre_tours = 1;
    etat.pilotes[1].temps_cumule = 3000;
    EXPECT_EQ(replacer_pilote(etat, 1), (DeplacementClassement{1, 2}));
    EXPECT_EQ(dossards(etat.pilotes), (std::vector<qint32>{2, 1, 3, 4}));
}

// The moved-row sort against the literal exchange sort after every passage, on random heats
// with unknown bibs, repeated times (exact ties) and riders who never pass.
TEST(Classement, ReplacerPiloteDonneLOrdreDuTriParEchanges) {
    // The loop counter is the seed, so a failing heat can be replayed from the seed printed in the
    // message.
    for (unsigned graine = 1; graine <= 60; ++graine) {
        std::mt19937 alea(graine);
        const int nbre = 1 + static_cast<int>(alea() % 25);
        EtatCourse etat;
        MancheLitterale oracle;
        std::vector<qint32> engages;
        for (int k = 0; k < nbre; ++k) {
            const qint32 d = 1 + static_cast<qint32>(alea() % 60);
            // Up to 25 bibs are drawn among 60 and repeats are skipped, so a heat may have fewer
            // riders than nbre. The first draw is always kept, so engages is never empty when a
            // bib is picked from it below.
            if (std::find(engages.begin(), engages.end(), d) != engages.end())
                continue;
            engages.push_back(d);
            // Each rider gets his own discipline. An unknown bib's new row copies the discipline
            // of row 1, so comparing whole rows also shows whether it was copied from the right
            // rider.
            const Pilote p = pilote(d, QString(), QStringLiteral("Discipline %1").arg(k));
            etat.pilotes.ajouter(p);
            oracle.lignes.push_back(p);
        }
        qint32 temps = 0;
        for (int k = 0; k < 250; ++k) {
            // Mostly entrants, sometimes an unknown bib (900 and up), a few of them again.
            const qint32 d = alea() % 8 == 0 ? 900 + static_cast<qint32>(alea() % 4)
                                            : engages[alea() % engages.size()];
            // One time in four the clock does not advance, which produces exact ties. It never
            // goes back either, so the times reach the log unchanged and the oracle can be given
            // the same value.
            if (alea() % 4 != 0)
                temps += static_cast<qint32>(alea() % 300);
            // A copy taken through the iterators, so rank r is at index r - 1 here, while in
            // lignes() it is at index r.
            const std::vector<Pilote> avant(std::as_const(etat.pilotes).begin(), std::as_const(etat.pilotes).end());
            oracle.passage(d, temps);
            const DeplacementClassement deplacement = passer(etat, d, temps);

            const std::vector<Pilote>& lignes = std::as_const(etat.pilotes).lignes();
            // Compares entire rows and not just bibs, so a wrong lap count, time or best lap fails
            // as well as a wrong order.
            ASSERT_EQ(lignes, oracle.lignes) << "graine " << graine << ", passage " << k;
            ASSERT_EQ(etat.meilleur_tour_manche, oracle.meilleur_tour_manche);
            ASSERT_EQ(etat.texte_meilleur_tour, oracle.texte_meilleur_tour);
            ASSERT_EQ(lignes[static_cast<std::size_t>(deplacement.vers)].dossard, d);
            // Only the ranking lines between the two ranks changed.
            const int haut = std::min(deplacement.de, deplacement.vers);
            const int bas = std::max(deplacement.de, deplacement.vers);
            for (int r = 1; r <= etat.pilotes.nbre_pilotes(); ++r) {
                // The second condition leaves out a row appended by this very passage, which has
                // no counterpart in the copy taken before it.
                if ((r < haut || r > bas) && r <= static_cast<int>(avant.size())) {
                    ASSERT_EQ(lignes[static_cast<std::size_t>(r)].dossard,
                              avant[static_cast<std::size_t>(r - 1)].dossard);
                }
            }
            verifier_index(etat.pilotes);
        }
    }
}

// Sorts a whole table at once, instead of moving one rider as the previous test does. The size
// runs from 0 to 39, so the empty table is covered too.
TEST(Classement, BoucleDeTriageDonneLOrdreDuTriParEchanges) {
    for (unsigned graine = 1; graine <= 40; ++graine) {
        std::mt19937 alea(graine);
        EtatCourse etat;
        MancheLitterale oracle;
        const int nbre = static_cast<int>(alea() % 40);
        for (int k = 0; k < nbre; ++k) {
            Pilote p = pilote(k + 1);
            p.nbre_tours = static_cast<qint32>(alea() % 4);
            // Four lap counts and five possible times among up to 39 riders make many full ties,
            // where the result depends on how the sort treats equal rows. Riders without a lap
            // keep a time of 0.
            p.temps_cumule = p.nbre_tours == 0 ? 0 : static_cast<qint32>(alea() % 5) * 100;
            etat.pilotes.ajouter(p);
            oracle.lignes.push_back(p);
        }
        // Looking a bib up before the sort makes the index answer for the old order. The check
        // after the sort would then expose an index that had not followed the rows.
        ASSERT_EQ(etat.pilotes.rang_du_dossard(1), nbre > 0 ? 1 : 0);
        boucle_de_triage(etat);
        oracle.trier();
        ASSERT_EQ(std::as_const(etat.pilotes).lignes(), oracle.lignes) << "graine " << graine;
        verifier_index(etat.pilotes);
    }
}

// ---------------------------------------------------------------------------------------
// Unknown bibs

TEST(DossardInconnu, UnDossardInconnuDansUneMancheDeVingt) {
    EtatCourse etat = etat_de(20);
    // Row 1 alone gets another discipline, so that the value found in the new row can only have
    // come from there.
    etat.pilotes[1].discipline = QStringLiteral("Moto");
    const TableauPilotes avant = etat.pilotes;

    ASSERT_EQ(etat.pilotes.rang_du_dossard(999), 0);
    saisie_dossard_inconnu(etat, 999);
    // The row must exist before the lap is counted: calcul_classement does not create it, and
    // would return 0 for a bib without one.
    ASSERT_EQ(calcul_classement(etat, 999, 4200), 21);

    ASSERT_EQ(etat.pilotes.nbre_pilotes(), 21);
    const Pilote& inconnu = etat.pilotes[21];
    EXPECT_EQ(inconnu.dossard, 999);
    EXPECT_EQ(inconnu.nom, QStringLiteral("Inconnu"));
    EXPECT_EQ(inconnu.discipline, QStringLiteral("Moto"));
    EXPECT_EQ(inconnu.categorie, QStringLiteral("Inconnue"));
    EXPECT_EQ(inconnu.genre, QStringLiteral("Inconnu"));
    EXPECT_EQ(inconnu.machine, QStringLiteral("Inconnue"));
    EXPECT_EQ(inconnu.points, 0);
    EXPECT_EQ(inconnu.nbre_tours, 1);
    EXPECT_EQ(inconnu.temps_cumule, 4200);
    EXPECT_EQ(inconnu.meilleur_tour, 4200);
    EXPECT_EQ(inconnu.position, 0);
    for (int r = 1; r <= 20; ++r)
        EXPECT_EQ(etat.pilotes[r], avant[r]) << "rang " << r;

    // Being the one rider with a lap, he goes from the last row to the first, and the twenty
    // others slide down by one without changing order. What was on row r - 1 is now on row r.
    EXPECT_EQ(replacer_pilote(etat, 21), (DeplacementClassement{21, 1}));
    EXPECT_EQ(lignes_classement(etat.pilotes), QStringList{QStringLiteral("1  N° 999  Inconnu")});
    for (int r = 2; r <= 21; ++r)
        EXPECT_EQ(etat.pilotes[r], avant[r - 1]) << "rang " << r;
}

// With no row 1 to copy from, the discipline stays empty and the row is still added.
TEST(DossardInconnu, TableVideDonneUneDisciplineVide) {
    EtatCourse etat;
    saisie_dossard_inconnu(etat, 5);
    ASSERT_EQ(etat.pilotes.nbre_pilotes(), 1);
    EXPECT_TRUE(etat.pilotes[1].discipline.isEmpty());
    EXPECT_EQ(etat.pilotes[1].meilleur_tour, TEMPS_SANS_TOUR);
    EXPECT_EQ(etat.pilotes.rang_du_dossard(5), 1);
}

// The check removes the unknown riders who have no lap and returns a message for each one who has
// some, from the bottom of the table up. Here 902 and 904 go, and 903 is reported before 901.
TEST(DossardInconnu, ControleDeFinDeManche) {
    EtatCourse etat;
    auto inconnu = [&](qint32 dossard, qint32 tours) {
        saisie_dossard_inconnu(etat, dossard);
        // The new row is appended, so its rank is the row count read after the call.
        etat.pilotes[etat.pilotes.nbre_pilotes()].nbre_tours = tours;
    };
    etat.pilotes.ajouter(pilote(1));
    inconnu(901, 2);
    etat.pilotes.ajouter(pilote(2));
    inconnu(902, 0);
    inconnu(903, 1);
    etat.pilotes.ajouter(pilote(3, QStringLiteral("inconnu")));  // not exactly the mark
    etat.pilotes.ajouter(pilote(4, QStringLiteral("Inconnue")));
    inconnu(904, 0);
    ASSERT_EQ(etat.pilotes.rang_du_dossard(904), 8);

    const QStringList messages = test_si_dossard_inconnu(etat);

    EXPECT_EQ(messages, (QStringList{QStringLiteral("Dossard N°: 903 pilote \"Inconnu\""),
                                     QStringLiteral("Dossard N°: 901 pilote \"Inconnu\"")}));
    EXPECT_EQ(dossards(etat.pilotes), (std::vector<qint32>{1, 901, 2, 903, 3, 4}));
    verifier_index(etat.pilotes, {902, 904});
    // A second run gives the same two messages and removes nothing more, so the check can be
    // repeated on the same heat.
    EXPECT_TRUE(test_si_dossard_inconnu(etat).size() == 2);
    EXPECT_EQ(etat.pilotes.nbre_pilotes(), 6);
}

// ---------------------------------------------------------------------------------------
// Ranking lines

struct CasLigne {
    int rang;
    qint32 dossard;
    const char* nom;
    const char* ligne;
};

// The bib is read back from the displayed text, so the format of the line and its parser have to
// change together. The cases include a rank of several digits, a negative bib and an empty name,
// which leaves two trailing spaces.
TEST(LigneClassement, LigneEtDossardRelu) {
    const CasLigne cas[] = {
        {1, 12, "Dupont", "1  N° 12  Dupont"},
        {10, 7, "Jean Dupont", "10  N° 7  Jean Dupont"},
        {123, 4567, "", "123  N° 4567  "},
        {2, -3, "Zoé", "2  N° -3  Zoé"},
    };
    for (const CasLigne& c : cas) {
        Pilote p = pilote(c.dossard, QString::fromUtf8(c.nom));
        // Set again because pilote() would have turned the empty name of the third case into
        // "Pilote 4567".
        p.nom = QString::fromUtf8(c.nom);
        const QString ligne = ligne_classement(c.rang, p);
        EXPECT_EQ(ligne, QString::fromUtf8(c.ligne));
        EXPECT_EQ(dossard_de_ligne_classement(ligne), c.dossard) << c.ligne;
    }
}

// Cutting the line off before the number, or putting text in its place, gives no value at all, not
// a bib of 0.
TEST(LigneClassement, LigneTropCourteOuSansNombreNeDonneAucunDossard) {
    for (const char* ligne : {"", "1", "1  N°", "1  N° ", "1  N° x  Zoé"})
        EXPECT_FALSE(dossard_de_ligne_classement(QString::fromUtf8(ligne)).has_value()) << ligne;
}

TEST(LigneClassement, SeulsLesPilotesAvecUnTourSontListes) {
    EtatCourse etat = etat_avec({4, 8, 15, 16, 23, 42});
    for (int k = 0; k < 12; ++k)
        passer(etat, 8, 1000 * (k + 1));
    // Logged at 12000, the time of bib 8's last passage. The rank is the same either way, one lap
    // against twelve.
    passer(etat, 42, 1500);
    for (int r = 1; r <= 9; ++r)
        etat.pilotes.ajouter(pilote(100 + r));
    // Places bib 23 on the last of 15 rows, below riders without a lap, and no sort follows. The
    // listing must skip those rows without stopping at the first one, and number each line by its
    // row: 15 here, not 3.
    etat.pilotes.deplacer(etat.pilotes.rang_du_dossard(23), etat.pilotes.nbre_pilotes());
    etat.pilotes[etat.pilotes.nbre_pilotes()].nbre_tours = 1;  // a lap on row 15
    const QStringList lignes = lignes_classement(etat.pilotes);
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[0], QStringLiteral("1  N° 8  Pilote 8"));
    EXPECT_EQ(lignes[1], QStringLiteral("2  N° 42  Pilote 42"));
    EXPECT_EQ(lignes[2], QStringLiteral("15  N° 23  Pilote 23"));
    EXPECT_EQ(dossard_de_ligne_classement(lignes[2]), 23);
}

// ---------------------------------------------------------------------------------------
// The values beside a ranked rider's name

TEST(ValeursClassement, ToursTempsDesToursEtEcartAuPremier) {
    // 8 and 42 at 1:00.00 / 1:01.50, 8 again at 1:58.00, 42 at 2:05.25, 15 at 1:30.00.
    EtatCourse etat = etat_avec({4, 8, 15, 42});
    passer(etat, 8, 6000);
    passer(etat, 42, 6150);
    passer(etat, 15, 9000);
    passer(etat, 8, 11800);
    passer(etat, 42, 12525);
    struct Attendu {
        qint32 dossard;
        const char* tours;
        const char* dernier;
        const char* meilleur;
        const char* ecart;
    };
    // Times come from differences in the log: bib 42 passes at 6150 and 12525, so his last lap is
    // 6375, or 00:01:03.75. His gap to bib 8 is 12525 - 11800 = 725, or 7.25 seconds. With fewer
    // laps than the leader, the gap is given in laps instead.
    const Attendu attendus[] = {
        {8, "2", "00:00:58.00", "00:00:58.00", ""},
        {42, "2", "00:01:03.75", "00:01:01.50", "+00:00:07.25"},
        {15, "1", "00:01:30.00", "00:01:30.00", "+1 tour"},
        // No lap: no lap time, and not listed by the ranking (the gap is still said).
        {4, "0", "", "", "+2 tours"},
    };
    for (int rang = 1; rang <= 4; ++rang) {
        const Attendu& a = attendus[rang - 1];
        ASSERT_EQ(etat.pilotes[rang].dossard, a.dossard);
        const ValeursClassement v = valeurs_classement(etat.pilotes, etat.chronologie, rang);
        EXPECT_EQ(v.tours, QString::fromUtf8(a.tours)) << a.dossard;
        EXPECT_EQ(v.dernier_tour, QString::fromUtf8(a.dernier)) << a.dossard;
        EXPECT_EQ(v.meilleur_tour, QString::fromUtf8(a.meilleur)) << a.dossard;
        EXPECT_EQ(ecart_au_premier(etat.pilotes, rang), QString::fromUtf8(a.ecart)) << a.dossard;
    }
}

// The gap uses the totals with penalties applied. Without any it is 12300 - 12000 = 300, three
// seconds. Ten seconds on rider 20 bring him to 13000, so 10 leads by 700.
TEST(ValeursClassement, LEcartSuitLesPenalites) {
    // Two riders of two laps, 3 s apart; 20 leads.
    EtatCourse etat = etat_avec({10, 20});
    passer(etat, 20, 6000);
    passer(etat, 10, 6100);
    passer(etat, 20, 12000);
    passer(etat, 10, 12300);
    struct Cas {
        const char* quoi;
        Penalites penalites_de_20;
        const char* ecart_second;
    };
    Penalites temps;
    temps.secondes = 10;
    Penalites tour;
    tour.tours = 1;
    Penalites dsq;
    dsq.disqualifie = true;
    const Cas cas[] = {
        {"none", {}, "+00:00:03.00"},
        // 20 is 10 s slower with his penalty: 10 leads by 7 s.
        {"time", temps, "+00:00:07.00"},
        // 20 has a lap less for the ranking: he is a lap behind.
        {"lap", tour, "+1 tour"},
        // A disqualified rider is ranked apart: no gap.
        {"dsq", dsq, ""},
    };
    for (const Cas& c : cas) {
        // The row is looked up by bib each time, because the sort of the previous case may have
        // moved rider 20. Assigning the whole structure also wipes the previous penalty, so the
        // cases do not add up.
        etat.pilotes[etat.pilotes.rang_du_dossard(20)].penalites = c.penalites_de_20;
        boucle_de_triage(etat);
        EXPECT_EQ(ecart_au_premier(etat.pilotes, 1), QString()) << c.quoi;
        EXPECT_EQ(ecart_au_premier(etat.pilotes, 2), QString::fromUtf8(c.ecart_second)) << c.quoi;
    }
}

// ---------------------------------------------------------------------------------------
// Rider panel and lap detail

TEST(InfoPilote, LesHuitLibelles) {
    // The discipline and the 30 points are given to the rider but do not appear among the labels.
    Pilote p = pilote_engage(12, QStringLiteral("Quad"), QStringLiteral("Vétéran"), QStringLiteral("Femme"),
                             QStringLiteral("Zoé Lefèvre"), QStringLiteral("KTM 450"), 30);
    p.nbre_tours = 3;
    p.temps_cumule = 18100;
    p.meilleur_tour = 5600;
    EXPECT_EQ(textes_info_pilote(p),
              (QStringList{QStringLiteral("Dossard N° : 12"), QStringLiteral("Nom : Zoé Lefèvre"),
                           QStringLiteral("Catégorie : Vétéran"), QStringLiteral("Genre : Femme"),
                           QStringLiteral("Machine : KTM 450"), QStringLiteral("Nbre de Tours : 3"),
                           QStringLiteral("Temps Cumulé : 00:03:01.00"),
                           QStringLiteral("Meilleur Tour : 00:00:56.00")}));
    // A rider with no lap shows the "no lap" value formatted like any other time, which reads as
    // two hours.
    EXPECT_EQ(textes_info_pilote(pilote_engage(1, {}, {}, {}, {}, {}, 0)).last(),
              QStringLiteral("Meilleur Tour : 02:00:00.00"));
}

JournalPassages journal(std::initializer_list<Passage> passages) {
    JournalPassages j;
    for (const Passage& p : passages)
        j.ajouter(p);
    return j;
}

// Bib 1 is also the beginning of 12 and 120, so a match on part of the number would give it extra
// laps. Laps of one bib are measured across the other riders' passages: for bib 7, 15000 - 6100 =
// 8900, or 00:01:29.00.
TEST(DetailTours, ToursDUnDossardAvecDAutresPassagesEntreEux) {
    const JournalPassages j = journal({{12, 6000}, {7, 6100}, {120, 6200}, {12, 12500},
                                       {5, 13000}, {1, 14000}, {7, 15000}, {12, 18100}});
    EXPECT_EQ(detail_tours(j, 12),
              (QStringList{QStringLiteral("Tour N° 1 en 00:01:00.00"), QStringLiteral("Tour N° 2 en 00:01:05.00"),
                           QStringLiteral("Tour N° 3 en 00:00:56.00")}));
    EXPECT_EQ(detail_tours(j, 1), QStringList{QStringLiteral("Tour N° 1 en 00:02:20.00")});
    EXPECT_EQ(detail_tours(j, 7),
              (QStringList{QStringLiteral("Tour N° 1 en 00:01:01.00"), QStringLiteral("Tour N° 2 en 00:01:29.00")}));
    EXPECT_TRUE(detail_tours(j, 99).isEmpty());
    EXPECT_TRUE(detail_tours(JournalPassages{}, 12).isEmpty());
}

// ---------------------------------------------------------------------------------------
// Best laps of the heat and of the race

struct CasAbsolu {
    const char* nom;
    qint32 manche;
    // The race's best lap before the heat ends; TEMPS_SANS_TOUR when there is none yet.
    qint32 absolu;
    bool remplace;
};

class MeilleurTourAbsolu : public testing::TestWithParam<CasAbsolu> {};

// The return value tells whether the absolute best was replaced. A heat without a lap holds the
// same "no lap" value as an empty absolute best, and since equality does not replace, it never
// produces a text.
TEST_P(MeilleurTourAbsolu, SeulUnTourStrictementMeilleurRemplace) {
    const CasAbsolu& cas = GetParam();
    EtatCourse etat;
    etat.meilleur_tour_manche = cas.manche;
    etat.texte_meilleur_tour = QStringLiteral("Dossard N° 12 en ") + conversion_temps(cas.manche);
    etat.meilleur_tour_absolu = cas.absolu;
    etat.texte_meilleur_tour_absolu = QStringLiteral("Manche 1  Dossard N° 3 en ") + conversion_temps(cas.absolu);
    const QString texte_avant = etat.texte_meilleur_tour_absolu;

    EXPECT_EQ(maj_meilleur_tour_absolu(etat, QStringLiteral("Manche 2")), cas.remplace);
    if (cas.remplace) {
        EXPECT_EQ(etat.meilleur_tour_absolu, cas.manche);
        EXPECT_EQ(etat.texte_meilleur_tour_absolu,
                  QStringLiteral("Manche 2  Dossard N° 12 en ") + conversion_temps(cas.manche));
    } else {
        EXPECT_EQ(etat.meilleur_tour_absolu, cas.absolu);
        EXPECT_EQ(etat.texte_meilleur_tour_absolu, texte_avant);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BestLaps, MeilleurTourAbsolu,
    testing::Values(CasAbsolu{"Egal", 5000, 5000, false}, CasAbsolu{"StrictementMeilleur", 4999, 5000, true},
                    CasAbsolu{"Moins bon", 5001, 5000, false},
                    CasAbsolu{"AucunTour", TEMPS_SANS_TOUR, TEMPS_SANS_TOUR, false},
                    CasAbsolu{"PremierAbsolu", 7000, TEMPS_SANS_TOUR, true}),
    [](const testing::TestParamInfo<CasAbsolu>& cas) {
        std::string nom = cas.param.nom;
        // Test names cannot contain spaces, and one case is called "Moins bon", so it becomes
        // "Moins_bon".
        std::replace(nom.begin(), nom.end(), ' ', '_');
        return nom;
    });

// Erasing puts back the "no lap" value, so any real lap beats it: 9000 is accepted although 3000
// was set earlier in the same heat.
TEST(MeilleursTours, EffacerLeMeilleurTourDeLaManche) {
    EtatCourse etat = etat_avec({5, 7});
    passer(etat, 5, 3000);
    effacer_meilleur_tour_manche(etat);
    EXPECT_EQ(etat.meilleur_tour_manche, TEMPS_SANS_TOUR);
    EXPECT_TRUE(etat.texte_meilleur_tour.isEmpty());
    // The next completed lap sets it again, however long.
    passer(etat, 7, 9000);
    EXPECT_EQ(etat.texte_meilleur_tour, QStringLiteral("Dossard N° 7 en 00:01:30.00"));
    // A heat best that was discarded with no lap after it leaves the absolute one alone.
    etat.meilleur_tour_absolu = 2500;
    // The absolute best is written by hand, then the heat's is erased again. The comparison is
    // then "no lap" against 2500, which must not replace.
    etat.texte_meilleur_tour_absolu = QStringLiteral("Manche 1  Dossard N° 3 en 00:00:25.00");
    effacer_meilleur_tour_manche(etat);
    EXPECT_FALSE(maj_meilleur_tour_absolu(etat, QStringLiteral("Manche 2")));
    EXPECT_EQ(etat.texte_meilleur_tour_absolu, QStringLiteral("Manche 1  Dossard N° 3 en 00:00:25.00"));
}

// Counterpart of the previous test for the absolute best. Once it is erased, a heat best of 9000
// wins over the forgotten 2500.
TEST(MeilleursTours, EffacerLeMeilleurTourAbsolu) {
    EtatCourse etat;
    etat.meilleur_tour_absolu = 2500;
    etat.texte_meilleur_tour_absolu = QStringLiteral("Manche 1  Dossard N° 3 en 00:00:25.00");
    effacer_meilleur_tour_absolu(etat);
    EXPECT_EQ(etat.meilleur_tour_absolu, TEMPS_SANS_TOUR);
    EXPECT_TRUE(etat.texte_meilleur_tour_absolu.isEmpty());
    // At the next end of heat, the heat's best lap becomes the absolute one, however long.
    etat.meilleur_tour_manche = 9000;
    etat.texte_meilleur_tour = QStringLiteral("Dossard N° 7 en 00:01:30.00");
    EXPECT_TRUE(maj_meilleur_tour_absolu(etat, QStringLiteral("Finale")));
    EXPECT_EQ(etat.texte_meilleur_tour_absolu, QStringLiteral("Finale  Dossard N° 7 en 00:01:30.00"));
}

// ---------------------------------------------------------------------------------------
// The bib index of the rider table

TEST(IndexDossards, DoublonsDeplacementsSuppressionsEtChangements) {
    // When several rows share a bib, the lookup must give the lowest rank. Each change below
    // therefore checks that the next row with that bib takes over when the first one moves, is
    // deleted or is renumbered.
    TableauPilotes t;
    for (qint32 d : {5, 7, 5, 9, 7})
        t.ajouter(pilote(d));
    EXPECT_EQ(t.rang_du_dossard(5), 1);
    EXPECT_EQ(t.rang_du_dossard(7), 2);
    EXPECT_EQ(t.rang_du_dossard(9), 4);
    EXPECT_EQ(t.rang_du_dossard(42), 0);

    // The row is taken out and put back at rank 5, so the rows between move up by one. The other
    // 5, formerly third, becomes the first at rank 2.
    t.deplacer(1, 5);  // 7 5 9 7 5
    EXPECT_EQ(dossards(t), (std::vector<qint32>{7, 5, 9, 7, 5}));
    EXPECT_EQ(t.rang_du_dossard(7), 1);
    EXPECT_EQ(t.rang_du_dossard(5), 2);
    EXPECT_EQ(t.rang_du_dossard(9), 3);

    t.supprimer(1);  // 5 9 7 5
    EXPECT_EQ(t.rang_du_dossard(5), 1);
    EXPECT_EQ(t.rang_du_dossard(9), 2);
    EXPECT_EQ(t.rang_du_dossard(7), 3);

    t.changer_dossard(1, 9);  // 9 9 7 5
    EXPECT_EQ(t.rang_du_dossard(9), 1);
    EXPECT_EQ(t.rang_du_dossard(5), 4);
    // This was the last row with bib 5, so the lookup must now give 0 and not an old rank.
    t.changer_dossard(4, 8);  // 9 9 7 8
    EXPECT_EQ(t.rang_du_dossard(5), 0);
    EXPECT_EQ(t.rang_du_dossard(8), 4);

    t.deplacer(4, 1);  // 8 9 9 7
    EXPECT_EQ(dossards(t), (std::vector<qint32>{8, 9, 9, 7}));
    EXPECT_EQ(t.rang_du_dossard(8), 1);
    EXPECT_EQ(t.rang_du_dossard(9), 2);
    EXPECT_EQ(t.rang_du_dossard(7), 4);

    // The rows are reordered through the reference, without calling the table, and the next lookup
    // must still be right. Sorting starts at begin() + 1 because element 0 is not a ranked rider.
    std::vector<Pilote>& lignes = t.lignes();
    std::stable_sort(lignes.begin() + 1, lignes.end(),
                     [](const Pilote& a, const Pilote& b) { return a.dossard < b.dossard; });
    EXPECT_EQ(t.rang_du_dossard(7), 1);
    EXPECT_EQ(t.rang_du_dossard(8), 2);
    EXPECT_EQ(t.rang_du_dossard(9), 3);

    t.vider();
    EXPECT_EQ(t.rang_du_dossard(7), 0);
    t.ajouter(pilote(7));
    EXPECT_EQ(t.rang_du_dossard(7), 1);
}

// Random sequences of every mutating operation, the index checked against a scan after each.
TEST(IndexDossards, ToujoursConformeAUnParcours) {
    for (unsigned graine = 1; graine <= 40; ++graine) {
        std::mt19937 alea(graine);
        TableauPilotes t;
        // Ten bibs for a table that can grow larger give frequent duplicates. The very large and
        // the negative one rule out an index that assumes small positive numbers.
        const std::vector<qint32> tous{1, 2, 3, 4, 5, 6, 7, 8, 1000000, -4};
        auto au_hasard = [&] { return tous[alea() % tous.size()]; };
        for (int k = 0; k < 400; ++k) {
            const int n = t.nbre_pilotes();
            // Out of 100: 35 additions, 15 deletions, 25 moves, 15 bib changes, 5 shuffles, 2
            // rounds of swaps and 1 clearing. The last two values change nothing, and the index is
            // just checked once more.
            const unsigned operation = alea() % 100;
            // An empty table forces an addition, since the other branches draw a rank modulo n and
            // would divide by zero.
            if (operation < 35 || n == 0) {
                t.ajouter(pilote(au_hasard()));
            } else if (operation < 50) {
                t.supprimer(1 + static_cast<int>(alea() % static_cast<unsigned>(n)));
            } else if (operation < 75) {
                t.deplacer(1 + static_cast<int>(alea() % static_cast<unsigned>(n)),
                           1 + static_cast<int>(alea() % static_cast<unsigned>(n)));
            } else if (operation < 90) {
                t.changer_dossard(1 + static_cast<int>(alea() % static_cast<unsigned>(n)), au_hasard());
            } else if (operation < 95) {
                std::vector<Pilote>& lignes = t.lignes();
                std::shuffle(lignes.begin() + 1, lignes.end(), alea);
            } else if (operation < 97) {
                // Each row in turn is swapped with the first, starting with the first itself. Rows
                // a b c become b a c, then c a b: the last row ends up in front and the others
                // move down by one.
                for (Pilote& p : t)  // rows exchanged through the iterators
                    std::swap(p, *t.begin());
            } else if (operation < 98) {
                t.vider();
            }
            ASSERT_NO_FATAL_FAILURE(verifier_index(t, tous)) << "graine " << graine << ", operation " << k;
        }
    }
}

// Valid ranks go from 1 to the number of rows, for the destination of a move as well as for its
// source. A refused call must leave the index answering as before.
TEST(IndexDossards, DesRangsHorsDuTableauSontRefuses) {
    TableauPilotes t;
    t.ajouter(pilote(1));
    EXPECT_THROW(t.supprimer(0), std::out_of_range);
    EXPECT_THROW(t.deplacer(1, 2), std::out_of_range);
    EXPECT_THROW(t.changer_dossard(2, 3), std::out_of_range);
    EXPECT_EQ(t.rang_du_dossard(1), 1);
}

} // namespace

namespace {

// A passage is a double when the gap to the previous one of the same bib is strictly below the
// setting. Bib 12 gives gaps of 350, 6150, 999 and 1000, so with 1000 the first and third are
// marked. The previous passage counts even if it was marked itself.
TEST(DoubleSaisie, UnDossardQuiRepasseTropTot) {
    JournalPassages journal;
    for (const Passage& p : {Passage{12, 6000}, Passage{7, 6100}, Passage{12, 6350} /* 3.5 s after: a double */,
                             Passage{7, 12100}, Passage{12, 12500}, Passage{12, 13499} /* 9.99 s */,
                             Passage{12, 14499} /* exactly 10 s: a lap */})
        journal.ajouter(p);
    // The value -1 means the bib has no earlier passage. It is below any setting, so it has to be
    // excluded explicitly, or the first passage of each bib would be marked.
    EXPECT_EQ(ecart_avec_passage_precedent(journal, 0), -1);
    EXPECT_EQ(ecart_avec_passage_precedent(journal, 2), 350);
    EXPECT_EQ(ecart_avec_passage_precedent(journal, 3), 6000);
    const std::vector<bool> attendu{false, false, true, false, false, true, false};
    EXPECT_EQ(doubles_saisies(journal, 1000), attendu);
    // The single-entry form must agree with the list form at each position of the log.
    for (int j = 0; j < journal.taille(); ++j)
        EXPECT_EQ(double_saisie(journal, j, 1000), bool(attendu[std::size_t(j)])) << j;
    // A shorter setting keeps only the closest; 0 marks nothing.
    EXPECT_EQ(doubles_saisies(journal, 300), std::vector<bool>(7, false));
    // One above the gap of 350, so entry 2 is marked, while the gap of 999 at entry 5 no longer
    // is.
    EXPECT_EQ(doubles_saisies(journal, 351), (std::vector<bool>{false, false, true, false, false, false, false}));
    EXPECT_EQ(doubles_saisies(journal, 0), std::vector<bool>(7, false));
    EXPECT_FALSE(double_saisie(journal, 2, 0));
}

} // namespace
