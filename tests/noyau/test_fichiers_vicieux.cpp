// Every reader of race files over the same nasty files (tests/support/fichiers_vicieux.h): each
// row states what the reader makes of the file, the riders or lines it accepts or the exact
// message of its refusal.

#include "noyau/composition.h"
#include "noyau/configuration_course.h"
#include "noyau/engages.h"
#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "noyau/planning.h"
#include "noyau/recensement.h"
#include "noyau/reprise.h"
#include "support/fichiers_vicieux.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using ::testing::ValuesIn;

// Runs six readers of race data over one set of damaged files and compares each outcome, flattened
// to a single string, with the row expected for it. Each section supplies a correct model file, a
// helper that builds the accepted text, a table of rows and a parameterised test. The test must
// write the altered model at a path in its temporary directory before it calls the reader; riders,
// lines or a refusal then become text, and verifier compares it with the row for that same path.
// Nothing but the directory is shared by the steps of a test.
class LectureVicieuse : public ::testing::TestWithParam<LigneVicieuse> {
protected:
    // A fatal failure here keeps the test body from running. Without it path() would be empty and
    // rep() would give "/", so the files would be aimed at the root of the disk.
    void SetUp() override { ASSERT_TRUE(dossier.isValid()); }
    // The trailing slash is part of the result, because callers append a bare file name to it.
    QString rep() const { return dossier.path() + QLatin1Char('/'); }
    // The rows are built before the temporary directory exists, so the path can reach the expected
    // text only here. Comparing as std::string lets a failure print both texts.
    void verifier(const QString& issue, const QString& chemin) const {
        EXPECT_EQ(issue.toStdString(), attendu_pour(GetParam(), chemin).toStdString());
    }

    // Googletest builds a new fixture for each row, so each row has its own directory, removed
    // with it, and no file left by one case can be read by the next.
    QTemporaryDir dossier;
};

// ---------------------------------------------------------------------------------------
// Entrants file of a heat

const ModeleFichier modele_engages{
    {QStringLiteral("{N};Quad;Junior;M;Hélène{T} Marchal;250 cm3;0"),
     QStringLiteral("31;Moto;Senior;F;Zoé Lefèvre;450 cm3;3")},
    QStringLiteral("12")};

QString engages_lus(const QString& premier) {
    return accepte(premier + QStringLiteral(";Quad;Junior;M;Hélène Marchal;250 cm3;0 | 31;Moto;Senior;F;Zoé Lefèvre;450 cm3;3"));
}

// A file that cannot be opened is no refusal: the operator is told, and the heat goes on with
// no known rider.
QString signale(const QString& message) {
    // The prefix keeps a message returned by the reader distinct from one it throws, which goes
    // through refuse; with the same wording a row could not tell the two apart.
    return QStringLiteral("signalé, la manche continue sans pilote : ") + message;
}

// The bib goes through an int and is written back from it, so "+7", " 7" and "007" all come out as
// 7 and -1 is kept. 2147483647 is the last value that fits; 2147483648 is refused and quoted as
// written. In the two byte rows the line is quoted with U+FFFD where the model has {T}, and the
// byte's value is given apart, since the replaced character no longer shows it.
const LigneVicieuse lignes_engages[] = {
    {Vicieux::vide, accepte(QStringLiteral("aucun pilote"))},
    {Vicieux::crlf, engages_lus(QStringLiteral("12"))},
    {Vicieux::sans_fin_de_ligne, engages_lus(QStringLiteral("12"))},
    {Vicieux::lf, engages_lus(QStringLiteral("12"))},
    {Vicieux::cr_seul, engages_lus(QStringLiteral("12"))},
    {Vicieux::octet_00, refus_controle("Groupe A", 1, "12;Quad;Junior;M;Hélène\uFFFD Marchal;250 cm3;0", "0x00")},
    {Vicieux::octet_81, refus_controle("Groupe A", 1, "12;Quad;Junior;M;Hélène\uFFFD Marchal;250 cm3;0", "0x81")},
    {Vicieux::utf8_avec_marque, engages_lus(QStringLiteral("12"))},
    {Vicieux::utf8_sans_marque, engages_lus(QStringLiteral("12"))},
    {Vicieux::ligne_geante, refus_entier("Groupe A", 1, debut_geant(), debut_geant())},
    {Vicieux::entier_2147483647, engages_lus(QStringLiteral("2147483647"))},
    {Vicieux::entier_2147483648,
     refus_entier("Groupe A", 1, "2147483648;Quad;Junior;M;Hélène Marchal;250 cm3;0", "2147483648")},
    {Vicieux::entier_moins_1, engages_lus(QStringLiteral("-1"))},
    {Vicieux::entier_plus_7, engages_lus(QStringLiteral("7"))},
    {Vicieux::entier_espace_7, engages_lus(QStringLiteral("7"))},
    {Vicieux::entier_007, engages_lus(QStringLiteral("7"))},
    {Vicieux::dossier, signale(message_dossier())},
    {Vicieux::absent, signale(QStringLiteral("Fichier pilote introuvable"))},
    {Vicieux::illisible, signale(message_illisible())},
};

