// The live-results server as a client meets it: real requests on the loopback address, the
// routes and their types, the methods refused, and the bounds that keep a broken or hostile
// client from hurting it (malformed requests, huge or countless headers, too many connections,
// connections left idle).
#include "client_http.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

using Reglages = ServeurResultats::Reglages;

// A real HTTP client of Qt: the answer's status, its Content-Type and its body.
struct ReponseQt {
    // Stays 0 when no HTTP answer came, since an absent status attribute converts to 0; a check
    // against 200 then fails by itself.
    int statut = 0;
    QByteArray type;
    QByteArray corps;
};

// Each call has its own manager, so no connection or cached state passes from one request to the
// next. The wait runs the event loop, which the reply needs in order to progress.
ReponseQt obtenir(quint16 port, const QString& chemin) {
    QNetworkAccessManager acces;
    // The manager is the reply's parent. Deleting the reply by hand before the manager leaves
    // scope avoids a double deletion, as the child takes itself off its parent's list.
    QNetworkReply* reponse =
        acces.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(chemin))));
    // EXPECT and not ASSERT: the fatal form returns without a value, which a function returning a
    // ReponseQt does not allow. After a 5 s timeout the code goes on and returns whatever the
    // reply holds.
    EXPECT_TRUE(QTest::qWaitFor([reponse]() { return reponse->isFinished(); }, 5000));
    // The body is copied out by readAll() before the reply is deleted; nothing in the result
    // points into the reply.
    ReponseQt r{reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                reponse->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reponse->readAll()};
    delete reponse;
    return r;
}

// One table goes through the routes with plain requests, then the event stream and Qt's own client
// are tried apart, since a stream has no end to wait for.
TEST(ServeurHttp, ChaqueRouteAvecSonTypeEtSesEntetesDeSecurite) {
    CourseEnDirect course;
    // The result list below only names this file, so it has to exist in the race's folder for
    // /resultats/0.csv to be answered with 200.
    reecrire_fichier(course.rep() + QStringLiteral("Manche 1.csv"), {QStringLiteral("Place;N°;Pilote;Points")});
    course.serveur->definir_resultats([]() {
        return QList<ResultatPublie>{{QStringLiteral("Classement Final Manche 1"), QStringLiteral("Manche 1.csv")}};
    });
    // The published list has one entry, so index 0 is the only valid one. The near misses give
    // 404: 1 is past the end, 00 is another spelling of 0, -1 is negative, and twenty nines
    // overflow a 64-bit integer. A query string does not change the route, and climbing paths,
    // plain or percent-encoded, do not reach course.cfg.
    const struct {
        const char* chemin;
        int statut;
        const char* type;
    } cas[] = {
        {"/", 200, "text/html; charset=utf-8"},
        {"/api/classement", 200, "application/json; charset=utf-8"},
        {"/api/classement?depuis=3&x=<b>", 200, "application/json; charset=utf-8"},
        {"/?page=2", 200, "text/html; charset=utf-8"},
        {"/resultats", 200, "text/html; charset=utf-8"},
        {"/resultats/0.csv", 200, "text/csv; charset=windows-1252"},
        {"/resultats/1.csv", 404, "text/html; charset=utf-8"},
        {"/resultats/00.csv", 404, "text/html; charset=utf-8"},
        {"/resultats/-1.csv", 404, "text/html; charset=utf-8"},
        {"/resultats/99999999999999999999.csv", 404, "text/html; charset=utf-8"},
        {"/resultats/../course.cfg", 404, "text/html; charset=utf-8"},
        {"/resultats/%2e%2e/course.cfg", 404, "text/html; charset=utf-8"},
        {"/resultats/", 404, "text/html; charset=utf-8"},
        {"/course.cfg", 404, "text/html; charset=utf-8"},
        {"//etc/passwd", 404, "text/html; charset=utf-8"},
        {"/index.html", 404, "text/html; charset=utf-8"},
    };
    // The headers checked after the type are the same for the 200 and the 404 rows: an error page
    // carries the security policy too, and has a body.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.chemin);
        const ReponseHttp r = requete(course.port(), "GET", c.chemin);
        EXPECT_EQ(r.statut, c.statut);
        EXPECT_EQ(r.entete("content-type"), QByteArray(c.type));
        EXPECT_EQ(r.entete("x-content-type-options"), "nosniff");
        EXPECT_EQ(r.entete("cache-control"), "no-store");
        // Only the start of the policy is compared here; its script and style parts have their own
        // test, which needs the page's body to compute a hash.
        EXPECT_TRUE(r.entete("content-security-policy").startsWith("default-src 'self'"));
        EXPECT_FALSE(r.corps.isEmpty());
    }
    EXPECT_TRUE(requete(course.port(), "GET", "/course.cfg").corps.contains("Page introuvable"));

    // The event stream's head.
    ClientHttp flux(course.port());
    flux.envoyer_requete("GET", "/evenements");
    // Passing true stops the reading at the end of the headers. A stream's body goes on as long as
    // the connection, so waiting for a whole answer would not end normally.
    const ReponseHttp tete = flux.lire(true);
    EXPECT_EQ(tete.statut, 200);
    EXPECT_EQ(tete.entete("content-type"), "text/event-stream");
    EXPECT_EQ(tete.entete("cache-control"), "no-store");
    // The length of a stream is not known when its head is sent, so announcing one would make a
    // client stop reading early.
    EXPECT_TRUE(tete.entete("content-length").isEmpty());

    // A browser's way, through Qt's own client.
    const ReponseQt page = obtenir(course.port(), QStringLiteral("/"));
    EXPECT_EQ(page.statut, 200);
    EXPECT_EQ(page.type, "text/html; charset=utf-8");
    // The accented name checks the encoding as well as the content: the bytes have to be UTF-8, as
    // the Content-Type says, for the decoded text to match.
    EXPECT_TRUE(QString::fromUtf8(page.corps).contains(QStringLiteral("<h1 id=\"course\">Trophée</h1>")));
    const ReponseQt api = obtenir(course.port(), QStringLiteral("/api/classement"));
    EXPECT_EQ(api.statut, 200);
    EXPECT_EQ(json(api.corps).value(QStringLiteral("course")).toString(), QStringLiteral("Trophée"));
}

