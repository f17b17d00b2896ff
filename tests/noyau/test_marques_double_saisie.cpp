// The double-entry marks of the heat's log: given as passages are appended, kept beside their
// passages through the corrections, judged with the shortest believable lap of their time.
#include "noyau/corrections.h"
#include "noyau/marques_double_saisie.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The marks of passages 0 to n - 1.
std::vector<bool> marques(const MarquesDoubleSaisie& m, int n) {
    std::vector<bool> v;
    for (int j = 0; j < n; ++j)
        v.push_back(m.marque(j));
    return v;
}

// Appends `passage` to the log and gives it its mark.
bool ajouter(MarquesDoubleSaisie& m, JournalPassages& journal, const Passage& passage) {
    journal.ajouter(passage);
    return m.ajouter(journal, journal.taille() - 1);
}

TEST(MarquesDoubleSaisie, SuiventLeJournalEtSesCorrections) {
    MarquesDoubleSaisie m;
    JournalPassages journal;
    EXPECT_EQ(m.derniere(), -1);
    // The default shortest lap is 10 s: 12 again after 3.5 s is marked, 7 after 60 s is not.
    const struct {
        Passage passage;
        bool marque;
    } saisies[] = {{{12, 6000}, false}, {{7, 6100}, false}, {{12, 6350}, true}, {{7, 12100}, false}};
    for (const auto& s : saisies)
        EXPECT_EQ(ajouter(m, journal, s.passage), s.marque) << s.passage.dossard << " " << s.passage.temps;
    EXPECT_EQ(marques(m, 4), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(m.derniere(), 2);
    // Outside the log, no mark.
    EXPECT_FALSE(m.marque(-1));
    EXPECT_FALSE(m.marque(4));

    // A passage removed before the marked one: the mark moves up with its passage.
    supprimer_passage(journal, 0);
    m.retirer(0);
    EXPECT_EQ(marques(m, 3), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(m.derniere(), 1);
    // A passage inserted before it: unmarked, the mark moves down with its passage.
    journal.inserer(0, Passage{21, 5000});
    m.inserer(0);
    EXPECT_EQ(marques(m, 4), (std::vector<bool>{false, false, true, false}));
    // The corrected log judged again: 12 has no passage before 6350 any more.
    m.recalculer(journal);
    EXPECT_EQ(marques(m, 4), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(m.derniere(), -1);

    // A log read back has no marks; an emptied one has none either.
    m.sans_marques(4);
    EXPECT_EQ(marques(m, 4), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(ajouter(m, journal, Passage{7, 12200}));
    EXPECT_EQ(m.derniere(), 4);
    m.vider();
    EXPECT_EQ(m.derniere(), -1);
    EXPECT_FALSE(m.marque(4));
}

TEST(MarquesDoubleSaisie, LeTourMinimumJugeLesPassagesQuiSuivent) {
    MarquesDoubleSaisie m;
    JournalPassages journal;
    ajouter(m, journal, Passage{12, 6000});
    EXPECT_TRUE(ajouter(m, journal, Passage{12, 6500}));
    // Turned off: the mark already given stays, the next passage is not marked.
    m.regler_tour_minimum(0);
    EXPECT_TRUE(m.marque(1));
    EXPECT_FALSE(ajouter(m, journal, Passage{12, 6600}));
    // A correction judges the whole log with it.
    m.recalculer(journal);
    EXPECT_EQ(marques(m, 3), (std::vector<bool>{false, false, false}));
    // 2 s: 5 s after is a lap, 1 s after is marked.
    m.regler_tour_minimum(200);
    m.recalculer(journal);
    EXPECT_EQ(marques(m, 3), (std::vector<bool>{false, false, true}));
}

} // namespace
