#pragma once

#include "pilotes.h"

#include <QPair>
#include <QtGlobal>

#include <optional>

// Two sources of passages in one log: the bibs typed at the line and the passings of a
// transponder decoder.

// A typed bib and a decoder passing of the same rider this close in race time (hundredths) are
// one crossing of the line, seen twice: counted once.
inline constexpr qint32 ECART_MEME_PASSAGE = 500;

// The passage of the log that a new passage of `dossard` at race time `temps` coming from
// `source` repeats: the latest passage of that bib from the other source, not confirmed yet,
// less than ECART_MEME_PASSAGE away in either direction. -1 when there is none (the new passage
// counts).
int passage_repete(const JournalPassages& journal, qint32 dossard, qint32 temps, SourcePassage source);

// Where a passage at race time `temps` stands in a log kept in time order: after every passage
// at that time or before it.
int place_chronologique(const JournalPassages& journal, qint32 temps);

// The decoder's clock placed on the race's. The decoder stamps its passings with its own clock
// (microseconds); the race runs from its start, read on this computer's clock (milliseconds
// since the epoch). The link tells each reading of the decoder's clock with the moment it
// arrived (a time record, or a passing when the protocol has no time record); the start fixes
// the decoder's time of the start from the last reading before it, then from each reading
// after it (the time asked for at the start) until the first passing is placed; every passing
// is placed in race time from that origin, to the hundredth.
class RecalageDecodeur {
public:
    // A reading of the decoder's clock, `heure_us`, arrived when this computer's clock read
    // `recu_ms`.
    void noter_heure(qint64 heure_us, qint64 recu_ms);
    // The heat started (or was taken up again) at `depart_ms` on this computer's clock.
    void demarrer(qint64 depart_ms);
    // No heat running: the next start fixes the clock again.
    void arreter();

    // The race time (hundredths) of a passing stamped `heure_us` that arrived at `recu_ms`;
    // when no reading fixed the clock yet, this passing does (it is placed at its arrival).
    // None before the start.
    std::optional<qint32> temps_de_course(qint64 heure_us, qint64 recu_ms);

    // The decoder's time of the start, once fixed (microseconds).
    std::optional<qint64> origine_us() const { return origine_us_; }
    bool demarre() const { return depart_ms_.has_value(); }

private:
    void caler(qint64 heure_us, qint64 recu_ms);

    std::optional<qint64> depart_ms_;
    std::optional<qint64> origine_us_;
    // The last reading before the start (the decoder's time, this computer's).
    std::optional<QPair<qint64, qint64>> lecture_;
    // A passing was placed from the origin: it stays as it is from then on.
    bool origine_figee_ = false;
};