// Recomputes the script's hash from the page as received and looks for it in the header of the
// same answer, so changing the script without its hash, or the reverse, fails here.
TEST(ServeurHttp, LaPolitiqueDeSecuriteLaisseTournerLeScriptDeLaPageEtLuiSeul) {
    CourseEnDirect course;
    const ReponseHttp r = requete(course.port(), "GET", "/");
    ASSERT_EQ(r.statut, 200);
    // The page holds one script, and the policy names its hash.
    EXPECT_EQ(r.corps.count("<script"), 1);
    // 8 is the length of "<script>", so debut is the first byte after the tag. With no tag found
    // it would be -1 + 8 = 7, and with no closing tag fin is -1, which the assertion below
    // catches.
    const qsizetype debut = r.corps.indexOf("<script>") + 8;
    const qsizetype fin = r.corps.indexOf("</script>");
    ASSERT_GT(fin, debut);
    // A browser hashes the exact bytes between the two tags, line breaks and spaces included, then
    // compares in base64. Trimming or re-encoding the text here would give another hash.
    const QByteArray hache = QCryptographicHash::hash(r.corps.mid(debut, fin - debut), QCryptographicHash::Sha256).toBase64();
    const QByteArray politique = r.entete("content-security-policy");
    EXPECT_TRUE(politique.contains("script-src 'sha256-" + hache + "'")) << politique.constData();
    EXPECT_FALSE(politique.contains("script-src 'unsafe-inline'"));
    EXPECT_TRUE(politique.contains("style-src 'unsafe-inline'"));
    // Nothing is loaded from elsewhere.
    EXPECT_FALSE(r.corps.contains("http://"));
    EXPECT_FALSE(r.corps.contains("https://"));
    EXPECT_FALSE(r.corps.contains(" src="));
}

// Seven methods on three paths. The unknown path gets 405 as well and not 404, so the method is
// judged before the route.
TEST(ServeurHttp, SeulsGetEtHeadSontAcceptes) {
    CourseEnDirect course;
    for (const char* methode : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS", "TRACE", "BREW"}) {
        for (const char* chemin : {"/", "/api/classement", "/inconnu"}) {
            SCOPED_TRACE((QByteArray(methode) + ' ' + chemin).constData());
            const ReponseHttp r = requete(course.port(), methode, chemin);
            EXPECT_EQ(r.statut, 405);
            EXPECT_EQ(r.entete("allow"), "GET, HEAD");
            EXPECT_TRUE(r.corps.contains("Méthode non autorisée"));
        }
    }
    // A body is read and refused the same way, and the connection answers the next request.
    ClientHttp client(course.port());
    // Content-Length is the exact size of {"a": true}, 11 bytes. Were the body left unread, those
    // bytes would be taken for the start of the next request, and the GET sent after it would
    // fail.
    client.envoyer("POST /api/classement HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 11\r\n\r\n{\"a\": true}");
    EXPECT_EQ(client.lire().statut, 405);
    client.envoyer_requete("GET", "/api/classement");
    EXPECT_EQ(client.lire().statut, 200);
}

