// The history of the running heat followed: a working folder behind the log is tried again by
// a timer until it holds the whole log, and the views are told once per change.
#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "noyau/historique.h"
#include "noyau/suivi_historique.h"
#include "support/fichiers_test.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

class SuiviDeLHistorique : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("travail")));
        ASSERT_NE(minuterie, nullptr);
        suivi.historique().creer(chemin(), dossier.filePath(QStringLiteral("Secours Manche 1")),
                                 QDateTime(QDate(2024, 6, 15), QTime(14, 5, 33)));
        suivi.regler_actif(true);
        suivi.suivre();
    }

    QString travail() const { return dossier.filePath(QStringLiteral("travail")); }
    QString chemin() const { return travail() + QStringLiteral("/Historique Manche 1"); }

    // A passage that the working folder's history refuses (its line write fails): the history
    // is then behind the log.
    void passage_refuse(qint32 dossard, qint32 temps) {
        en_panne = true;
        journal.ajouter(Passage{dossard, temps});
        suivi.historique().ajouter_passage(journal);
        suivi.suivre();
        en_panne = false;
    }

    // The retry timer runs on the event loop.
    int argc = 1;
    char nom[12] = "tests_noyau";
    char* argv[1] = {nom};
    QCoreApplication application{argc, argv};
    QTemporaryDir dossier;
    JournalPassages journal;
    bool en_panne = false;
    SuiviHistorique suivi{journal, [this](FichierAjout& fichier, const QString& ligne) {
                              if (en_panne)
                                  throw ErreurFichier(QStringLiteral("Le disque ne répond plus."));
                              fichier.ajouter_ligne(ligne);
                          }};
    QSignalSpy etats{&suivi, &SuiviHistorique::etat_change};
    QTimer* minuterie = suivi.findChild<QTimer*>(QStringLiteral("Timer_rattrapage"));
};

TEST_F(SuiviDeLHistorique, UnHistoriqueEnRetardEstRetenteJusquAuRattrapage) {
    EXPECT_EQ(etats.count(), 0);
    EXPECT_FALSE(suivi.en_retard());
    EXPECT_FALSE(minuterie->isActive());

    passage_refuse(12, 6523);
    EXPECT_EQ(etats.count(), 1);
    EXPECT_TRUE(suivi.en_retard());
    EXPECT_TRUE(minuterie->isActive());
    // Nothing new: the views are not told again.
    suivi.suivre();
    EXPECT_EQ(etats.count(), 1);

    int changements = 1;
#ifndef Q_OS_WIN
    // The working folder is gone: the retry fails too, with other words, and goes on. (Windows
    // does not remove a folder while the history file in it is open.)
    ASSERT_TRUE(QDir(travail()).removeRecursively());
    suivi.rattraper();
    EXPECT_EQ(etats.count(), 2);
    EXPECT_TRUE(suivi.en_retard());
    EXPECT_TRUE(minuterie->isActive());
    changements = 2;
    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("travail")));
#endif

    // The folder takes writes again: the timer's next try writes the whole log, with no
    // passage to bring it.
    minuterie->setInterval(1);
    EXPECT_TRUE(QTest::qWaitFor([this]() { return !suivi.en_retard(); }, 5000));
    EXPECT_EQ(octets_du_fichier(chemin()), QByteArrayLiteral("14:05:33\r\n12;6523\r\n"));
    EXPECT_FALSE(suivi.historique().en_retard());
    EXPECT_FALSE(minuterie->isActive());
    EXPECT_EQ(etats.count(), changements + 1);
}

TEST_F(SuiviDeLHistorique, UnHistoriqueQuiNEstPlusCeluiDeLaMancheNEstPlusRetente) {
    passage_refuse(7, 6610);
    ASSERT_TRUE(suivi.en_retard());

    // The heat ended or started again: its history is no longer behind for the views, and
    // nothing tries it any more.
    suivi.regler_actif(false);
    suivi.suivre();
    EXPECT_EQ(etats.count(), 2);
    EXPECT_FALSE(suivi.en_retard());
    EXPECT_FALSE(minuterie->isActive());
    suivi.rattraper();
    EXPECT_EQ(octets_du_fichier(chemin()), QByteArrayLiteral("14:05:33\r\n"));

    // The running heat's history is caught up by the same call.
    suivi.regler_actif(true);
    suivi.rattraper();
    EXPECT_EQ(octets_du_fichier(chemin()), QByteArrayLiteral("14:05:33\r\n7;6610\r\n"));
    EXPECT_FALSE(suivi.en_retard());
}

} // namespace
