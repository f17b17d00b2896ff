/*
 * Checks the verification of a race folder before the race is run: configuration, planning,
 * entrants files, history to resume and transponders. Most tests build a sound folder, overwrite
 * or remove one thing in it, call verifier_course on its configuration file and compare the list
 * of findings. A finding is a fault, which keeps the race from running, or a warning, which does
 * not. The last tests look at the report as a whole: no control characters, no file touched, and
 * the exit codes of the real program. As the starting folder gives no finding at all, whatever a
 * test sees comes from its own change.
 */
#include "noyau/fichiers_durables.h"
#include "noyau/planning.h"
#include "noyau/verification.h"
#include "support/fichiers_test.h"
#include "support/impression_gtest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace {

// A race folder that can run: two group heats, a computed final, the final.
struct DossierCourse {
    // Owns the folder on disk and deletes it with the object, so a path taken from it must not be
    // used after the DossierCourse is gone. It is declared first and exists before the constructor
    // body writes into it.
    QTemporaryDir dossier;
    // Ends with a separator because file names are appended directly, here and in the verified
    // program. The configuration's third line needs this form too.
    QString rep() const { return dossier.path() + QLatin1Char('/'); }
    QString cfg() const { return rep() + QStringLiteral("course.cfg"); }
    // Replaces the whole file, so a test that changes one line must give the others again. It is
    // const because it changes the disk and not the object.
    void ecrire(const QString& nom, const QStringList& lignes) const { reecrire_fichier(rep() + nom, lignes); }

    DossierCourse() {
        // Line order carries the meaning: race name, entrants file, working directory, type. The
        // verifier finds the planning through the third line, so the paths must be those of this
        // very folder.
        ecrire(QStringLiteral("course.cfg"),
               {QStringLiteral("Trophée"), rep() + QStringLiteral("Liste"), rep(), QStringLiteral("Sprint")});
        ecrire(QStringLiteral("Liste"), {QStringLiteral("1;Quad;Junior;M;Un;250;0")});
        // Three riders in each group is enough for the two that the computation takes from each.
        // Tests that ask for 4 rely on this 3, and the transponder tests on bibs 1 to 3 here and
        // 11 to 13 in the other group.
        ecrire(QStringLiteral("Groupe A"), {QStringLiteral("1;Quad;Junior;M;Un;250;0"), QStringLiteral("2;Quad;Junior;M;Deux;250;0"),
                                            QStringLiteral("3;Quad;Junior;M;Trois;250;0")});
        ecrire(QStringLiteral("Groupe B"), {QStringLiteral("11;Quad;Senior;F;Onze;450;0"), QStringLiteral("12;Quad;Senior;F;Douze;450;0"),
                                            QStringLiteral("13;Quad;Senior;F;Treize;450;0")});
        // The computation line holds its name, the composition it writes, two ranking files and
        // the number of riders taken. No file "Finale" exists in the folder: the last heat is
        // accepted because the line before it will write that file.
        ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche A;Groupe A"), QStringLiteral("Manche B;Groupe B"),
                                      QStringLiteral("Calcul;Finale;Finale;Groupe A;Groupe B;2"),
                                      QStringLiteral("Finale;Finale")});
    }
};

// Turns the findings into plain texts that can be compared in one go, severity first: "D " for a
// fault, "A " for anything else. The order of the report is kept, so a comparison also checks the
// order.
QStringList constats(const RapportVerification& r) {
    QStringList lignes;
    for (const Constat& c : r.constats)
        lignes << (c.gravite == Constat::Defaut ? QStringLiteral("D ") : QStringLiteral("A ")) + c.message;
    return lignes;
}

TEST(Verification, UneCourseQuiPeutEtreCourue) {
    // The untouched folder must give an empty list. Most other tests depend on this: if the
    // verifier gains a check that this folder fails, they fail along with this one, and the folder
    // is the thing to look at first.
    DossierCourse d;
    const RapportVerification r = verifier_course(d.cfg());
    EXPECT_TRUE(r.constats.isEmpty()) << constats(r).join('\n').toStdString();
    EXPECT_TRUE(r.course_possible());
    // Of the four planning lines, three are heats and one is a computation. The folder holds five
    // files but the summary counts four as read, so a change in what is counted shows up here.
    EXPECT_EQ(r.nbre_manches, 3);
    EXPECT_EQ(r.nbre_calculs, 1);
    EXPECT_EQ(r.lignes().last(), QStringLiteral("Résumé : 3 manches, 1 calcul, 4 fichiers lus ; 0 défaut, 0 avertissement : "
                                                "la course peut être courue."));
    EXPECT_EQ(r.lignes().first(), QStringLiteral("Vérification de la course « Trophée » (%1)").arg(QDir::toNativeSeparators(d.cfg())));
}

// One way of damaging a sound folder and the finding it must cause. A case without a message is
// checked by its own branch in the loop, which is picked by the first words of quoi: renaming such
// a case also means changing that branch.
struct CasDefaut {
    const char* quoi;
    // Gets a fresh folder that no other case has touched, so the cases may stand in any order.
    std::function<void(DossierCourse&)> abimer;
    QString constat; // "D " fault or "A " warning, then the message (%1 = the folder)
};

