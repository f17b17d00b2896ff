#include "support/fichiers_test.h"
#include "noyau/erreurs.h"
#include "noyau/historique.h"
#include "noyau/reprise.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

QDateTime a(int h, int m, int s, int ms = 0) {
    return QDateTime(QDate(2024, 6, 15), QTime(h, m, s, ms));
}

void ajouter(JournalPassages& journal, qint32 dossard, qint32 temps) {
    journal.ajouter(Passage{dossard, temps});
}

// ---------------------------------------------------------------------------------------
// File name

TEST(NomHistorique, CaracteresInterditsRemplaces) {
    const struct {
        const char* manche;
        const char* nom;
    } cas[] = {
        {"Manche 1", "Historique Manche 1"},
        {"Finale Quad 450", "Historique Finale Quad 450"},
        {"../x", "Historique .._x"},
        {"a/b\\c", "Historique a_b_c"},
        {"..", "Historique .."},
        {"A:B*C?D\"E<F>G|H", "Historique A_B_C_D_E_F_G_H"},
        {"Tab\tLigne\nFin\x7f", "Historique Tab_Ligne_Fin_"},
        {"Catégorie Vétéran", "Historique Catégorie Vétéran"},
        {"", "Historique "},
    };
    for (const auto& c : cas)
        EXPECT_EQ(nom_fichier_historique(QString::fromUtf8(c.manche)), QString::fromUtf8(c.nom)) << c.manche;
}

// Names a race may give its heats and files, as Windows would take them as file names.
TEST(NomHistorique, CeQueWindowsRefuseOuChangeDansUnNom) {
    const QString refus = QStringLiteral("« %1 » ne peut pas nommer un fichier sous Windows : %2");
    const struct {
        const char* nom;
        QString raison; // empty: Windows takes the name as it is
    } cas[] = {
        {"Quad Junior A Manche 1", {}},
        {"Engagés.txt", {}},
        {"Console", {}},
        {"COM0", {}},
        {"Historique CON", {}},
        {"LPT10", {}},
        {"Course 14:00", QStringLiteral("le caractère « : » y est refusé")},
        {"Finale A/B", QStringLiteral("le caractère « / » y est refusé")},
        {"Qui?", QStringLiteral("le caractère « ? » y est refusé")},
        {"Tab\tulé", QStringLiteral("les caractères de contrôle y sont refusés")},
        {"Manche 1.", QStringLiteral("Windows ôterait son point final, et le fichier porterait un autre nom")},
        {"Manche 1 ", QStringLiteral("Windows ôterait son espace finale, et le fichier porterait un autre nom")},
        {"CON", QStringLiteral("« CON » est réservé aux périphériques de Windows")},
        {"nul.txt", QStringLiteral("« NUL » est réservé aux périphériques de Windows")},
        {"Com7.Groupe A", QStringLiteral("« COM7 » est réservé aux périphériques de Windows")},
        {"LPT1 ", QStringLiteral("Windows ôterait son espace finale, et le fichier porterait un autre nom")},
        {"aux .csv", QStringLiteral("« AUX » est réservé aux périphériques de Windows")},
    };
    for (const auto& c : cas) {
        const QString nom = QString::fromUtf8(c.nom);
        EXPECT_EQ(defaut_nom_windows(nom), c.raison.isEmpty() ? QString() : refus.arg(nom, c.raison)) << c.nom;
    }
}

TEST(NomHistorique, LeFichierResteDansLeRepertoireDeTravail) {
    QTemporaryDir racine;
    ASSERT_TRUE(racine.isValid());
    ASSERT_TRUE(QDir(racine.path()).mkdir(QStringLiteral("travail")));
    const QString repertoire = racine.path() + QStringLiteral("/travail/");
    for (const char* manche : {"../x", "a/b\\c", "../../../../tmp/evasion", ".."}) {
        HistoriqueManche historique;
        const QString chemin = chemin_fichier_historique(repertoire, QString::fromLatin1(manche));
        historique.creer(chemin, a(9, 0, 0));
        historique.fermer();
        const QFileInfo info(chemin);
        EXPECT_TRUE(info.isFile()) << manche;
        EXPECT_EQ(info.absolutePath(), QDir(repertoire).absolutePath()) << manche;
    }
    // Nothing landed beside the working directory.
    EXPECT_EQ(QDir(racine.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("travail")});
    EXPECT_EQ(QDir(repertoire).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 4);
}

// ---------------------------------------------------------------------------------------
// Header line

