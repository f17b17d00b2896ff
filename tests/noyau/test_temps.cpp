#include "noyau/temps.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct CasTemps {
    qint32 valeur;
    const char* texte;
};

TEST(ConvertionTemps, TexteDesTempsDeCourse) {
    const CasTemps cas[] = {
        {0, "00:00:00.00"},
        {4, "00:00:00.04"},
        {99, "00:00:00.99"},
        {100, "00:00:01.00"},
        {6523, "00:01:05.23"},
        {372304, "01:02:03.04"},
        {720000, "02:00:00.00"},
        {3600000, "10:00:00.00"},
        {35999999, "99:59:59.99"},
        {36000000, "100:00:00.00"},
        {360000000, "1000:00:00.00"},
        {std::numeric_limits<qint32>::max(), "5965:13:56.47"},
        // Negative times: a minus sign before the form of the magnitude.
        {-150, "-00:00:01.50"},
        {-372304, "-01:02:03.04"},
        {std::numeric_limits<qint32>::min(), "-5965:13:56.48"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(convertion_temps(c.valeur), QString::fromLatin1(c.texte)) << c.valeur;
}

struct CasChrono {
    qint64 ecart_ms;
    const char* label;
    qint32 temps_passage;
};

TEST(Chronometre, DecodageDuTopEtTempsDePassage) {
    const CasChrono cas[] = {
        {0, "00:00:00.00", 0},
        {9, "00:00:00.00", 0},          // hundredths are truncated
        {10, "00:00:00.01", 1},
        {65239, "00:01:05.23", 6523},
        {3723049, "01:02:03.04", 372304},
        {86399990, "23:59:59.99", 8639999},
        {90000000, "25:00:00.00", 9000000}, // past 24 hours the hours keep counting
        {359999990, "99:59:59.99", 35999999},
        {-5000, "00:00:00.00", 0},      // a clock set back before the start holds at zero
    };
    for (const auto& c : cas) {
        const Chronometre chrono = Chronometre::decoder(c.ecart_ms);
        EXPECT_EQ(chrono.texte(), QString::fromLatin1(c.label)) << c.ecart_ms;
        EXPECT_EQ(chrono.temps_passage(), c.temps_passage) << c.ecart_ms;
        EXPECT_EQ(chrono.chrono_centiemes, chrono.chrono_millisecondes / 10);
    }
}

TEST(Chronometre, ChampsDecodes) {
    const Chronometre c = Chronometre::decoder(3723049);
    EXPECT_EQ(c.chrono_heures, 1);
    EXPECT_EQ(c.chrono_minutes, 2);
    EXPECT_EQ(c.chrono_secondes, 3);
    EXPECT_EQ(c.chrono_millisecondes, 49);
    EXPECT_EQ(c.chrono_centiemes, 4);
}

TEST(Chronometre, UnTempsDeCourseTropGrandResteDansLaPlageDuCompteur) {
    const Chronometre c = Chronometre::decoder(std::numeric_limits<qint64>::max() / 4);
    EXPECT_EQ(c.temps_passage(), std::numeric_limits<qint32>::max());
}

} // namespace
