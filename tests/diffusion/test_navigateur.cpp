// A real browser on the pages: headless Chromium opens "/" while a heat runs and shows a new
// passage within a second, pushed by the event stream; the changes it applies give the table a
// reload gives; on a phone's width the pages hold without running off the screen. The browser
// is driven through its remote debugging protocol by navigateur_cdp.py (Debian's chromium and
// python3-websocket).
#include "client_http.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Debian's Python, with Debian's websocket module (not a Python of the user's own).
const QString python = QStringLiteral("/usr/bin/python3");

// The driver and its browser, on `adresse`, following the text of `selecteur`; `largeur`: a
// phone's width in CSS pixels (0: a desktop window).
class Navigateur {
public:
    Navigateur(const QString& adresse, const QString& selecteur, int secondes, int largeur = 0) {
        processus_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QStringLiteral(TRELVANE_NAVIGATEUR_CDP), adresse, selecteur, QString::number(secondes)};
        if (largeur > 0)
            arguments << QString::number(largeur);
        processus_.start(python, arguments);
    }
    ~Navigateur() {
        // Asked to stop, the driver takes the browser and its helpers down with it.
        processus_.terminate();
        if (!processus_.waitForFinished(15000))
            processus_.kill();
    }

    bool demarre() { return processus_.waitForStarted(5000); }

    // The driver's next line, the event loop turning meanwhile (the server runs in this
    // thread); empty when none came within `ms`.
    QByteArray ligne_suivante(int ms) {
        QElapsedTimer attente;
        attente.start();
        while (!recu_.contains('\n') && !attente.hasExpired(ms) && processus_.state() != QProcess::NotRunning) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            processus_.waitForReadyRead(10);
            recu_ += processus_.readAllStandardOutput();
        }
        recu_ += processus_.readAllStandardOutput();
        const qsizetype fin = recu_.indexOf('\n');
        if (fin < 0)
            return {};
        const QByteArray ligne = recu_.left(fin);
        recu_.remove(0, fin + 1);
        return ligne;
    }
    // Lines until one starts with `debut`, those before it left; empty when none did within `ms`.
    QByteArray attendre(const QByteArray& debut, int ms = 30000) {
        QElapsedTimer attente;
        attente.start();
        while (!attente.hasExpired(ms)) {
            const QByteArray ligne = ligne_suivante(static_cast<int>(std::max<qint64>(1, ms - attente.elapsed())));
            if (ligne.isEmpty() || ligne.startsWith("ERREUR"))
                return {};
            if (ligne.startsWith(debut))
                return ligne;
        }
        return {};
    }
    // The value of a JavaScript expression in the page, as JSON.
    QJsonValue evaluer(const QString& expression) {
        processus_.write("EVALUER " + expression.toUtf8() + '\n');
        const QByteArray ligne = attendre("VALEUR ", 10000);
        return QJsonDocument::fromJson("[" + ligne.mid(7) + "]").array().at(0);
    }
    // A picture of the page in the folder named by TRELVANE_CAPTURES_NAVIGATEUR, when it is set
    // (for a developer's eyes; nothing is checked in it).
    void capturer(const QString& nom) {
        const QString dossier = qEnvironmentVariable("TRELVANE_CAPTURES_NAVIGATEUR");
        if (dossier.isEmpty())
            return;
        processus_.write("CAPTURE " + (dossier + QLatin1Char('/') + nom).toUtf8() + '\n');
        attendre("CAPTURE", 10000);
    }
    bool recharger() {
        processus_.write("RECHARGER\n");
        return !attendre("PRET").isEmpty();
    }

private:
    QProcess processus_;
    QByteArray recu_;
};

bool chromium_absent() {
    return QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty();
}

