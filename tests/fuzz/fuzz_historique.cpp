// The history reader of the resume. A history it accepts gives its start to the second and keeps
// aside a last line without its line end; rewritten from what was read, as the rebuild after the
// resume does, it reads back the same, penalties included. Every refusal is the program's own error.

#include "fuzz_commun.h"

#include "noyau/historique.h"
#include "noyau/reprise.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const QByteArray octets(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    const QString chemin = fuzz::ecrire(QStringLiteral("Historique Manche 1"), octets.constData(), octets.size());
    HistoriqueLu lu;
    if (!fuzz::accepte([&] { lu = lire_historique(chemin); }))
        return 0;
    fuzz::exiger(lu.heure_depart.isValid() && lu.heure_depart.msec() == 0, "l'heure de départ est une heure à la seconde");
    if (lu.ligne_coupee)
        fuzz::exiger(!octets.endsWith('\n') && !octets.endsWith('\r'), "seule une dernière ligne sans fin est coupée");

    // The rebuild after a resume rewrites the file from the start time, the passages and the
    // riders' penalties.
    const QString reecrit = fuzz::dossier() + QStringLiteral("Historique réécrit");
    fuzz::sans_erreur("l'historique repris se réécrit", [&] {
        QStringList penalites;
        for (auto p = lu.penalites.cbegin(); p != lu.penalites.cend(); ++p)
            penalites << lignes_penalites(p.key(), p.value());
        HistoriqueManche historique;
        historique.regler_penalites(penalites);
        historique.reecrire(reecrit, QDateTime(QDate(2026, 6, 14), lu.heure_depart), lu.passages);
        historique.fermer();
    });
    HistoriqueLu relu;
    fuzz::sans_erreur("l'historique réécrit se relit", [&] { relu = lire_historique(reecrit); });
    fuzz::exiger(relu.heure_depart == lu.heure_depart, "l'heure de départ relue est la même");
    fuzz::exiger(std::equal(relu.passages.begin(), relu.passages.end(), lu.passages.begin(), lu.passages.end()),
                 "les passages relus sont les mêmes");
    fuzz::exiger(relu.penalites == lu.penalites, "les pénalités relues sont les mêmes");
    fuzz::exiger(!relu.ligne_coupee, "l'historique réécrit n'a pas de ligne coupée");
    return 0;
}
