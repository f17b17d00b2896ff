#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QQueue>
#include <QString>
#include <QtGlobal>

#include <optional>

// The text protocol of the simpler decoders: one line per passing, "transponder;time", in ASCII,
// ending in LF or CR LF. The transponder is a decimal number (32 bits); the time is the
// decoder's time of day, either seconds ("36125.43", "36125") or "HH:MM:SS" ("10:02:05.432"),
// each with up to 6 decimals. Spaces around the fields are allowed.

struct PassageTexte {
    quint32 transpondeur = 0;
    // Microseconds since the decoder's midnight.
    qint64 heure_us = 0;

    bool operator==(const PassageTexte&) const = default;
};

// Cuts a stream of bytes into passings, the bytes split anywhere. Lines are read as their end
// comes: a line that does not read is counted and skipped (blank lines are skipped silently); a
// line that runs on past the longest one is counted once and dropped up to its end, so that the
// bytes held stay bounded.
class LecteurLignesDecodeur {
public:
    // The longest line read; decoders send lines of twenty-odd characters.
    static constexpr qsizetype LONGUEUR_MAXIMALE = 256;

    void ajouter(QByteArrayView octets);
    std::optional<PassageTexte> suivant();
    int lignes_illisibles() const { return illisibles_; }
    // The bytes of the line begun, held until its end comes.
    qsizetype octets_en_attente() const { return ligne_.size(); }

private:
    // The line begun, its end not come yet.
    QByteArray ligne_;
    // The rest of a line that was too long is dropped until its line end.
    bool en_saut_ = false;
    QQueue<PassageTexte> passages_;
    int illisibles_ = 0;
};

// The passing one line holds (without its line end); none when the line does not read.
std::optional<PassageTexte> lire_ligne_passage(QByteArrayView ligne);

// The line the simulator sends for a passing: the time in seconds with 3 decimals, CR LF.
QByteArray ligne_passage(quint32 transpondeur, qint64 heure_us);

// A decoder time of day as people read it, "HH:MM:SS.mmm" (the day's microseconds, cut to
// milliseconds; a time past midnight is shown in the next day).
QString texte_heure_decodeur(qint64 heure_us);