TEST(HeureDepart, TexteSurVingtQuatreHeures) {
    EXPECT_EQ(texte_heure_depart(a(14, 5, 33, 470)), QStringLiteral("14:05:33"));
    EXPECT_EQ(texte_heure_depart(a(9, 3, 7, 999)), QStringLiteral("09:03:07"));
    EXPECT_EQ(texte_heure_depart(a(0, 0, 0)), QStringLiteral("00:00:00"));
    EXPECT_EQ(texte_heure_depart(a(23, 59, 59, 999)), QStringLiteral("23:59:59"));
}

TEST(HeureDepart, LectureEtErreurs) {
    EXPECT_EQ(lire_heure_depart(QStringLiteral("14:05:33")), QTime(14, 5, 33));
    EXPECT_EQ(lire_heure_depart(QStringLiteral("00:00:00")), QTime(0, 0, 0));
    EXPECT_EQ(lire_heure_depart(texte_heure_depart(a(23, 59, 59, 500))), QTime(23, 59, 59));
    for (const char* texte : {"", "25:00:00", "14:60:00", "14:05", "abc", "14:05:33;", "2:05:33 PM"}) {
        try {
            lire_heure_depart(QString::fromLatin1(texte));
            ADD_FAILURE() << "accepté : " << texte;
        } catch (const ErreurHeure& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' n'est pas une heure correcte").arg(QString::fromLatin1(texte)));
        }
    }
}

// ---------------------------------------------------------------------------------------
// Writing

class Historique : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        chemin = chemin_fichier_historique(dossier.path() + QLatin1Char('/'), QStringLiteral("Manche 1"));
    }

    QTemporaryDir dossier;
    QString chemin;
};

TEST_F(Historique, DepartPuisDeuxPassages) {
    HistoriqueManche historique;
    JournalPassages journal;
    historique.creer(chemin, a(14, 5, 33, 470));
    EXPECT_TRUE(historique.ouvert());
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("14:05:33\r\n"));

    ajouter(journal, 12, 6523);
    historique.ajouter_passage(journal);
    ajouter(journal, 7, 6610);
    historique.ajouter_passage(journal);
    // On disk before the file is closed.
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("14:05:33\r\n12;6523\r\n7;6610\r\n"));
    EXPECT_FALSE(historique.en_retard());

    historique.fermer();
    EXPECT_FALSE(historique.ouvert());
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("14:05:33\r\n12;6523\r\n7;6610\r\n"));
    EXPECT_EQ(QFileInfo(chemin).fileName(), QStringLiteral("Historique Manche 1"));
}

TEST_F(Historique, FauxDepartPuisNouveauDepart) {
    HistoriqueManche historique;
    historique.creer(chemin, a(14, 5, 33, 470));
    historique.fermer();
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("14:05:33\r\n"));
    EXPECT_THROW(historique.ajouter_passage(JournalPassages{}), std::logic_error);

    historique.creer(chemin, a(14, 10, 2));
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("14:10:02\r\n"));
}

TEST_F(Historique, CreerRemplaceUnAncienFichier) {
    {
        QFile ancien(chemin);
        ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
        ancien.write("09:00:00\r\n1;100\r\n2;200\r\n3;300\r\n");
    }
    HistoriqueManche historique;
    historique.creer(chemin, a(10, 0, 0));
    JournalPassages journal;
    ajouter(journal, 4, 400);
    historique.ajouter_passage(journal);
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("10:00:00\r\n4;400\r\n"));
}

// The log holds integers, not the texts of the file it was read from: a bib written "007" (by
// hand, or by another program) comes back as bib 7 and is written "7" by the next rewrite, as
// every passage typed at the line is.
TEST_F(Historique, UnFichierReluEstReecritEnDecimal) {
    ecrire_octets(chemin, "08:00:00\r\n007;1234\r\n+12;07999\r\n");
    const HistoriqueLu lu = lire_historique(chemin);
    ASSERT_EQ(lu.passages.taille(), 2);
    EXPECT_EQ(lu.passages[0], (Passage{7, 1234}));
    EXPECT_EQ(lu.passages[1], (Passage{12, 7999}));
    HistoriqueManche historique;
    historique.reecrire(chemin, a(8, 0, 0), lu.passages);
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("08:00:00\r\n7;1234\r\n12;7999\r\n"));
}

