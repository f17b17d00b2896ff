// The decoder's framed records: the records as a decoder writes them, byte for byte, read
// whole, split anywhere, among garbage and broken ones; and what the program writes.

#include "decodeur/trame_decodeur.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the spaces that keep the
// records readable add no bytes.
QByteArray hex(const char* octets) {
    return QByteArray::fromHex(octets);
}

// Records as they come over the wire (written out by hand from the record layout).
// Passing 12, transponder 1003 at 36125.432 s, strength 127, hits 33, flags 0, decoder 0x00070A0B.
const QByteArray PASSAGE = hex("8E 02 33 00 5E BD 00 00 01 00 01 04 0C 00 00 00 03 04 EB 03 00 00 04 08 C0 58 3E 69"
                               " 08 00 00 00 05 02 7F 00 06 02 21 00 08 02 00 00 81 04 0B 0A 07 00 8F");
// Passing 0x8C8D, transponder 0x8B8A8F8E at 0x8E µs: every value byte is one to escape.
const QByteArray PASSAGE_ECHAPPE = hex("8E 02 21 00 1E 9E 00 00 01 00 01 04 8D AD 8D AC 00 00 03 04 8D AE 8D AF 8D AA"
                                       " 8D AB 04 08 8D AE 00 00 00 00 00 00 00 8F");
// Passing 21, transponder 2001 at 1 s: its CRC (0x8FAA) is escaped.
const QByteArray PASSAGE_CRC_ECHAPPE = hex("8E 02 21 00 AA 8D AF 00 00 01 00 01 04 15 00 00 00 03 04 D1 07 00 00 04 08 40 42"
                                           " 0F 00 00 00 00 00 8F");
// A STATUS record 138 (0x8A) bytes long, its length escaped; its one field holds 0x20 to 0x9C.
const QByteArray ETAT_LONGUEUR_ECHAPPEE = hex(
    "8E 02 8D AA 00 98 CD 00 00 02 00 0A 7D 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37"
    " 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 54 55 56 57 58 59 5A 5B 5C"
    " 5D 5E 5F 60 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B 7C 7D 7E 7F 80 81"
    " 82 83 84 85 86 87 88 89 8D AA 8D AB 8D AC 8D AD 8D AE 8D AF 90 91 92 93 94 95 96 97 98 99 9A 9B 9C 8F");
// The decoder's answer to GET_TIME: 36000 s (its length byte 0x15, its CRC 0x398A escaped).
const QByteArray HEURE = hex("8E 02 15 00 8D AA 39 00 00 24 00 01 08 00 68 C4 61 08 00 00 00 8F");
// The program's requests: GET_TIME, and RESEND of the passings 5 to 9.
const QByteArray DEMANDE_HEURE = hex("8E 02 0B 00 8D AF EE 00 00 24 00 8F");
// Numbers go low byte first: field 1 is the first passing (05 00 00 00), field 2 the last (09 00
// 00 00). The length counts the whole record before escaping, from 8E to 8F: 10 bytes of header,
// two fields of 6 and the closing byte make 23, or 0x17.
const QByteArray DEMANDE_RENVOI = hex("8E 02 17 00 48 AB 00 00 04 00 01 04 05 00 00 00 02 04 09 00 00 00 8F");
// A record of a type this program does not know (0x0099), valid otherwise.
const QByteArray TYPE_INCONNU = hex("8E 02 0E 00 DC 10 00 00 99 00 01 01 01 8F");
// A valid length and CRC, but a field that says 8 bytes where the record has 4 left.
const QByteArray CHAMP_DEBORDANT = hex("8E 02 11 00 14 2B 00 00 01 00 01 08 07 00 00 00 8F");

// The passing PASSAGE holds.
PassageDecodeur passage_du_decodeur() {
    // Must stay in step with the bytes of PASSAGE, since it serves both as the expected reading
    // and as the input of the writing test. The time is in microseconds: C0 58 3E 69 08, low byte
    // first, is 36,125,432,000. The flags are set even though they are 0, because the record
    // carries that field (08 02 00 00).
    PassageDecodeur passage;
    passage.numero = 12;
    passage.transpondeur = 1003;
    passage.heure_us = 36'125'432'000;
    passage.force = 127;
    passage.impacts = 33;
    passage.drapeaux = 0;
    passage.decodeur = 0x00070A0B;
    return passage;
}