TEST(Verification, UnDefautParDossier) {
    // Where a message is given, the whole list must equal that one finding. A case therefore also
    // proves that its damage sets off no second finding, such as a missing planning after a bad
    // working directory.
    const CasDefaut cas[] = {
        {"three lines of configuration",
         [](DossierCourse& d) { d.ecrire(QStringLiteral("course.cfg"), {QStringLiteral("Trophée"), QString(), d.rep()}); },
         QStringLiteral("D Fichier « course.cfg » : 3 lignes au lieu de quatre (nom de la course, fichier des engagés, "
                        "répertoire de travail, type Sprint ou Endurance).")},
        {"an empty configuration", [](DossierCourse& d) { d.ecrire(QStringLiteral("course.cfg"), {}); },
         QStringLiteral("D Fichier « course.cfg » : 0 ligne au lieu de quatre (nom de la course, fichier des engagés, "
                        "répertoire de travail, type Sprint ou Endurance).")},
        {"a type in lower case",
         [](DossierCourse& d) {
             // The type is compared with its exact case: "sprint" is refused and quoted as it was
             // typed.
             d.ecrire(QStringLiteral("course.cfg"), {QStringLiteral("Trophée"), d.rep() + QStringLiteral("Liste"), d.rep(), QStringLiteral("sprint")});
         },
         QStringLiteral("D Fichier « course.cfg », ligne 4 « sprint » : le type de course doit être « Sprint » ou « Endurance ».")},
        {"an entrants file of the configuration that is missing",
         [](DossierCourse& d) { QFile::remove(d.rep() + QStringLiteral("Liste")); },
         QStringLiteral("A Fichier « course.cfg », ligne 2 « %1Liste » : le fichier des engagés ne peut pas être lu (Fichier "
                        "introuvable) ; seule la fenêtre de configuration le relit.")},
        {"no planning",
         [](DossierCourse& d) { QFile::remove(d.rep() + NOM_FICHIER_PLANNING); },
         QStringLiteral("D Fichier « Planning Courses.txt » : introuvable dans le répertoire de travail : la course n'a aucune "
                        "manche à courir.")},
        {"an empty planning",
         [](DossierCourse& d) { d.ecrire(NOM_FICHIER_PLANNING, {}); },
         QStringLiteral("D Fichier « Planning Courses.txt » : aucune manche à courir (une course déjà courue jusqu'au bout laisse "
                        "son planning vide).")},
        {"a computation line last",
         [](DossierCourse& d) {
             // Both groups are in place and the computation itself is sound. Its position is the
             // fault, since the heat that would use its result is gone.
             d.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche A;Groupe A"), QStringLiteral("Manche B;Groupe B"),
                                             QStringLiteral("Calcul;Finale;Finale;Groupe A;Groupe B;2")});
         },
         QStringLiteral("D Fichier « Planning Courses.txt », ligne 3 « Calcul;Finale;Finale;Groupe A;Groupe B;2 » : une ligne de "
                        "calcul ne peut pas être la dernière ligne du planning, la ligne de la manche qui utilise son résultat "
                        "doit la suivre.")},
        {"a missing entrants file of a heat",
         [](DossierCourse& d) {
             d.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche A;Groupe A"), QStringLiteral("Manche B;Groupe Z"),
                                             QStringLiteral("Calcul;Finale;Finale;Groupe A;Groupe B;2"), QStringLiteral("Finale;Finale")});
         },
         QStringLiteral("D Fichier « Planning Courses.txt », ligne 2 « Manche B;Groupe Z » : Fichier pilote introuvable « Groupe Z ».")},
        {"a bad points field",
         [](DossierCourse& d) {
             // The file keeps two lines, one of them unreadable, and the computation asks for two
             // riders. The bad line is reported alone, with no added warning that the file is too
             // short.
             d.ecrire(QStringLiteral("Groupe A"), {QStringLiteral("1;Quad;Junior;M;Un;250;0"), QStringLiteral("2;Quad;Junior;M;Deux;250;x")});
         },
         QStringLiteral("D Fichier « Groupe A », ligne 2 « 2;Quad;Junior;M;Deux;250;x » : 'x' n'est pas une valeur entière correcte.")},
        {"a short entrants line",
         [](DossierCourse& d) { d.ecrire(QStringLiteral("Groupe A"), {QStringLiteral("1;Quad;Junior;M;Un;250"), QStringLiteral("2;Quad;Junior;M;Deux;250;0")}); },
         QStringLiteral("D Fichier « Groupe A », ligne 1 « 1;Quad;Junior;M;Un;250 » : 6 champs au lieu de 7 "
                        "(dossard;discipline;catégorie;genre;nom;machine;points).")},
        {"a bib twice in one file",
         [](DossierCourse& d) {
             d.ecrire(QStringLiteral("Groupe A"), {QStringLiteral("1;Quad;Junior;M;Un;250;0"), QStringLiteral("2;Quad;Junior;M;Deux;250;0"),
                                                   QStringLiteral("1;Quad;Junior;M;Autre;250;0")});
         },
         QStringLiteral("D Fichier « Groupe A », ligne 3 « 1;Quad;Junior;M;Autre;250;0 » : le dossard 1 est déjà celui de la ligne 1 : "
                        "chaque pilote doit avoir le sien.")},
        {"a character a race file cannot hold",
         [](DossierCourse& d) {
             // Byte 0x81 has no character in Windows-1252. It is written as raw bytes, since going
             // through a QString would not give this byte on disk.
             ecrire_octets(d.rep() + QStringLiteral("Groupe B"),
                           "11;Quad;Senior;F;Onze\x81;450;0\r\n12;Quad;Senior;F;Douze;450;0\r\n13;Quad;Senior;F;Treize;450;0\r\n");
         },
         QString()}, // the message is the reader's own: checked below to name the file and the line
        {"a ranking file shorter than the count",
         [](DossierCourse& d) {
             // Both groups have 3 riders and 4 are asked for, which gives one warning for each
             // file. The race can still be run, with fewer riders in the final.
             d.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche A;Groupe A"), QStringLiteral("Manche B;Groupe B"),
                                             QStringLiteral("Calcul;Finale;Finale;Groupe A;Groupe B;4"), QStringLiteral("Finale;Finale")});
         },
         QString()}, // two warnings, one per ranking file: checked below
        {"one ranking file named twice, shorter than the count",
         [](DossierCourse& d) {
             // The same shortage, but both ranking fields name "Groupe A". The warning must come
             // once, not once for each field.
             d.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche A;Groupe A"), QStringLiteral("Calcul;Finale;Finale;Groupe A;Groupe A;4"),
                                             QStringLiteral("Finale;Finale")});
         },
         QStringLiteral("A Fichier « Planning Courses.txt », ligne 2 « Calcul;Finale;Finale;Groupe A;Groupe A;4 » : le fichier de "
                        "classement « Groupe A » n'a que 3 pilotes pour 4 demandés : le calcul prendra ceux qu'il a.")},
        {"an output named like a ranking file",
         [](DossierCourse& d) {
             // The third field is the output. Named like a ranking file, it would overwrite the
             // riders that the computation reads, so this is a fault and not a warning.
             d.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche A;Groupe A"), QStringLiteral("Manche B;Groupe B"),
                                             QStringLiteral("Calcul;Finale;Groupe A;Groupe A;Groupe B;2"), QStringLiteral("Finale;Groupe A")});
         },
         QStringLiteral("D Fichier « Planning Courses.txt », ligne 3 « Calcul;Finale;Groupe A;Groupe A;Groupe B;2 » : Le calcul "
                        "« Finale » écrirait sa composition « Groupe A » à la place du fichier de classement « Groupe A » qu'il lit : "
                        "rien n'a été écrit, donnez un autre nom de fichier dans le planning.")},
        {"two heats with one history file",
         [](DossierCourse& d) {
             // The two heat names differ but their history files do not: the slash cannot stand in
             // a file name and becomes "_", so both give "Historique Manche 1_A". Comparing heat
             // names alone would miss this clash.
             d.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1/A;Groupe A"), QStringLiteral("Manche 1_A;Groupe B")});
         },
         QStringLiteral("D Fichier « Planning Courses.txt », ligne 2 « Manche 1_A;Groupe B » : la manche écrirait le même historique "
                        "« Historique Manche 1_A » que la manche de la ligne 1 : l'une effacerait les passages de l'autre.")},
        {"a heat line asking for a draw without a whole number",
         [](DossierCourse& d) {
             // 4294967296 is one above the largest number allowed for a draw. It is a warning
             // because the heat can still be run, just without a start order sheet.
             d.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche A;Groupe A;Tirage 4294967296"), QStringLiteral("Manche B;Groupe B"),
                                             QStringLiteral("Calcul;Finale;Finale;Groupe A;Groupe B;2"), QStringLiteral("Finale;Finale")});
         },
         QStringLiteral("A Fichier « Planning Courses.txt », ligne 1 « Manche A;Groupe A;Tirage 4294967296 » : l'ordre de départ "
                        "« Tirage 4294967296 » n'est pas un nouveau tirage lisible : il faut « Tirage » suivi d'une espace et d'un "
                        "numéro entier de 0 à 4294967295 ; la manche sera courue sans feuille d'ordre de départ.")},
        {"a heat name that Windows would change in its history's name",
         [](DossierCourse& d) {
             // The heat name is fine as a name; the fault comes from the file name built out of
             // it. Windows drops a final dot, so "Historique Manche A." would be saved under
             // another name than the one looked for later. The check applies on other systems as
             // well.
             d.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche A.;Groupe A"), QStringLiteral("Manche B;Groupe B"),
                                             QStringLiteral("Calcul;Finale;Finale;Groupe A;Groupe B;2"), QStringLiteral("Finale;Finale")});
         },
         QStringLiteral("D Fichier « Planning Courses.txt », ligne 1 « Manche A.;Groupe A » : « Historique Manche A. » ne peut pas "
                        "nommer un fichier sous Windows : Windows ôterait son point final, et le fichier porterait un autre nom.")},
        {"a computed final written to a file that Windows cannot name",
         [](DossierCourse& d) {
             // PRN is a device name on Windows. The computation is also the last line of the
             // planning here, which is a fault of its own, so the list holds more than one finding
             // and the loop just looks for this one.
             d.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche A;Groupe A"), QStringLiteral("Manche B;Groupe B"),
                                             QStringLiteral("Calcul;Finale;PRN;Groupe A;Groupe B;2")});
         },
         QString()}, // the calculation line's fault among others: checked below
        {"a working directory without its separator",
         [](DossierCourse& d) {
             // The folder's own path, without the closing separator. File names would be glued to
             // it and the planning sought next to the folder, so the separator is reported and not
             // a string of missing files.
             d.ecrire(QStringLiteral("course.cfg"), {QStringLiteral("Trophée"), d.rep() + QStringLiteral("Liste"), d.dossier.path(), QStringLiteral("Sprint")});
         },
         QStringLiteral("D Fichier « course.cfg », ligne 3 « %2 » : le répertoire de travail doit se terminer par « %3 », sinon les "
                        "fichiers de la course sont cherchés à côté de lui.")},
        {"a working directory that does not exist",
         [](DossierCourse& d) {
             // This path does end with a separator, so the missing folder is the one thing left to
             // report.
             d.ecrire(QStringLiteral("course.cfg"), {QStringLiteral("Trophée"), d.rep() + QStringLiteral("Liste"), d.rep() + QStringLiteral("absent/"), QStringLiteral("Sprint")});
         },
         QStringLiteral("D Fichier « course.cfg », ligne 3 « %1absent/ » : le répertoire de travail n'existe pas.")},
    };
    for (const CasDefaut& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Built anew in each round: damage left by one case would add findings to the next.
        DossierCourse d;
        c.abimer(d);
        const RapportVerification r = verifier_course(d.cfg());
        const QStringList liste = constats(r);
        // The markers are filled with replace and not with arg, which fills the lowest number
        // present: in a message holding just %2 and %3, the first value would land on %2. The
        // QString is copied first because the case is const and replace changes the text in place.
        if (!c.constat.isEmpty()) {
            // %3: the system's own folder separator, the one the message asks for.
            EXPECT_EQ(liste, QStringList{QString(c.constat)
                                             .replace(QStringLiteral("%1"), d.rep())
                                             .replace(QStringLiteral("%2"), d.dossier.path())
                                             .replace(QStringLiteral("%3"), QDir::separator())});
        } else if (QString::fromLatin1(c.quoi).startsWith(QStringLiteral("a computed final"))) {
            // Searches the list for the reserved name, as the computation placed last adds a
            // finding beside it.
            EXPECT_TRUE(liste.contains(QStringLiteral("D Fichier « Planning Courses.txt », ligne 3 « Calcul;Finale;PRN;Groupe A;"
                                                      "Groupe B;2 » : « PRN » ne peut pas nommer un fichier sous Windows : « PRN » "
                                                      "est réservé aux périphériques de Windows.")))
                << liste.join('\n').toStdString();
        } else if (QString::fromLatin1(c.quoi).startsWith(QStringLiteral("a character"))) {
            // ASSERT and not EXPECT: it leaves the test before first() could be called on an empty
            // list.
            ASSERT_EQ(liste.size(), 1);
            EXPECT_TRUE(liste.first().startsWith(QStringLiteral("D Fichier « Groupe B », ligne 1 « "))) << liste.first().toStdString();
        } else {
            // What is left is the case of the short ranking files. The two names are looked for in
            // the joined text, so their order does not matter.
            ASSERT_EQ(liste.size(), 2);
            for (const char* groupe : {"Groupe A", "Groupe B"})
                EXPECT_TRUE(liste.join('\n').contains(QStringLiteral("le fichier de classement « %1 » n'a que 3 pilotes pour 4 demandés")
                                                          .arg(QString::fromLatin1(groupe))));
            EXPECT_TRUE(liste.first().startsWith(QStringLiteral("A ")));
        }
        // A fault keeps the race from running; a warning does not.
        EXPECT_EQ(r.course_possible(), !liste.join('\n').contains(QStringLiteral("D ")));
    }
}

