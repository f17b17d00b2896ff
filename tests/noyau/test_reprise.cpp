/*
 * Pins down what can be recovered of a heat that stopped before its end, from one history file to
 * the choice between two copies of it. The tests write exact bytes into temporary folders, call
 * the function under test and compare passages flattened to text by one helper. They go up in
 * layers: reading a history, dating its start, reading a whole resume from configuration and
 * planning, then finding, announcing and setting aside a history that a new start would replace.
 * Format refusals are compared with their full French message, so rewording one breaks tests here.
 */
#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "noyau/historique.h"
#include "noyau/planning.h"
#include "noyau/reprise.h"
#include "support/fichiers_test.h"
#include "support/impression_gtest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace {

// Flattens a journal to one string per passage, in journal order, so that two journals compare as
// string lists and a mismatch prints readably. The passage {12, 6523} becomes "12;6523"; only
// these two fields take part in the comparison.
QStringList dossards(const JournalPassages& journal) {
    QStringList textes;
    for (const Passage& p : journal)
        textes << QString::number(p.dossard) + QLatin1Char(';') + QString::number(p.temps);
    return textes;
}

// One file content and its expected outcome. When `erreur` is set, only the message is checked and
// the loop ignores the other expectations; when it is empty, the file must be accepted.
struct CasHistorique {
    const char* quoi;
    QByteArray octets;
    QTime heure;                      // null when the file is refused
    QStringList passages;             // "bib;time" as restored
    // Text of a final line that had no line end, nullopt when nothing was cut. The header is
    // exempt: "14:05:09" without a line end is still read as the start time.
    std::optional<QString> ligne_coupee;
    QString erreur;                   // the refusal's message
};

TEST(LectureHistorique, CeQuiEstReprisEtCeQuiEstRefuse) {
    const CasHistorique cas[] = {
        {"a header alone", "14:05:09\r\n", QTime(14, 5, 9), {}, std::nullopt, {}},
        {"a header without its line end is still the header", "14:05:09", QTime(14, 5, 9), {}, std::nullopt, {}},
        // The log holds integers: a bib written with leading zeros is that bib (and is written
        // without them when the file is next rewritten).
        {"passages read as integers", "14:05:09\r\n12;6523\r\n7;6610\r\n012;7000\r\n", QTime(14, 5, 9),
         {"12;6523", "7;6610", "12;7000"}, std::nullopt, {}},
        {"LF and lone CR line ends", "14:05:09\n12;6523\r7;6610\n", QTime(14, 5, 9), {"12;6523", "7;6610"},
         std::nullopt, {}},
        {"fields after the second are ignored", "14:05:09\r\n12;6523;x\r\n", QTime(14, 5, 9), {"12;6523"},
         std::nullopt, {}},
        {"a last line cut by the crash is not restored", "14:05:09\r\n12;6523\r\n7;66", QTime(14, 5, 9),
         {"12;6523"}, QStringLiteral("7;66"), {}},
        {"a cut line that would not even read is dropped the same way", "14:05:09\r\n12;6523\r\n7", QTime(14, 5, 9),
         {"12;6523"}, QStringLiteral("7"), {}},
        {"a bad time in the middle", "14:05:09\r\n12;6523\r\n7;66x0\r\n21;7000\r\n", QTime(), {}, std::nullopt,
         QStringLiteral("Fichier « Historique Manche 1 », ligne 3 « 7;66x0 » : '66x0' n'est pas une valeur "
                        "entière correcte.")},
        {"a bad bib", "14:05:09\r\n+;6523\r\n", QTime(), {}, std::nullopt,
         QStringLiteral("Fichier « Historique Manche 1 », ligne 2 « +;6523 » : '+' n'est pas une valeur "
                        "entière correcte.")},
        {"a line of one field", "14:05:09\r\n12;6523\r\n76610\r\n", QTime(), {}, std::nullopt,
         QStringLiteral("Fichier « Historique Manche 1 », ligne 3 « 76610 » : une ligne de passage doit donner "
                        "le dossard puis le temps de course en centièmes (dossard;temps).")},
        {"an empty line in the middle", "14:05:09\r\n\r\n12;6523\r\n", QTime(), {}, std::nullopt,
         QStringLiteral("Fichier « Historique Manche 1 », ligne 2 «  » : une ligne de passage doit donner "
                        "le dossard puis le temps de course en centièmes (dossard;temps).")},
        {"a bad header", "2:05:09 PM\r\n12;6523\r\n", QTime(), {}, std::nullopt,
         QStringLiteral("Fichier « Historique Manche 1 », ligne 1 « 2:05:09 PM » : '2:05:09 PM' n'est pas une "
                        "heure correcte.")},
        {"an empty file", "", QTime(), {}, std::nullopt,
         QStringLiteral("Fichier « Historique Manche 1 », ligne 1 «  » : '' n'est pas une heure correcte.")},
    };
    QTemporaryDir dossier;
    // The expected messages quote this file name without its folder, so changing it here means
    // changing the refusals in the table.
    const QString chemin = dossier.path() + QStringLiteral("/Historique Manche 1");
    for (const CasHistorique& c : cas) {
        SCOPED_TRACE(c.quoi);
        // The cases share one path and rely on the former content being replaced entirely; a short
        // file must not keep the tail of a longer one.
        ecrire_octets(chemin, c.octets);
        if (!c.erreur.isEmpty()) {
            try {
                lire_historique(chemin);
                // Reached only when a file that had to be refused is accepted; without it such a
                // case would pass silently.
                ADD_FAILURE() << "accepted";
            } catch (const ErreurFormat& e) {
                EXPECT_EQ(e.message().toStdString(), c.erreur.toStdString());
            }
            continue;
        }
        const HistoriqueLu lu = lire_historique(chemin);
        EXPECT_EQ(lu.heure_depart, c.heure);
        EXPECT_EQ(dossards(lu.passages), c.passages);
        EXPECT_EQ(lu.ligne_coupee, c.ligne_coupee);
    }
}