// Googletest ties a table to a fixture name. A separate class for each reader keeps the tables
// apart and lets the tests all be called Issue.
class EngagesVicieux : public LectureVicieuse {};

// This reader fails in two ways, a returned message when the file cannot be opened and an
// exception when its content is wrong, so the body sorts out the outcome itself instead of using
// issue_lecture.
TEST_P(EngagesVicieux, Issue) {
    const QString chemin = rep() + QStringLiteral("Groupe A");
    FABRIQUER_OU_PASSER(modele_engages, GetParam().cas, chemin);
    QString issue;
    try {
        TableauPilotes pilotes;
        QStringList categories;
        QStringList listing;
        // The riders come back through the reference arguments; the return value is empty when the
        // file could be opened and read.
        const QString refus = analyse_fichier_pilotes(chemin, pilotes, categories, listing);
        QStringList lignes;
        for (const Pilote& pilote : pilotes)
            lignes << ligne_engage(pilote);
        // The message has to be tested first: an absent file also leaves no rider, and would
        // otherwise pass for an empty file, "aucun pilote".
        issue = !refus.isEmpty()      ? signale(refus)
              : lignes.isEmpty() ? accepte(QStringLiteral("aucun pilote"))
                                 : accepte(lignes.join(QStringLiteral(" | ")));
    } catch (const ErreurTrelvane& e) {
        // Only the program's own error counts as a refusal. Another exception leaves the body and
        // googletest reports the test as failed.
        issue = refuse(e.message());
    }
    verifier(issue, chemin);
}

// nom_de_ligne names each test after its row, so a failure or a filter designates a case directly,
// under Fichiers/EngagesVicieux.Issue/.
INSTANTIATE_TEST_SUITE_P(Fichiers, EngagesVicieux, ValuesIn(lignes_engages), nom_de_ligne);

// ---------------------------------------------------------------------------------------
// Planning file, with the reads of its lines made while the race runs

const ModeleFichier modele_planning{
    {QStringLiteral("Manche 1 Été{T};Groupe A"), QStringLiteral("Calcul;Finale;Finale;Groupe A;Groupe B;{N}"),
     QStringLiteral("Finale N°1;Finale")},
    QStringLiteral("2")};

// The number lands in the middle line, between two heat lines that do not change: with 2 it reads
// "Calcul 2 : Groupe A + Groupe B → Finale". The last heat takes its entrants from the file which
// that calculation names.
QString planning_lu(const QString& nbre) {
    return accepte(QStringLiteral("Manche 1 Été → Groupe A | Calcul %1 : Groupe A + Groupe B → Finale | Finale N°1 → Finale")
                       .arg(nbre));
}

// Start of the calculation line, up to its number. It must stay plain ASCII, because the rows
// decode it with fromLatin1 and an accent in UTF-8 would turn into two characters. It is 39
// characters long, and the giant row adds debut_geant(41) to it, 80 in all, so a change of length
// here affects that row too.
const char* const ligne_calcul = "Calcul;Finale;Finale;Groupe A;Groupe B;";

