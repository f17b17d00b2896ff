#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// Race times are signed 32-bit counts of hundredths of a second since the heat's start.
inline constexpr qint32 CENTIEMES_PAR_HEURE = 360000;
inline constexpr qint32 CENTIEMES_PAR_MINUTE = 6000;
inline constexpr qint32 CENTIEMES_PAR_SECONDE = 100;
// Two hours: the value of a best-lap field while no lap has been completed.
inline constexpr qint32 TEMPS_SANS_TOUR = 720000;

// Text form of a race time: hh:mm:ss.cc, each part on two digits at least (hours may take
// more). A negative time is written as a minus sign followed by the form of its magnitude,
// for instance -00:00:01.50; it does not arise from normal timing.
QString conversion_temps(qint32 valeur);

// The chronometer fields: the elapsed time of the heat decoded at the last tick.
struct Chronometre {
    quint16 chrono_heures = 0;
    quint16 chrono_minutes = 0;
    quint16 chrono_secondes = 0;
    quint16 chrono_millisecondes = 0;
    qint32 chrono_centiemes = 0;

    // Decodes an elapsed time in milliseconds. The hours are not wrapped at 24: a heat that
    // runs across midnight keeps counting up. A negative elapsed time (the system clock set
    // back before the start) is held at zero so that race times never go backwards below 0.
    static Chronometre decoder(qint64 ecart_millisecondes);

    // Race time of a passage confirmed now: the time shown by the last tick, to the hundredth.
    qint32 temps_passage() const;

    // Text of the chronometer label: hh:mm:ss.cc (hours on two digits below 100).
    QString texte() const;
};

inline constexpr const char* TEXTE_CHRONO_ZERO = "00:00:00.00";

// Race time of the moment `instant` in a heat started at `heure_depart`: the elapsed time
// truncated to the hundredth, as the chronometer shows it (never negative, hours not wrapped).
qint32 temps_de_course(const QDateTime& heure_depart, const QDateTime& instant);

// Oldest input event whose own timestamp is still believed; see anciennete_evenement.
inline constexpr qint64 ANCIENNETE_MAXI_EVENEMENT_MS = 60000;

// How many milliseconds ago an input event happened, from its timestamp `horodatage` and
// `horloge`, the clock that stamps the events read now; -1 when the timestamp cannot be
// trusted. The event clocks are 32-bit millisecond counters on every system (X11 and Wayland
// server time, the Windows tick count) that wrap around, so only the low 32 bits are compared.
qint64 anciennete_evenement(quint64 horloge, quint64 horodatage);