// A missing file gives ErreurFichier, whereas unusable content gives ErreurFormat, so a caller can
// tell the two apart.
TEST(LectureHistorique, UnFichierAbsent) {
    QTemporaryDir dossier;
    EXPECT_THROW(lire_historique(dossier.path() + QStringLiteral("/Historique X")), ErreurFichier);
}

TEST(LectureHistorique, CeQueLHistoriqueEcritSeRelitALIdentique) {
    QTemporaryDir dossier;
    const QString chemin = dossier.path() + QStringLiteral("/Historique Manche 1");
    JournalPassages journal;
    HistoriqueManche historique;
    // The header keeps whole seconds and the 990 ms are cut off, not rounded: 23:59:58.990 must
    // come back as 23:59:58, not 23:59:59. The date does not come back either, as the reader
    // returns a time of day.
    historique.creer(chemin, QDateTime(QDate(2026, 6, 14), QTime(23, 59, 58, 990)));
    for (int k = 1; k <= 50; ++k) {
        // Bibs cycle through 1 to 6 and 0 while times climb by 613: k = 8 gives {1, 4904} and k =
        // 50 gives {1, 30650}. The journal is extended first because the history is handed the
        // whole journal, not the new passage.
        journal.ajouter({k % 7, k * 613});
        historique.ajouter_passage(journal);
    }
    // Closing comes before the read, so the comparison bears on the finished file. The absence of
    // a cut line further down shows that the last passage was written with its line end.
    historique.fermer();
    const HistoriqueLu lu = lire_historique(chemin);
    EXPECT_EQ(lu.heure_depart, QTime(23, 59, 58));
    EXPECT_EQ(dossards(lu.passages), dossards(journal));
    EXPECT_FALSE(lu.ligne_coupee);
}

