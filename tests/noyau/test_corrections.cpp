/*
 * A small heat is corrected by deleting, inserting or changing passages in its log, and everything
 * derived from the log is then rebuilt by nouveau_classement: laps, best laps and ranking. A
 * correction touches only the log, so the riders' rows stay out of date until that call. Further
 * tests cover edits of rider texts, which can be applied and taken back, and the history file,
 * which is rewritten after a correction and then extended passage by passage. Log positions count
 * from 0, while riders' rows count from 1 and rank 0 means that no rider was found.
 */
#include "noyau/corrections.h"
#include "noyau/erreurs.h"
#include "noyau/passages.h"
#include "support/fichiers_test.h"
#include "support/impression_gtest.h"
#include "support/manche_litterale.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <random>

namespace {

// Riders differ only by bib and name. The record edit tests rely on the fixed category, genre and
// machine texts, because an edit finds its row by comparing them.
Pilote engage(qint32 dossard, const char* nom) {
    return pilote_engage(dossard, QStringLiteral("Quad"), QStringLiteral("Junior"), QStringLiteral("M"),
                         QString::fromUtf8(nom), QStringLiteral("250"), 0);
}

// A heat of four riders (5 never gets a second lap) and a log of a dozen passages, entered
// through the passage processing as the race window enters them.
EtatCourse manche_de_douze_passages() {
    EtatCourse etat;
    for (const auto& [dossard, nom] : {std::pair{12, "Hélène"}, {7, "Zoé"}, {21, "Cédric"}, {5, "Noé"}})
        etat.pilotes.ajouter(engage(dossard, nom));
    // Times are in hundredths of a second since the start, in ascending order: 8000 - 6000 = 2000,
    // which is 20.00 s. The first lap runs from 0, so rider 12 opens with a lap of 6000.
    const std::pair<qint32, qint32> passages[] = {
        {12, 6000}, {7, 6100}, {21, 6500}, {5, 7000}, {12, 8000} /* 20 s: the heat's best lap */,
        {7, 12500}, {21, 13000}, {12, 14100}, {7, 18800}, {21, 19400}, {12, 20300}, {7, 25000},
    };
    for (const auto& [dossard, temps] : passages)
        enregistrer_passage(etat, dossard, temps);
    return etat;
}

// Bibs and times are taken out in log order as two plain lists, so a failed comparison shows
// whether the wrong rider or the wrong time was stored.
QList<qint32> dossards(const JournalPassages& journal) {
    QList<qint32> liste;
    for (const Passage& p : journal)
        liste << p.dossard;
    return liste;
}

QList<qint32> temps(const JournalPassages& journal) {
    QList<qint32> liste;
    for (const Passage& p : journal)
        liste << p.temps;
    return liste;
}

// What a rider's row says after the rebuild: laps, cumulated time, best lap.
struct Tours {
    qint32 nbre_tours;
    qint32 temps_cumule;
    // Holds TEMPS_SANS_TOUR, not 0, for a rider without a lap, as a zero would beat any real lap.
    qint32 meilleur_tour;
    bool operator==(const Tours&) const = default;
};

// The bib must be in the table: an unknown one gives rank 0, which is not a rider's row.
Tours tours(const EtatCourse& etat, qint32 dossard) {
    const Pilote& p = etat.pilotes[etat.pilotes.rang_du_dossard(dossard)];
    return {p.nbre_tours, p.temps_cumule, p.meilleur_tour};
}

// One correction with the whole state expected after it. The log lists and the ranking are
// complete, but pilotes names only the riders whose figures are worth checking for that case.
struct CasCorrection {
    const char* quoi;
    std::function<void(JournalPassages&)> correction;
    QList<qint32> dossards;       // the log's bibs afterwards
    QList<qint32> temps;          // the log's times afterwards
    std::vector<std::pair<qint32, Tours>> pilotes;
    QString texte_meilleur_tour;
    QStringList classement;
};

TEST(Corrections, SupprimerInsererModifierPuisReconstruire) {
    // These two lists repeat the log of manche_de_douze_passages and must change with it. Position
    // 3 is rider 5 at 7000, position 4 is rider 12 at 8000, and position 10 is rider 12 at 20300.
    const QList<qint32> tous_les_dossards{12, 7, 21, 5, 12, 7, 21, 12, 7, 21, 12, 7};
    const QList<qint32> tous_les_temps{6000, 6100, 6500, 7000, 8000, 12500, 13000, 14100, 18800, 19400, 20300, 25000};
    // The three helpers take the list by value, so each returns a changed copy and the reference
    // lists stay intact for the next case.
    const auto sauf = [](QList<qint32> liste, int j) { liste.removeAt(j); return liste; };
    const auto avec = [](QList<qint32> liste, int j, qint32 n) { liste.insert(j, n); return liste; };
    const auto remplace = [](QList<qint32> liste, int j, qint32 n) { liste[j] = n; return liste; };

    // An inserted passage takes the time of the one it precedes minus 1. Before 8000 it gets 7999,
    // so rider 12 has laps of 1999 and 1, and the best becomes 00:00:00.01. With 8000 deleted, his
    // laps are 6000, 8100 and 6200, and the opening lap becomes the best. Giving position 10 to
    // rider 21 leaves him a lap of 20300 - 19400 = 900. Ranking goes by more laps first, then by
    // lower cumulated time: 12 and 7 both have four laps, but 20300 beats 25000.
    const CasCorrection cas[] = {
        {"deleting the only passage of rider 5 takes him out of the ranking",
         [](JournalPassages& j) { EXPECT_EQ(supprimer_passage(j, 3), 5); },
         sauf(tous_les_dossards, 3), sauf(tous_les_temps, 3),
         {{5, {0, 0, TEMPS_SANS_TOUR}}, {12, {4, 20300, 2000}}},
         QStringLiteral("Dossard N° 12 en 00:00:20.00"),
         {"1  N° 12  Hélène", "2  N° 7  Zoé", "3  N° 21  Cédric"}},
        {"inserting 12 before the passage at 8000 gives 7999",
         [](JournalPassages& j) { EXPECT_EQ(inserer_passage(j, 4, 12), 12); },
         avec(tous_les_dossards, 4, 12), avec(tous_les_temps, 4, 7999),
         {{12, {5, 20300, 1}}},
         QStringLiteral("Dossard N° 12 en 00:00:00.01"),
         {"1  N° 12  Hélène", "2  N° 7  Zoé", "3  N° 21  Cédric", "4  N° 5  Noé"}},
        {"modifying 12 to 21 moves one lap and keeps its time",
         [](JournalPassages& j) { EXPECT_EQ(modifier_passage(j, 10, 21), 21); },
         remplace(tous_les_dossards, 10, 21), tous_les_temps,
         {{12, {3, 14100, 2000}}, {21, {4, 20300, 900}}},
         QStringLiteral("Dossard N° 21 en 00:00:09.00"),
         {"1  N° 21  Cédric", "2  N° 7  Zoé", "3  N° 12  Hélène", "4  N° 5  Noé"}},
        {"deleting the passage that set the heat's best lap recomputes it",
         [](JournalPassages& j) { supprimer_passage(j, 4); },
         sauf(tous_les_dossards, 4), sauf(tous_les_temps, 4),
         {{12, {3, 20300, 6000}}},
         QStringLiteral("Dossard N° 12 en 00:01:00.00"),
         {"1  N° 7  Zoé", "2  N° 21  Cédric", "3  N° 12  Hélène", "4  N° 5  Noé"}},
        {"a lap inserted for 12 just before the last passage",
         [](JournalPassages& j) { EXPECT_EQ(inserer_passage(j, 11, 12), 12); },
         avec(tous_les_dossards, 11, 12), avec(tous_les_temps, 11, 24999),
         {{12, {5, 24999, 2000}}},
         QStringLiteral("Dossard N° 12 en 00:00:20.00"),
         {"1  N° 12  Hélène", "2  N° 7  Zoé", "3  N° 21  Cédric", "4  N° 5  Noé"}},
    };
    for (const CasCorrection& c : cas) {
        SCOPED_TRACE(c.quoi);
        // A new heat for each case, so positions always refer to the original twelve passages.
        EtatCourse etat = manche_de_douze_passages();
        c.correction(etat.chronologie);
        // Has to come after the correction: the rows still hold the figures from the original log
        // until now.
        nouveau_classement(etat);
        EXPECT_EQ(dossards(etat.chronologie), c.dossards);
        EXPECT_EQ(temps(etat.chronologie), c.temps);
        for (const auto& [dossard, attendu] : c.pilotes)
            EXPECT_EQ(tours(etat, dossard), attendu) << dossard;
        EXPECT_EQ(etat.texte_meilleur_tour, c.texte_meilleur_tour);
        // A rider without a lap keeps his row in the table but has no line here, which is why the
        // first case expects three lines.
        EXPECT_EQ(lignes_classement(etat.pilotes), c.classement);
    }
}

// One less than 0 would be -1, so the inserted time stops at 0 and both passages share it.
// passage_insere only computes the passage, and inserer_passage must store that same one.
TEST(Corrections, InsererAvantUnPassageAuDepartNeDonneJamaisUnTempsNegatif) {
    JournalPassages journal;
    journal.ajouter({7, 0});
    EXPECT_EQ(passage_insere(journal, 0, 12), (Passage{12, 0}));
    inserer_passage(journal, 0, 12);
    EXPECT_EQ(journal[0], (Passage{12, 0}));
}

// The typed text is compared as a number, so leading zeros do not matter. Empty text and a number
// too large for a 32-bit bib are simply unknown, not errors.
TEST(Corrections, DossardConnu) {
    TableauPilotes pilotes;
    pilotes.ajouter(engage(12, "Hélène"));
    EXPECT_TRUE(dossard_connu(pilotes, QStringLiteral("12")));
    EXPECT_TRUE(dossard_connu(pilotes, QStringLiteral("0012")));
    EXPECT_FALSE(dossard_connu(pilotes, QStringLiteral("21")));
    EXPECT_FALSE(dossard_connu(pilotes, QStringLiteral("99999999999"))); // too long: no rider's bib
    EXPECT_FALSE(dossard_connu(pilotes, QString()));
}

// ---------------------------------------------------------------------------------------
// Rider record edits

TEST(EditionsFiches, UneEditionAppliqueePuisReprise) {
    TableauPilotes pilotes;
    pilotes.ajouter(engage(12, "Hélène"));
    pilotes.ajouter(engage(7, "Zoé"));
    pilotes.ajouter(engage(12, "Hélène"));  // a second row of bib 12, with the same texts
    // A value outside the four editable texts, there to show that an edit leaves the rest of the
    // row alone.
    pilotes[1].nbre_tours = 3;
    const TableauPilotes avant = pilotes;
    // Must match the texts set by engage exactly, otherwise the edit would find no row.
    const FichePilote ancienne{QStringLiteral("Hélène"), QStringLiteral("Junior"), QStringLiteral("M"), QStringLiteral("250")};
    const FichePilote nouvelle{QStringLiteral("Hélène Marchal"), QStringLiteral("Senior"), QStringLiteral("F"),
                               QStringLiteral("KTM 450")};
    const QList<EditionFiche> editions{{12, ancienne, nouvelle}};

    // Only the first row of the bib whose texts are the ones the edit goes from.
    appliquer_editions_fiches(pilotes, editions, true);
    EXPECT_EQ((FichePilote{pilotes[1].nom, pilotes[1].categorie, pilotes[1].genre, pilotes[1].machine}), nouvelle);
    EXPECT_EQ(pilotes[1].nbre_tours, 3);
    EXPECT_EQ(pilotes[1].dossard, 12);
    EXPECT_EQ(pilotes[2], avant[2]);
    EXPECT_EQ(pilotes[3], avant[3]);
    // Applied again, it finds the second row: the first no longer has the old texts.
    TableauPilotes deux_fois = pilotes;
    // Done on a copy, so that pilotes still carries a single edit when it is taken back below.
    appliquer_editions_fiches(deux_fois, editions, true);
    EXPECT_EQ(deux_fois[3].nom, nouvelle.nom);

    // Taken back: the row back to its old texts, the table as it was.
    appliquer_editions_fiches(pilotes, editions, false);
    EXPECT_EQ(pilotes, avant);
    // Taken back again, nothing holds the new texts any more: nothing changes.
    appliquer_editions_fiches(pilotes, editions, false);
    EXPECT_EQ(pilotes, avant);
}

// A row is edited only if both its bib and its old texts match. Row 1 has the bib but a changed
// name, row 2 has the texts but bib 7, and bib 99 has no row, so the first call changes nothing.
TEST(EditionsFiches, UneLigneChangeeDepuisOuUnAutreDossardNeBougePas) {
    TableauPilotes pilotes;
    pilotes.ajouter(engage(12, "Hélène"));
    pilotes.ajouter(engage(7, "Hélène"));
    pilotes[1].nom = QStringLiteral("Hélène M.");  // changed since the edit was made
    const TableauPilotes avant = pilotes;
    const FichePilote ancienne{QStringLiteral("Hélène"), QStringLiteral("Junior"), QStringLiteral("M"), QStringLiteral("250")};
    const FichePilote nouvelle{QStringLiteral("Zoé"), QStringLiteral("Junior"), QStringLiteral("M"), QStringLiteral("250")};
    appliquer_editions_fiches(pilotes, {{12, ancienne, nouvelle}, {99, ancienne, nouvelle}}, true);
    EXPECT_EQ(pilotes, avant);
    // Several edits at once, each for its own row.
    pilotes[1].nom = QStringLiteral("Hélène");
    appliquer_editions_fiches(pilotes, {{12, ancienne, nouvelle}, {7, ancienne, nouvelle}}, true);
    EXPECT_EQ(pilotes[1].nom, QStringLiteral("Zoé"));
    EXPECT_EQ(pilotes[2].nom, QStringLiteral("Zoé"));
}

TEST(EditionsFiches, LeListingSuitLEditionEtSaReprise) {
    const QStringList avant{QStringLiteral("12  Hélène"), QStringLiteral("7  Zoé"), QStringLiteral("12  Hélène")};
    const FichePilote ancienne{QStringLiteral("Hélène"), QStringLiteral("Junior"), QStringLiteral("M"), QStringLiteral("250")};
    // Only the name differs, since a listing line holds nothing but the bib and the name.
    FichePilote nouvelle = ancienne;
    nouvelle.nom = QStringLiteral("Hélène Marchal");
    const QList<EditionFiche> editions{{12, ancienne, nouvelle}, {99, ancienne, nouvelle}};
    QStringList listing = avant;
    // The first line of the bib and of the old name; a bib the listing does not have, nothing.
    appliquer_editions_listing(listing, editions, true);
    EXPECT_EQ(listing, (QStringList{QStringLiteral("12  Hélène Marchal"), QStringLiteral("7  Zoé"), QStringLiteral("12  Hélène")}));
    // The last argument gives the direction: true goes from old to new texts, false from new to
    // old. Taking back therefore looks for the line with the new name.
    appliquer_editions_listing(listing, editions, false);
    EXPECT_EQ(listing, avant);
}

TEST(Reconstruction, LesEntreesSansPiloteNeComptentPourPersonneEtLeMeilleurAbsoluReste) {
    EtatCourse etat = manche_de_douze_passages();
    etat.meilleur_tour_absolu = 100;
    etat.texte_meilleur_tour_absolu = QStringLiteral("Manche 1  Dossard N° 3 en 00:00:01.00");
    // If this entry counted, its time of 10 would beat both the heat's best of 2000 and the
    // absolute best of 100. It stays in the log, hence the 13 entries, but creates no rider.
    etat.chronologie.inserer(0, {999, 10});
    const TableauPilotes avant = etat.pilotes;
    nouveau_classement(etat);
    EXPECT_EQ(etat.pilotes.nbre_pilotes(), avant.nbre_pilotes());
    EXPECT_EQ(etat.pilotes.rang_du_dossard(999), 0);
    EXPECT_EQ(etat.chronologie.taille(), 13);
    EXPECT_EQ(etat.meilleur_tour_absolu, 100);
    EXPECT_EQ(etat.texte_meilleur_tour_absolu, QStringLiteral("Manche 1  Dossard N° 3 en 00:00:01.00"));
    // Nothing else moved: the same log gives the same heat.
    EXPECT_EQ(etat.pilotes, avant);
}

TEST(Reconstruction, LesEgalitesGardentLOrdreDAvant) {
    EtatCourse etat;
    for (const auto& [dossard, nom] : {std::pair{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}})
        etat.pilotes.ajouter(engage(dossard, nom));
    // Riders 3 and 1 pass at exactly the same time; 4 and 2 have no lap.
    etat.chronologie.ajouter({3, 500});
    etat.chronologie.ajouter({1, 500});
    std::vector<Pilote>& lignes = etat.pilotes.lignes();
    // The swap separates three orders that could be confused: bib order, log order and previous
    // row order. Rider 3 is first in the log and 2 is below 4 by bib, yet 1 stays ahead of 3 and 4
    // ahead of 2, because ties keep the previous row order. Entry 0 of the raw rows is not a
    // rider.
    std::swap(lignes[2], lignes[4]); // order before the rebuild: 1, 4, 3, 2
    nouveau_classement(etat);
    QList<qint32> ordre;
    for (const Pilote& p : std::as_const(etat.pilotes))
        ordre << p.dossard;
    EXPECT_EQ(ordre, (QList<qint32>{1, 3, 4, 2}));
}

// The rebuild leaves the heat exactly as entering every log entry through the passage
// processing would (the textbook algorithm), on random logs.
TEST(Reconstruction, EgaleAuTraitementEntreeParEntree) {
    // The seed is fixed, so each run replays the same logs and a failing trial number can be
    // reproduced.
    std::mt19937 hasard(20261215);
    for (int essai = 0; essai < 40; ++essai) {
        const int nbre_pilotes = 1 + int(hasard() % 30);
        const int nbre_passages = int(hasard() % 400);
        EtatCourse etat;
        MancheLitterale litterale;
        for (int r = 1; r <= nbre_pilotes; ++r) {
            // Bibs are multiples of 3, so a bib never equals its row number and mixing the two up
            // would show.
            const Pilote p = engage(r * 3, "P");
            etat.pilotes.ajouter(p);
            litterale.lignes.push_back(p);
        }
        qint32 t = 0;
        for (int k = 0; k < nbre_passages; ++k) {
            // Each step adds 1 to 9000, so times strictly increase. With at most 399 passages they
            // stay below 3.6 million, well within 32 bits.
            t += 1 + qint32(hasard() % 9000);
            const qint32 dossard = 3 * (1 + qint32(hasard() % nbre_pilotes));
            etat.chronologie.ajouter({dossard, t});
            litterale.passage(dossard, t);
        }
        nouveau_classement(etat);
        // Compares complete rows in their order, so ranking and figures are checked together. A
        // mismatch ends the test, since later trials would add only noise.
        ASSERT_EQ(etat.pilotes.lignes(), litterale.lignes) << "essai " << essai;
        EXPECT_EQ(etat.meilleur_tour_manche, litterale.meilleur_tour_manche);
        EXPECT_EQ(etat.texte_meilleur_tour, litterale.texte_meilleur_tour);
    }
}

// ---------------------------------------------------------------------------------------
// The history file rewritten after a correction

class HistoriqueCorrige : public ::testing::Test {
protected:
    QTemporaryDir dossier;
    QString chemin() const { return dossier.path() + QStringLiteral("/Historique Manche 1"); }
    // The 470 milliseconds must not reach the file, whose first line stops at the seconds:
    // 14:05:33.
    const QDateTime depart{QDate(2026, 6, 14), QTime(14, 5, 33, 470)};
};

TEST_F(HistoriqueCorrige, OctetsExactsApresUneSuppressionPuisAjoutALaSuite) {
    EtatCourse etat = manche_de_douze_passages();
    HistoriqueManche historique;
    // The first rewrite gives the path, and later ones reuse it, so this call has to come first.
    historique.reecrire(chemin(), depart, etat.chronologie);
    supprimer_passage(etat.chronologie, 3);
    // Inserted before the passage at 6000, so its line becomes 21;5999 right after the start time.
    inserer_passage(etat.chronologie, 0, 21);
    nouveau_classement(etat);
    historique.reecrire(depart, etat.chronologie);
    etat.chronologie.ajouter({5, 26000});
    // The passage must already be in the log, because the history receives the whole log and not
    // the new entry.
    historique.ajouter_passage(etat.chronologie);
    EXPECT_EQ(octets_du_fichier(chemin()),
              QByteArray("14:05:33\r\n21;5999\r\n12;6000\r\n7;6100\r\n21;6500\r\n12;8000\r\n7;12500\r\n"
                         "21;13000\r\n12;14100\r\n7;18800\r\n21;19400\r\n12;20300\r\n7;25000\r\n5;26000\r\n"));
}

#ifdef Q_OS_UNIX
// A failed rewrite must cost nothing already on disk: the old file stays byte for byte, and the
// history remembers that it is behind the log.
TEST_F(HistoriqueCorrige, UneReecritureRefuseeLaisseLeFichierPrecedentIntact) {
    EtatCourse etat = manche_de_douze_passages();
    HistoriqueManche historique;
    historique.reecrire(chemin(), depart, etat.chronologie);
    const QByteArray avant = octets_du_fichier(chemin());
    inserer_passage(etat.chronologie, 0, 7);
    {
        // The disk refuses anything past a few bytes: the rewrite cannot complete.
        LimiteTailleFichiers limite(16);
        // The start line takes 10 bytes and 7;5999 with its line end takes 8 more, so the limit of
        // 16 is passed before the first passage is complete.
        EXPECT_THROW(historique.reecrire(depart, etat.chronologie), ErreurFichier);
    }
    EXPECT_EQ(octets_du_fichier(chemin()), avant);
    EXPECT_TRUE(historique.en_retard());
    // Once the disk allows it, the next passage brings the file up to date.
    etat.chronologie.ajouter({5, 26000});
    // Appending only the new passage would lose the earlier insertion. As the history is behind,
    // this call must bring in both, 7;5999 at the top and 5;26000 at the end.
    historique.ajouter_passage(etat.chronologie);
    EXPECT_TRUE(octets_du_fichier(chemin()).startsWith("14:05:33\r\n7;5999\r\n12;6000\r\n"));
    EXPECT_TRUE(octets_du_fichier(chemin()).endsWith("7;25000\r\n5;26000\r\n"));
}
#endif

} // namespace