TEST(Verification, LesOrdresDeDepartDesLignesDeManche) {
    // The start orders that a heat can be given need nothing; every draw that cannot be read is
    // a warning of its own line, and the race can still be run.
    DossierCourse d;
    d.ecrire(NOM_FICHIER_PLANNING,
             {QStringLiteral("Manche A1;Groupe A;Ordre du tirage"), QStringLiteral("Manche B1;Groupe B; Tirage 17 ;remarque"),
              QStringLiteral("Manche A2;Groupe A;Ordre inverse"), QStringLiteral("Manche B2;Groupe B;Tirage"),
              QStringLiteral("Manche A3;Groupe A;Ordre des points"), QStringLiteral("Manche B3;Groupe B;Tirage x"),
              QStringLiteral("Manche A4;Groupe A;remarque libre"), QStringLiteral("Manche B4;Groupe B;Tirage  4")});
    const RapportVerification r = verifier_course(d.cfg());
    const QStringList liste = constats(r);
    ASSERT_EQ(liste.size(), 3) << liste.join('\n').toStdString();
    const char* const lignes[] = {"ligne 4 « Manche B2;Groupe B;Tirage » : l'ordre de départ « Tirage » ",
                                  "ligne 6 « Manche B3;Groupe B;Tirage x » : l'ordre de départ « Tirage x » ",
                                  "ligne 8 « Manche B4;Groupe B;Tirage  4 » : l'ordre de départ « Tirage  4 » "};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(liste.at(i).startsWith(QStringLiteral("A Fichier « Planning Courses.txt », ") + QString::fromUtf8(lignes[i])))
            << liste.at(i).toStdString();
    // Three warnings and no fault: the heats can be run, and all eight are counted.
    EXPECT_TRUE(r.course_possible());
    EXPECT_EQ(r.nbre_manches, 8);
}

