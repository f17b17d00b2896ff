#include "temps.h"

#include <iterator>
#include <limits>

namespace {

// hh:mm:ss.cc written straight into the text's characters (the chronometer and the lists show
// many of them): each field on two digits at least, the hours on as many as they need.
QString texte_hms(qint64 heures, qint64 minutes, qint64 secondes, qint64 centiemes, bool negatif = false) {
    char16_t tampon[32];
    char16_t* fin = tampon + std::size(tampon);
    char16_t* p = fin;
    const auto champ = [&p](qint64 valeur) {
        do {
            *--p = char16_t(u'0' + valeur % 10);
            valeur /= 10;
        } while (valeur > 0);
    };
    const auto deux_chiffres = [&p](qint64 valeur) {
        *--p = char16_t(u'0' + valeur % 10);
        *--p = char16_t(u'0' + valeur / 10 % 10);
    };
    deux_chiffres(centiemes);
    *--p = u'.';
    deux_chiffres(secondes);
    *--p = u':';
    deux_chiffres(minutes);
    *--p = u':';
    if (heures < 10)
        deux_chiffres(heures);
    else
        champ(heures);
    if (negatif)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), fin - p);
}

} // namespace

QString conversion_temps(qint32 valeur) {
    // Work on 64 bits so that the magnitude of the smallest 32-bit value does not overflow.
    qint64 reste = valeur;
    const bool negatif = reste < 0;
    if (negatif)
        reste = -reste;
    const qint64 heures = reste / CENTIEMES_PAR_HEURE;
    reste -= heures * CENTIEMES_PAR_HEURE;
    const qint64 minutes = reste / CENTIEMES_PAR_MINUTE;
    reste -= minutes * CENTIEMES_PAR_MINUTE;
    const qint64 secondes = reste / CENTIEMES_PAR_SECONDE;
    const qint64 centiemes = reste - secondes * CENTIEMES_PAR_SECONDE;
    return texte_hms(heures, minutes, secondes, centiemes, negatif);
}

Chronometre Chronometre::decoder(qint64 ecart_millisecondes) {
    qint64 ms = ecart_millisecondes < 0 ? 0 : ecart_millisecondes;
    // The race-time formula must fit a signed 32-bit count of hundredths (about 5965 hours).
    constexpr qint64 maximum = qint64(std::numeric_limits<qint32>::max()) * 10;
    if (ms > maximum)
        ms = maximum;
    Chronometre c;
    c.chrono_heures = static_cast<quint16>(ms / 3600000);
    ms -= qint64(c.chrono_heures) * 3600000;
    c.chrono_minutes = static_cast<quint16>(ms / 60000);
    ms -= qint64(c.chrono_minutes) * 60000;
    c.chrono_secondes = static_cast<quint16>(ms / 1000);
    c.chrono_millisecondes = static_cast<quint16>(ms - qint64(c.chrono_secondes) * 1000);
    c.chrono_centiemes = c.chrono_millisecondes / 10;
    return c;
}

qint32 Chronometre::temps_passage() const {
    return qint32(chrono_heures) * CENTIEMES_PAR_HEURE + qint32(chrono_minutes) * CENTIEMES_PAR_MINUTE
        + qint32(chrono_secondes) * CENTIEMES_PAR_SECONDE + chrono_centiemes;
}

QString Chronometre::texte() const {
    return texte_hms(chrono_heures, chrono_minutes, chrono_secondes, chrono_centiemes);
}

qint32 temps_de_course(const QDateTime& heure_depart, const QDateTime& instant) {
    return Chronometre::decoder(heure_depart.msecsTo(instant)).temps_passage();
}

qint64 anciennete_evenement(quint64 horloge, quint64 horodatage) {
    // A passage is timed at its own key press: a key that waited behind a synced write, a
    // print or a stalled process still gets the moment it was typed. The stamp is refused, and
    // the passage then takes the moment it is processed, when it is missing (0: an event made
    // by the program or a test), ahead of now (which wraps round to a huge age), or older than
    // a minute: no stall lasts that long at the line, so such an age rather means that the
    // event clock is not the one read here.
    if (horodatage == 0)
        return -1;
    const quint32 age = static_cast<quint32>(horloge) - static_cast<quint32>(horodatage);
    if (age > ANCIENNETE_MAXI_EVENEMENT_MS)
        return -1;
    return age;
}