const LigneVicieuse lignes_planning[] = {
    {Vicieux::vide, accepte(QStringLiteral("aucune manche"))},
    {Vicieux::crlf, planning_lu(QStringLiteral("2"))},
    {Vicieux::sans_fin_de_ligne, planning_lu(QStringLiteral("2"))},
    {Vicieux::lf, planning_lu(QStringLiteral("2"))},
    {Vicieux::cr_seul, planning_lu(QStringLiteral("2"))},
    {Vicieux::octet_00, refus_controle("Planning Courses.txt", 1, "Manche 1 Été\uFFFD;Groupe A", "0x00")},
    {Vicieux::octet_81, refus_controle("Planning Courses.txt", 1, "Manche 1 Été\uFFFD;Groupe A", "0x81")},
    {Vicieux::utf8_avec_marque, planning_lu(QStringLiteral("2"))},
    {Vicieux::utf8_sans_marque, planning_lu(QStringLiteral("2"))},
    {Vicieux::ligne_geante,
     refus_entier("Planning Courses.txt", 2, QString::fromLatin1(ligne_calcul) + debut_geant(41), debut_geant())},
    {Vicieux::entier_2147483647, planning_lu(QStringLiteral("2147483647"))},
    {Vicieux::entier_2147483648,
     refus_entier("Planning Courses.txt", 2, QString::fromLatin1(ligne_calcul) + "2147483648", "2147483648")},
    {Vicieux::entier_moins_1, planning_lu(QStringLiteral("-1"))},
    {Vicieux::entier_plus_7, planning_lu(QStringLiteral("7"))},
    {Vicieux::entier_espace_7, planning_lu(QStringLiteral("7"))},
    {Vicieux::entier_007, planning_lu(QStringLiteral("7"))},
    {Vicieux::dossier, refuse(message_dossier())},
    // No planning file is no heat to run.
    {Vicieux::absent, accepte(QStringLiteral("aucune manche"))},
    {Vicieux::illisible, refuse(message_illisible())},
};

class PlanningVicieux : public LectureVicieuse {};

// lire_planning receives the directory, not the path, so the damaged file has to be made exactly
// where chemin_planning places it; elsewhere the reader would find no planning and report no heat.
TEST_P(PlanningVicieux, Issue) {
    const QString chemin = chemin_planning(rep());
    FABRIQUER_OU_PASSER(modele_planning, GetParam().cas, chemin);
    verifier(issue_lecture([&] {
                 QStringList pas;
                 // Reading takes two stages: lire_planning returns whole lines, then each is
                 // parsed on its own. Both stages run inside the lambda, so a refusal from either
                 // one becomes the outcome.
                 for (const QString& ligne : lire_planning(rep())) {
                     // Both kinds of line are fields separated by semicolons, so the kind must be
                     // settled before a parser is chosen.
                     if (est_ligne_calcul(ligne)) {
                         const LigneCalcul c = lire_ligne_calcul(ligne);
                         // This form of arg replaces all the markers in one pass, so a file name
                         // holding "%1" would not be substituted in its turn.
                         pas << QStringLiteral("%1 %2 : %3 → %4")
                                    .arg(c.type_calcul, texte_quotas(c), c.fichiers_classement.join(QStringLiteral(" + ")),
                                         c.fichier_composition);
                     } else {
                         const LigneManche m = lire_ligne_manche(ligne);
                         pas << m.nom_manche + QStringLiteral(" → ") + m.fichier_engages;
                     }
                 }
                 return pas.isEmpty() ? QStringLiteral("aucune manche") : pas.join(QStringLiteral(" | "));
             }),
             chemin);
}

INSTANTIATE_TEST_SUITE_P(Fichiers, PlanningVicieux, ValuesIn(lignes_planning), nom_de_ligne);

// ---------------------------------------------------------------------------------------
// Race configuration file

const ModeleFichier modele_configuration{
    {QStringLiteral("Coupe d'Été{T} {N}"), QStringLiteral("C:\\Courses\\Liste des engagés.csv"),
     QStringLiteral("C:\\Courses\\Été\\"), QStringLiteral("Sprint")},
    QStringLiteral("2026")};