// The history holds a time of day without a date, so the date is rebuilt from the present moment:
// today if that gives an instant at or before now, otherwise the day before. 23:30 read at 00:15
// on the 15th would still be to come that day, hence the 14th.
TEST(DepartRepris, LeDernierInstantDeCetteHeureQuiNEstPasApresMaintenant) {
    const QDate jour(2026, 6, 14);
    struct Cas {
        const char* quoi;
        QTime heure;
        // The current instant is a parameter, so the cases do not depend on the machine's clock.
        QDateTime maintenant;
        QDateTime depart;
    };
    const Cas cas[] = {
        {"the same day", QTime(14, 5, 9), QDateTime(jour, QTime(14, 25)), QDateTime(jour, QTime(14, 5, 9))},
        {"exactly now", QTime(14, 5, 9), QDateTime(jour, QTime(14, 5, 9)), QDateTime(jour, QTime(14, 5, 9))},
        {"started before midnight, resumed after", QTime(23, 30), QDateTime(jour.addDays(1), QTime(0, 15)),
         QDateTime(jour, QTime(23, 30))},
        {"a second in the future is yesterday", QTime(14, 5, 10), QDateTime(jour, QTime(14, 5, 9)),
         QDateTime(jour.addDays(-1), QTime(14, 5, 10))},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(heure_depart_reprise(c.heure, c.maintenant), c.depart) << c.quoi;
}

// ---------------------------------------------------------------------------------------
// What a resume reads

class LectureDeReprise : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each TEST_F, so each test starts with its own empty
    // folder, deleted along with the fixture.
    QTemporaryDir dossier;
    // Ends with a slash because file names are appended to it directly.
    QString rep() const { return dossier.path() + QLatin1Char('/'); }
    // Writes the configuration anew at each call and returns its path, so it changes the disk
    // despite being const. The second line names an entrants file that these tests do not create:
    // reading a resume must succeed without it.
    QString configuration() const {
        reecrire_fichier(rep() + QStringLiteral("course.cfg"),
                         {QStringLiteral("Trophée"), rep() + QStringLiteral("engagés.csv"), rep(), QStringLiteral("Sprint")});
        return rep() + QStringLiteral("course.cfg");
    }
};

// The planning opens with a calculation, which is not a heat. The heat to resume is the line after
// it, whose first field also completes the name of the history file. The returned planning still
// has its three lines, the calculation included.
TEST_F(LectureDeReprise, LaMancheQuiSuitUnCalculEtSonHistorique) {
    reecrire_fichier(rep() + NOM_FICHIER_PLANNING,
                     {QStringLiteral("Calcul;Finale;Finale;A;B;2"), QStringLiteral("Finale;Finale"), QStringLiteral("Podium;Finale")});
    ecrire_octets(rep() + QStringLiteral("Historique Finale"), "10:00:00\r\n3;4100\r\n");
    const LectureReprise lecture = lire_reprise(configuration());
    EXPECT_EQ(lecture.configuration.nom_course, QStringLiteral("Trophée"));
    EXPECT_EQ(lecture.planning.size(), 3);
    EXPECT_EQ(lecture.nom_manche, QStringLiteral("Finale"));
    // Stops the test when no history was found, since the optional is dereferenced next.
    ASSERT_TRUE(lecture.historique);
    EXPECT_EQ(dossards(lecture.historique->passages), QStringList{QStringLiteral("3;4100")});
}

// A missing history is not an error: the heat is still named and the optional stays empty. An
// empty planning likewise gives an empty heat name rather than an exception.
TEST_F(LectureDeReprise, SansHistoriqueNiPlanning) {
    reecrire_fichier(rep() + NOM_FICHIER_PLANNING, {QStringLiteral("Manche 2;A")});
    LectureReprise lecture = lire_reprise(configuration());
    EXPECT_EQ(lecture.nom_manche, QStringLiteral("Manche 2"));
    EXPECT_FALSE(lecture.historique);

    reecrire_fichier(rep() + NOM_FICHIER_PLANNING, {});
    lecture = lire_reprise(configuration());
    EXPECT_TRUE(lecture.planning.isEmpty());
    EXPECT_TRUE(lecture.nom_manche.isEmpty());
}

// The configuration is indispensable, unlike the history: its absence throws, and the message is
// exactly this text, without the path.
TEST_F(LectureDeReprise, UnFichierDeConfigurationAbsent) {
    try {
        lire_reprise(rep() + QStringLiteral("absente.cfg"));
        ADD_FAILURE() << "accepted";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fichier introuvable"));
    }
}

