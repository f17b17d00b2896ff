/*
 * Drives a passage log through appends, insertion, removal, bib replacement and clearing, checking
 * after each step the positions listed per bib, then checks that lap times are worked out from the
 * corrected log.
 */
#include "noyau/passages.h"
#include "noyau/pilotes.h"

#include <gtest/gtest.h>

namespace {

// The bib index of the passage log follows every kind of change of the log.
TEST(JournalPassages, LesEntreesDUnDossardSuiventLesModificationsDuJournal) {
    JournalPassages j;
    const auto entrees = [&j](qint32 dossard) { return j.entrees_du_dossard(dossard); };
    for (const qint32 d : {12, 7, 12, 120, 7})
        j.ajouter({d, 100});
    EXPECT_EQ(entrees(12), (std::vector<int>{0, 2}));
    EXPECT_EQ(entrees(120), (std::vector<int>{3}));
    EXPECT_TRUE(entrees(99).empty());

    // Inserting at 1 shifts later entries up: bib 12 goes from 0, 2 to 0, 1, 3.
    j.inserer(1, {12, 50});
    EXPECT_EQ(entrees(12), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(entrees(7), (std::vector<int>{2, 5}));
    j.supprimer(0);
    EXPECT_EQ(entrees(12), (std::vector<int>{0, 2}));
    // Position 2 must leave bib 12's list and land in order between 7's entries 1 and 4.
    j.remplacer_dossard(2, 7);
    EXPECT_EQ(entrees(12), (std::vector<int>{0}));
    EXPECT_EQ(entrees(7), (std::vector<int>{1, 2, 4}));
    j.ajouter({12, 900});
    EXPECT_EQ(entrees(12), (std::vector<int>{0, 5}));
    j.vider();
    EXPECT_TRUE(entrees(12).empty());
    j.ajouter({12, 1});
    EXPECT_EQ(entrees(12), (std::vector<int>{0}));
}

TEST(JournalPassages, LeDetailDesToursApresUneCorrectionDuJournal) {
    JournalPassages j;
    j.ajouter({12, 6000});
    j.ajouter({7, 6100});
    j.ajouter({12, 12500});
    // Times are hundredths of a second, so 9000 splits the 6000 to 12500 gap into laps of 30 s and
    // 35 s.
    j.inserer(1, {12, 9000});
    EXPECT_EQ(detail_tours(j, 12),
              (QStringList{QStringLiteral("Tour N° 1 en 00:01:00.00"), QStringLiteral("Tour N° 2 en 00:00:30.00"),
                           QStringLiteral("Tour N° 3 en 00:00:35.00")}));
}

} // namespace