TEST_F(Historique, ReecritureAtomiquePuisAjoutALaSuite) {
    HistoriqueManche historique;
    JournalPassages journal;
    historique.creer(chemin, a(14, 5, 33));
    for (const auto& [d, t] : {std::pair{12, 6523}, {7, 6610}, {12, 13000}}) {
        ajouter(journal, d, t);
        historique.ajouter_passage(journal);
    }
    // A correction took the second passage away.
    journal.supprimer(1);
    historique.reecrire(a(14, 5, 33), journal);
    EXPECT_TRUE(historique.ouvert());
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("14:05:33\r\n12;6523\r\n12;13000\r\n"));
    ajouter(journal, 7, 14000);
    historique.ajouter_passage(journal);
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("14:05:33\r\n12;6523\r\n12;13000\r\n7;14000\r\n"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("Historique Manche 1")});
}

TEST_F(Historique, ReecritureDUnFichierNommeALaReprise) {
    JournalPassages journal;
    ajouter(journal, 3, 5000);
    ajouter(journal, 999, 5100);
    HistoriqueManche historique;
    historique.reecrire(chemin, a(22, 15, 0), journal);
    EXPECT_EQ(historique.chemin(), chemin);
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("22:15:00\r\n3;5000\r\n999;5100\r\n"));
    ajouter(journal, 3, 9000);
    historique.ajouter_passage(journal);
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("22:15:00\r\n3;5000\r\n999;5100\r\n3;9000\r\n"));
}

// A write that fails after leaving part of its line on disk, as a full disk can.
struct EcritureDefaillante {
    int* ecritures;
    bool* en_panne;
    void operator()(FichierAjout& fichier, const QString& ligne) const {
        ++*ecritures;
        if (!*en_panne) {
            fichier.ajouter_ligne(ligne);
            return;
        }
        QFile brut(fichier.chemin());
        if (brut.open(QIODevice::WriteOnly | QIODevice::Append))
            brut.write(ligne.left(3).toLatin1());
        throw ErreurFichier(QStringLiteral("Il n'y a plus de place disponible sur le périphérique"));
    }
};

TEST_F(Historique, UneLigneNonEcriteEstRattrapeeAuPassageSuivant) {
    int ecritures = 0;
    bool en_panne = false;
    HistoriqueManche historique(EcritureDefaillante{&ecritures, &en_panne});
    JournalPassages journal;
    historique.creer(chemin, a(14, 5, 33));
    ajouter(journal, 12, 6523);
    historique.ajouter_passage(journal);

    en_panne = true;
    ajouter(journal, 7, 6610);
    EXPECT_THROW(historique.ajouter_passage(journal), ErreurFichier);
    EXPECT_TRUE(historique.en_retard());
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("14:05:33\r\n12;6523\r\n7;6"));

    // The disk is back: the next passage brings the whole file up to date, torn line gone.
    en_panne = false;
    ajouter(journal, 12, 13100);
    const int avant = ecritures;
    historique.ajouter_passage(journal);
    EXPECT_EQ(ecritures, avant);  // rewritten whole, not appended
    EXPECT_FALSE(historique.en_retard());
    EXPECT_TRUE(historique.ouvert());
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("14:05:33\r\n12;6523\r\n7;6610\r\n12;13100\r\n"));

    // Then lines are appended again.
    ajouter(journal, 7, 13200);
    historique.ajouter_passage(journal);
    EXPECT_EQ(ecritures, avant + 1);
    EXPECT_EQ(octets_du_fichier(chemin),
              QByteArrayLiteral("14:05:33\r\n12;6523\r\n7;6610\r\n12;13100\r\n7;13200\r\n"));
}

TEST_F(Historique, RattraperSansAttendreLePassageSuivant) {
    int ecritures = 0;
    bool en_panne = false;
    HistoriqueManche historique(EcritureDefaillante{&ecritures, &en_panne});
    JournalPassages journal;
    historique.creer(chemin, a(14, 5, 33));
    historique.rattraper(journal);  // not behind: nothing to do
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("14:05:33\r\n"));

    en_panne = true;
    ajouter(journal, 12, 6523);
    EXPECT_THROW(historique.ajouter_passage(journal), ErreurFichier);
    en_panne = false;
    historique.rattraper(journal);
    EXPECT_FALSE(historique.en_retard());
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("14:05:33\r\n12;6523\r\n"));
}

