#include "sources_passages.h"

#include <cstdlib>
#include <limits>

int passage_repete(const JournalPassages& journal, qint32 dossard, qint32 temps, SourcePassage source) {
    const std::vector<int>& entrees = journal.entrees_du_dossard(dossard);
    for (auto e = entrees.rbegin(); e != entrees.rend(); ++e) {
        const Passage& p = journal[*e];
        const qint64 ecart = qint64(temps) - qint64(p.temps);
        // The log is in time order: once a passage is far enough before, every earlier one is.
        if (ecart >= ECART_MEME_PASSAGE)
            break;
        if (p.source != source && !p.confirme && std::llabs(ecart) < ECART_MEME_PASSAGE)
            return *e;
    }
    return -1;
}

int place_chronologique(const JournalPassages& journal, qint32 temps) {
    int j = journal.taille();
    while (j > 0 && journal[j - 1].temps > temps)
        --j;
    return j;
}

void RecalageDecodeur::noter_heure(qint64 heure_us, qint64 recu_ms) {
    if (!depart_ms_)
        lecture_ = qMakePair(heure_us, recu_ms);
    else if (!origine_figee_)
        // Until a passing is placed, the latest reading is the closest to the passings to come.
        caler(heure_us, recu_ms);
}

void RecalageDecodeur::demarrer(qint64 depart_ms) {
    depart_ms_ = depart_ms;
    origine_us_.reset();
    origine_figee_ = false;
    if (lecture_)
        caler(lecture_->first, lecture_->second);
    lecture_.reset();
}

void RecalageDecodeur::arreter() {
    depart_ms_.reset();
    origine_us_.reset();
    lecture_.reset();
    origine_figee_ = false;
}

void RecalageDecodeur::caler(qint64 heure_us, qint64 recu_ms) {
    origine_us_ = heure_us - (recu_ms - *depart_ms_) * 1000;
}

std::optional<qint32> RecalageDecodeur::temps_de_course(qint64 heure_us, qint64 recu_ms) {
    if (!depart_ms_)
        return std::nullopt;
    if (!origine_us_)
        caler(heure_us, recu_ms);
    // From now on the passings are placed from one origin: a later reading (its arrival a few
    // milliseconds late) must not move the laps.
    origine_figee_ = true;
    const qint64 ecart_us = heure_us - *origine_us_;
    // Hundredths, rounded down as the chronometer shows them; a passing stamped before the
    // start (a decoder clock a little behind) is at the start.
    const qint64 centiemes = ecart_us <= 0 ? 0 : ecart_us / 10000;
    return qint32(std::min<qint64>(centiemes, std::numeric_limits<qint32>::max()));
}
