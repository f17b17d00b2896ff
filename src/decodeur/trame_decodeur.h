#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QQueue>
#include <QtGlobal>

#include <optional>

// The framed records of the common motor-sport decoders, as bytes: no socket here. A record on
// the wire (integers little-endian):
//
//     SOR 0x8E | version 0x02 | length u16 | CRC u16 | flags u16 | type u16 | fields ... | EOR 0x8F
//     field = type u8 | length u8 | value (length bytes)
//
// The length counts the whole record unescaped, SOR and EOR included. The CRC is CRC-16/CCITT
// (polynomial 0x1021, initial 0xFFFF, no reflection, no final xor) of the whole unescaped
// record with its two CRC bytes set to 0. Between SOR and EOR every byte from 0x8A to 0x8F goes
// as 0x8D followed by the byte + 0x20, so that SOR and EOR never occur inside a record.

namespace trame {
inline constexpr char DEBUT = char(0x8E);
inline constexpr char FIN = char(0x8F);
inline constexpr char ECHAPPEMENT = char(0x8D);
inline constexpr quint8 VERSION = 0x02;
// SOR, version, length, CRC, flags, type, EOR.
inline constexpr qsizetype TAILLE_MINIMALE = 11;
// The longest record accepted, escaped as it comes over the wire. A decoder's records are a few
// dozen bytes; a stream that goes on longer without an EOR is a broken one, dropped.
inline constexpr qsizetype TAILLE_MAXIMALE_SUR_LE_FIL = 2048;
} // namespace trame

// The types of record this program knows; the others are skipped on reading.
enum TypeEnregistrement : quint16 {
    ENREGISTREMENT_PASSAGE = 0x0001,
    ENREGISTREMENT_ETAT = 0x0002,
    ENREGISTREMENT_RENVOI = 0x0004,
    ENREGISTREMENT_HEURE = 0x0024,
    ENREGISTREMENT_ERREUR = 0xFFFF,
};

// One record, unescaped and checked: its type, the flags of its header and its fields in the
// order they came.
struct EnregistrementDecodeur {
    quint16 type = 0;
    quint16 drapeaux = 0;
    QList<QPair<quint8, QByteArray>> champs;

    // The value of the first field of this type, if the record has one.
    std::optional<QByteArray> champ(quint8 type_champ) const;

    bool operator==(const EnregistrementDecodeur&) const = default;
};

// A transponder seen at the line. The time is the decoder's own clock, in microseconds.
struct PassageDecodeur {
    quint32 numero = 0;
    quint32 transpondeur = 0;
    qint64 heure_us = 0;
    std::optional<quint16> force;
    std::optional<quint16> impacts;
    std::optional<quint16> drapeaux;
    std::optional<quint32> decodeur;

    bool operator==(const PassageDecodeur&) const = default;
};

// CRC-16/CCITT of the bytes (polynomial 0x1021, initial 0xFFFF).
quint16 crc_decodeur(QByteArrayView octets);

// The record as it goes on the wire: framed, with its length and CRC, escaped.
QByteArray coder_enregistrement(const EnregistrementDecodeur& enregistrement);

// Cuts a stream of bytes into records. The bytes come as the socket gives them, split anywhere,
// and are cut into records as they come; a record whose end has not come yet is kept until it
// does. Bytes before a SOR are dropped; a record that does not check (version, length, CRC,
// escape, fields, too long) is counted and skipped, and reading goes on at the next SOR. Records
// of an unknown type are skipped without being counted. The bytes held beside the records cut
// never exceed one record's maximum size.
class LecteurTrames {
public:
    void ajouter(QByteArrayView octets);
    // The next complete valid record, or none until more bytes come.
    std::optional<EnregistrementDecodeur> suivant();
    int trames_corrompues() const { return corrompues_; }
    // The bytes of the record begun, held until its EOR comes.
    qsizetype octets_en_attente() const { return tampon_.size(); }

private:
    // The record begun, its EOR not come yet.
    QByteArray tampon_;
    // The records cut, not yet taken.
    QQueue<EnregistrementDecodeur> prets_;
    int corrompues_ = 0;
};

// The passing a PASSING record holds; none when the record is not a passing or lacks its
// number, transponder or time (a field of the wrong size counts as missing).
std::optional<PassageDecodeur> lire_passage(const EnregistrementDecodeur& enregistrement);
// The decoder's time in a GET_TIME answer, in microseconds.
std::optional<qint64> lire_heure_decodeur(const EnregistrementDecodeur& enregistrement);
// The range of passing numbers a RESEND request asks for, both ends included.
std::optional<QPair<quint32, quint32>> lire_demande_renvoi(const EnregistrementDecodeur& enregistrement);

// The records the decoder sends: a passing, its time now (the answer to a GET_TIME request).
QByteArray trame_passage(const PassageDecodeur& passage);
QByteArray trame_heure(qint64 heure_us);
// The requests the program sends: the passings numbered from `depuis` to `jusqua` again, the
// decoder's time now.
QByteArray demande_renvoi(quint32 depuis, quint32 jusqua);
QByteArray demande_heure();