// The fallback copy of the history, kept on the machine's own disk while the working folder
// refused the history, is taken when it goes further than the working folder's file (more
// passages, or other penalties) and begins with all of its passages; otherwise the working
// folder's file is the reference.
TEST_F(LectureDeReprise, LaCopieDeSecoursPlusCompleteEstPrise) {
    QTemporaryDir donnees;
    const QString dossier_donnees = donnees.path() + QLatin1Char('/');
    reecrire_fichier(rep() + NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;A"), QStringLiteral("Manche 2;A")});
    const QString principal = rep() + QStringLiteral("Historique Manche 1");
    // The path of the copy depends on the working folder and the heat as well as on the data
    // folder, so the test asks for it instead of spelling it out.
    const QString secours = chemin_historique_secours(dossier_donnees, rep(), QStringLiteral("Manche 1"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(secours).absolutePath()));

    // The start time must match too: a copy begun at 14:10 is ignored beside a file begun at
    // 14:00, even with more passages. Length alone is not enough either: 7 then 21 loses to 12
    // alone, because the 12 is not in it. An unreadable copy is passed over without an error.
    const struct {
        const char* quoi;
        // nullopt leaves the file absent, which is not the same as an empty file.
        std::optional<QByteArray> principal;
        std::optional<QByteArray> secours;
        QStringList passages;
        bool de_secours;
        // Passages the copy has beyond the working folder's file. A missing file counts as zero,
        // so a copy of one passage gives 1; a copy taken for its penalties alone gives 0.
        int de_plus;
        // True when the copy is taken and its penalties differ, in either direction: one withdrawn
        // counts as much as one added. A lone "Pénalité;12;Aucune" equals no penalty at all, so it
        // makes no difference.
        bool autres_penalites = false;
    } cas[] = {
        {"the copy goes further", "14:00:00\r\n12;6000\r\n", "14:00:00\r\n12;6000\r\n7;6100\r\n21;6200\r\n",
         {"12;6000", "7;6100", "21;6200"}, true, 2},
        {"the working folder lost its file", std::nullopt, "14:00:00\r\n12;6000\r\n", {"12;6000"}, true, 1},
        {"the copy is behind (the folder caught up)", "14:00:00\r\n12;6000\r\n7;6100\r\n", "14:00:00\r\n12;6000\r\n",
         {"12;6000", "7;6100"}, false, 0},
        {"the copy differs (a correction since)", "14:00:00\r\n12;6000\r\n", "14:00:00\r\n7;6000\r\n21;6100\r\n",
         {"12;6000"}, false, 0},
        {"the copy of another start", "14:00:00\r\n12;6000\r\n", "14:10:00\r\n12;6000\r\n7;6100\r\n",
         {"12;6000"}, false, 0},
        {"the copy cannot be read", "14:00:00\r\n12;6000\r\n", "quatorze heures\r\n12;6000\r\n7;6100\r\n",
         {"12;6000"}, false, 0},
        {"no copy", "14:00:00\r\n12;6000\r\n", std::nullopt, {"12;6000"}, false, 0},
        {"the copy holds a penalty the folder refused", "14:00:00\r\n12;6000\r\n7;6100\r\n",
         "14:00:00\r\n12;6000\r\n7;6100\r\nPénalité;7;Aucune\r\nPénalité;7;Temps;10\r\n", {"12;6000", "7;6100"}, true, 0,
         true},
        {"the copy took a penalty back", "14:00:00\r\n12;6000\r\nPénalité;12;Aucune\r\nPénalité;12;Disqualifié\r\n",
         "14:00:00\r\n12;6000\r\nPénalité;12;Aucune\r\n", {"12;6000"}, true, 0, true},
        {"a passage and a penalty more", "14:00:00\r\n12;6000\r\n",
         "14:00:00\r\n12;6000\r\nPénalité;12;Aucune\r\nPénalité;12;Tours;1\r\n7;6100\r\n", {"12;6000", "7;6100"}, true, 1,
         true},
        {"the same passages and penalties", "14:00:00\r\n12;6000\r\nPénalité;12;Aucune\r\nPénalité;12;Abandon\r\n",
         "14:00:00\r\n12;6000\r\nPénalité;12;Aucune\r\nPénalité;12;Abandon\r\n", {"12;6000"}, false, 0},
        {"a rider left without penalty is no penalty", "14:00:00\r\n12;6000\r\n",
         "14:00:00\r\n12;6000\r\nPénalité;12;Aucune\r\n", {"12;6000"}, false, 0},
        {"a penalty of the copy, a passage fewer", "14:00:00\r\n12;6000\r\n7;6100\r\n",
         "14:00:00\r\n12;6000\r\nPénalité;12;Aucune\r\nPénalité;12;Abandon\r\n", {"12;6000", "7;6100"}, false, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Both files go first, or a case with an absent file would find the one left by the case
        // before.
        QFile::remove(principal);
        QFile::remove(secours);
        if (c.principal)
            ecrire_octets(principal, *c.principal);
        if (c.secours)
            ecrire_octets(secours, *c.secours);
        const LectureReprise lecture = lire_reprise(configuration(), dossier_donnees);
        ASSERT_TRUE(lecture.historique);
        EXPECT_EQ(dossards(lecture.historique->passages), c.passages);
        // An empty path means the working folder's file was used; otherwise it is the path of the
        // copy that was taken.
        EXPECT_EQ(lecture.historique_secours, c.de_secours ? secours : QString());
        EXPECT_EQ(lecture.passages_de_plus, c.de_plus);
        EXPECT_EQ(lecture.autres_penalites, c.autres_penalites);
    }
    // Without the application data folder, only the working folder is read.
    ecrire_octets(principal, "14:00:00\r\n12;6000\r\n");
    // This copy is longer and would win if it were looked at, giving 2 passages; the count of 1
    // shows that it was ignored.
    ecrire_octets(secours, "14:00:00\r\n12;6000\r\n7;6100\r\n");
    EXPECT_EQ(lire_reprise(configuration()).historique->passages.taille(), 1);
}


// What a start would replace: the history of the heat and its fallback copy, as a crash, a
// false start or nothing at all left them.
TEST(HistoriqueEnPlace, CeQuUnDepartRemplaceraitEstVu) {
    // Nothing is found when there is nothing to lose: no file, an empty one, or a header alone. A
    // single passage, a penalty or an unreadable file is enough for a result.
    struct Cas {
        const char* quoi;
        QByteArray historique;  // absent when empty and `historique_absent`
        bool historique_absent;
        // An empty value means no copy is written, so this table cannot express a copy that exists
        // but is empty.
        QByteArray secours;     // none when empty
        bool trouve;
        // The two files are not added up: 1 passage in the history and 3 in the copy give 3. A
        // final line cut in its write counts here, so "12;60" gives 1, although a resume would not
        // restore it.
        int passages;
        bool penalites;
        // An unreadable file is still reported, with 0 passages and a non-empty reason, so that it
        // does not pass for an empty one.
        bool illisible;
        int fichiers;
    };
    const Cas cas[] = {
        {"no file at all", {}, true, {}, false, 0, false, false, 0},
        {"a file created but never written", {}, false, {}, false, 0, false, false, 0},
        {"a false start: the header alone", "14:00:00\r\n", false, {}, false, 0, false, false, 0},
        {"a heat cut by a crash", "14:00:00\r\n12;6000\r\n7;6100\r\n", false, {}, true, 2, false, false, 1},
        {"penalties only", "14:00:00\r\nPénalité;12;Aucune\r\nPénalité;12;Temps;10\r\n", false, {}, true, 0, true, false, 1},
        {"a last line cut in its write", "14:00:00\r\n12;60", false, {}, true, 1, false, false, 1},
        {"a file that cannot be read", "quatorze heures\r\n12;6000\r\n", false, {}, true, 0, false, true, 1},
        {"the fallback copy went further", "14:00:00\r\n12;6000\r\n", false, "14:00:00\r\n12;6000\r\n7;6100\r\n12;12000\r\n",
         true, 3, false, false, 2},
        {"the fallback copy alone", {}, true, "14:00:00\r\n12;6000\r\n", true, 1, false, false, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // New folders for each case, so no file carries over to the next.
        QTemporaryDir travail;
        QTemporaryDir donnees;
        const QString rep = travail.path() + QLatin1Char('/');
        const QString dossier_donnees = donnees.path() + QLatin1Char('/');
        if (!c.historique_absent)
            ecrire_octets(chemin_fichier_historique(rep, QStringLiteral("Manche A")), c.historique);
        const QString secours = chemin_historique_secours(dossier_donnees, rep, QStringLiteral("Manche A"));
        if (!c.secours.isEmpty()) {
            QDir().mkpath(QFileInfo(secours).path());
            ecrire_octets(secours, c.secours);
        }
        const std::optional<HistoriqueEnPlace> trouve = historique_en_place(rep, QStringLiteral("Manche A"), dossier_donnees);
        // Presence is asserted before anything is read through the optional; cases that expect
        // nothing end at the `continue`.
        ASSERT_EQ(trouve.has_value(), c.trouve);
        if (!trouve)
            continue;
        EXPECT_EQ(trouve->passages, c.passages);
        EXPECT_EQ(trouve->penalites, c.penalites);
        EXPECT_EQ(!trouve->illisible.isEmpty(), c.illisible) << trouve->illisible.toStdString();
        EXPECT_EQ(trouve->fichiers.size(), c.fichiers);
    }
}

// The braces give the files, the passage count, the penalties flag and the reason for being
// unreadable. The wording follows them: plural for 6, singular for 1, and penalties mentioned when
// there are no passages.
TEST(HistoriqueEnPlace, LAvisDitCeQueLaMancheContient) {
    EXPECT_EQ(avis_manche_interrompue(QStringLiteral("Manche A"), {{QStringLiteral("/c/Historique Manche A")}, 6, false, {}}),
              QStringLiteral("La manche « Manche A » a été interrompue avec 6 passages : « Reprise Course » la reprend."));
    EXPECT_EQ(avis_manche_interrompue(QStringLiteral("Manche A"), {{QStringLiteral("/c/Historique Manche A")}, 1, false, {}}),
              QStringLiteral("La manche « Manche A » a été interrompue avec 1 passage : « Reprise Course » la reprend."));
    EXPECT_EQ(avis_manche_interrompue(QStringLiteral("Manche A"), {{QStringLiteral("/c/Historique Manche A")}, 0, true, {}}),
              QStringLiteral("La manche « Manche A » a été interrompue avec des pénalités données : « Reprise Course » "
                             "la reprend."));
    // With a reason set, the sentence changes. Only its beginning is compared, so this test does
    // not fix the rest of the text.
    EXPECT_TRUE(avis_manche_interrompue(QStringLiteral("Manche A"),
                                        {{QStringLiteral("/c/Historique Manche A")}, 0, false, QStringLiteral("ligne 1")})
                    .startsWith(QStringLiteral("La manche « Manche A » a déjà un historique, « ")));
}

TEST(HistoriqueEnPlace, MisDeCoteSousUnNomDateSansRienEffacer) {
    QTemporaryDir travail;
    const QString chemin = travail.path() + QStringLiteral("/Historique Manche A");
    // A fixed instant makes the new name predictable. The time is written "14h05m12", without the
    // colons that Windows refuses in file names.
    const QDateTime instant(QDate(2026, 6, 14), QTime(14, 5, 12));
    ecrire_octets(chemin, "14:00:00\r\n12;6000\r\n");
    const QStringList premiers = mettre_de_cote({chemin}, instant);
    EXPECT_EQ(premiers, QStringList{chemin + QStringLiteral(" (mis de côté le 2026-06-14 à 14h05m12)")});
    EXPECT_FALSE(QFileInfo::exists(chemin));
    EXPECT_EQ(octets_du_fichier(premiers.first()), QByteArray("14:00:00\r\n12;6000\r\n"));

    // The same second again: the name is taken, the second file gets a number.
    ecrire_octets(chemin, "14:01:00\r\n7;100\r\n");
    const QStringList seconds = mettre_de_cote({chemin}, instant);
    EXPECT_EQ(seconds, QStringList{chemin + QStringLiteral(" (mis de côté le 2026-06-14 à 14h05m12) 2")});
    // The file set aside first must keep its own bytes; overwriting it would lose a heat.
    EXPECT_EQ(octets_du_fichier(premiers.first()), QByteArray("14:00:00\r\n12;6000\r\n"));
    EXPECT_EQ(octets_du_fichier(seconds.first()), QByteArray("14:01:00\r\n7;100\r\n"));

    // A file that is not there cannot be moved: the error names it, nothing else is touched.
    try {
        // The call before this one moved the file away, so `chemin` no longer exists at this
        // point.
        mettre_de_cote({chemin}, instant);
        ADD_FAILURE() << "a missing file was moved";
    } catch (const ErreurFichier& e) {
        // The message shows the path with the platform's separators, hence the conversion before
        // searching for it.
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(chemin))) << e.message().toStdString();
    }
}
} // namespace