// The quotes make the edges of each value visible: a stray carriage return, a leading space or an
// empty value shows up in the comparison. " 7" thus gives two spaces after "Été".
QString configuration_lue(const QString& nom_course) {
    return accepte(QStringLiteral("« %1 » « C:\\Courses\\Liste des engagés.csv » « C:\\Courses\\Été\\ » « Sprint »")
                       .arg(nom_course));
}

// No value is converted to a number here, so 2147483648, "+7" and "007" come back unchanged, where
// other readers refuse or normalise them. The giant name counts 12 characters for "Coupe d'Été "
// and 1000000 digits, which gives the 1000012 of its row.
const LigneVicieuse lignes_configuration[] = {
    {Vicieux::vide, accepte(QStringLiteral("«  » «  » «  » «  »"))},
    {Vicieux::crlf, configuration_lue(QStringLiteral("Coupe d'Été 2026"))},
    {Vicieux::sans_fin_de_ligne, configuration_lue(QStringLiteral("Coupe d'Été 2026"))},
    {Vicieux::lf, configuration_lue(QStringLiteral("Coupe d'Été 2026"))},
    {Vicieux::cr_seul, configuration_lue(QStringLiteral("Coupe d'Été 2026"))},
    {Vicieux::octet_00, refus_controle("course.cfg", 1, "Coupe d'Été\uFFFD 2026", "0x00")},
    {Vicieux::octet_81, refus_controle("course.cfg", 1, "Coupe d'Été\uFFFD 2026", "0x81")},
    {Vicieux::utf8_avec_marque, configuration_lue(QStringLiteral("Coupe d'Été 2026"))},
    {Vicieux::utf8_sans_marque, configuration_lue(QStringLiteral("Coupe d'Été 2026"))},
    // Its values are texts: a race name of a million characters is read as it stands.
    {Vicieux::ligne_geante, configuration_lue(QStringLiteral("Coupe d'Été 11111111… (1000012 caractères)"))},
    {Vicieux::entier_2147483647, configuration_lue(QStringLiteral("Coupe d'Été 2147483647"))},
    {Vicieux::entier_2147483648, configuration_lue(QStringLiteral("Coupe d'Été 2147483648"))},
    {Vicieux::entier_moins_1, configuration_lue(QStringLiteral("Coupe d'Été -1"))},
    {Vicieux::entier_plus_7, configuration_lue(QStringLiteral("Coupe d'Été +7"))},
    {Vicieux::entier_espace_7, configuration_lue(QStringLiteral("Coupe d'Été  7"))},
    {Vicieux::entier_007, configuration_lue(QStringLiteral("Coupe d'Été 007"))},
    {Vicieux::dossier, refuse(message_dossier())},
    {Vicieux::absent, refuse(QStringLiteral("Fichier introuvable"))},
    {Vicieux::illisible, refuse(message_illisible())},
};

class ConfigurationVicieuse : public LectureVicieuse {};

// Only the race name passes through abrege, since {N} stands in that line alone. The giant name is
// cut to its first 20 characters plus its full length, which keeps a failure readable and still
// proves that nothing was lost.
TEST_P(ConfigurationVicieuse, Issue) {
    const QString chemin = rep() + QStringLiteral("course.cfg");
    FABRIQUER_OU_PASSER(modele_configuration, GetParam().cas, chemin);
    verifier(issue_lecture([&] {
                 const ConfigurationCourse c = lire_configuration(chemin);
                 return QStringLiteral("« %1 » « %2 » « %3 » « %4 »")
                     .arg(abrege(c.nom_course), c.fichier_pilotes, c.repertoire_travail, c.type_course);
             }),
             chemin);
}

INSTANTIATE_TEST_SUITE_P(Fichiers, ConfigurationVicieuse, ValuesIn(lignes_configuration), nom_de_ligne);

// ---------------------------------------------------------------------------------------
// Composition over two ranking files: the nasty one is the first, the second is correct

const ModeleFichier modele_classement{
    {QStringLiteral("{N};Quad;Junior;M;Hélène{T} Marchal;250 cm3;1"),
     QStringLiteral("31;Moto;Senior;F;Zoé Lefèvre;450 cm3;2")},
    QStringLiteral("12")};

