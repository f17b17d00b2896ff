/*
 * Turns the text of a decoder into passings and back. LecteurLignesDecodeur joins the bytes
 * received into lines and queues what lire_ligne_passage() makes of them; the small parsers above
 * it return nothing at the first doubt, so a line is taken whole or not at all. Times are handled
 * as whole microseconds, without floating point, so no decimal is rounded on reading. Writing cuts
 * them to milliseconds.
 */
#include "decodeur/protocole_texte.h"

namespace {

constexpr qint64 MICROSECONDES_PAR_SECONDE = 1'000'000;
constexpr qint64 SECONDES_PAR_JOUR = 86'400;
constexpr qsizetype DECIMALES_MAXIMALES = 6;

bool chiffre(char c) {
    return c >= '0' && c <= '9';
}

bool espace(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView sans_espaces(QByteArrayView texte) {
    while (!texte.isEmpty() && espace(texte.front()))
        texte = texte.sliced(1);
    while (!texte.isEmpty() && espace(texte.back()))
        texte.chop(1);
    return texte;
}

// A number of 1 to `chiffres_maxi` decimal digits, nothing else.
std::optional<qint64> nombre(QByteArrayView texte, qsizetype chiffres_maxi) {
    // The limit on digits also rules out overflow: the longest number asked for here has 10
    // digits, far below what a qint64 holds. An empty text is refused, so "36125." and ".5" do not
    // read.
    if (texte.isEmpty() || texte.size() > chiffres_maxi)
        return std::nullopt;
    qint64 valeur = 0;
    for (const char c : texte) {
        if (!chiffre(c))
            return std::nullopt;
        valeur = valeur * 10 + (c - '0');
    }
    return valeur;
}

// Whole seconds and up to 6 decimals ("36125", "36125.43") in microseconds.
std::optional<qint64> secondes_decimales(QByteArrayView texte, qsizetype chiffres_maxi) {
    const qsizetype point = texte.indexOf('.');
    const std::optional<qint64> entieres = nombre(point < 0 ? texte : texte.first(point), chiffres_maxi);
    if (!entieres)
        return std::nullopt;
    qint64 micro = 0;
    if (point >= 0) {
        const QByteArrayView decimales = texte.sliced(point + 1);
        const std::optional<qint64> valeur = nombre(decimales, DECIMALES_MAXIMALES);
        if (!valeur)
            return std::nullopt;
        micro = *valeur;
        // Missing decimals count as zeros on the right: "43" is 43, multiplied by 10 four times,
        // which gives 430,000 µs.
        for (qsizetype i = decimales.size(); i < DECIMALES_MAXIMALES; ++i)
            micro *= 10;
    }
    return *entieres * MICROSECONDES_PAR_SECONDE + micro;
}

// "36125.43" or "10:02:05.432" (the hours in one or two digits, the minutes and seconds in two):
// microseconds since midnight, within the day.
std::optional<qint64> heure_du_jour(QByteArrayView texte) {
    constexpr qint64 JOUR_US = SECONDES_PAR_JOUR * MICROSECONDES_PAR_SECONDE;
    const qsizetype premier = texte.indexOf(':');
    if (premier < 0) {
        // Five digits are enough for the last second of the day, 86399; 86400 and above pass the
        // digit count but are refused by the bound.
        const std::optional<qint64> heure = secondes_decimales(texte, 5);
        if (!heure || *heure >= JOUR_US)
            return std::nullopt;
        return heure;
    }
    const qsizetype second = texte.indexOf(':', premier + 1);
    // Exactly two characters must stand between the colons, which also makes the slice of the
    // minutes below valid. A missing second colon gives -1 and fails here too.
    if (second != premier + 3)
        return std::nullopt;
    const QByteArrayView secondes_texte = texte.sliced(second + 1);
    const qsizetype point = secondes_texte.indexOf('.');
    // The width is checked here because nombre() sets only a maximum: "10:02:5" would otherwise
    // read as 5 seconds.
    if ((point < 0 ? secondes_texte.size() : point) != 2)
        return std::nullopt;
    const std::optional<qint64> heures = nombre(texte.first(premier), 2);
    const std::optional<qint64> minutes = nombre(texte.sliced(premier + 1, 2), 2);
    const std::optional<qint64> secondes = secondes_decimales(secondes_texte, 2);
    if (!heures || !minutes || !secondes || *heures > 23 || *minutes > 59
        || *secondes >= 60 * MICROSECONDES_PAR_SECONDE)
        return std::nullopt;
    // For "10:02:05.432": 10 * 3600 + 2 * 60 = 36,120 s, plus 5,432,000 µs, gives 36,125,432,000
    // µs.
    return (*heures * 3600 + *minutes * 60) * MICROSECONDES_PAR_SECONDE + *secondes;
}

} // namespace

std::optional<PassageTexte> lire_ligne_passage(QByteArrayView ligne) {
    const qsizetype separateur = ligne.indexOf(';');
    if (separateur < 0)
        return std::nullopt;
    // A transponder is a 32-bit number: ten digits at most, the value checked below.
    const std::optional<qint64> transpondeur = nombre(sans_espaces(ligne.first(separateur)), 10);
    // All that follows the first semicolon belongs to the time, so a line with a second one is
    // refused.
    const std::optional<qint64> heure = heure_du_jour(sans_espaces(ligne.sliced(separateur + 1)));
    if (!transpondeur || *transpondeur > 0xFFFFFFFFLL || !heure)
        return std::nullopt;
    return PassageTexte{quint32(*transpondeur), *heure};
}

void LecteurLignesDecodeur::ajouter(QByteArrayView octets) {
    for (;;) {
        const qsizetype fin = octets.indexOf('\n');
        if (fin < 0)
            break;
        if (en_saut_) {
            // The end of a line too long to read, already counted.
            en_saut_ = false;
        } else {
            // Completes what earlier calls left: "1001;36" then "125.43\n" reads as one line.
            ligne_.append(octets.data(), fin);
            // Removed once the line is whole, so a CR and its LF may come in two different calls.
            if (ligne_.endsWith('\r'))
                ligne_.chop(1);
            if (const std::optional<PassageTexte> passage = lire_ligne_passage(ligne_))
                passages_.enqueue(*passage);
            else if (!sans_espaces(ligne_).isEmpty())
                ++illisibles_;
        }
        ligne_.clear();
        octets = octets.sliced(fin + 1);
    }
    if (en_saut_)
        return;
    ligne_.append(octets.data(), octets.size());
    // The unfinished rest is measured at the end of the call, so at most 256 bytes are held
    // between two calls. The line is counted here, and its end will only clear en_saut_.
    if (ligne_.size() > LONGUEUR_MAXIMALE) {
        ++illisibles_;
        ligne_.clear();
        en_saut_ = true;
    }
}

std::optional<PassageTexte> LecteurLignesDecodeur::suivant() {
    if (passages_.isEmpty())
        return std::nullopt;
    return passages_.dequeue();
}

// A negative time is written as 0 and the microseconds are cut, not rounded: 36,125,005,999 gives
// "36125.005", the padding keeping the zeros of the 5 ms.
QByteArray ligne_passage(quint32 transpondeur, qint64 heure_us) {
    const qint64 millisecondes = qMax<qint64>(0, heure_us) / 1000;
    return QByteArray::number(transpondeur) + ';' + QByteArray::number(millisecondes / 1000) + '.'
           + QByteArray::number(millisecondes % 1000).rightJustified(3, '0') + "\r\n";
}

QString texte_heure_decodeur(qint64 heure_us) {
    // The remainder by the day brings later times back to the clock: 86,401,500 ms is shown as
    // 00:00:01.500.
    const qint64 millisecondes = qMax<qint64>(0, heure_us) / 1000 % (SECONDES_PAR_JOUR * 1000);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(millisecondes / 3'600'000, 2, 10, QLatin1Char('0'))
        .arg(millisecondes / 60'000 % 60, 2, 10, QLatin1Char('0'))
        .arg(millisecondes / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(millisecondes % 1000, 3, 10, QLatin1Char('0'));
}
