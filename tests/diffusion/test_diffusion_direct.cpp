// What the live-results server shows: the live view equal to the race session after passages and
// corrections, pushed to the event streams within a second (a burst making few messages, a
// client that does not read being dropped), texts escaped wherever they go, and the finished
// heats with their files.
#include "client_http.h"
#include "diffusion/pages.h"
#include "support/fichiers_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>

namespace {

using Reglages = ServeurResultats::Reglages;

// Builds an expected ranking row for comparison as a whole JSON object, so an added, missing or
// renamed key fails the test as surely as a wrong value. Without a penalty the key is still there,
// holding an empty string.
QJsonObject ligne(int rang, qint32 dossard, const QString& nom, qint32 tours, const QString& dernier,
                  const QString& meilleur, const QString& penalite = QString()) {
    return QJsonObject{{QStringLiteral("rang"), rang},        {QStringLiteral("dossard"), dossard},
                       {QStringLiteral("nom"), nom},          {QStringLiteral("tours"), tours},
                       {QStringLiteral("dernier_tour"), dernier}, {QStringLiteral("meilleur_tour"), meilleur},
                       {QStringLiteral("penalite"), penalite}};
}

// Builds an expected entry of derniers_passages. It carries three keys and no more, because the
// tests compare these objects for strict equality.
QJsonObject passage(qint32 dossard, const QString& nom, const QString& temps) {
    return QJsonObject{{QStringLiteral("dossard"), dossard}, {QStringLiteral("nom"), nom}, {QStringLiteral("temps"), temps}};
}

// The ranking of the JSON against the session's rider table, rank by rank.
void comparer_a_la_session(const QJsonObject& vue, const SessionCourse& session) {
    // The view's array starts at 0 while the session's rider table starts at 1, hence the rang - 1
    // below when reading the array.
    const QJsonArray classement = vue.value(QStringLiteral("classement")).toArray();
    int classes = 0;
    // Counts the riders at the head of the table with at least one lap, since the view leaves out
    // those who have none. The bound is tested first, so classes + 1 stays within the table even
    // when the whole field has a lap.
    while (classes < session.pilotes().nbre_pilotes() && session.pilotes()[classes + 1].nbre_tours > 0)
        ++classes;
    // Must hold before the loop indexes the array. A failed ASSERT leaves this helper alone: the
    // calling test goes on with its next line.
    ASSERT_EQ(classement.size(), classes);
    for (int rang = 1; rang <= classes; ++rang) {
        const QJsonObject l = classement[rang - 1].toObject();
        const Pilote& p = session.pilotes()[rang];
        EXPECT_EQ(l.value(QStringLiteral("rang")).toInt(), rang);
        EXPECT_EQ(l.value(QStringLiteral("dossard")).toInt(), p.dossard);
        EXPECT_EQ(l.value(QStringLiteral("nom")).toString(), p.nom);
        EXPECT_EQ(l.value(QStringLiteral("tours")).toInt(), p.nbre_tours);
        // The view carries lap times as text, so the session's number goes through the same
        // conversion before the comparison.
        EXPECT_EQ(l.value(QStringLiteral("meilleur_tour")).toString(), conversion_temps(p.meilleur_tour));
    }
}

// Messages of `flux` until one satisfies `condition` (at most 50 messages or `ms`).
template <typename Condition>
QJsonObject attendre_message(ClientHttp& flux, Condition condition, int ms = 1000) {
    // One clock covers the whole search, not each message: with ms at 1000 and 300 ms spent on
    // messages that do not fit, the next read is given 700 ms.
    QElapsedTimer chrono;
    chrono.start();
    for (int n = 0; n < 50 && !chrono.hasExpired(ms); ++n) {
        const QByteArray message = flux.message(static_cast<int>(ms - chrono.elapsed()));
        // An empty message means nothing came in the time that was left, so the search ends here.
        if (message.isEmpty())
            break;
        const QJsonObject vue = json(message);
        if (condition(vue))
            return vue;
    }
    // An empty object stands for failure. Callers notice it with isEmpty(), or by checking a key
    // such as etat, which then reads as an empty string.
    return {};
}

TEST(DiffusionDirecte, LeClassementJsonEstCeluiDeLaSessionApresPassagesEtCorrections) {
    CourseEnDirect course;
    // The clock is set by hand, which makes the chronometer exact: 125,500 ms after the start is
    // 12,550 hundredths, shown as 00:02:05.50.
    course.maintenant = course.depart.addMSecs(125500);
    // Passage times are hundredths of a second since the start. Rider 12 passes at 6000 and 11900,
    // so his second lap is 5900, or 59.00 s; rider 7 has a single lap of 61.00 s.
    course.session->enregistrer_passage(12, 6000);
    course.session->enregistrer_passage(7, 6100);
    course.session->enregistrer_passage(12, 11900);

    const QJsonObject vue = course.classement();
    EXPECT_EQ(vue.value(QStringLiteral("course")).toString(), QStringLiteral("Trophée"));
    EXPECT_EQ(vue.value(QStringLiteral("manche")).toString(), QStringLiteral("Manche 1"));
    EXPECT_EQ(vue.value(QStringLiteral("etat")).toString(), QStringLiteral("En course"));
    EXPECT_EQ(vue.value(QStringLiteral("chrono")).toString(), QStringLiteral("00:02:05.50"));
    EXPECT_EQ(vue.value(QStringLiteral("chrono_centiemes")).toInt(), 12550);
    EXPECT_TRUE(vue.value(QStringLiteral("chrono_en_marche")).toBool());
    EXPECT_EQ(vue.value(QStringLiteral("meilleur_tour")).toString(), QStringLiteral("Dossard N° 12 en 00:00:59.00"));
    // The extra parentheses around the expected array are needed: the preprocessor does not treat
    // braces as grouping, and would take the commas inside them as separators between macro
    // arguments.
    EXPECT_EQ(vue.value(QStringLiteral("classement")).toArray(),
              (QJsonArray{ligne(1, 12, QStringLiteral("Hélène Marchal"), 2, QStringLiteral("00:00:59.00"), QStringLiteral("00:00:59.00")),
                          ligne(2, 7, QStringLiteral("Zoé Lefèvre"), 1, QStringLiteral("00:01:01.00"), QStringLiteral("00:01:01.00"))}));
    // The newest passage comes first, and the times are those since the start of the heat, not lap
    // times: 11900 reads 00:01:59.00.
    EXPECT_EQ(vue.value(QStringLiteral("derniers_passages")).toArray(),
              (QJsonArray{passage(12, QStringLiteral("Hélène Marchal"), QStringLiteral("00:01:59.00")),
                          passage(7, QStringLiteral("Zoé Lefèvre"), QStringLiteral("00:01:01.00")),
                          passage(12, QStringLiteral("Hélène Marchal"), QStringLiteral("00:01:00.00"))}));
    comparer_a_la_session(vue, *course.session);

    // 7's passage given to 21, then 12's second passage removed: 12 and 21 at one lap each.
    course.session->modifier_passage(1, 21);
    comparer_a_la_session(course.classement(), *course.session);
    // Passages are numbered from 0 in the order recorded, and the change of bib above kept the
    // numbering, so 2 is still rider 12's passage at 11900.
    course.session->supprimer_passage(2);
    const QJsonObject corrigee = course.classement();
    // With one lap each, 12 leads because he passed at 6000 and 21 at 6100. Rider 7, left without
    // a lap, is no longer in the ranking.
    EXPECT_EQ(corrigee.value(QStringLiteral("classement")).toArray(),
              (QJsonArray{ligne(1, 12, QStringLiteral("Hélène Marchal"), 1, QStringLiteral("00:01:00.00"), QStringLiteral("00:01:00.00")),
                          ligne(2, 21, QStringLiteral("Cédric Noël"), 1, QStringLiteral("00:01:01.00"), QStringLiteral("00:01:01.00"))}));
    EXPECT_EQ(corrigee.value(QStringLiteral("derniers_passages")).toArray().size(), 2);
    comparer_a_la_session(corrigee, *course.session);

    // Halted: the chronometer frozen, whatever the clock does.
    course.session->arreter(course.depart.addSecs(130));
    course.maintenant = course.depart.addSecs(400);
    const QJsonObject arretee = course.classement();
    EXPECT_EQ(arretee.value(QStringLiteral("etat")).toString(), QStringLiteral("Arrivée"));
    EXPECT_EQ(arretee.value(QStringLiteral("chrono")).toString(), QStringLiteral("00:02:10.00"));
    EXPECT_FALSE(arretee.value(QStringLiteral("chrono_en_marche")).toBool());
}

TEST(DiffusionDirecte, LesDerniersPassagesSontLesSixPlusRecents) {
    CourseEnDirect course;
    // Passages at 6000, 12000 and so on up to 54000, odd ones for rider 12 and even ones for rider
    // 7. Keeping six of the nine leaves k = 9 down to k = 4, whose times are checked at both ends
    // of the list.
    for (int k = 1; k <= 9; ++k)
        course.session->enregistrer_passage(k % 2 ? 12 : 7, k * 6000);
    const QJsonArray passages = course.classement().value(QStringLiteral("derniers_passages")).toArray();
    ASSERT_EQ(passages.size(), 6);
    EXPECT_EQ(passages.first().toObject().value(QStringLiteral("temps")).toString(), conversion_temps(9 * 6000));
    EXPECT_EQ(passages.last().toObject().value(QStringLiteral("temps")).toString(), conversion_temps(4 * 6000));
    // A bib the heat does not know is shown under the name of its row.
    course.session->enregistrer_passage(99, 60000);
    // Bib 99 is not among the entries, yet its passage is listed, newest first, at 60000
    // hundredths, or ten minutes.
    EXPECT_EQ(course.classement().value(QStringLiteral("derniers_passages")).toArray().first(),
              passage(99, QStringLiteral("Inconnu"), QStringLiteral("00:10:00.00")));
}

TEST(DiffusionDirecte, UnFluxRecoitChaqueChangementEnMoinsDUneSeconde) {
    CourseEnDirect course;
    // The clock stays at this value for the whole test, so the chronometer in a pushed message can
    // be compared with that of a view asked for later.
    course.maintenant = course.depart.addSecs(90);
    ClientHttp flux(course.port());
    flux.envoyer_requete("GET", "/evenements");
    ASSERT_EQ(flux.lire(true).statut, 200);
    // The race as it is, at once.
    const QJsonObject initiale = json(flux.message());
    // This first message has to be read before a passage is recorded; otherwise the next read
    // would return it in place of the change.
    EXPECT_EQ(initiale.value(QStringLiteral("manche")).toString(), QStringLiteral("Manche 1"));
    EXPECT_TRUE(initiale.value(QStringLiteral("classement")).toArray().isEmpty());

    // A passage: what changed, rider 12's line (the first of the table already: nobody moved).
    course.session->enregistrer_passage(12, 6000);
    // The 1000 ms allowed here are the limit under test: a later message leaves this object empty
    // and the checks that follow fail.
    const QJsonObject apres_passage = json(flux.message(1000));
    EXPECT_EQ(apres_passage.value(QStringLiteral("type")).toString(), QStringLiteral("changements"));
    EXPECT_EQ(apres_passage.value(QStringLiteral("deplacements")).toArray(), QJsonArray());
    EXPECT_EQ(apres_passage.value(QStringLiteral("lignes")).toArray(),
              (QJsonArray{ligne(1, 12, QStringLiteral("Hélène Marchal"), 1, QStringLiteral("00:01:00.00"), QStringLiteral("00:01:00.00"))}));
    // nbre_lignes is the length of the whole table after the change, not the number of rows in the
    // message; here both are 1.
    EXPECT_EQ(apres_passage.value(QStringLiteral("nbre_lignes")).toInt(), 1);
    // The rest of the message is the live view's.
    const QJsonObject vue = course.classement();
    for (const char* cle : {"course", "manche", "etat", "chrono", "meilleur_tour", "derniers_passages"})
        EXPECT_EQ(apres_passage.value(QLatin1String(cle)), vue.value(QLatin1String(cle))) << cle;

    // A correction (an undo acts the same way on the session).
    course.session->supprimer_passage(0);
    // Waits on the content rather than taking the next message, so that the test does not depend
    // on how the server groups its changes.
    const QJsonObject corrigee = attendre_message(flux, [](const QJsonObject& m) {
        return m.value(QStringLiteral("derniers_passages")).toArray().isEmpty();
    });
    EXPECT_TRUE(corrigee.value(QStringLiteral("classement")).toArray().isEmpty());
    // This also rules out a timeout: on the empty object that attendre_message returns then, the
    // empty ranking checked above would pass, but etat would not.
    EXPECT_EQ(corrigee.value(QStringLiteral("etat")).toString(), QStringLiteral("En course"));

    // The halt, then the next heat.
    course.session->enregistrer_passage(7, 7000);
    course.session->arreter(course.depart.addSecs(100));
    // The passage and the halt come back to back and may travel in one message or two; the
    // condition skips what precedes the halt.
    const QJsonObject arretee = attendre_message(
        flux, [](const QJsonObject& m) { return m.value(QStringLiteral("etat")).toString() == QStringLiteral("Arrivée"); });
    EXPECT_EQ(arretee.value(QStringLiteral("chrono")).toString(), QStringLiteral("00:01:40.00"));
    EXPECT_FALSE(arretee.value(QStringLiteral("chrono_en_marche")).toBool());
    course.session->terminer_manche();
    const QJsonObject suivante = attendre_message(
        flux, [](const QJsonObject& m) { return m.value(QStringLiteral("manche")).toString() == QStringLiteral("Manche 2"); });
    EXPECT_EQ(suivante.value(QStringLiteral("etat")).toString(), QStringLiteral("Prête au départ"));
    EXPECT_EQ(suivante.value(QStringLiteral("chrono")).toString(), QStringLiteral("00:00:00.00"));
    EXPECT_TRUE(suivante.value(QStringLiteral("classement")).toArray().isEmpty());
    // Nothing of the heat that is over: neither its best lap nor its passages.
    EXPECT_EQ(suivante.value(QStringLiteral("meilleur_tour")).toString(), QString());
    EXPECT_TRUE(suivante.value(QStringLiteral("derniers_passages")).toArray().isEmpty());
}

TEST(DiffusionDirecte, UneRafaleDePassagesFaitPeuDeMessages) {
    Reglages reglages;
    // An interval well above the 20 ms between passages, so that several passages fall into the
    // same message.
    reglages.regroupement = std::chrono::milliseconds(200);
    CourseEnDirect course({QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
                           QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0")},
                          reglages);
    ClientHttp flux(course.port());
    flux.envoyer_requete("GET", "/evenements");
    ASSERT_EQ(flux.lire(true).statut, 200);
    // Takes the opening view off the stream before the counter is read, so that the difference
    // measured below counts the burst's messages alone.
    ASSERT_FALSE(flux.message().isEmpty());
    const quint64 avant = course.serveur->nbre_messages();

    // Ten passages over about 200 ms, the event loop turning between them.
    for (int k = 1; k <= 10; ++k) {
        course.session->enregistrer_passage(k % 2 ? 12 : 7, k * 6000);
        // The server lives in this thread and can send nothing unless the event loop turns. Ten
        // waits of 20 ms spread the burst over about one interval.
        QTest::qWait(20);
    }
    // The burst is over for the client once the newest passage is the tenth, at 60000 hundredths.
    // Grouping may drop intermediate states but must deliver the last one.
    const QJsonObject derniere = attendre_message(flux, [](const QJsonObject& vue) {
        const QJsonArray passages = vue.value(QStringLiteral("derniers_passages")).toArray();
        return !passages.isEmpty() && passages.first().toObject().value(QStringLiteral("temps")).toString() == conversion_temps(10 * 6000);
    });
    ASSERT_FALSE(derniere.isEmpty());
    // At most one message per 200 ms: the first at once, then one per interval.
    EXPECT_GE(course.serveur->nbre_messages() - avant, 1u);
    // With passages over about 200 ms, messages can leave at about 0, 200 and 400 ms, hence three
    // at most where one per passage would make ten.
    EXPECT_LE(course.serveur->nbre_messages() - avant, 3u);
    // Longer than the 200 ms interval, so a message still held back would have arrived by now.
    QTest::qWait(300);
    EXPECT_TRUE(flux.message(0).isEmpty());
}

TEST(DiffusionDirecte, UnFluxQuiNeLitPasEstAbandonneSansGenerLesAutres) {
    // Riders with long names make large messages of the whole view.
    QStringList engages;
    for (int d = 1; d <= 300; ++d)
        engages << QStringLiteral("%1;Quad;Senior;M;Pilote %1 %2;450 cm3;0").arg(d).arg(QString(100, u'x'));
    Reglages reglages;
    // Without grouping, corrections are not merged over an interval, and the unread bytes pile up
    // quickly.
    reglages.regroupement = std::chrono::milliseconds(0);
    // The bytes a stream may leave waiting before it is dropped. With 300 names of over 100
    // characters, a whole view exceeds 30,000 bytes, so a few unread views are enough to pass 64
    // KiB.
    reglages.retard_flux_maxi = 64 * 1024;
    CourseEnDirect course(engages, reglages);
    qint32 temps = 0;
    // Each rider gets one lap, 10 hundredths after the one before, because a rider without a lap
    // would not be in the ranking and would add nothing to the view's size.
    for (int d = 1; d <= 300; ++d)
        course.session->enregistrer_passage(d, temps += 10);

    ClientHttp lent(course.port());
    // It reads nothing: its socket takes in 1 KiB and stops.
    lent.socket().setReadBufferSize(1024);
    lent.envoyer_requete("GET", "/evenements");
    ClientHttp vif(course.port());
    vif.envoyer_requete("GET", "/evenements");
    ASSERT_EQ(vif.lire(true).statut, 200);
    // The slow client's answer is deliberately not read, so the server's own count is what shows
    // that both streams are open before the corrections start.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return course.serveur->nbre_flux() == 2; }, 3000));

    QElapsedTimer chrono;
    chrono.start();
    // Each correction sends the whole ranking again.
    for (int k = 0; k < 3000 && course.serveur->nbre_flux_abandonnes() == 0 && !chrono.hasExpired(30000); ++k) {
        // Gives passage k to the next bib: passage 0 goes from bib 1 to bib 2, and passage 299
        // wraps round to bib 1 rather than to 301, which is not entered.
        course.session->modifier_passage(k % 300, 1 + (k + 1) % 300);
        // Lets the server write and the fast client's socket read; without this turn of the event
        // loop both clients would look equally slow.
        QTest::qWait(1);
        vif.recus().clear();
    }
    // Exactly one: a second would mean that the client that reads was dropped too.
    EXPECT_EQ(course.serveur->nbre_flux_abandonnes(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&]() { return course.serveur->nbre_flux() == 1; }, 3000));
    // The slow client, reading at last, finds its stream closed after what was sent.
    lent.socket().setReadBufferSize(0);
    EXPECT_TRUE(QTest::qWaitFor(
        [&]() {
            lent.recus().clear();
            return lent.socket().state() == QAbstractSocket::UnconnectedState;
        },
        10000));
    // The one that reads still gets every change.
    vif.recus().clear();
    course.session->enregistrer_passage(42, temps += 10);
    const QJsonObject vue = json(vif.message(1000));
    EXPECT_EQ(vue.value(QStringLiteral("derniers_passages")).toArray().first().toObject().value(QStringLiteral("dossard")).toInt(), 42);
    EXPECT_EQ(vif.socket().state(), QAbstractSocket::ConnectedState);
}

// A passage in a heat of 1,000 ranked riders sends what changed, not the ranking: the message
// is as small as in a heat of a few riders. A new stream, and a correction, get the whole view.
TEST(DiffusionDirecte, UnPassageNEnvoieQueCeQuiAChange) {
    QStringList engages;
    for (int d = 1; d <= 1000; ++d)
        engages << QStringLiteral("%1;Quad;Senior;M;Pilote %1;450 cm3;0").arg(d);
    Reglages reglages;
    // No grouping, so the passage below is sent without waiting for an interval.
    reglages.regroupement = std::chrono::milliseconds(0);
    CourseEnDirect course(engages, reglages);
    qint32 temps = 0;
    for (int d = 1; d <= 1000; ++d)
        course.session->enregistrer_passage(d, temps += 10);
    ClientHttp flux(course.port());
    flux.envoyer_requete("GET", "/evenements");
    ASSERT_EQ(flux.lire(true).statut, 200);
    const QJsonObject premier = json(flux.message());
    EXPECT_EQ(premier.value(QStringLiteral("type")).toString(), QStringLiteral("vue"));
    EXPECT_EQ(premier.value(QStringLiteral("classement")).toArray().size(), 1000);

    // Rider 500 on his second lap: first of the ranking, the 499 before him a place down.
    course.session->enregistrer_passage(500, temps += 10);
    // The raw bytes are kept because their number is checked further down.
    const QByteArray octets = flux.message(1000);
    const QJsonObject changements = json(octets);
    EXPECT_EQ(changements.value(QStringLiteral("type")).toString(), QStringLiteral("changements"));
    // A move is a pair of old rank and new rank: 500 to 1. The places lost by the 499 others
    // follow from it and are not listed.
    EXPECT_EQ(changements.value(QStringLiteral("deplacements")).toArray(), (QJsonArray{QJsonArray{500, 1}}));
    const QJsonArray lignes = changements.value(QStringLiteral("lignes")).toArray();
    // Only the rider who passed has new content in his row; the others differ by their rank, which
    // the move already gives.
    ASSERT_EQ(lignes.size(), 1);
    EXPECT_EQ(lignes.first().toObject().value(QStringLiteral("rang")).toInt(), 1);
    EXPECT_EQ(lignes.first().toObject().value(QStringLiteral("tours")).toInt(), 2);
    // The ranking still has 1,000 rows, although the message carries one.
    EXPECT_EQ(changements.value(QStringLiteral("nbre_lignes")).toInt(), 1000);
    EXPECT_FALSE(changements.contains(QStringLiteral("classement")));
    EXPECT_LT(octets.size(), 1500);
    comparer_a_la_session(course.classement(), *course.session);

    // A correction: the whole view again.
    course.session->supprimer_passage(course.session->journal().taille() - 1);
    const QJsonObject corrigee = json(flux.message(1000));
    EXPECT_EQ(corrigee.value(QStringLiteral("type")).toString(), QStringLiteral("vue"));
    comparer_a_la_session(corrigee, *course.session);
}

TEST(DiffusionDirecte, UnNomPiegeResteDuTexteDansLaPageLeJsonEtLesResultats) {
    // Holds no semicolon, so it remains a single field once placed in the entry line, and it
    // reaches the name column whole.
    const QString piege = QStringLiteral("<script>alert(1)</script>");
    CourseEnDirect course({QStringLiteral("12;Quad;Junior;M;") + piege + QStringLiteral(";250 cm3;0")}, {},
                          QStringLiteral("Course \"A&B\" <i>"));
    course.session->enregistrer_passage(12, 6000);

    const QByteArray page = requete(course.port(), "GET", "/").corps;
    EXPECT_TRUE(page.contains("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"));
    EXPECT_TRUE(page.contains("N° 12 &lt;script&gt;alert(1)&lt;/script&gt; — 00:01:00.00"));
    EXPECT_TRUE(page.contains("<h1 id=\"course\">Course &quot;A&amp;B&quot; &lt;i&gt;</h1>"));
    EXPECT_FALSE(page.contains("<script>alert"));
    EXPECT_FALSE(page.contains("<i>"));
    // The live page has one script of its own; a second would come from the rider's name or the
    // race's.
    EXPECT_EQ(page.count("<script"), 1);

    const QJsonObject vue = course.classement();
    // In the JSON the texts stay as they were entered. Escaping belongs to the HTML, and doing it
    // here as well would show the entities to the reader.
    EXPECT_EQ(vue.value(QStringLiteral("course")).toString(), QStringLiteral("Course \"A&B\" <i>"));
    EXPECT_EQ(vue.value(QStringLiteral("classement")).toArray().first().toObject().value(QStringLiteral("nom")).toString(), piege);

    // The cells of a results file are put into the page too, so markup is tried there as well as
    // in the heat's title below.
    reecrire_fichier(course.rep() + QStringLiteral("Manche 1.csv"),
                     {QStringLiteral("Place;Pilote;Points"), QStringLiteral("1;<img src=x onerror=alert(3)>;1")});
    course.serveur->definir_resultats([]() {
        return QList<ResultatPublie>{{QStringLiteral("<script>alert(2)</script>"), QStringLiteral("Manche 1.csv")}};
    });
    const QByteArray resultats = requete(course.port(), "GET", "/resultats").corps;
    EXPECT_TRUE(resultats.contains("<h2>&lt;script&gt;alert(2)&lt;/script&gt;</h2>"));
    EXPECT_TRUE(resultats.contains("<td>&lt;img src=x onerror=alert(3)&gt;</td>"));
    EXPECT_TRUE(resultats.contains("<h1>Résultats — Course &quot;A&amp;B&quot; &lt;i&gt;</h1>"));
    // Unlike the live page, the results page has no script of its own, so not even one is
    // accepted.
    EXPECT_FALSE(resultats.contains("<script"));
    EXPECT_FALSE(resultats.contains("<img"));
}

TEST(DiffusionDirecte, LesManchesTermineesEtLeursFichiers) {
    CourseEnDirect course;
    EXPECT_TRUE(requete(course.port(), "GET", "/resultats").corps.contains("Aucune manche terminée pour l’instant."));

    // The last name contains the separator and is therefore quoted: it must come out as one cell,
    // without its quotes.
    reecrire_fichier(course.rep() + QStringLiteral("Manche 1.csv"),
                     {QStringLiteral("Place;N°;Pilote;Points"), QStringLiteral("1;21;Cédric Noël;1"),
                      QStringLiteral("2;12;\"Marchal; Hélène\";2")});
    ASSERT_TRUE(QDir(course.rep()).mkdir(QStringLiteral("sous")));
    reecrire_fichier(course.rep() + QStringLiteral("sous/dedans.csv"), {QStringLiteral("secret")});
    // Leaves the working folder and comes back into it, so the path leads to a file that exists,
    // as the next line checks. The refusal below is then due to the form of the name and not to a
    // missing file.
    const QString dehors = QStringLiteral("../") + QDir(course.rep()).dirName() + QStringLiteral("/course.cfg");
    ASSERT_TRUE(QFile::exists(course.rep() + dehors));
    // The position in this list is the number in the download address: 0 can be read, 1 is
    // missing, 2 lies in a subfolder, 3 goes through the parent folder.
    QList<ResultatPublie> liste{{QStringLiteral("Classement Final Manche 1"), QStringLiteral("Manche 1.csv")},
                                {QStringLiteral("Classement Final Manche 2"), QStringLiteral("absent.csv")},
                                {QStringLiteral("Sous-dossier"), QStringLiteral("sous/dedans.csv")},
                                {QStringLiteral("Dehors"), dehors}};
    // The list is captured by reference, so the heat appended further down reaches the server
    // without defining the function again.
    course.serveur->definir_resultats([&liste]() { return liste; });

    const QString page = QString::fromUtf8(requete(course.port(), "GET", "/resultats").corps);
    EXPECT_TRUE(page.contains(QStringLiteral("<h2>Classement Final Manche 1</h2>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<tr><th>Place</th><th>N°</th><th>Pilote</th><th>Points</th></tr>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<tr><td>1</td><td>21</td><td>Cédric Noël</td><td>1</td></tr>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<tr><td>2</td><td>12</td><td>Marchal; Hélène</td><td>2</td></tr>")));
    EXPECT_TRUE(page.contains(QStringLiteral("href=\"/resultats/0.csv\"")));
    // A heat whose file cannot be read keeps its title, with a sentence in place of the table, so
    // the other heats are still shown.
    EXPECT_TRUE(page.contains(QStringLiteral("<h2>Classement Final Manche 2</h2>\n<p>Le fichier de ces résultats ne peut pas être lu pour l’instant.</p>")));
    for (const char* lien : {"/resultats/1.csv", "/resultats/2.csv", "/resultats/3.csv"})
        EXPECT_FALSE(page.contains(QString::fromLatin1(lien))) << lien;
    // The folder's location on the server's disk must not appear in a page sent to clients.
    EXPECT_FALSE(page.contains(course.rep()));

    const ReponseHttp csv = requete(course.port(), "GET", "/resultats/0.csv");
    EXPECT_EQ(csv.statut, 200);
    // The download is the file byte for byte, without conversion, which is why the encoding
    // announced in its header has to match what is on the disk.
    EXPECT_EQ(csv.corps, octets_du_fichier(course.rep() + QStringLiteral("Manche 1.csv")));
    EXPECT_EQ(csv.entete("content-type"), "text/csv; charset=windows-1252");
    // The name is given twice: plainly, and in the percent-encoded UTF-8 form, where the space of
    // Manche 1.csv becomes %20.
    EXPECT_EQ(csv.entete("content-disposition"), "attachment; filename=\"Manche 1.csv\"; filename*=UTF-8''Manche%201.csv");
    // A missing file, a name with a folder in it (even one inside the working folder), an index
    // past the list.
    for (const char* chemin : {"/resultats/1.csv", "/resultats/2.csv", "/resultats/3.csv", "/resultats/4.csv"}) {
        SCOPED_TRACE(chemin);
        const ReponseHttp r = requete(course.port(), "GET", chemin);
        EXPECT_EQ(r.statut, 404);
        EXPECT_TRUE(r.corps.contains("Fichier introuvable"));
    }

    // A heat more, in a file another program wrote in UTF-8: shown once the list is said to
    // have changed.
    ecrire_octets(course.rep() + QStringLiteral("Finale.csv"), QStringLiteral("Place;Pilote\n1;Zoé Lefèvre\n").toUtf8());
    // The fifth entry takes number 4, so the address that answered 404 in the loop above now
    // answers 200.
    liste << ResultatPublie{QStringLiteral("Classement Final Finale"), QStringLiteral("Finale.csv")};
    course.serveur->resultats_changes();
    EXPECT_TRUE(QString::fromUtf8(requete(course.port(), "GET", "/resultats").corps)
                    .contains(QStringLiteral("<tr><td>1</td><td>Zoé Lefèvre</td></tr>")));
    const ReponseHttp finale = requete(course.port(), "GET", "/resultats/4.csv");
    EXPECT_EQ(finale.statut, 200);
    EXPECT_EQ(finale.entete("content-type"), "text/csv; charset=utf-8");
    EXPECT_EQ(finale.corps, QStringLiteral("Place;Pilote\n1;Zoé Lefèvre\n").toUtf8());
}

// The results page opens with the day's standings, category by category, before the heats.
TEST(DiffusionDirecte, LeClassementDeLaJourneeEnTeteDesResultats) {
    ClassementJournee journee;
    // A row gives the place, bib, name, category, points and heat. Place and points are separate
    // values: rider 12 is second of the Juniors with 3 points.
    journee.categories = {{QStringLiteral("Junior"),
                           {{1, 30, QStringLiteral("Paul <b>Émery</b>"), QStringLiteral("Junior"), 1, QStringLiteral("Finale")},
                            {2, 12, QStringLiteral("Hélène Marchal"), QStringLiteral("Junior"), 3, QStringLiteral("Finale")}}},
                          {QStringLiteral("Senior"),
                           {{1, 7, QStringLiteral("Zoé Lefèvre"), QStringLiteral("Senior"), 2, QStringLiteral("Finale")}}}};
    // The page is built by a direct call, with no server or session, so its text depends on these
    // arguments alone.
    const QString page = QString::fromUtf8(
        page_resultats(QStringLiteral("Trophée"), {{QStringLiteral("Classement Final Finale"), {}, QString()}}, journee));
    const qsizetype section = page.indexOf(QStringLiteral("<section id=\"journee\">\n<h2>Classement de la journée</h2>"));
    // indexOf gives -1 for a missing text, and -1 would satisfy the first comparison below. With
    // the section known to be present, a missing heading later in the chain makes a comparison
    // fail.
    ASSERT_GE(section, 0) << page.toStdString();
    const qsizetype junior = page.indexOf(QStringLiteral("<h3>Junior</h3>"));
    const qsizetype senior = page.indexOf(QStringLiteral("<h3>Senior</h3>"));
    EXPECT_LT(section, junior);
    EXPECT_LT(junior, senior);
    EXPECT_LT(senior, page.indexOf(QStringLiteral("<h2>Classement Final Finale</h2>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<tr><th>Pl.</th><th>N°</th><th>Pilote</th><th>Pts</th>"
                                             "<th>Manche</th></tr>")));
    // The category is in the heading above the table and is not repeated in the row; the name is
    // escaped like those of the heats.
    EXPECT_TRUE(page.contains(QStringLiteral("<tr><td>1</td><td>30</td><td>Paul &lt;b&gt;Émery&lt;/b&gt;</td><td>1</td>"
                                             "<td>Finale</td></tr>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<tr><td>1</td><td>7</td><td>Zoé Lefèvre</td><td>2</td><td>Finale</td></tr>")));
    // No heat ended yet: no section.
    EXPECT_FALSE(QString::fromUtf8(page_resultats(QStringLiteral("Trophée"), {}, {})).contains(QStringLiteral("journee")));
}

TEST(DiffusionDirecte, ChampsDUneLigneDeResultats) {
    // The edge cases of the format: an empty line is one empty field, two separators make three, a
    // doubled quote inside quotes stands for one, and a quote left open takes the rest of the
    // line, separator included.
    const struct {
        const char* ligne;
        QStringList champs;
    } cas[] = {
        {"1;21;Cédric Noël;1", {"1", "21", "Cédric Noël", "1"}},
        {"", {""}},
        {";;", {"", "", ""}},
        {"\"Marchal; Hélène\";2", {"Marchal; Hélène", "2"}},
        {"\"dit \"\"le Rapide\"\"\";3", {"dit \"le Rapide\"", "3"}},
        {"\"sans fin;4", {"sans fin;4"}},
    };
    // The line itself is printed on failure, which tells the cases apart.
    for (const auto& c : cas)
        EXPECT_EQ(champs_csv(QString::fromUtf8(c.ligne)), c.champs) << c.ligne;
}

} // namespace