// The two files are interleaved by rank: first of Groupe A (12), first of Groupe B (41), then
// second of Groupe A (31). The last field, 1 or 2 in the ranking files, is 0 in the composed one.
QString composition_lue(const QString& premier) {
    return accepte(premier + QStringLiteral(";Quad;Junior;M;Hélène Marchal;250 cm3;0 | 41;Kart;Cadet;M;Noé Brûlé;KZ2;0 | "
                                            "31;Moto;Senior;F;Zoé Lefèvre;450 cm3;0"));
}

// Unlike the entrants of a heat, a ranking file that is absent or cannot be opened is a refusal,
// not a message after which the work goes on.
const LigneVicieuse lignes_composition[] = {
    // An empty ranking file gives what it has: nobody; the other file goes on.
    {Vicieux::vide, accepte(QStringLiteral("41;Kart;Cadet;M;Noé Brûlé;KZ2;0"))},
    {Vicieux::crlf, composition_lue(QStringLiteral("12"))},
    {Vicieux::sans_fin_de_ligne, composition_lue(QStringLiteral("12"))},
    {Vicieux::lf, composition_lue(QStringLiteral("12"))},
    {Vicieux::cr_seul, composition_lue(QStringLiteral("12"))},
    {Vicieux::octet_00, refus_controle("Groupe A", 1, "12;Quad;Junior;M;Hélène\uFFFD Marchal;250 cm3;1", "0x00")},
    {Vicieux::octet_81, refus_controle("Groupe A", 1, "12;Quad;Junior;M;Hélène\uFFFD Marchal;250 cm3;1", "0x81")},
    {Vicieux::utf8_avec_marque, composition_lue(QStringLiteral("12"))},
    {Vicieux::utf8_sans_marque, composition_lue(QStringLiteral("12"))},
    {Vicieux::ligne_geante, refus_entier("Groupe A", 1, debut_geant(), debut_geant())},
    {Vicieux::entier_2147483647, composition_lue(QStringLiteral("2147483647"))},
    {Vicieux::entier_2147483648,
     refus_entier("Groupe A", 1, "2147483648;Quad;Junior;M;Hélène Marchal;250 cm3;1", "2147483648")},
    {Vicieux::entier_moins_1, composition_lue(QStringLiteral("-1"))},
    {Vicieux::entier_plus_7, composition_lue(QStringLiteral("7"))},
    {Vicieux::entier_espace_7, composition_lue(QStringLiteral("7"))},
    {Vicieux::entier_007, composition_lue(QStringLiteral("7"))},
    {Vicieux::dossier, refuse(message_dossier())},
    {Vicieux::absent, refuse(QStringLiteral("Fichier introuvable"))},
    {Vicieux::illisible, refuse(message_illisible())},
};

class CompositionVicieuse : public LectureVicieuse {};

// The outcome is read from the file the calculation writes, not from its arguments, so the row
// covers both the reading of the rankings and the writing of the composition.
TEST_P(CompositionVicieuse, Issue) {
    const QString chemin = rep() + QStringLiteral("Groupe A");
    FABRIQUER_OU_PASSER(modele_classement, GetParam().cas, chemin);
    // This second ranking stays correct in each case, so a refusal can only come from Groupe A.
    // Its single rider also shows that a file shorter than the number asked for is accepted.
    reecrire_fichier(rep() + QStringLiteral("Groupe B"), {QStringLiteral("41;Kart;Cadet;M;Noé Brûlé;KZ2;1")});
    verifier(issue_lecture([&] {
                 // The line is fixed and correct. With 2 as its number, both riders of Groupe A
                 // are taken as well as the one of Groupe B.
                 LigneCalcul ligne = lire_ligne_calcul(QStringLiteral("Calcul;Finale;Finale;Groupe A;Groupe B;2"));
                 TableauPilotes pilotes;
                 calcul(rep(), ligne, pilotes, nullptr);
                 // "Finale" is the name given in the calculation line above. When calcul throws,
                 // this read is never reached and the refusal is the outcome.
                 return lire_lignes(rep() + QStringLiteral("Finale")).join(QStringLiteral(" | "));
             }),
             chemin);
}

