// A real browser on the live page: headless Chromium opens "/" while a heat runs and shows a new
// passage within a second, pushed by the event stream. The browser is driven through its remote
// debugging protocol by navigateur_cdp.py (Debian's chromium and python3-websocket).
#include "client_http.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Debian's Python, with Debian's websocket module (not a Python of the user's own).
const QString python = QStringLiteral("/usr/bin/python3");

TEST(Navigateur, UnNouveauPassageParaitEnMoinsDUneSeconde) {
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        GTEST_SKIP() << "chromium n'est pas installé (le script de test l'installe)";
    CourseEnDirect course;
    course.maintenant = course.depart.addSecs(60);
    course.session->enregistrer_passage(12, 6000);

    QProcess navigateur;
    navigateur.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    navigateur.start(python, {QStringLiteral(TRELVANE_NAVIGATEUR_CDP),
                              QStringLiteral("http://127.0.0.1:%1/").arg(course.port()), QStringLiteral("#passages"),
                              QStringLiteral("8")});
    ASSERT_TRUE(navigateur.waitForStarted(5000));

    // Lines of the driver as they come, the event loop turning (the server runs in this thread).
    QByteArray recu;
    const auto ligne_suivante = [&](int ms) -> QByteArray {
        QElapsedTimer attente;
        attente.start();
        while (!recu.contains('\n') && !attente.hasExpired(ms) && navigateur.state() != QProcess::NotRunning) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            navigateur.waitForReadyRead(10);
            recu += navigateur.readAllStandardOutput();
        }
        recu += navigateur.readAllStandardOutput();
        const qsizetype fin = recu.indexOf('\n');
        if (fin < 0)
            return {};
        const QByteArray ligne = recu.left(fin);
        recu.remove(0, fin + 1);
        return ligne;
    };

    QByteArray ligne;
    for (int n = 0; n < 20 && ligne != "PRET"; ++n) {
        ligne = ligne_suivante(30000);
        ASSERT_FALSE(ligne.startsWith("ERREUR")) << ligne.toStdString();
        ASSERT_FALSE(ligne.isEmpty()) << "le navigateur n'a rien dit";
    }
    ASSERT_EQ(ligne, "PRET");

    // The page shows bib 12's passage; bib 7 comes now.
    QElapsedTimer delai;
    delai.start();
    course.maintenant = course.depart.addSecs(61);
    course.session->enregistrer_passage(7, 6100);
    qint64 vu = -1;
    for (int n = 0; n < 50 && vu < 0; ++n) {
        ligne = ligne_suivante(2000);
        if (ligne.isEmpty())
            break;
        if (ligne.startsWith("TEXTE") && ligne.contains("N\\u00b0 7 Zo"))
            vu = delai.elapsed();
    }
    // Asked to stop, the driver takes the browser and its helpers down with it.
    navigateur.terminate();
    if (!navigateur.waitForFinished(15000))
        navigateur.kill();
    ASSERT_GE(vu, 0) << "le passage du dossard 7 n'a pas paru dans la page";
    EXPECT_LT(vu, 1000);
}

} // namespace