// The history of the heat that "Reprise Course" would resume (the planning's first heat) is read
// as the resume reads it, penalty lines included; the history of a later heat is not ("Start"
// replaces it).
TEST(Verification, LHistoriqueDeLaMancheAReprendre) {
    const QString entete = QStringLiteral("14:00:00");
    const QStringList passages = {entete, QStringLiteral("1;6000"), QStringLiteral("2;6100"), QStringLiteral("1;12000")};
    const QString reprise_a = QStringLiteral("Reprise : « Reprise Course » reprendrait la manche « Manche A » avec %1.");
    // Expected findings are given by their beginning, which leaves out the advice at the end of
    // the long ones; the loop checks that ending separately. The resume line is compared whole.
    struct Cas {
        const char* quoi;
        QStringList planning; // empty: the race's own
        QString historique;   // the history file written
        QByteArray contenu;
        QStringList constats; // "D "/"A " then the start of each message
        QString reprise;      // the report's resume line, empty when none
    };
    // Ends the last line too, which matters here: a last line without its end is what the
    // cut-short case adds by hand. The accents of the penalty lines go out as UTF-8.
    const auto octets = [](const QStringList& lignes) { return (lignes.join('\n') + '\n').toUtf8(); };
    // In the first case "2;18000" after the penalties is a fourth passage, and bibs 1 and 3 are
    // penalised while bib 2 has just "Aucune": 4 passages, 2 riders. Bib 9 is in no file of the
    // heat, so it is warned about and left out of the count. Two later cases do count an unknown
    // bib, without a warning: the entrants file cannot be read, or the computation has yet to
    // write it, so there is nothing to check the bib against. A fault in the history gives no
    // resume line, as nothing could be resumed.
    const Cas cas[] = {
        {"passages and penalties", {}, QStringLiteral("Historique Manche A"),
         octets(passages + QStringList{QStringLiteral("Pénalité;1;Aucune"), QStringLiteral("Pénalité;1;Temps;10"),
                                       QStringLiteral("Pénalité;3;Aucune"), QStringLiteral("Pénalité;3;Disqualifié"),
                                       QStringLiteral("Pénalité;2;Aucune"), QStringLiteral("2;18000")}),
         {}, reprise_a.arg(QStringLiteral("4 passages et 2 pilotes pénalisés"))},
        {"passages only", {}, QStringLiteral("Historique Manche A"), octets(passages), {},
         reprise_a.arg(QStringLiteral("3 passages et 0 pilote pénalisé"))},
        {"a penalty of no rider of the heat", {}, QStringLiteral("Historique Manche A"),
         octets(passages + QStringList{QStringLiteral("Pénalité;9;Aucune"), QStringLiteral("Pénalité;9;Tours;2"),
                                       QStringLiteral("Pénalité;2;Aucune"), QStringLiteral("Pénalité;2;Abandon")}),
         {QStringLiteral("A Fichier « Historique Manche A » : la pénalité du dossard 9 (-2 tours) ne serait pas reprise, "
                         "aucun pilote de la manche « Manche A » ne porte ce dossard.")},
         reprise_a.arg(QStringLiteral("3 passages et 1 pilote pénalisé"))},
        {"a penalty line out of range", {}, QStringLiteral("Historique Manche A"),
         octets(passages + QStringList{QStringLiteral("Pénalité;1;Temps;0")}),
         {QStringLiteral("D Fichier « Historique Manche A », ligne 5 « Pénalité;1;Temps;0 » : une pénalité « Temps » demande un "
                         "nombre de 1 à 3600")},
         {}},
        {"an unknown penalty", {}, QStringLiteral("Historique Manche A"),
         octets(passages + QStringList{QStringLiteral("Pénalité;1;Carton")}),
         {QStringLiteral("D Fichier « Historique Manche A », ligne 5 « Pénalité;1;Carton » : « Carton » n'est pas une pénalité "
                         "connue")},
         {}},
        {"a header that is not a time", {}, QStringLiteral("Historique Manche A"), octets({QStringLiteral("midi"), QStringLiteral("1;6000")}),
         {QStringLiteral("D Fichier « Historique Manche A », ligne 1 « midi » : ")}, {}},
        {"a last passage cut short", {}, QStringLiteral("Historique Manche A"), octets(passages) + "2;1",
         {QStringLiteral("A Fichier « Historique Manche A » : la dernière ligne « 2;1 » est incomplète")},
         reprise_a.arg(QStringLiteral("3 passages et 0 pilote pénalisé"))},
        {"a penalty of a heat whose entrants file cannot be read", {QStringLiteral("Manche A;Groupe Z")},
         QStringLiteral("Historique Manche A"),
         octets(passages + QStringList{QStringLiteral("Pénalité;9;Aucune"), QStringLiteral("Pénalité;9;Abandon")}),
         {QStringLiteral("D Fichier « Groupe Z » : ")}, reprise_a.arg(QStringLiteral("3 passages et 1 pilote pénalisé"))},
        {"a broken history of a later heat", {}, QStringLiteral("Historique Manche B"),
         octets({entete, QStringLiteral("Pénalité;1;Carton")}), {}, {}},
        {"a heat whose riders come from the computation in front of it",
         {QStringLiteral("Calcul;Finale;Finale;Groupe A;Groupe B;2"), QStringLiteral("Finale;Finale")},
         QStringLiteral("Historique Finale"),
         octets(passages + QStringList{QStringLiteral("Pénalité;99;Aucune"), QStringLiteral("Pénalité;99;Abandon")}), {},
         QStringLiteral("Reprise : « Reprise Course » reprendrait la manche « Finale » avec 3 passages et 1 pilote pénalisé.")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        DossierCourse d;
        // An empty planning in the case keeps the one from the constructor, whose first heat is
        // "Manche A". The history file must bear the name of the first heat to be read at all.
        if (!c.planning.isEmpty())
            d.ecrire(NOM_FICHIER_PLANNING, c.planning);
        // A folder where an entrants file should be: there, but it cannot be read.
        QDir(d.rep()).mkdir(QStringLiteral("Groupe Z"));
        // Written as raw bytes, because one case has to stop in the middle of a line.
        ecrire_octets(d.rep() + c.historique, c.contenu);
        const RapportVerification r = verifier_course(d.cfg());
        const QStringList liste = constats(r);
        // Stops here when the sizes differ; the loop below reads both lists at the same index.
        ASSERT_EQ(liste.size(), c.constats.size()) << liste.join('\n').toStdString();
        for (int i = 0; i < liste.size(); ++i)
            EXPECT_TRUE(liste.at(i).startsWith(c.constats.at(i))) << liste.at(i).toStdString();
        // The ending tells what to do about a broken history. "Manche A" can be written out
        // because all the cases with such a fault are about that heat.
        if (!liste.isEmpty() && liste.first().startsWith(QStringLiteral("D Fichier « Historique"))) {
            EXPECT_TRUE(liste.first().endsWith(QStringLiteral("« Reprise Course » ne pourrait pas reprendre la manche « Manche A » : "
                                                              "corrigez cette ligne, ou courez la manche de nouveau par « Start ».")))
                << liste.first().toStdString();
        }
        const QStringList lignes = r.lignes();
        // Checks both that the line is there when expected and that it is absent otherwise; a
        // second resume line would also fail.
        EXPECT_EQ(lignes.filter(QStringLiteral("Reprise : ")), c.reprise.isEmpty() ? QStringList{} : QStringList{c.reprise});
        if (!c.reprise.isEmpty()) {
            // The summary is the last line of the report, so the resume line is the one at size
            // minus 2.
            EXPECT_EQ(lignes.at(lignes.size() - 2), c.reprise); // just before the summary
        }
    }
}

// The transponders file, when the working directory has one: every faulty line listed, a bib of
// no entrants file of the race a warning.
TEST(Verification, LeFichierDesTranspondeurs) {
    // The case without content writes no file at all: the transponders file is optional, and its
    // absence must give no finding.
    struct Cas {
        const char* quoi;
        QByteArray contenu; // empty: no transponders file
        QStringList constats;
        // Has a default so that the cases which do not need it can leave it out.
        bool groupe_b_illisible = false;
    };
    const QString fichier = QStringLiteral("Fichier « Transpondeurs.txt », ");
    const QString deux_fois = QStringLiteral(" : le transpondeur 100 est déjà donné à la ligne 1 : un transpondeur ne peut "
                                             "désigner qu'un seul pilote, gardez l'une des deux lignes.");
    const QString inconnu = QStringLiteral(" n'est dans aucun fichier d'engagés de la course : les passages de ce "
                                           "transpondeur n'iraient à aucun pilote.");
    const Cas cas[] = {
        {"no file", {}, {}},
        {"riders of both groups, one with a spare", "100;1\r\n101;1\r\n\r\n200;13\r\n", {}},
        {"every fault, and the bibs of no rider",
         "100;1\r\nx;2\r\n100;3\r\n300;99\r\n7\r\n301;-5\r\n",
         {QStringLiteral("D ") + fichier + QStringLiteral("ligne 2 « x;2 » : 'x' n'est pas un numéro de transpondeur correct (un "
                                                         "nombre entier de 1 à 4294967295)."),
          QStringLiteral("D ") + fichier + QStringLiteral("ligne 3 « 100;3 »") + deux_fois,
          QStringLiteral("D ") + fichier + QStringLiteral("ligne 5 « 7 » : 1 champ au lieu de 2 (transpondeur;dossard)."),
          QStringLiteral("A ") + fichier + QStringLiteral("ligne 4 « 300;99 » : le dossard 99") + inconnu,
          QStringLiteral("A ") + fichier + QStringLiteral("ligne 6 « 301;-5 » : le dossard -5") + inconnu}},
        {"a character no race file holds, and a transponder twice after it", "100;1\r\n101;\x01\r\n100;2\r\n",
         {QStringLiteral("D ") + fichier + QStringLiteral("ligne 2 « 101;\uFFFD » : "),
          QStringLiteral("D ") + fichier + QStringLiteral("ligne 3 « 100;2 »") + deux_fois}},
        {"an entrants file that cannot be read hides no bib", "100;1\r\n200;13\r\n300;99\r\n",
         {QStringLiteral("D Fichier « Groupe B » : ")}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        DossierCourse d;
        if (!c.contenu.isEmpty())
            ecrire_octets(d.rep() + QStringLiteral("Transpondeurs.txt"), c.contenu);
        // Replaces the file by a folder of the same name. It exists, so it is not reported as
        // missing, but it cannot be read as a file, whatever the rights of the user who runs the
        // tests.
        if (c.groupe_b_illisible) {
            QFile::remove(d.rep() + QStringLiteral("Groupe B"));
            QDir(d.rep()).mkdir(QStringLiteral("Groupe B"));
        }
        const RapportVerification r = verifier_course(d.cfg());
        const QStringList liste = constats(r);
        ASSERT_EQ(liste.size(), c.constats.size()) << liste.join('\n').toStdString();
        for (int i = 0; i < liste.size(); ++i)
            EXPECT_TRUE(liste.at(i).startsWith(c.constats.at(i))) << liste.at(i).toStdString();
        // The transponders file adds one to the usual four. When "Groupe B" cannot be read it is
        // not counted, which brings five back to four.
        EXPECT_EQ(r.nbre_fichiers_lus, c.contenu.isEmpty() ? 4 : c.groupe_b_illisible ? 4 : 5);
    }
}

TEST(Verification, PlusieursDefautsEnsembleDansLOrdreDesFichiers) {
    DossierCourse d;
    // Each file gets its own damage: an unknown race type, a heat line without its file, an
    // entrants file that does not exist, a heat name used twice, a bad bib and a repeated bib.
    d.ecrire(QStringLiteral("course.cfg"), {QStringLiteral("Trophée"), d.rep() + QStringLiteral("Liste"), d.rep(), QStringLiteral("Rallye")});
    d.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche A;Groupe A"), QStringLiteral("Manche B"),
                                    QStringLiteral("Manche C;Groupe C"), QStringLiteral("Manche A;Groupe B")});
    d.ecrire(QStringLiteral("Groupe A"), {QStringLiteral("x;Quad;Junior;M;Un;250;0"), QStringLiteral("2;Quad;Junior;M;Deux;250;0"),
                                          QStringLiteral("2;Quad;Junior;M;Trois;250;0")});
    const RapportVerification r = verifier_course(d.cfg());
    EXPECT_EQ(constats(r),
              (QStringList{
                  QStringLiteral("D Fichier « course.cfg », ligne 4 « Rallye » : le type de course doit être « Sprint » ou « Endurance »."),
                  QStringLiteral("D Fichier « Planning Courses.txt », ligne 2 « Manche B » : une ligne de manche doit donner le nom de "
                                 "la manche puis son fichier d'engagés (nom;fichier)."),
                  QStringLiteral("D Fichier « Groupe A », ligne 1 « x;Quad;Junior;M;Un;250;0 » : 'x' n'est pas une valeur entière correcte."),
                  QStringLiteral("D Fichier « Groupe A », ligne 3 « 2;Quad;Junior;M;Trois;250;0 » : le dossard 2 est déjà celui de la "
                                 "ligne 2 : chaque pilote doit avoir le sien."),
                  QStringLiteral("D Fichier « Planning Courses.txt », ligne 3 « Manche C;Groupe C » : Fichier pilote introuvable « Groupe C »."),
                  QStringLiteral("D Fichier « Planning Courses.txt », ligne 4 « Manche A;Groupe B » : la manche écrirait le même historique "
                                 "« Historique Manche A » que la manche de la ligne 1 : l'une effacerait les passages de l'autre."),
              }));
    EXPECT_FALSE(r.course_possible());
    // The heat line without a file is not counted as a heat, so four lines make three heats. The
    // summary also shows the two plurals: "6 défauts" but "0 avertissement".
    EXPECT_EQ(r.lignes().last(), QStringLiteral("Résumé : 3 manches, 0 calcul, 4 fichiers lus ; 6 défauts, 0 avertissement : "
                                                "la course ne peut pas être courue telle quelle."));
}

