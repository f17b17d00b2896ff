// Pulling the plug: a process that records passages through the program's history code is
// killed (SIGKILL) at random moments, many times over, each run taking the file up again as
// the resume does. After every kill the file must hold every passage the process had reported
// as recorded, in order, and no torn line.
#include "manche_sans_fin.h"
#include "noyau/reprise.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <random>

namespace {

TEST(Coupure, AucunPassageSignaleNEstPerdu) {
    const int coupures = qEnvironmentVariableIntValue("TRELVANE_COUPURES") > 0
        ? qEnvironmentVariableIntValue("TRELVANE_COUPURES")
        : 12;
    QTemporaryDir dossier;
    const QString chemin = dossier.path() + QStringLiteral("/Historique Manche 1");
    // The moments of the kills come from a seed, printed so that a failing run can be played
    // again: TRELVANE_GRAINE=<seed> build-tests/tests/tests_coupure.
    const unsigned graine = qEnvironmentVariableIsSet("TRELVANE_GRAINE")
        ? unsigned(qEnvironmentVariable("TRELVANE_GRAINE").toULong())
        : std::random_device{}();
    std::printf("graine %u (TRELVANE_GRAINE=%u pour rejouer ces coupures)\n", graine, graine);
    std::fflush(stdout);
    SCOPED_TRACE(testing::Message() << "graine " << graine);
    std::mt19937 hasard(graine);
    int signales = 0;  // the last passage number reported by any run
    int relus = 0;
    for (int essai = 0; essai < coupures; ++essai) {
        QProcess ecrivain;
        ecrivain.start(QStringLiteral(TRELVANE_ECRIVAIN_HISTORIQUE), {chemin});
        ASSERT_TRUE(ecrivain.waitForStarted());
        // Every other run is killed once it has recorded something (its resume done), the
        // others at any moment, the resume's rewrite included.
        if (essai % 2 == 0)
            ecrivain.waitForReadyRead(5000);
        QThread::msleep(hasard() % 40);
        ::kill(static_cast<pid_t>(ecrivain.processId()), SIGKILL);
        ASSERT_TRUE(ecrivain.waitForFinished());
        ASSERT_EQ(ecrivain.exitStatus(), QProcess::CrashExit) << ecrivain.readAllStandardError().toStdString();
        // What the run reported: the numbers of its passages, one per line, each the next one.
        // A last line may be cut by the kill (its digits only partly written): it is not
        // counted, the passage it names being at most the one more allowed below.
        QList<QByteArray> lignes = ecrivain.readAllStandardOutput().split('\n');
        lignes.removeLast(); // after the last line end: empty, or a line cut by the kill
        for (const QByteArray& ligne : lignes) {
            bool lu = false;
            const int numero = ligne.toInt(&lu);
            ASSERT_TRUE(lu) << "essai " << essai << " : ligne « " << ligne.toStdString() << " »";
            ASSERT_EQ(numero, signales + 1) << "essai " << essai << " : les passages se suivent";
            signales = numero;
        }

        // Killed before its history file was even created: then it reported nothing.
        if (!QFileInfo::exists(chemin)) {
            ASSERT_EQ(signales, 0) << "essai " << essai;
            continue;
        }
        const HistoriqueLu lu = lire_historique(chemin);
        ASSERT_FALSE(lu.ligne_coupee) << "essai " << essai << " : " << lu.ligne_coupee->toStdString();
        EXPECT_EQ(lu.heure_depart, DEPART_MANCHE_SANS_FIN.time());
        // Every reported passage is there, in order; at most one more (on disk, killed before
        // it could be reported).
        relus = lu.passages.taille();
        ASSERT_GE(relus, signales) << "essai " << essai;
        ASSERT_LE(relus, signales + 1) << "essai " << essai;
        for (int k = 1; k <= relus; ++k)
            ASSERT_EQ(lu.passages[k - 1], passage_numero(k)) << "essai " << essai << ", passage " << k;
        signales = relus;
    }
    // The runs did record passages (half of them were killed only after their first one).
    EXPECT_GE(relus, coupures / 2);
    std::printf("%d coupures, %d passages relus\n", coupures, relus);
}

} // namespace