// Windows keeps a folder that holds an open file: the working directory cannot vanish there.
#ifndef Q_OS_WIN
TEST_F(Historique, LeRattrapageAttendQueLeDisqueLePermette) {
    int ecritures = 0;
    bool en_panne = false;
    QDir(dossier.path()).mkdir(QStringLiteral("travail"));
    const QString repertoire = dossier.path() + QStringLiteral("/travail");
    const QString fichier = repertoire + QStringLiteral("/Historique Manche 1");
    HistoriqueManche historique(EcritureDefaillante{&ecritures, &en_panne});
    JournalPassages journal;
    historique.creer(fichier, a(14, 5, 33));

    en_panne = true;
    ajouter(journal, 12, 6523);
    EXPECT_THROW(historique.ajouter_passage(journal), ErreurFichier);
    en_panne = false;

    // The working directory is gone: the rewrite itself fails, for real.
    ASSERT_TRUE(QDir(repertoire).removeRecursively());
    ajouter(journal, 7, 6610);
    EXPECT_THROW(historique.ajouter_passage(journal), ErreurFichier);
    EXPECT_TRUE(historique.en_retard());
    EXPECT_FALSE(historique.ouvert());
    EXPECT_FALSE(QFileInfo::exists(fichier));

    // It is back: the next passage writes everything the log holds.
    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("travail")));
    ajouter(journal, 12, 13100);
    historique.ajouter_passage(journal);
    EXPECT_FALSE(historique.en_retard());
    EXPECT_EQ(octets_du_fichier(fichier), QByteArrayLiteral("14:05:33\r\n12;6523\r\n7;6610\r\n12;13100\r\n"));
}
#endif

TEST_F(Historique, CreationImpossiblePuisRattrapee) {
    const QString repertoire = dossier.path() + QStringLiteral("/absent");
    const QString fichier = repertoire + QStringLiteral("/Historique Manche 1");
    HistoriqueManche historique;
    EXPECT_THROW(historique.creer(fichier, a(14, 5, 33)), ErreurFichier);
    EXPECT_TRUE(historique.en_retard());
    EXPECT_FALSE(historique.ouvert());

    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("absent")));
    JournalPassages journal;
    ajouter(journal, 12, 6523);
    historique.ajouter_passage(journal);
    EXPECT_EQ(octets_du_fichier(fichier), QByteArrayLiteral("14:05:33\r\n12;6523\r\n"));
}

// ---------------------------------------------------------------------------------------
// The history kept on some disk: the working folder, or a fallback copy while it refuses.

class HistoriqueSecours : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(course.isValid());
        ASSERT_TRUE(donnees.isValid());
        rep = course.path() + QStringLiteral("/Course/");
        ASSERT_TRUE(QDir().mkpath(rep));
        chemin = chemin_fichier_historique(rep, QStringLiteral("Manche 1"));
        secours = chemin_historique_secours(donnees.path() + QLatin1Char('/'), rep, QStringLiteral("Manche 1"));
    }
    // The stick pulled: its folder gone, and the open file refusing its writes.
    void retirer_cle() {
        en_panne = true;
        ASSERT_TRUE(QDir().rename(rep, course.path() + QStringLiteral("/ailleurs")));
    }
    void remettre_cle() {
        en_panne = false;
        ASSERT_TRUE(QDir().rename(course.path() + QStringLiteral("/ailleurs"), rep));
    }

    QTemporaryDir course;
    QTemporaryDir donnees;
    QString rep;
    QString chemin;
    QString secours;
    int ecritures = 0;
    bool en_panne = false;
};

TEST_F(HistoriqueSecours, CheminDansLesDonneesDeLApplication) {
    EXPECT_TRUE(secours.startsWith(donnees.path() + QStringLiteral("/Secours/Course ")));
    EXPECT_TRUE(secours.endsWith(QStringLiteral("/Historique Manche 1")));
    // Two races whose folders share a name keep apart; one folder keeps one path.
    const QString autre = chemin_historique_secours(donnees.path() + QLatin1Char('/'),
                                                    course.path() + QStringLiteral("/autre/Course/"), QStringLiteral("Manche 1"));
    EXPECT_NE(autre, secours);
    EXPECT_EQ(chemin_historique_secours(donnees.path() + QLatin1Char('/'), rep, QStringLiteral("Manche 1")), secours);
}