TEST(Navigateur, UnNouveauPassageParaitEnMoinsDUneSeconde) {
    if (chromium_absent())
        GTEST_SKIP() << "chromium n'est pas installé (le script de test l'installe)";
    CourseEnDirect course;
    course.maintenant = course.depart.addSecs(60);
    course.session->enregistrer_passage(12, 6000);

    Navigateur navigateur(QStringLiteral("http://127.0.0.1:%1/").arg(course.port()), QStringLiteral("#passages"), 8);
    ASSERT_TRUE(navigateur.demarre());
    ASSERT_EQ(navigateur.attendre("PRET"), "PRET") << "le navigateur n'a pas chargé la page";

    // The page shows bib 12's passage; bib 7 comes now.
    QElapsedTimer delai;
    delai.start();
    course.maintenant = course.depart.addSecs(61);
    course.session->enregistrer_passage(7, 6100);
    qint64 vu = -1;
    for (int n = 0; n < 50 && vu < 0; ++n) {
        const QByteArray ligne = navigateur.ligne_suivante(2000);
        if (ligne.isEmpty())
            break;
        if (ligne.startsWith("TEXTE") && ligne.contains("N\\u00b0 7 Zo"))
            vu = delai.elapsed();
    }
    ASSERT_GE(vu, 0) << "le passage du dossard 7 n'a pas paru dans la page";
    EXPECT_LT(vu, 1000);
}

// The ranking's lines as the page shows them, one "cell|cell|…" text per line.
const QString lignes_du_tableau = QStringLiteral(
    "Array.from(document.querySelectorAll('#lignes tr')).map(function (tr) {"
    "  return Array.from(tr.children).map(function (td) { return td.textContent; }).join('|'); })");

// Passages in bursts (riders overtaking, a bib the heat does not know, a correction) reach the
// page as messages of changes; the table they leave is the one a reload of the page shows, and
// the session's ranking.
TEST(Navigateur, LesChangementsAppliquesDonnentLeTableauDUnRechargement) {
    if (chromium_absent())
        GTEST_SKIP() << "chromium n'est pas installé (le script de test l'installe)";
    QStringList engages;
    for (int d = 1; d <= 30; ++d)
        engages << QStringLiteral("%1;Quad;Senior;M;Pilote %1;450 cm3;0").arg(d);
    ServeurResultats::Reglages reglages;
    reglages.regroupement = std::chrono::milliseconds(100);
    CourseEnDirect course(engages, reglages);
    Navigateur navigateur(QStringLiteral("http://127.0.0.1:%1/").arg(course.port()), QStringLiteral("#lignes"), 60);
    ASSERT_TRUE(navigateur.demarre());
    ASSERT_EQ(navigateur.attendre("PRET"), "PRET") << "le navigateur n'a pas chargé la page";
    // A client of the stream beside the browser, to see what the messages carry.
    ClientHttp flux(course.port());
    flux.envoyer_requete("GET", "/evenements");
    ASSERT_EQ(flux.lire(true).statut, 200);
    ASSERT_FALSE(flux.message().isEmpty());

    qint32 temps = 0;
    int changements = 0;
    const auto passages = [&](std::initializer_list<qint32> dossards) {
        for (const qint32 dossard : dossards)
            course.session->enregistrer_passage(dossard, temps += 100);
        QTest::qWait(150);
        for (QByteArray message = flux.message(50); !message.isEmpty(); message = flux.message(50))
            if (json(message).value(QStringLiteral("type")).toString() == QStringLiteral("changements"))
                ++changements;
    };
    for (int tour = 0; tour < 3; ++tour) {
        passages({5, 17, 3, 29, 11});
        passages({1, 2, 30});
        passages({17, 5, 99, 8, 12, 3});
        passages({20, 21, 22, 23, 24, 25, 26, 27, 28});
    }
    course.session->supprimer_passage(4);
    passages({9, 29, 4, 17});
    passages({6});
    EXPECT_GE(changements, 10);
    QTest::qWait(300);

    const QJsonValue applique = navigateur.evaluer(lignes_du_tableau);
    ASSERT_TRUE(applique.isArray());
    QJsonArray attendu;
    for (const QJsonValue& l : course.classement().value(QStringLiteral("classement")).toArray()) {
        const QJsonObject o = l.toObject();
        attendu.append(QStringList{QString::number(o.value(QStringLiteral("rang")).toInt()),
                                   QString::number(o.value(QStringLiteral("dossard")).toInt()),
                                   o.value(QStringLiteral("nom")).toString(),
                                   QString::number(o.value(QStringLiteral("tours")).toInt()),
                                   o.value(QStringLiteral("dernier_tour")).toString() + o.value(QStringLiteral("meilleur_tour")).toString()}
                           .join(QLatin1Char('|')));
    }
    EXPECT_EQ(applique.toArray(), attendu);
    ASSERT_TRUE(navigateur.recharger());
    EXPECT_EQ(navigateur.evaluer(lignes_du_tableau).toArray(), applique.toArray());
}