// Windows refuses control characters in file names.
#ifndef Q_OS_WIN
TEST(Verification, LeRapportNeMontreAucunCaractereDeControle) {
    // A configuration file whose name holds an escape sequence, which a terminal would obey:
    // the report names it with that character replaced.
    DossierCourse d;
    // The escape character is followed by "[", which is no hexadecimal digit, so \x1b ends there
    // and the name holds exactly that one control character.
    const QString cfg = d.rep() + QStringLiteral("course\x1b[2J.cfg");
    // A copy of a sound configuration: its content gives no finding, and the file name alone is
    // tested. Without the copy the verification would have nothing to read, hence the ASSERT.
    ASSERT_TRUE(QFile::copy(d.cfg(), cfg));
    const RapportVerification r = verifier_course(cfg);
    EXPECT_TRUE(r.course_possible());
    // The path reaches the report through its title line. The loop then goes through the whole
    // text and allows the line feed alone among control characters, so tabs and carriage returns
    // would fail as well.
    const QString texte = r.texte();
    EXPECT_TRUE(texte.contains(QStringLiteral("course\uFFFD[2J.cfg"))) << texte.toStdString();
    for (const QChar c : texte)
        EXPECT_TRUE(c == QLatin1Char('\n') || c.category() != QChar::Other_Control) << int(c.unicode());
}
#endif