TEST_F(HistoriqueSecours, UneCleRetireeEnCoursDeMancheNePerdAucunPassage) {
    HistoriqueAvecSecours historique(EcritureDefaillante{&ecritures, &en_panne});
    JournalPassages journal;
    // A copy left by an earlier run of the heat is no copy of this one.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(secours).absolutePath()));
    ecrire_octets(secours, "09:00:00\r\n99;100\r\n");
    historique.creer(chemin, secours, a(14, 5, 33));
    EXPECT_FALSE(QFile::exists(secours));
    ajouter(journal, 12, 6523);
    historique.ajouter_passage(journal);
    EXPECT_FALSE(historique.en_retard());

    retirer_cle();
    ajouter(journal, 7, 6610);
    historique.ajouter_passage(journal);
    EXPECT_TRUE(historique.en_retard());
    EXPECT_FALSE(historique.erreur().isEmpty());
    EXPECT_TRUE(historique.secours_a_jour());
    EXPECT_EQ(octets_du_fichier(secours), QByteArrayLiteral("14:05:33\r\n12;6523\r\n7;6610\r\n"));
    // Each later passage tries the folder again, then goes to the copy.
    ajouter(journal, 21, 6700);
    historique.ajouter_passage(journal);
    EXPECT_EQ(octets_du_fichier(secours), QByteArrayLiteral("14:05:33\r\n12;6523\r\n7;6610\r\n21;6700\r\n"));
    // A correction rewrites the copy whole.
    journal.supprimer(0);
    historique.reecrire(a(14, 5, 33), journal);
    EXPECT_EQ(octets_du_fichier(secours), QByteArrayLiteral("14:05:33\r\n7;6610\r\n21;6700\r\n"));
    EXPECT_TRUE(historique.en_retard());

    // The stick back: the first retry rewrites the working folder's history whole.
    remettre_cle();
    historique.rattraper(journal);
    EXPECT_FALSE(historique.en_retard());
    EXPECT_TRUE(historique.erreur().isEmpty());
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("14:05:33\r\n7;6610\r\n21;6700\r\n"));
    // The copy holds nothing more than the history now: it goes, so that a copy found by a
    // resume is never older than the history.
    EXPECT_FALSE(QFile::exists(secours));
    ajouter(journal, 12, 9000);
    historique.ajouter_passage(journal);
    EXPECT_EQ(octets_du_fichier(chemin), QByteArrayLiteral("14:05:33\r\n7;6610\r\n21;6700\r\n12;9000\r\n"));

    // A second fault: the copy, behind the log now, is rewritten whole.
    retirer_cle();
    ajouter(journal, 7, 9100);
    historique.ajouter_passage(journal);
    EXPECT_EQ(octets_du_fichier(secours),
              QByteArrayLiteral("14:05:33\r\n7;6610\r\n21;6700\r\n12;9000\r\n7;9100\r\n"));
    remettre_cle();

    // The heat ended: the folder's history complete, the copy and its folder removed.
    historique.terminer(journal);
    EXPECT_EQ(octets_du_fichier(chemin),
              QByteArrayLiteral("14:05:33\r\n7;6610\r\n21;6700\r\n12;9000\r\n7;9100\r\n"));
    EXPECT_FALSE(QFile::exists(secours));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(secours).absolutePath()));
    EXPECT_FALSE(historique.ouvert());
}

TEST_F(HistoriqueSecours, LaCopieRefuseeAussiEstDiteEtReessayee) {
    HistoriqueAvecSecours historique(EcritureDefaillante{&ecritures, &en_panne});
    JournalPassages journal;
    historique.creer(chemin, secours, a(14, 5, 33));
    // A file stands where the copy's folder should be made.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(QFileInfo(secours).absolutePath()).absolutePath()));
    ecrire_octets(QFileInfo(secours).absolutePath(), "");
    retirer_cle();
    ajouter(journal, 12, 6523);
    historique.ajouter_passage(journal);
    EXPECT_TRUE(historique.en_retard());
    EXPECT_FALSE(historique.secours_a_jour());
    EXPECT_TRUE(historique.erreur_secours().contains(QDir::toNativeSeparators(QFileInfo(secours).absolutePath())))
        << historique.erreur_secours().toStdString();

    // The copy's disk put right: the next retry writes the whole log to it.
    ASSERT_TRUE(QFile::remove(QFileInfo(secours).absolutePath()));
    historique.rattraper(journal);
    EXPECT_TRUE(historique.en_retard());
    EXPECT_TRUE(historique.secours_a_jour());
    EXPECT_EQ(octets_du_fichier(secours), QByteArrayLiteral("14:05:33\r\n12;6523\r\n"));
    // Ended while the folder is still away: the copy, the only whole history, is kept.
    historique.terminer(journal);
    EXPECT_EQ(octets_du_fichier(secours), QByteArrayLiteral("14:05:33\r\n12;6523\r\n"));
    remettre_cle();
}

} // namespace