// Works on its own copy, so the shared records stay intact for the other cases. `position` counts
// bytes on the wire, escape bytes included: 13 is the second byte of the passing number in
// PASSAGE, but the byte after the first 8D in PASSAGE_ECHAPPE.
QByteArray remplace(QByteArray octets, qsizetype position, char octet) {
    octets[position] = octet;
    return octets;
}

struct Lecture {
    QList<EnregistrementDecodeur> enregistrements;
    int corrompues = 0;
};

// Each piece stands for one read from the link and goes through the same reader, so a record may
// begin in one piece and end in another. The reader is emptied after each piece, because one read
// can complete several records. The count of corrupted frames is taken last, once the whole stream
// has gone through.
Lecture lire(const QList<QByteArray>& morceaux) {
    LecteurTrames lecteur;
    Lecture lecture;
    for (const QByteArray& morceau : morceaux) {
        lecteur.ajouter(morceau);
        while (const std::optional<EnregistrementDecodeur> enregistrement = lecteur.suivant())
            lecture.enregistrements.append(*enregistrement);
    }
    lecture.corrompues = lecteur.trames_corrompues();
    return lecture;
}

// The finest split there is: it also cuts between an escape byte and the byte it escapes, and in
// the middle of the length and the CRC.
QList<QByteArray> octet_par_octet(const QList<QByteArray>& morceaux) {
    QList<QByteArray> octets;
    for (const QByteArray& morceau : morceaux)
        for (const char c : morceau)
            octets.append(QByteArray(1, c));
    return octets;
}

QList<quint16> types(const Lecture& lecture) {
    QList<quint16> liste;
    for (const EnregistrementDecodeur& e : lecture.enregistrements)
        liste.append(e.type);
    return liste;
}

// One stream, given as successive reads, with the types expected in order of arrival and the
// number of frames the reader must count as corrupted.
struct CasLecture {
    const char* nom;
    QList<QByteArray> morceaux;
    QList<quint16> types_lus;
    int corrompues;
};

} // namespace

// 0x29B1 is the published check value of the CRC-16 with polynomial 0x1021 and initial value
// 0xFFFF, without reflection or final XOR.
TEST(CrcDecodeur, VecteurConnu) {
    EXPECT_EQ(crc_decodeur("123456789"), 0x29B1);
    EXPECT_EQ(crc_decodeur(""), 0xFFFF);
}

TEST(LecteurTrames, TableDeFlux) {
    const QByteArray bon_autre = PASSAGE_CRC_ECHAPPE;
    // Most damaged frames are followed by a good one, which must still come out: one fault costs
    // one record and adds one to the count. Garbage before the first 8E and a record of unknown
    // type add nothing to it. The "trop court" record says 10 bytes, one less than a record
    // without fields such as DEMANDE_HEURE (0x0B). In "flux sans EOR" the overlong frame counts
    // once, and the late 8F that follows does not count as a second fault.
    const QList<CasLecture> cas = {
        {"un passage", {PASSAGE}, {ENREGISTREMENT_PASSAGE}, 0},
        {"valeurs échappées", {PASSAGE_ECHAPPE}, {ENREGISTREMENT_PASSAGE}, 0},
        {"CRC échappé", {PASSAGE_CRC_ECHAPPE}, {ENREGISTREMENT_PASSAGE}, 0},
        {"longueur échappée", {ETAT_LONGUEUR_ECHAPPEE}, {ENREGISTREMENT_ETAT}, 0},
        {"réponse GET_TIME", {HEURE}, {ENREGISTREMENT_HEURE}, 0},
        {"deux enregistrements d'une lecture", {PASSAGE + HEURE}, {ENREGISTREMENT_PASSAGE, ENREGISTREMENT_HEURE}, 0},
        {"coupé en trois lectures", {PASSAGE.first(5), PASSAGE.sliced(5, 20), PASSAGE.sliced(25)},
         {ENREGISTREMENT_PASSAGE}, 0},
        {"déchets avant le SOR", {QByteArray("\x00\x8F\x41\x8D zz", 7) + PASSAGE}, {ENREGISTREMENT_PASSAGE}, 0},
        {"type inconnu sauté", {TYPE_INCONNU + PASSAGE}, {ENREGISTREMENT_PASSAGE}, 0},
        {"CRC faux puis un bon", {remplace(PASSAGE, 13, 0x0D) + bon_autre}, {ENREGISTREMENT_PASSAGE}, 1},
        {"longueur fausse", {remplace(PASSAGE, 2, 0x34) + bon_autre}, {ENREGISTREMENT_PASSAGE}, 1},
        {"version inconnue", {remplace(PASSAGE, 1, 0x03) + bon_autre}, {ENREGISTREMENT_PASSAGE}, 1},
        {"échappement invalide", {remplace(PASSAGE_ECHAPPE, 13, 0x41) + bon_autre}, {ENREGISTREMENT_PASSAGE}, 1},
        {"octet non échappé", {remplace(PASSAGE, 12, char(0x8B)) + bon_autre}, {ENREGISTREMENT_PASSAGE}, 1},
        {"champ qui déborde", {CHAMP_DEBORDANT + bon_autre}, {ENREGISTREMENT_PASSAGE}, 1},
        {"trop court", {hex("8E 02 0A 00 00 00 00 00 01 8F") + bon_autre}, {ENREGISTREMENT_PASSAGE}, 1},
        {"interrompu par un autre SOR", {PASSAGE.first(20), PASSAGE}, {ENREGISTREMENT_PASSAGE}, 1},
        {"flux sans EOR", {PASSAGE.first(12) + QByteArray(5000, 'A'), QByteArray(3000, 'B') + hex("8F") + PASSAGE},
         {ENREGISTREMENT_PASSAGE}, 1},
        {"demandes du programme", {DEMANDE_HEURE + DEMANDE_RENVOI}, {ENREGISTREMENT_HEURE, ENREGISTREMENT_RENVOI}, 0},
    };
    for (const CasLecture& c : cas) {
        SCOPED_TRACE(c.nom);
        const Lecture lecture = lire(c.morceaux);
        EXPECT_EQ(types(lecture), c.types_lus);
        EXPECT_EQ(lecture.corrompues, c.corrompues);
        // However the bytes are split, the same records and the same faults.
        const Lecture par_octet = lire(octet_par_octet(c.morceaux));
        EXPECT_EQ(par_octet.enregistrements, lecture.enregistrements);
        EXPECT_EQ(par_octet.corrompues, lecture.corrompues);
    }
}

