#pragma once

#include "passages.h"
#include "temps.h"

#include <vector>

// The double-entry marks of the heat's log: passage j is marked when it came too soon after the
// same bib's previous passage (shorter than the shortest believable lap). A marked passage
// counts as any other; the mark only shows the operator where to look. The marks follow the log
// through its corrections, one mark per passage.
class MarquesDoubleSaisie {
public:
    // The shortest believable lap (hundredths; 0 turns the marks off). Later passages are judged
    // with it; the marks already given stay as they were.
    void regler_tour_minimum(qint32 centiemes);
    // The mark of passage j (false outside the log).
    bool marque(int j) const;
    // The last marked passage (-1 when none).
    int derniere() const;

    // No passage: the log emptied.
    void vider();
    // `n` passages, none marked: a log read back from the history.
    void sans_marques(int n);
    // Passage j, just appended to `journal`, marked or not. Returns its mark.
    bool ajouter(const JournalPassages& journal, int j);
    // Passage j removed from the log, or an unmarked passage inserted at j.
    void retirer(int j);
    void inserer(int j);
    // Every mark given again from the corrected `journal`.
    void recalculer(const JournalPassages& journal);

private:
    qint32 tour_minimum_ = TOUR_MINIMUM_DEFAUT_SECONDES * CENTIEMES_PAR_SECONDE;
    std::vector<bool> marques_;
};
