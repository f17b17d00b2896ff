// The readers of the decoder's two protocols, on whatever a socket may give. However the bytes
// are split, the same records (or lines) and the same count of broken ones; every record read
// writes back to bytes that read as the same record; every line read is a time of the day.

#include "fuzz_commun.h"

#include "decodeur/protocole_texte.h"
#include "decodeur/trame_decodeur.h"

#include <QList>

#include <cstddef>
#include <cstdint>

namespace {

// The input cut into reads whose sizes come from its first byte (1 to 64 bytes), as a socket
// cuts a stream.
QList<QByteArrayView> morceaux(QByteArrayView octets, quint8 graine) {
    QList<QByteArrayView> liste;
    quint32 etat = graine;
    while (!octets.isEmpty()) {
        etat = etat * 1103515245u + 12345u;
        const qsizetype taille = qMin<qsizetype>(octets.size(), 1 + (etat >> 16) % 64);
        liste.append(octets.first(taille));
        octets = octets.sliced(taille);
    }
    return liste;
}

// What one reader read from the reads given: its items and the count of what it refused.
template <typename Element>
struct Lecture {
    QList<Element> lus;
    int refus = 0;

    bool operator==(const Lecture&) const = default;
};

template <typename Element, typename Lecteur>
Lecture<Element> lire(const QList<QByteArrayView>& lectures, int (Lecteur::*refus)() const) {
    Lecteur lecteur;
    Lecture<Element> lecture;
    for (const QByteArrayView morceau : lectures) {
        lecteur.ajouter(morceau);
        while (const std::optional<Element> element = lecteur.suivant())
            lecture.lus.append(*element);
    }
    lecture.refus = (lecteur.*refus)();
    return lecture;
}

Lecture<EnregistrementDecodeur> lire_trames(const QList<QByteArrayView>& lectures) {
    return lire<EnregistrementDecodeur>(lectures, &LecteurTrames::trames_corrompues);
}

Lecture<PassageTexte> lire_lignes(const QList<QByteArrayView>& lectures) {
    return lire<PassageTexte>(lectures, &LecteurLignesDecodeur::lignes_illisibles);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    if (taille == 0)
        return 0;
    const QByteArrayView octets(reinterpret_cast<const char*>(donnees) + 1, qsizetype(taille) - 1);
    const QList<QByteArrayView> lectures = morceaux(octets, donnees[0]);

    const auto trames = lire_trames({octets});
    fuzz::exiger(lire_trames(lectures) == trames,
                 "les enregistrements lus et les trames corrompues ne dépendent pas du découpage");
    for (const EnregistrementDecodeur& enregistrement : trames.lus) {
        const auto relu = lire_trames({coder_enregistrement(enregistrement)});
        fuzz::exiger(relu.refus == 0 && relu.lus == QList<EnregistrementDecodeur>{enregistrement},
                     "un enregistrement lu se réécrit et se relit à l'identique");
        if (const std::optional<PassageDecodeur> passage = lire_passage(enregistrement)) {
            const auto passage_relu = lire_trames({trame_passage(*passage)});
            fuzz::exiger(passage_relu.lus.size() == 1 && lire_passage(passage_relu.lus[0]) == passage,
                         "un passage lu se réécrit et se relit à l'identique");
        }
    }

    const auto lignes = lire_lignes({octets});
    fuzz::exiger(lire_lignes(lectures) == lignes,
                 "les passages lus et les lignes illisibles ne dépendent pas du découpage");
    for (const PassageTexte& passage : lignes.lus) {
        fuzz::exiger(passage.heure_us >= 0 && passage.heure_us < 86'400'000'000LL, "une heure lue est une heure du jour");
        const std::optional<PassageTexte> relu = lire_ligne_passage(ligne_passage(passage.transpondeur, passage.heure_us).trimmed());
        fuzz::exiger(relu && relu->transpondeur == passage.transpondeur
                         && relu->heure_us == passage.heure_us / 1000 * 1000,
                     "un passage lu se réécrit et se relit (à la milliseconde)");
    }
    return 0;
}