TEST(LecteurTrames, MemoireBorneeSansEor) {
    // A stream that never ends its record: the reader keeps no more than one record's size.
    LecteurTrames lecteur;
    // The first 12 bytes stop just after the header of the number field (01 04). The 'x' bytes
    // that follow are neither an end nor a start of record, so the frame stays open.
    lecteur.ajouter(PASSAGE.first(12));
    for (int i = 0; i < 1000; ++i) {
        lecteur.ajouter(QByteArray(1000, 'x'));
        ASSERT_FALSE(lecteur.suivant().has_value());
        // Checked after each of the 1,000 pieces, so a megabyte of input must never pile up, even
        // for a moment between two reads.
        ASSERT_LE(lecteur.octets_en_attente(), trame::TAILLE_MAXIMALE_SUR_LE_FIL);
    }
    // The overlong frame is one fault, however many pieces are thrown away after it.
    EXPECT_EQ(lecteur.trames_corrompues(), 1);
    lecteur.ajouter(PASSAGE);
    // The start byte of PASSAGE is enough to bring the reader back in step; the result must equal
    // what a fresh reader gives.
    EXPECT_EQ(lecteur.suivant(), lire({PASSAGE}).enregistrements.value(0));
}

TEST(LirePassage, ChaqueChamp) {
    const Lecture lecture = lire({PASSAGE, PASSAGE_ECHAPPE});
    ASSERT_EQ(lecture.enregistrements.size(), 2);
    EXPECT_EQ(lire_passage(lecture.enregistrements[0]), passage_du_decodeur());

    // This record has only the number, the transponder and the time, so the other members keep
    // their default values. On the wire 0x8E travels as 8D AE: the escape byte, then the value
    // plus 0x20.
    PassageDecodeur echappe;
    echappe.numero = 0x8C8D;
    echappe.transpondeur = 0x8B8A8F8E;
    echappe.heure_us = 0x8E;
    EXPECT_EQ(lire_passage(lecture.enregistrements[1]), echappe);
}

