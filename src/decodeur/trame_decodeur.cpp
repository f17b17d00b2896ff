#include "decodeur/trame_decodeur.h"

#include <QtEndian>

namespace {

// Header offsets in an unescaped record.
constexpr qsizetype POSITION_LONGUEUR = 2;
constexpr qsizetype POSITION_CRC = 4;
constexpr qsizetype POSITION_DRAPEAUX = 6;
constexpr qsizetype POSITION_TYPE = 8;
constexpr qsizetype POSITION_CHAMPS = 10;

// The field types of the records.
constexpr quint8 CHAMP_NUMERO = 0x01;
constexpr quint8 CHAMP_TRANSPONDEUR = 0x03;
constexpr quint8 CHAMP_HEURE = 0x04;
constexpr quint8 CHAMP_FORCE = 0x05;
constexpr quint8 CHAMP_IMPACTS = 0x06;
constexpr quint8 CHAMP_DRAPEAUX = 0x08;
constexpr quint8 CHAMP_DECODEUR = 0x81;
constexpr quint8 CHAMP_HEURE_DECODEUR = 0x01;
constexpr quint8 CHAMP_RENVOI_DEPUIS = 0x01;
constexpr quint8 CHAMP_RENVOI_JUSQUA = 0x02;

// The bytes that are escaped between SOR and EOR.
bool a_echapper(quint8 octet) {
    return octet >= 0x8A && octet <= 0x8F;
}

template <typename Entier>
void ajouter_entier(QByteArray& octets, Entier valeur) {
    char tampon[sizeof(Entier)];
    qToLittleEndian(valeur, tampon);
    octets.append(tampon, qsizetype(sizeof(Entier)));
}

template <typename Entier>
void ecrire_entier(QByteArray& octets, qsizetype position, Entier valeur) {
    qToLittleEndian(valeur, octets.data() + position);
}

template <typename Entier>
Entier lire_entier(const char* octets) {
    return qFromLittleEndian<Entier>(octets);
}

// The field's value read as an integer of exactly its size; none when the size differs.
template <typename Entier>
std::optional<Entier> champ_entier(const EnregistrementDecodeur& enregistrement, quint8 type_champ) {
    const std::optional<QByteArray> valeur = enregistrement.champ(type_champ);
    if (!valeur || valeur->size() != qsizetype(sizeof(Entier)))
        return std::nullopt;
    return lire_entier<Entier>(valeur->constData());
}

template <typename Entier>
QPair<quint8, QByteArray> champ_de(quint8 type_champ, Entier valeur) {
    QByteArray octets;
    ajouter_entier(octets, valeur);
    return {type_champ, octets};
}

// The record as it came on the wire (SOR to EOR) with its escapes undone; none on a bad escape:
// an escape byte at the end, one followed by a byte that no escaped byte gives, or a byte that
// should have been escaped and was not.
std::optional<QByteArray> sans_echappement(QByteArrayView sur_le_fil) {
    QByteArray octets;
    octets.reserve(sur_le_fil.size());
    octets.append(trame::DEBUT);
    const qsizetype fin = sur_le_fil.size() - 1;
    for (qsizetype i = 1; i < fin; ++i) {
        const quint8 octet = quint8(sur_le_fil[i]);
        if (octet == quint8(trame::ECHAPPEMENT)) {
            if (++i == fin)
                return std::nullopt;
            const quint8 suivant = quint8(sur_le_fil[i]) - 0x20;
            if (!a_echapper(suivant))
                return std::nullopt;
            octets.append(char(suivant));
        } else if (a_echapper(octet)) {
            return std::nullopt;
        } else {
            octets.append(char(octet));
        }
    }
    octets.append(trame::FIN);
    return octets;
}

// The record the unescaped bytes (SOR to EOR) hold, checked; none when it does not check.
std::optional<EnregistrementDecodeur> decoder(QByteArray octets) {
    if (octets.size() < trame::TAILLE_MINIMALE || quint8(octets[1]) != trame::VERSION
        || lire_entier<quint16>(octets.constData() + POSITION_LONGUEUR) != octets.size())
        return std::nullopt;
    const quint16 crc = lire_entier<quint16>(octets.constData() + POSITION_CRC);
    ecrire_entier<quint16>(octets, POSITION_CRC, 0);
    if (crc_decodeur(octets) != crc)
        return std::nullopt;
    EnregistrementDecodeur enregistrement;
    enregistrement.drapeaux = lire_entier<quint16>(octets.constData() + POSITION_DRAPEAUX);
    enregistrement.type = lire_entier<quint16>(octets.constData() + POSITION_TYPE);
    const qsizetype fin = octets.size() - 1;
    for (qsizetype i = POSITION_CHAMPS; i < fin;) {
        if (fin - i < 2)
            return std::nullopt;
        const quint8 type_champ = quint8(octets[i]);
        const qsizetype longueur = quint8(octets[i + 1]);
        i += 2;
        if (fin - i < longueur)
            return std::nullopt;
        enregistrement.champs.append({type_champ, octets.mid(i, longueur)});
        i += longueur;
    }
    return enregistrement;
}

bool type_connu(quint16 type) {
    switch (type) {
    case ENREGISTREMENT_PASSAGE:
    case ENREGISTREMENT_ETAT:
    case ENREGISTREMENT_RENVOI:
    case ENREGISTREMENT_HEURE:
    case ENREGISTREMENT_ERREUR:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<QByteArray> EnregistrementDecodeur::champ(quint8 type_champ) const {
    for (const auto& [type_lu, valeur] : champs)
        if (type_lu == type_champ)
            return valeur;
    return std::nullopt;
}

quint16 crc_decodeur(QByteArrayView octets) {
    quint16 crc = 0xFFFF;
    for (const char c : octets) {
        crc ^= quint16(quint8(c)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

QByteArray coder_enregistrement(const EnregistrementDecodeur& enregistrement) {
    QByteArray octets;
    octets.append(trame::DEBUT);
    octets.append(char(trame::VERSION));
    ajouter_entier<quint16>(octets, 0); // length, below
    ajouter_entier<quint16>(octets, 0); // CRC, below
    ajouter_entier<quint16>(octets, enregistrement.drapeaux);
    ajouter_entier<quint16>(octets, enregistrement.type);
    for (const auto& [type_champ, valeur] : enregistrement.champs) {
        // A field's length is one byte: no value of the records is longer.
        Q_ASSERT(valeur.size() <= 0xFF);
        const QByteArrayView valeur_ecrite = QByteArrayView(valeur).first(qMin<qsizetype>(valeur.size(), 0xFF));
        octets.append(char(type_champ));
        octets.append(char(quint8(valeur_ecrite.size())));
        octets.append(valeur_ecrite.data(), valeur_ecrite.size());
    }
    octets.append(trame::FIN);
    ecrire_entier<quint16>(octets, POSITION_LONGUEUR, quint16(octets.size()));
    ecrire_entier<quint16>(octets, POSITION_CRC, crc_decodeur(octets));

    QByteArray sur_le_fil;
    sur_le_fil.reserve(octets.size() + 8);
    sur_le_fil.append(trame::DEBUT);
    for (qsizetype i = 1; i + 1 < octets.size(); ++i) {
        const quint8 octet = quint8(octets[i]);
        if (a_echapper(octet)) {
            sur_le_fil.append(trame::ECHAPPEMENT);
            sur_le_fil.append(char(octet + 0x20));
        } else {
            sur_le_fil.append(char(octet));
        }
    }
    sur_le_fil.append(trame::FIN);
    return sur_le_fil;
}

void LecteurTrames::ajouter(QByteArrayView octets) {
    tampon_.append(octets.data(), octets.size());
    // The records are cut as the bytes come, so that what is held is at most one record begun
    // (whatever the number of reads before the records are taken).
    qsizetype position = 0;
    for (;;) {
        const qsizetype debut = tampon_.indexOf(trame::DEBUT, position);
        if (debut < 0) {
            // Only bytes from a SOR on can make a record: a stream of garbage holds no memory.
            position = tampon_.size();
            break;
        }
        // SOR and EOR never occur inside a record: a second SOR before the EOR starts another
        // record, the first one having been cut short.
        const qsizetype fin = tampon_.indexOf(trame::FIN, debut + 1);
        const qsizetype autre_debut = tampon_.indexOf(trame::DEBUT, debut + 1);
        if (autre_debut >= 0 && (fin < 0 || autre_debut < fin)) {
            ++corrompues_;
            position = autre_debut;
            continue;
        }
        if (fin < 0) {
            position = debut;
            // A record that runs on past the longest one without its EOR will never check:
            // dropped (what follows up to its EOR then goes as bytes before a SOR).
            if (tampon_.size() - debut > trame::TAILLE_MAXIMALE_SUR_LE_FIL) {
                ++corrompues_;
                position = tampon_.size();
            }
            break;
        }
        position = fin + 1;
        const QByteArrayView sur_le_fil = QByteArrayView(tampon_).sliced(debut, fin + 1 - debut);
        std::optional<EnregistrementDecodeur> enregistrement;
        if (sur_le_fil.size() <= trame::TAILLE_MAXIMALE_SUR_LE_FIL) {
            if (std::optional<QByteArray> sans_echappes = sans_echappement(sur_le_fil))
                enregistrement = decoder(std::move(*sans_echappes));
        }
        if (!enregistrement)
            ++corrompues_;
        else if (type_connu(enregistrement->type))
            prets_.enqueue(std::move(*enregistrement));
    }
    tampon_.remove(0, position);
}

std::optional<EnregistrementDecodeur> LecteurTrames::suivant() {
    if (prets_.isEmpty())
        return std::nullopt;
    return prets_.dequeue();
}

std::optional<PassageDecodeur> lire_passage(const EnregistrementDecodeur& enregistrement) {
    if (enregistrement.type != ENREGISTREMENT_PASSAGE)
        return std::nullopt;
    const std::optional<quint32> numero = champ_entier<quint32>(enregistrement, CHAMP_NUMERO);
    const std::optional<quint32> transpondeur = champ_entier<quint32>(enregistrement, CHAMP_TRANSPONDEUR);
    const std::optional<quint64> heure = champ_entier<quint64>(enregistrement, CHAMP_HEURE);
    if (!numero || !transpondeur || !heure)
        return std::nullopt;
    PassageDecodeur passage;
    passage.numero = *numero;
    passage.transpondeur = *transpondeur;
    passage.heure_us = qint64(*heure);
    passage.force = champ_entier<quint16>(enregistrement, CHAMP_FORCE);
    passage.impacts = champ_entier<quint16>(enregistrement, CHAMP_IMPACTS);
    passage.drapeaux = champ_entier<quint16>(enregistrement, CHAMP_DRAPEAUX);
    passage.decodeur = champ_entier<quint32>(enregistrement, CHAMP_DECODEUR);
    return passage;
}

std::optional<qint64> lire_heure_decodeur(const EnregistrementDecodeur& enregistrement) {
    if (enregistrement.type != ENREGISTREMENT_HEURE)
        return std::nullopt;
    const std::optional<quint64> heure = champ_entier<quint64>(enregistrement, CHAMP_HEURE_DECODEUR);
    if (!heure)
        return std::nullopt;
    return qint64(*heure);
}

std::optional<QPair<quint32, quint32>> lire_demande_renvoi(const EnregistrementDecodeur& enregistrement) {
    if (enregistrement.type != ENREGISTREMENT_RENVOI)
        return std::nullopt;
    const std::optional<quint32> depuis = champ_entier<quint32>(enregistrement, CHAMP_RENVOI_DEPUIS);
    const std::optional<quint32> jusqua = champ_entier<quint32>(enregistrement, CHAMP_RENVOI_JUSQUA);
    if (!depuis || !jusqua)
        return std::nullopt;
    return QPair<quint32, quint32>(*depuis, *jusqua);
}

QByteArray trame_passage(const PassageDecodeur& passage) {
    EnregistrementDecodeur enregistrement;
    enregistrement.type = ENREGISTREMENT_PASSAGE;
    enregistrement.champs = {champ_de<quint32>(CHAMP_NUMERO, passage.numero),
                             champ_de<quint32>(CHAMP_TRANSPONDEUR, passage.transpondeur),
                             champ_de<quint64>(CHAMP_HEURE, quint64(passage.heure_us))};
    if (passage.force)
        enregistrement.champs.append(champ_de<quint16>(CHAMP_FORCE, *passage.force));
    if (passage.impacts)
        enregistrement.champs.append(champ_de<quint16>(CHAMP_IMPACTS, *passage.impacts));
    if (passage.drapeaux)
        enregistrement.champs.append(champ_de<quint16>(CHAMP_DRAPEAUX, *passage.drapeaux));
    if (passage.decodeur)
        enregistrement.champs.append(champ_de<quint32>(CHAMP_DECODEUR, *passage.decodeur));
    return coder_enregistrement(enregistrement);
}

QByteArray trame_heure(qint64 heure_us) {
    return coder_enregistrement(
        {ENREGISTREMENT_HEURE, 0, {champ_de<quint64>(CHAMP_HEURE_DECODEUR, quint64(heure_us))}});
}

QByteArray demande_renvoi(quint32 depuis, quint32 jusqua) {
    return coder_enregistrement({ENREGISTREMENT_RENVOI, 0,
                                 {champ_de<quint32>(CHAMP_RENVOI_DEPUIS, depuis),
                                  champ_de<quint32>(CHAMP_RENVOI_JUSQUA, jusqua)}});
}

QByteArray demande_heure() {
    return coder_enregistrement({ENREGISTREMENT_HEURE, 0, {}});
}
