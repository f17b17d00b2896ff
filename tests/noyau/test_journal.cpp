#include "noyau/passages.h"
#include "noyau/pilotes.h"

#include <gtest/gtest.h>

namespace {

// The bib index of the passage log follows every kind of change of the log.
TEST(JournalPassages, LesEntreesDUnDossardSuiventLesModificationsDuJournal) {
    JournalPassages j;
    const auto entrees = [&j](const char* dossard) { return j.entrees_du_dossard(QString::fromLatin1(dossard)); };
    for (const char* d : {"12", "7", "12", "012", "7"})
        j.ajouter({QString::fromLatin1(d), QStringLiteral("100")});
    EXPECT_EQ(entrees("12"), (std::vector<int>{0, 2}));
    EXPECT_EQ(entrees("012"), (std::vector<int>{3})); // bibs are matched as texts
    EXPECT_TRUE(entrees("99").empty());

    j.inserer(1, {QStringLiteral("12"), QStringLiteral("50")});
    EXPECT_EQ(entrees("12"), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(entrees("7"), (std::vector<int>{2, 5}));
    j.supprimer(0);
    EXPECT_EQ(entrees("12"), (std::vector<int>{0, 2}));
    j.remplacer_dossard(2, QStringLiteral("7"));
    EXPECT_EQ(entrees("12"), (std::vector<int>{0}));
    EXPECT_EQ(entrees("7"), (std::vector<int>{1, 2, 4}));
    j.ajouter({QStringLiteral("12"), QStringLiteral("900")});
    EXPECT_EQ(entrees("12"), (std::vector<int>{0, 5}));
    j.vider();
    EXPECT_TRUE(entrees("12").empty());
    j.ajouter({QStringLiteral("12"), QStringLiteral("1")});
    EXPECT_EQ(entrees("12"), (std::vector<int>{0}));
}

TEST(JournalPassages, LeDetailDesToursApresUneCorrectionDuJournal) {
    JournalPassages j;
    j.ajouter({QStringLiteral("12"), QStringLiteral("6000")});
    j.ajouter({QStringLiteral("7"), QStringLiteral("6100")});
    j.ajouter({QStringLiteral("12"), QStringLiteral("12500")});
    j.inserer(1, {QStringLiteral("12"), QStringLiteral("9000")});
    EXPECT_EQ(detail_tours(j, QStringLiteral("12")),
              (QStringList{QStringLiteral("Tour N° 1 en 00:01:00.00"), QStringLiteral("Tour N° 2 en 00:00:30.00"),
                           QStringLiteral("Tour N° 3 en 00:00:35.00")}));
}

} // namespace