// What overflows on a phone: the page wider than the screen, a table wider than its box, and
// the narrowest cell of a name (in CSS pixels), over the tables matching `tableaux`.
const char* const mesures_telephone =
    "(function () {"
    "  var deborde = 0;"
    "  document.querySelectorAll('.defile').forEach(function (d) { deborde = Math.max(deborde, d.scrollWidth - d.clientWidth); });"
    "  var noms = Array.from(document.querySelectorAll('%1 td:nth-child(3)')).map(function (td) {"
    "    return td.getBoundingClientRect().width; });"
    "  return { page: document.documentElement.scrollWidth - window.innerWidth, tableaux: deborde,"
    "           nom: noms.length ? Math.min.apply(null, noms) : -1,"
    "           em: parseFloat(getComputedStyle(document.querySelector('%1 td:nth-child(3)')).fontSize) };"
    "})()";

// At a phone's width (412 CSS pixels) the live page and the results page show every column
// within the screen and the riders' names on a few lines, not one letter a line; once the race is
// over, the live page says so and leads to the results.
TEST(Navigateur, LesPagesTiennentDansUnTelephone) {
    if (chromium_absent())
        GTEST_SKIP() << "chromium n'est pas installé (le script de test l'installe)";
    const QStringList engages{QStringLiteral("12;Quad;Junior;M;Marie-Hélène Delacroix-Beaumarchais;250 cm3;0"),
                              QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0"),
                              QStringLiteral("121;Quad;Senior;M;Jean-Baptiste Vanderhaegen;450 cm3;0")};
    CourseEnDirect course(engages);
    for (int k = 1; k <= 6; ++k)
        course.session->enregistrer_passage(k % 3 == 0 ? 12 : k % 3 == 1 ? 7 : 121, k * 6100);
    // Heat 1 ended, its results file as the program writes it; heat 2 running.
    course.session->arreter(course.depart.addSecs(400));
    course.session->terminer_manche();
    QStringList csv{QStringLiteral("Pos.;Dossard;Nom;Catégorie;Genre;Machine;Tours;Temps;Meilleur tour;Points;Pénalité"),
                    QStringLiteral("1;7;Zoé Lefèvre;Senior;F;450 cm3;2;00:06:06.00;00:01:01.00;1;"),
                    QStringLiteral("2;121;Jean-Baptiste Vanderhaegen;Senior;M;450 cm3;2;00:06:06.05;00:01:01.00;2;+10 s"),
                    QStringLiteral("3;12;Marie-Hélène Delacroix-Beaumarchais;Junior;M;250 cm3;2;00:06:06.10;00:01:01.00;3;")};
    reecrire_fichier(course.rep() + QStringLiteral("Manche 1.csv"), csv);
    csv[1].replace(QStringLiteral(";1;"), QStringLiteral(";9;"));
    reecrire_fichier(course.rep() + QStringLiteral("Manche 2.csv"), csv);
    QList<ResultatPublie> publies{{QStringLiteral("Classement Final Manche 1"), QStringLiteral("Manche 1.csv")}};
    course.serveur->definir_resultats([&publies]() { return publies; });
    course.session->demarrer(course.depart.addSecs(600));
    course.maintenant = course.depart.addSecs(700);
    for (int k = 1; k <= 3; ++k)
        course.session->enregistrer_passage(k == 1 ? 12 : k == 2 ? 7 : 121, k * 6100);

    const struct {
        const char* chemin;
        const char* tableaux;
    } pages[] = {{"/", "#lignes"}, {"/resultats", "section"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.chemin);
        Navigateur navigateur(QStringLiteral("http://127.0.0.1:%1%2").arg(course.port()).arg(QLatin1String(page.chemin)),
                              QStringLiteral("h1"), 30, 412);
        ASSERT_TRUE(navigateur.demarre());
        ASSERT_EQ(navigateur.attendre("PRET"), "PRET") << "le navigateur n'a pas chargé la page";
        navigateur.capturer(QStringLiteral("telephone%1.png").arg(QString::fromLatin1(page.chemin).replace(QLatin1Char('/'), QLatin1Char('_'))));
        const QJsonObject mesures = navigateur.evaluer(QString::fromLatin1(mesures_telephone).arg(QLatin1String(page.tableaux))).toObject();
        ASSERT_FALSE(mesures.isEmpty());
        EXPECT_LE(mesures.value(QStringLiteral("page")).toDouble(), 0);
        EXPECT_LE(mesures.value(QStringLiteral("tableaux")).toDouble(), 0);
        // A name cell holds several letters a line (a letter is about half an em).
        EXPECT_GE(mesures.value(QStringLiteral("nom")).toDouble(), 5 * mesures.value(QStringLiteral("em")).toDouble());
    }

    // The results of the heat just ended come first.
    publies << ResultatPublie{QStringLiteral("Classement Final Manche 2"), QStringLiteral("Manche 2.csv")};
    course.serveur->resultats_changes();
    const QString resultats = QString::fromUtf8(requete(course.port(), "GET", "/resultats").corps);
    EXPECT_LT(resultats.indexOf(QStringLiteral("Classement Final Manche 2")), resultats.indexOf(QStringLiteral("Classement Final Manche 1")));
    EXPECT_TRUE(resultats.contains(QStringLiteral("<tr><td>2</td><td>121</td><td>Jean-Baptiste Vanderhaegen  +10 s</td><td>2</td>"
                                                  "<td>00:06:06.05</td><td>2</td></tr>")));

    // The race over: the live page says so and leads to the results.
    Navigateur navigateur(QStringLiteral("http://127.0.0.1:%1/").arg(course.port()), QStringLiteral("#etat"), 30, 412);
    ASSERT_TRUE(navigateur.demarre());
    ASSERT_EQ(navigateur.attendre("PRET"), "PRET");
    const QString fin = QStringLiteral("(function () { var p = document.getElementById('fin');"
                                       " return p.hidden ? '' : p.textContent + ' -> ' + p.querySelector('a').getAttribute('href'); })()");
    EXPECT_EQ(navigateur.evaluer(fin).toString(), QString());
    course.session->arreter(course.depart.addSecs(800));
    course.session->terminer_manche();
    ASSERT_EQ(course.session->phase(), SessionCourse::Phase::Finie);
    EXPECT_FALSE(navigateur.attendre("TEXTE \"Course termin", 3000).isEmpty());
    EXPECT_EQ(navigateur.evaluer(fin).toString(),
              QStringLiteral("La course est terminée. Voir les résultats de toutes les manches -> /resultats"));
    // Nothing left of the timing: no chronometer, no empty ranking.
    EXPECT_EQ(navigateur.evaluer(QStringLiteral("document.getElementById('chrono').getBoundingClientRect().height")).toDouble(), 0);
    navigateur.capturer(QStringLiteral("telephone_fin.png"));
}

} // namespace