// Compares HEAD with a GET of the same path, for pages, JSON and the 404 page alike. It relies on
// the content not changing between the two requests: the passage is recorded once, before the
// loop.
TEST(ServeurHttp, HeadDonneLesEntetesDeGetSansLeCorps) {
    CourseEnDirect course;
    course.session->enregistrer_passage(12, 6000);
    for (const char* chemin : {"/", "/api/classement", "/resultats", "/inconnu"}) {
        SCOPED_TRACE(chemin);
        const ReponseHttp get = requete(course.port(), "GET", chemin);
        // HEAD then GET sent at once on one connection: the second answer starts right after the
        // first one's headers, so that no body came between them.
        ClientHttp client(course.port());
        client.envoyer(QByteArray("HEAD ") + chemin + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\nGET " + chemin
                       + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // A HEAD answer announces a length but sends no body, so the reader is told to stop after
        // the headers; otherwise it would take the next answer for the missing bytes.
        const ReponseHttp head = client.lire(true);
        EXPECT_EQ(head.statut, get.statut);
        EXPECT_EQ(head.entete("content-type"), get.entete("content-type"));
        // The length is that of the body GET would send, not 0.
        EXPECT_EQ(head.entete("content-length"), QByteArray::number(get.corps.size()));
        EXPECT_TRUE(head.corps.isEmpty());
        const ReponseHttp suivante = client.lire();
        EXPECT_EQ(suivante.statut, get.statut);
        EXPECT_EQ(suivante.corps, get.corps);
    }
}

TEST(ServeurHttp, UneRequeteMalformeeFermeSaConnexionSansGenerLesAutres) {
    CourseEnDirect course;
    // In turn: a lone word, a method without a target, another protocol, an empty target, and
    // binary data. The last needs an explicit length because it contains zero bytes, at which a
    // plain C string would end.
    for (const QByteArray& requete_malformee :
         {QByteArray("GARBAGE\r\n\r\n"), QByteArray("GET\r\n\r\n"), QByteArray("GET / FTP/1.1\r\n\r\n"),
          QByteArray("GET  \r\n\r\n"), QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n", 14)}) {
        // Percent-encoding keeps the binary case readable in a failure message.
        SCOPED_TRACE(requete_malformee.toPercentEncoding().constData());
        ClientHttp client(course.port());
        client.envoyer(requete_malformee);
        EXPECT_TRUE(client.fermee());
        // What the server says before closing, if anything, is left open; only a success is
        // excluded.
        EXPECT_FALSE(client.recus().startsWith("HTTP/1.1 200"));
    }
    EXPECT_EQ(requete(course.port(), "GET", "/api/classement").statut, 200);
    // The count falls through the event loop, a little after the sockets close, hence a wait and
    // not a direct comparison. It covers the connection of the valid request just above too.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return course.serveur->nbre_connexions() == 0; }, 3000));
}

TEST(ServeurHttp, DesEntetesTropGrandsFermentLaConnexion) {
    CourseEnDirect course;
    // The first two rows frame the bound on headers, between 15 and 17 KiB. The others show that
    // it holds without a line end ever coming, in the request line, and for a body: 1048576 is
    // 1024 × 1024, so that length is announced honestly and still refused.
    const struct {
        const char* cas;
        QByteArray requete;
        bool acceptee;
    } cas[] = {
        {"15 Kio d'en-tête", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: " + QByteArray(15 * 1024, 'a') + "\r\n\r\n", true},
        {"17 Kio d'en-tête", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: " + QByteArray(17 * 1024, 'a') + "\r\n\r\n", false},
        {"1 Mio d'en-tête", "GET / HTTP/1.1\r\nX-Long: " + QByteArray(1024 * 1024, 'a') + "\r\n\r\n", false},
        {"1 Mio sans fin de ligne", "GET / HTTP/1.1\r\nX-Long: " + QByteArray(1024 * 1024, 'a'), false},
        {"une ligne de requête de 20 Kio", "GET /" + QByteArray(20 * 1024, 'a') + " HTTP/1.1\r\n\r\n", false},
        {"un corps de 1 Mio", "POST / HTTP/1.1\r\nContent-Length: 1048576\r\n\r\n" + QByteArray(1024 * 1024, 'a'), false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        ClientHttp client(course.port());
        client.envoyer(c.requete);
        if (c.acceptee) {
            EXPECT_EQ(client.lire().statut, 200);
        } else {
            // The server lets the connection go, and the client sees it closed (under Wine, a
            // client's socket still sending when the server cuts it does not see the cut: the
            // server's side only is looked at there).
#ifndef Q_OS_WIN
            EXPECT_TRUE(client.fermee());
#endif
            // Waiting for zero also isolates the cases: the next one starts with no connection
            // left over from this one.
            EXPECT_TRUE(QTest::qWaitFor([&]() { return course.serveur->nbre_connexions() == 0; }, 3000));
            EXPECT_FALSE(client.recus().startsWith("HTTP/1.1 200"));
        }
    }
    // The server goes on serving.
    EXPECT_EQ(requete(course.port(), "GET", "/").statut, 200);
}

// Guards against counting again, at each read, bytes that are already buffered. A header line is
// 1007 or 1008 bytes, so 15 pieces make 15145 bytes in all and 17 make 17161. Counted twice, even
// the shorter request would go over the bound.
TEST(ServeurHttp, UneRequeteEnvoyeeParMorceauxEstCompteeUneFois) {
    CourseEnDirect course;
    // 1 KiB at a time, the server reading each piece before the next: 15 pieces make a request
    // under the bound, 17 one over it.
    for (const int morceaux : {15, 17}) {
        SCOPED_TRACE(morceaux);
        ClientHttp client(course.port());
        ASSERT_TRUE(client.connecte());
        client.envoyer("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        // The server may cut the connection before the last piece, so the loop stops as soon as
        // the socket is no longer connected.
        for (int i = 0; i < morceaux && client.socket().state() == QAbstractSocket::ConnectedState; ++i) {
            client.envoyer("X-" + QByteArray::number(i) + ": " + QByteArray(1000, 'a') + "\r\n");
            // Runs the event loop between two pieces, so that they reach the server as separate
            // reads and not as one block.
            QTest::qWait(5);
        }
        client.envoyer("\r\n");
        if (morceaux == 15) {
            EXPECT_EQ(client.lire().statut, 200);
        } else {
            EXPECT_TRUE(client.fermee());
            EXPECT_FALSE(client.recus().startsWith("HTTP/1.1 200"));
        }
    }
}

// The number of headers is bounded apart from their size, and the outcome differs: a proper 431
// answer comes first, then the connection closes.
TEST(ServeurHttp, TropDEntetesSontRefuses431) {
    CourseEnDirect course;
    // Builds n short lines with distinct names, so that they cannot be merged into one field. 500
    // of them weigh 8780 bytes, under the size bound; 1000 would weigh 17780 and hit it first.
    const auto entetes = [](int n) {
        QByteArray lignes;
        for (int i = 0; i < n; ++i)
            lignes += "X-Champ-" + QByteArray::number(i) + ": " + QByteArray::number(i) + "\r\n";
        return lignes;
    };
    // Host is one of them. (A thousand lines would pass the size bound first.)
    const struct {
        // Does not count Host, which the client adds: 63 gives 64 headers, the last number
        // accepted, and 64 gives 65, the first refused. The trace shows the total.
        int nbre;
        int statut;
    } cas[] = {{63, 200}, {64, 431}, {100, 431}, {500, 431}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nbre + 1);
        ClientHttp client(course.port());
        client.envoyer_requete("GET", "/api/classement", entetes(c.nbre));
        const ReponseHttp r = client.lire();
        EXPECT_EQ(r.statut, c.statut);
        if (c.statut == 431) {
            EXPECT_EQ(r.entete("connection"), "close");
            EXPECT_TRUE(client.fermee());
        }
    }
}

// Fills the server exactly: 8 addresses × 32 connections = 256, so the bound per address and the
// overall one are both reached and neither is passed.
TEST(ServeurHttp, LeNombreDeClientsEstBorne) {
    Reglages reglages;
    reglages.bornes.clients_maxi = 256;
    reglages.bornes.clients_par_adresse = 32;
    CourseEnDirect course({QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0")}, reglages);
    // 32 connections from each of 8 addresses.
    const auto adresse = [](int n) { return QHostAddress(QStringLiteral("127.0.0.%1").arg(n)); };
    std::vector<std::unique_ptr<ClientHttp>> clients;
    for (int i = 0; i < 256; ++i)
        clients.push_back(std::make_unique<ClientHttp>(course.port(), adresse(1 + i / 32)));
    ASSERT_TRUE(QTest::qWaitFor([&]() { return course.serveur->nbre_connexions() == 256; }, 10000));
    // The 257th is closed at once, from a ninth address too; the others stay and are answered.
    ClientHttp de_trop(course.port(), adresse(9));
    EXPECT_TRUE(de_trop.fermee());
    EXPECT_EQ(course.serveur->nbre_connexions(), 256);
    for (auto& client : clients)
        EXPECT_EQ(client->socket().state(), QAbstractSocket::ConnectedState);
    clients.front()->envoyer_requete("GET", "/api/classement");
    EXPECT_EQ(clients.front()->lire().statut, 200);
    // One leaves: a new one comes in.
    clients.pop_back();
    // The server has to notice the departure before the next client arrives; connecting sooner
    // could find it still full and be refused.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return course.serveur->nbre_connexions() == 255; }, 3000));
    ClientHttp nouveau(course.port(), adresse(9));
    nouveau.envoyer_requete("GET", "/");
    EXPECT_EQ(nouveau.lire().statut, 200);
}

// One client opening connections again and again (as a load tool does) takes its own places
// only: the phones are still served.
TEST(ServeurHttp, UnClientQuiOuvreSansCesseNePrendPasLaPlaceDesAutres) {
    CourseEnDirect course;
    const QHostAddress gourmand(QStringLiteral("127.0.0.2"));
    std::vector<std::unique_ptr<ClientHttp>> ouvertes;
    // Drops the sockets the server has closed and opens new ones up to 256, far more than one
    // address may hold, so that refused attempts are replaced at each call.
    const auto ouvrir_tout = [&]() {
        ouvertes.erase(std::remove_if(ouvertes.begin(), ouvertes.end(),
                                      [](const auto& c) { return c->socket().state() == QAbstractSocket::UnconnectedState; }),
                       ouvertes.end());
        while (ouvertes.size() < 256)
            ouvertes.push_back(std::make_unique<ClientHttp>(course.port(), gourmand));
    };
    ouvrir_tout();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return course.serveur->nbre_connexions() >= 32; }, 10000));
    // Leaves time for the surplus connections to be turned away before the other client starts
    // asking.
    QTest::qWait(200);
    int servies = 0;
    for (int i = 0; i < 35; ++i) {
        // The pressure is renewed before each of the 35 requests, so each competes with fresh
        // connection attempts, not only with those already settled.
        ouvrir_tout();
        QTest::qWait(5);
        if (requete(course.port(), "GET", "/api/classement").statut == 200)
            ++servies;
    }
    EXPECT_EQ(servies, 35);
    // 32 places for the greedy address, plus one for the last request's connection, which may not
    // have been taken off the count yet.
    EXPECT_LE(course.serveur->nbre_connexions(), 33);
}

// A client says whether the connection outlives the answer: HTTP/1.0 only with
// "Connection: keep-alive", HTTP/1.1 unless "Connection: close". A closed one is closed right after
// its answer, not at the idle timeout.
TEST(ServeurHttp, LaConnexionEstGardeeOuFermeeSelonLaVersionEtLEnTete) {
    CourseEnDirect course;
    // The two spellings of keep-alive check that the value is compared without regard to case. An
    // empty entry leaves the choice to the version's default.
    const struct {
        const char* version;
        const char* entete;
        bool gardee;
    } cas[] = {
        {"HTTP/1.0", "", false},
        {"HTTP/1.0", "Connection: keep-alive\r\n", true},
        {"HTTP/1.0", "Connection: Keep-Alive\r\n", true},
        {"HTTP/1.1", "", true},
        {"HTTP/1.1", "Connection: keep-alive\r\n", true},
        {"HTTP/1.1", "Connection: close\r\n", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE((QByteArray(c.version) + " " + c.entete).constData());
        // POST is there because a refusal follows the same rule: a 405 does not close a connection
        // the client asked to keep.
        for (const char* methode : {"GET", "HEAD", "POST"}) {
            SCOPED_TRACE(methode);
            ClientHttp client(course.port());
            client.envoyer(QByteArray(methode) + " /api/classement " + c.version + "\r\nHost: 127.0.0.1\r\n" + c.entete
                           + "\r\n");
            const ReponseHttp r = client.lire(QByteArray(methode) == "HEAD");
            EXPECT_EQ(r.statut, QByteArray(methode) == "POST" ? 405 : 200);
            EXPECT_EQ(r.entete("connection"), c.gardee ? "keep-alive" : "close");
            if (c.gardee) {
                // The header alone proves nothing; a second request on the same socket does. It
                // repeats the Connection line, which HTTP/1.0 needs each time to stay open.
                client.envoyer(QByteArray("GET /api/classement ") + c.version + "\r\nHost: 127.0.0.1\r\n" + c.entete + "\r\n");
                EXPECT_EQ(client.lire().statut, 200);
                EXPECT_EQ(client.socket().state(), QAbstractSocket::ConnectedState);
            } else {
                EXPECT_TRUE(client.fermee(1000));
            }
        }
    }
}

// Four clients share a 300 ms timeout: one that says nothing, one that stops in the middle of its
// headers, one already answered, and a stream. Only the stream is exempt.
TEST(ServeurHttp, UneConnexionInactiveEstFermeeMaisPasUnFlux) {
    Reglages reglages;
    reglages.bornes.inactivite = std::chrono::milliseconds(300);
    CourseEnDirect course({QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0")}, reglages);
    QElapsedTimer chrono;
    // Started before any connection opens, so the time measured cannot be shorter than the
    // server's own wait; the check for at least 300 ms then shows that the silent client was not
    // cut early.
    chrono.start();
    ClientHttp muet(course.port());
    ClientHttp partiel(course.port());
    partiel.envoyer("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    ClientHttp servi(course.port());
    servi.envoyer_requete("GET", "/api/classement");
    ClientHttp flux(course.port());
    flux.envoyer_requete("GET", "/evenements");
    EXPECT_EQ(servi.lire().statut, 200);
    EXPECT_EQ(flux.lire(true).statut, 200);

    EXPECT_TRUE(muet.fermee());
    EXPECT_GE(chrono.elapsed(), 300);
    EXPECT_TRUE(partiel.fermee());
    EXPECT_TRUE(servi.fermee());
    // The stream outlives several timeouts.
    QTest::qWait(1000);
    EXPECT_EQ(flux.socket().state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(course.serveur->nbre_flux(), 1);
}

// An event stream, written from its own thread, still takes its place among its address's
// connections until it ends: closed by its client, or by the server when the client sends
// anything on it.
TEST(ServeurHttp, UnFluxGardeSaPlaceJusquASaFin) {
    Reglages reglages;
    // Three is small enough to fill with streams alone, so the fourth connection is refused
    // because of them.
    reglages.bornes.clients_par_adresse = 3;
    CourseEnDirect course({QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0")}, reglages);
    const QHostAddress adresse(QStringLiteral("127.0.0.5"));
    std::vector<std::unique_ptr<ClientHttp>> flux;
    for (int i = 0; i < 3; ++i) {
        flux.push_back(std::make_unique<ClientHttp>(course.port(), adresse));
        flux.back()->envoyer_requete("GET", "/evenements");
        ASSERT_EQ(flux.back()->lire(true).statut, 200);
    }
    ASSERT_TRUE(QTest::qWaitFor([&]() { return course.serveur->nbre_flux() == 3; }, 3000));
    EXPECT_EQ(course.serveur->nbre_connexions(), 3);
    ClientHttp de_trop(course.port(), adresse);
    EXPECT_TRUE(de_trop.fermee());
    // The refusal concerns that address only: a request from elsewhere is still answered while the
    // three streams hold their places.
    EXPECT_EQ(requete(course.port(), "GET", "/api/classement").statut, 200);

    // Each stream gets the passage.
    course.session->enregistrer_passage(12, 4200);
    for (auto& client : flux)
        EXPECT_TRUE(QTest::qWaitFor([&]() { return client->recus().contains("\"dossard\":12"); }, 3000));

    // A request on a stream ends it; a client that leaves ends its own. Both places are free.
    flux[0]->envoyer_requete("GET", "/api/classement");
    // The request gets no answer of its own: nothing but events can be written on a stream, so the
    // server ends it.
    EXPECT_TRUE(flux[0]->fermee());
    flux[1].reset();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return course.serveur->nbre_flux() == 1; }, 3000));
    // Neither ending counts as an abandoned stream, whether the client left or sent something.
    EXPECT_EQ(course.serveur->nbre_flux_abandonnes(), 0u);
    // Streams and connections are counted apart, and a place is free only when the connection
    // count falls too. Going on after the stream count alone could have the next client refused.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return course.serveur->nbre_connexions() == 1; }, 3000));
    for (int i = 0; i < 2; ++i) {
        ClientHttp client(course.port(), adresse);
        client.envoyer_requete("GET", "/api/classement");
        EXPECT_EQ(client.lire().statut, 200);
    }
    // Ending the two others left the third stream untouched.
    EXPECT_EQ(flux[2]->socket().state(), QAbstractSocket::ConnectedState);
}

TEST(ServeurHttp, DesRequetesSuccessivesGardentLaConnexionOuverte) {
    Reglages reglages;
    // Twice the pause between two requests, which leaves a margin on a slow machine, while the
    // loop lasts about 1200 ms, three timeouts in all.
    reglages.bornes.inactivite = std::chrono::milliseconds(400);
    CourseEnDirect course({QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0")}, reglages);
    ClientHttp client(course.port());
    // Each complete request starts the idle time again: 6 requests 200 ms apart outlast it.
    for (int i = 0; i < 6; ++i) {
        client.envoyer_requete("GET", "/api/classement");
        EXPECT_EQ(client.lire().statut, 200);
        QTest::qWait(200);
    }
    EXPECT_EQ(client.socket().state(), QAbstractSocket::ConnectedState);
    // "Connection: close" is honoured.
    client.envoyer_requete("GET", "/", "Connection: close\r\n");
    EXPECT_EQ(client.lire().statut, 200);
    EXPECT_TRUE(client.fermee());
}

TEST(ServeurHttp, UnPortPrisEstDitEnFrancaisEtLArretFermeTout) {
    CourseEnDirect course;
    ASSERT_TRUE(course.serveur->en_marche());
    const quint16 port = course.port();
    ASSERT_NE(port, 0);
    EXPECT_TRUE(course.serveur->erreur().isEmpty());

    // A second server on the same session and clock, not started yet. Being declared after course,
    // it is destroyed before it, so the references it holds stay valid.
    ServeurResultats autre(*course.session, [&course]() { return course.maintenant; });
    EXPECT_FALSE(autre.en_marche());
    EXPECT_EQ(autre.port(), 0);
    // A failed start returns false, keeps the port at 0 and leaves a message naming the port asked
    // for.
    EXPECT_FALSE(autre.demarrer(port, QHostAddress::LocalHost));
    EXPECT_FALSE(autre.en_marche());
    EXPECT_EQ(autre.port(), 0);
    EXPECT_EQ(autre.erreur(), QStringLiteral("Le port %1 est déjà utilisé par un autre programme : choisissez-en un autre.").arg(port));

    // One ordinary connection and one stream are open at the stop, as both kinds have to be closed
    // by it.
    ClientHttp client(course.port());
    ClientHttp flux(course.port());
    flux.envoyer_requete("GET", "/evenements");
    ASSERT_EQ(flux.lire(true).statut, 200);
    // Makes sure the connection was made before the stop; otherwise finding it closed afterwards
    // would prove nothing.
    ASSERT_TRUE(client.connecte());
    course.serveur->arreter();
    EXPECT_FALSE(course.serveur->en_marche());
    EXPECT_EQ(course.serveur->port(), 0);
    EXPECT_TRUE(client.fermee());
    EXPECT_TRUE(flux.fermee());
    EXPECT_EQ(course.serveur->nbre_flux(), 0);

    // The port is free again.
    EXPECT_TRUE(autre.demarrer(port, QHostAddress::LocalHost));
    // The object whose start failed can be started again, and success clears its earlier error.
    // The request after it goes to the same port number, now held by this second server.
    EXPECT_TRUE(autre.erreur().isEmpty());
    EXPECT_EQ(requete(port, "GET", "/api/classement").statut, 200);
}

} // namespace