TEST(Verification, RienNEstEcrit) {
    DossierCourse d;
    // One rider in "Groupe A" for the two that the computation takes: the verification has
    // something to report, and even then it must not write.
    d.ecrire(QStringLiteral("Groupe A"), {QStringLiteral("1;Quad;Junior;M;Un;250;0")});
    const QStringList avant = QDir(d.dossier.path()).entryList(QDir::Files, QDir::Name);
    // The dates are taken in the order of the name-sorted list, so index i means the same file
    // before and after. The names would show a file added or removed; the dates show one rewritten
    // under its own name.
    QList<QDateTime> dates;
    for (const QString& f : avant)
        dates << QFileInfo(d.rep() + f).lastModified();
    verifier_course(d.cfg());
    EXPECT_EQ(QDir(d.dossier.path()).entryList(QDir::Files, QDir::Name), avant);
    for (int i = 0; i < avant.size(); ++i)
        EXPECT_EQ(QFileInfo(d.rep() + avant.at(i)).lastModified(), dates.at(i)) << avant.at(i).toStdString();
}

// The program itself: `trelvane --verifier`, its report and its exit code.
TEST(Verification, LaLigneDeCommandeEtSesCodesDeSortie) {
    // Runs the built program as a separate process, so that argument handling, output encoding and
    // exit codes are tested together. The codes are 0 when the race can be run, 1 when there is a
    // fault, and 2 for arguments it does not accept.
    DossierCourse bonne;
    QProcess programme;
    programme.start(QStringLiteral(TRELVANE_PROGRAMME), {QStringLiteral("--verifier"), bonne.cfg()});
    // The exit code and the output are complete once the process has ended. A program that cannot
    // be started fails here too, and the same QProcess can then be started again.
    ASSERT_TRUE(programme.waitForFinished());
    EXPECT_EQ(programme.exitCode(), 0);
    // A pipe gets the report in UTF-8, on Windows too.
    EXPECT_TRUE(QString::fromUtf8(programme.readAllStandardOutput()).contains(QStringLiteral("la course peut être courue.")));

    DossierCourse mauvaise;
    // Faults go to standard output like the rest of the report, with "Défaut : " in front. The
    // removed group is also a ranking file, so the test looks for the heat's line and does not
    // compare the whole text.
    QFile::remove(mauvaise.rep() + QStringLiteral("Groupe A"));
    programme.start(QStringLiteral(TRELVANE_PROGRAMME), {QStringLiteral("--verifier"), mauvaise.cfg()});
    ASSERT_TRUE(programme.waitForFinished());
    EXPECT_EQ(programme.exitCode(), 1);
    const QString sortie = QString::fromUtf8(programme.readAllStandardOutput());
    EXPECT_TRUE(sortie.contains(QStringLiteral("Défaut : Fichier « Planning Courses.txt », ligne 1 « Manche A;Groupe A » : Fichier "
                                               "pilote introuvable « Groupe A ».")))
        << sortie.toStdString();

    // Does not pin the version number, so a new release leaves this test alone.
    programme.start(QStringLiteral(TRELVANE_PROGRAMME), {QStringLiteral("--version")});
    ASSERT_TRUE(programme.waitForFinished());
    EXPECT_EQ(programme.exitCode(), 0);
    EXPECT_TRUE(programme.readAllStandardOutput().startsWith("Trelvane "));
    // Two configuration files are one too many. The code must differ from 1, so that a script can
    // tell a wrong call from a race that has faults.
    programme.start(QStringLiteral(TRELVANE_PROGRAMME), {QStringLiteral("un.cfg"), QStringLiteral("deux.cfg")});
    ASSERT_TRUE(programme.waitForFinished());
    EXPECT_EQ(programme.exitCode(), 2);
}

} // namespace