INSTANTIATE_TEST_SUITE_P(Fichiers, CompositionVicieuse, ValuesIn(lignes_composition), nom_de_ligne);

// ---------------------------------------------------------------------------------------
// History file of a heat, read back by the resume

const ModeleFichier modele_historique{
    {QStringLiteral("14:05:09"), QStringLiteral("{N};6523;Hélène{T}"), QStringLiteral("7;6610")},
    QStringLiteral("12")};

// The third field of the first passage is not restored: "12;6523;Hélène" comes back as "12;6523".
// It still has to be readable, since a bad byte in it refuses the file.
QString historique_lu(const QString& premier) {
    return accepte(QStringLiteral("14:05:09 | %1;6523 | 7;6610").arg(premier));
}

const LigneVicieuse lignes_historique[] = {
    {Vicieux::vide,
     refuse(QStringLiteral("Fichier « Historique Manche 1 », ligne 1 «  » : '' n'est pas une heure correcte."))},
    {Vicieux::crlf, historique_lu(QStringLiteral("12"))},
    // The last passage line has no line end: its write was cut, it is not restored.
    {Vicieux::sans_fin_de_ligne, accepte(QStringLiteral("14:05:09 | 12;6523 | coupée : 7;6610"))},
    {Vicieux::lf, historique_lu(QStringLiteral("12"))},
    {Vicieux::cr_seul, historique_lu(QStringLiteral("12"))},
    {Vicieux::octet_00, refus_controle("Historique Manche 1", 2, "12;6523;Hélène\uFFFD", "0x00")},
    {Vicieux::octet_81, refus_controle("Historique Manche 1", 2, "12;6523;Hélène\uFFFD", "0x81")},
    {Vicieux::utf8_avec_marque, historique_lu(QStringLiteral("12"))},
    {Vicieux::utf8_sans_marque, historique_lu(QStringLiteral("12"))},
    {Vicieux::ligne_geante, refus_entier("Historique Manche 1", 2, debut_geant(), debut_geant())},
    {Vicieux::entier_2147483647, historique_lu(QStringLiteral("2147483647"))},
    {Vicieux::entier_2147483648, refus_entier("Historique Manche 1", 2, "2147483648;6523;Hélène", "2147483648")},
    // The passages are restored as integers: "+7", " 7" and "007" all come back as bib 7 (and
    // are written "7" when the file is next rewritten), as the entrants and the planning read them.
    {Vicieux::entier_moins_1, historique_lu(QStringLiteral("-1"))},
    {Vicieux::entier_plus_7, historique_lu(QStringLiteral("7"))},
    {Vicieux::entier_espace_7, historique_lu(QStringLiteral("7"))},
    {Vicieux::entier_007, historique_lu(QStringLiteral("7"))},
    {Vicieux::dossier, refuse(message_dossier())},
    {Vicieux::absent, refuse(QStringLiteral("Fichier introuvable"))},
    {Vicieux::illisible, refuse(message_illisible())},
};

class HistoriqueVicieux : public LectureVicieuse {};

// The start time, the passages and any cut line are joined in file order, so a row shows at once
// what was restored and what was set aside.
TEST_P(HistoriqueVicieux, Issue) {
    const QString chemin = rep() + QStringLiteral("Historique Manche 1");
    FABRIQUER_OU_PASSER(modele_historique, GetParam().cas, chemin);
    verifier(issue_lecture([&] {
                 const HistoriqueLu lu = lire_historique(chemin);
                 QStringList parties{lu.heure_depart.toString(QStringLiteral("HH:mm:ss"))};
                 for (const Passage& p : lu.passages)
                     parties << QString::number(p.dossard) + QLatin1Char(';') + QString::number(p.temps);
                 // The cut line may be absent and is dereferenced only after this test. Its prefix
                 // keeps it from being taken for a restored passage, which would have the same
                 // "7;6610" form.
                 if (lu.ligne_coupee)
                     parties << QStringLiteral("coupée : ") + *lu.ligne_coupee;
                 return parties.join(QStringLiteral(" | "));
             }),
             chemin);
}