TEST(LirePassage, PassagesInutilisables) {
    // A passing needs its number (field 1), its transponder (field 3) and its time (field 4, on 8
    // bytes). The first three cases each lack one, the fourth has a time of 4 bytes, and the last
    // has all three under type 2 instead of 1.
    const struct {
        const char* nom;
        QByteArray octets;
    } cas[] = {
        {"sans numéro", hex("8E 02 1B 00 3D AA 00 00 01 00 03 04 E9 03 00 00 04 08 05 00 00 00 00 00 00 00 8F")},
        {"sans transpondeur", hex("8E 02 1B 00 C9 8D AF 00 00 01 00 01 04 03 00 00 00 04 08 05 00 00 00 00 00 00 00 8F")},
        {"sans heure", hex("8E 02 17 00 43 77 00 00 01 00 01 04 03 00 00 00 03 04 E9 03 00 00 8F")},
        {"heure sur 4 octets", hex("8E 02 1D 00 DC 56 00 00 01 00 01 04 03 00 00 00 03 04 E9 03 00 00 04 04 05 00 00 00 8F")},
        {"champs de passage dans un STATUS",
         hex("8E 02 21 00 39 C1 00 00 02 00 01 04 03 00 00 00 03 04 E9 03 00 00 04 08 05 00 00 00 00 00 00 00 8F")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Lecture lecture = lire({c.octets});
        // The frame has to be accepted first, so that the refusal below comes from lire_passage
        // and not from the reader.
        ASSERT_EQ(lecture.enregistrements.size(), 1) << "l'enregistrement lui-même est valide";
        EXPECT_EQ(lire_passage(lecture.enregistrements[0]), std::nullopt);
    }
}

TEST(CoderEnregistrement, OctetsDuDecodeurEtDuProgramme) {
    // What this program writes is, byte for byte, what a decoder writes and expects.
    EXPECT_EQ(trame_passage(passage_du_decodeur()).toHex(' '), PASSAGE.toHex(' '));
    EXPECT_EQ(trame_heure(36'000'000'000).toHex(' '), HEURE.toHex(' '));
    EXPECT_EQ(demande_heure().toHex(' '), DEMANDE_HEURE.toHex(' '));
    EXPECT_EQ(demande_renvoi(5, 9).toHex(' '), DEMANDE_RENVOI.toHex(' '));
    // Read, then written again: a length of 138 is 0x8A, so the writer has to escape the length as
    // well as the field's contents.
    EXPECT_EQ(coder_enregistrement(lire({ETAT_LONGUEUR_ECHAPPEE}).enregistrements.value(0)).toHex(' '),
              ETAT_LONGUEUR_ECHAPPEE.toHex(' '));
}

TEST(CoderEnregistrement, AllerRetour) {
    PassageDecodeur minimal;
    minimal.numero = 1;
    minimal.transpondeur = 0xFFFFFFFF;
    // The last microsecond before midnight, 24 h being 86,400,000,000 µs.
    minimal.heure_us = 86'399'999'999;
    PassageDecodeur echappes;
    echappes.numero = 0x8A8B8C8D;
    echappes.transpondeur = 0x8E8F8E8F;
    // Seven bytes to escape under a zero top byte, which keeps the time within a signed 64-bit
    // number.
    echappes.heure_us = 0x008A8B8C8D8E8F8ALL;
    echappes.force = 0x8F8E;
    echappes.impacts = 0x8D8C;
    echappes.drapeaux = 0x8B8A;
    echappes.decodeur = 0x8E8E8E8E;
    for (const PassageDecodeur& passage : {minimal, echappes}) {
        const Lecture lecture = lire({trame_passage(passage)});
        ASSERT_EQ(lecture.enregistrements.size(), 1);
        EXPECT_EQ(lire_passage(lecture.enregistrements[0]), passage);
        EXPECT_EQ(lecture.corrompues, 0);
    }
    // Values made of bytes from 0x8A to 0x8F, all of which are escaped: each bound of the resend
    // request takes 8 bytes on the wire instead of 4.
    const Lecture requetes = lire({trame_heure(0x8F8E8D8C8B8ALL), demande_renvoi(0x8A8A8A8A, 0x8F8F8F8F), demande_heure()});
    ASSERT_EQ(requetes.enregistrements.size(), 3);
    EXPECT_EQ(lire_heure_decodeur(requetes.enregistrements[0]), 0x8F8E8D8C8B8ALL);
    EXPECT_EQ(lire_demande_renvoi(requetes.enregistrements[1]), (QPair<quint32, quint32>(0x8A8A8A8A, 0x8F8F8F8F)));
    // The request and the answer share type 0x24; only the answer carries the time field.
    EXPECT_EQ(lire_heure_decodeur(requetes.enregistrements[2]), std::nullopt) << "une demande n'est pas une réponse";
    // Field number 1 means something different in each type: the time in an answer, the first
    // passing in a resend request, the number in a passing. Each function must therefore refuse
    // the records of the others.
    EXPECT_EQ(lire_demande_renvoi(requetes.enregistrements[0]), std::nullopt);
    EXPECT_EQ(lire_passage(requetes.enregistrements[1]), std::nullopt);
}
