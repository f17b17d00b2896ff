#pragma once

#include "noyau/passages.h"

#include <QDateTime>

// The endless heat of the power-cut test, shared by the process that writes it and the test
// that checks what it wrote.

// Its start.
inline const QDateTime DEPART_MANCHE_SANS_FIN(QDate(2026, 6, 14), QTime(14, 5, 9));

// Passage number k: its bib and race time are fixed by k, so that the test knows what each
// reported passage must be.
inline Passage passage_numero(int k) {
    return Passage{k * 7 % 50 + 1, k * 100};
}