INSTANTIATE_TEST_SUITE_P(Fichiers, HistoriqueVicieux, ValuesIn(lignes_historique), nom_de_ligne);

// ---------------------------------------------------------------------------------------
// Entrants analysis of the configuration window (bibs: digits only)

const ModeleFichier modele_recensement{
    {QStringLiteral("{N};Quad;Junior;M;Hélène{T} Marchal"), QStringLiteral("31;Moto;Senior;F;Zoé Lefèvre")},
    QStringLiteral("12")};

// The listing separates the fields with two spaces. The bib is passed as text, not as a number,
// which lets a row expect "007".
QString recensement_lu(const QString& premier) {
    return accepte(premier + QStringLiteral("  Quad  Junior  M  Hélène Marchal | 31  Moto  Senior  F  Zoé Lefèvre"));
}

// A sign or a space is refused even where the value would fit: "-1", "+7" and " 7" fail here
// though the entrants reader accepts them. Digits alone are not enough either, since 2147483648 is
// refused for its size.
const LigneVicieuse lignes_recensement[] = {
    {Vicieux::vide, accepte(QStringLiteral("aucun pilote"))},
    {Vicieux::crlf, recensement_lu(QStringLiteral("12"))},
    {Vicieux::sans_fin_de_ligne, recensement_lu(QStringLiteral("12"))},
    {Vicieux::lf, recensement_lu(QStringLiteral("12"))},
    {Vicieux::cr_seul, recensement_lu(QStringLiteral("12"))},
    {Vicieux::octet_00, refus_controle("engages.csv", 1, "12;Quad;Junior;M;Hélène\uFFFD Marchal", "0x00")},
    {Vicieux::octet_81, refus_controle("engages.csv", 1, "12;Quad;Junior;M;Hélène\uFFFD Marchal", "0x81")},
    {Vicieux::utf8_avec_marque, recensement_lu(QStringLiteral("12"))},
    {Vicieux::utf8_sans_marque, recensement_lu(QStringLiteral("12"))},
    {Vicieux::ligne_geante, refus_entier("engages.csv", 1, debut_geant(), debut_geant())},
    {Vicieux::entier_2147483647, recensement_lu(QStringLiteral("2147483647"))},
    {Vicieux::entier_2147483648, refus_entier("engages.csv", 1, "2147483648;Quad;Junior;M;Hélène Marchal", "2147483648")},
    {Vicieux::entier_moins_1, refus_entier("engages.csv", 1, "-1;Quad;Junior;M;Hélène Marchal", "-1")},
    {Vicieux::entier_plus_7, refus_entier("engages.csv", 1, "+7;Quad;Junior;M;Hélène Marchal", "+7")},
    {Vicieux::entier_espace_7, refus_entier("engages.csv", 1, " 7;Quad;Junior;M;Hélène Marchal", " 7")},
    // The bib is listed as written.
    {Vicieux::entier_007, recensement_lu(QStringLiteral("007"))},
    {Vicieux::dossier, refuse(message_dossier())},
    // No file chosen yet, or a path typed wrong: nobody to list, without a message.
    {Vicieux::absent, accepte(QStringLiteral("aucun pilote"))},
    {Vicieux::illisible, refuse(message_illisible())},
};

class RecensementVicieux : public LectureVicieuse {};

// Only the listing is compared. An empty one gives "aucun pilote" both for an empty file and for
// an absent one, so these two cases cannot be told apart here.
TEST_P(RecensementVicieux, Issue) {
    const QString chemin = rep() + QStringLiteral("engages.csv");
    FABRIQUER_OU_PASSER(modele_recensement, GetParam().cas, chemin);
    verifier(issue_lecture([&] {
                 const AnalyseEngages a = analyser_engages(chemin);
                 return a.listing.isEmpty() ? QStringLiteral("aucun pilote") : a.listing.join(QStringLiteral(" | "));
             }),
             chemin);
}

INSTANTIATE_TEST_SUITE_P(Fichiers, RecensementVicieux, ValuesIn(lignes_recensement), nom_de_ligne);

} // namespace
