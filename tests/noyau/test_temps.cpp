/*
 * Checks race time arithmetic against tables of inputs and expected results: hundredths formatted
 * as text, elapsed milliseconds decoded into a stopwatch, two instants turned into a passage time,
 * and an event stamp turned into an age. Each table runs through one loop that adds the input to a
 * failure, so a bad row can be found. The cases share no state.
 */
#include "noyau/temps.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <limits>

namespace {

struct CasTemps {
    qint32 valeur;
    const char* texte;
};

TEST(ConversionTemps, TexteDesTempsDeCourse) {
    // Values are hundredths of a second: 372304 is 360000 (1 h) + 12000 (2 min) + 304 (3.04 s).
    // Hours take at least two digits and grow beyond them. The qint32 minimum has a magnitude one
    // above the maximum, so it cannot be negated within 32 bits.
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
        EXPECT_EQ(conversion_temps(c.valeur), QString::fromLatin1(c.texte)) << c.valeur;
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
        // chrono_millisecondes is the part below one second, not the total: 3723049 ms leaves 49,
        // hence 4 hundredths.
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
    // This many milliseconds still exceeds qint32 once divided by ten, so the result is held at
    // the maximum instead of wrapping.
    const Chronometre c = Chronometre::decoder(std::numeric_limits<qint64>::max() / 4);
    EXPECT_EQ(c.temps_passage(), std::numeric_limits<qint32>::max());
}

TEST(TempsDeCourse, InstantDUnPassageTronqueAuCentieme) {
    const QDateTime depart(QDate(2026, 6, 14), QTime(23, 59, 50, 500));
    struct Cas {
        qint64 apres_ms;
        qint32 temps;
    };
    // 20250 ms after 23:59:50.500 is 00:00:10.750 the next day; the date must count for the result
    // to be 2025.
    const Cas cas[] = {{0, 0}, {9, 0}, {10, 1}, {65239, 6523}, {20250, 2025} /* past midnight */,
                       {-1000, 0} /* before the start: held at 0 */};
    for (const auto& c : cas)
        EXPECT_EQ(temps_de_course(depart, depart.addMSecs(c.apres_ms)), c.temps) << c.apres_ms;
}

TEST(AncienneteEvenement, SeulUnHorodatageCredibleEstCru) {
    constexpr quint64 tour_du_compteur = quint64(1) << 32;
    struct Cas {
        const char* quoi;
        quint64 horloge;
        quint64 horodatage;
        qint64 anciennete;
    };
    // Ages are in milliseconds and -1 means the stamp is not believed. The limit of 60000 is
    // included. Across the wrap, 5 - (2^32 - 20) taken modulo 2^32 gives 25; with the wider clock,
    // 1000 - 400 gives 600 once the high bits are dropped.
    const Cas cas[] = {
        {"just now", 575769, 575769, 0},
        {"typed during a two-second stall", 578141, 576100, 2041},
        {"exactly a minute ago", 700000, 640000, 60000},
        {"a minute and a millisecond ago", 700000, 639999, -1},
        {"missing", 575769, 0, -1},
        {"ahead of now", 575769, 575770, -1},
        // A 32-bit event clock that wrapped between the key and now.
        {"across the wrap of a 32-bit clock", 5, tour_du_compteur - 20, 25},
        // The event clock keeps 32 bits while the clock read now has more.
        {"32-bit stamp, wider clock", 3 * tour_du_compteur + 1000, 400, 600},
        {"clocks that do not match", 900000000, 1200, -1},
    };
    for (const auto& c : cas)
        EXPECT_EQ(anciennete_evenement(c.horloge, c.horodatage), c.anciennete) << c.quoi;
}

} // namespace
