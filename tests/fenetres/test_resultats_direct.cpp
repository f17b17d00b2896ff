// "Affichage" > "Résultats en direct…": the web server started and stopped from its window,
// its addresses with their QR codes, and the public display's corner.
#include "banc.h"
#include "port_libre.h"

#include "fenetres/code_qr.h"
#include "fenetres/fenetre_affichage_public.h"
#include "fenetres/fenetre_resultats_direct.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLineEdit>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// The status line and body of a GET of `chemin` on the loopback, waiting two seconds at most.
QByteArray obtenir(quint16 port, const char* chemin) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(2000))
        return {};
    socket.write(QByteArray("GET ") + chemin + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray reponse;
    QElapsedTimer temps;
    temps.start();
    while (temps.elapsed() < 2000 && socket.state() == QAbstractSocket::ConnectedState) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        socket.waitForReadyRead(20);
        reponse += socket.readAll();
    }
    return reponse + socket.readAll();
}

TEST(ResultatsDirect, DemarrerArreterEtLesAdresses) {
    Banc banc;
    TFenetre_Sprint& s = banc.sprint();
    banc.montrer();
    controle<QAction>(&s, "Resultats_direct1")->trigger();
    auto* fenetre = fenetre_nommee<TFenetre_resultats_direct>("Fenetre_resultats_direct");
    ASSERT_NE(fenetre, nullptr);
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_FALSE(fenetre->isModal()); // the bib entry keeps its keys
    QSpinBox* port = controle<QSpinBox>(fenetre, "Edit_port");
    EXPECT_EQ(port->value(), 8080);
    QLabel* etat = controle<QLabel>(fenetre, "Label_etat");
    EXPECT_EQ(etat->text(), QStringLiteral("Le serveur est arrêté : aucune page n'est servie."));

    const quint16 libre = demarrer_sur_port_libre(fenetre);
    EXPECT_EQ(etat->text(), QStringLiteral("Le serveur fonctionne sur le port %1. Adresses à ouvrir sur un téléphone :").arg(libre));
    EXPECT_EQ(banc.plateforme.reglages.value(TFenetre_resultats_direct::cle_port).toInt(), libre);
    EXPECT_FALSE(controle<QSpinBox>(fenetre, "Edit_port")->isEnabled());
    // Every address is a link with its QR code.
    const QStringList adresses = TFenetre_resultats_direct::adresses(libre);
    ASSERT_FALSE(adresses.isEmpty());
    QStringList liens;
    int codes = 0;
    for (QLabel* label : controle<QWidget>(fenetre, "Groupe_adresses")->findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("<a href=")))
            liens << label->text();
        else if (!label->pixmap().isNull())
            ++codes;
    }
    EXPECT_EQ(liens.size(), adresses.size());
    EXPECT_EQ(codes, adresses.size());
    EXPECT_TRUE(liens.first().contains(adresses.first()));
    // The public display shows the first one in its corner.
    auto* affichage = fenetre_nommee<TFenetre_affichage_public>("Fenetre_affichage_public");
    ASSERT_NE(affichage, nullptr);
    QLabel* coin = controle<QLabel>(affichage, "Label_adresse_directe");
    EXPECT_FALSE(coin->isHidden());
    EXPECT_TRUE(coin->text().endsWith(adresses.first()));
    // The pages are served.
    EXPECT_TRUE(obtenir(libre, "/api/classement").startsWith("HTTP/1.1 200"));

    cliquer(fenetre, "Boutton_arreter");
    EXPECT_EQ(etat->text(), QStringLiteral("Le serveur est arrêté : aucune page n'est servie."));
    EXPECT_TRUE(coin->isHidden());
    EXPECT_TRUE(obtenir(libre, "/").isEmpty());

    // A port already taken: said, and the server stays stopped.
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::Any, 0));
    port->setValue(occupant.serverPort());
    cliquer(fenetre, "Boutton_demarrer");
    EXPECT_EQ(etat->text(), QStringLiteral("Le serveur n'a pas pu démarrer sur le port %1. Le port %1 est déjà utilisé par "
                                           "un autre programme : choisissez-en un autre. Changez le port, puis cliquez à "
                                           "nouveau sur « Démarrer ».")
                                .arg(occupant.serverPort()));
    EXPECT_TRUE(controle<QPushButton>(fenetre, "Boutton_demarrer")->isEnabled());
    EXPECT_TRUE(coin->isHidden());
    fenetre->close();
}

// The program dies during a heat while the live results are served and the public display is
// open; started again, "Reprise" of the race brings both back as they were.
TEST(ResultatsDirect, LaRepriseRelanceLeServeurEtLAffichageCommeIlsEtaient) {
    const struct {
        bool serveur;
        bool plein_ecran;
    } cas[] = {{true, true}, {false, false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.serveur);
        BancTroisPilotes b;
        TFenetre_Sprint& s = b.sprint();
        quint16 libre = port_libre();
        b.plateforme.reglages.insert(TFenetre_resultats_direct::cle_port, libre);
        if (c.serveur) {
            controle<QAction>(&s, "Resultats_direct1")->trigger();
            libre = demarrer_sur_port_libre(fenetre_nommee<TFenetre_resultats_direct>("Fenetre_resultats_direct"));
            ASSERT_NE(libre, 0);
            ASSERT_TRUE(obtenir(libre, "/api/classement").startsWith("HTTP/1.1 200"));
        }
        controle<QAction>(&s, c.plein_ecran ? "Plein_ecran1" : "Affichage_public1")->trigger();
        ASSERT_TRUE(fenetre_nommee<TFenetre_affichage_public>("Fenetre_affichage_public")->isVisible());

        // Killed: no window closed, nothing stopped in order.
        b.relancer_programme();
        EXPECT_EQ(fenetre_nommee<TFenetre_affichage_public>("Fenetre_affichage_public")->isVisible(), false);
        EXPECT_TRUE(obtenir(libre, "/").isEmpty());

        b.montrer();
        b.reprendre(b.rep() + QStringLiteral("course.cfg"));
        ASSERT_EQ(b.session.phase(), SessionCourse::Phase::EnCours);
        auto* affichage = fenetre_nommee<TFenetre_affichage_public>("Fenetre_affichage_public");
        EXPECT_TRUE(affichage->isVisible());
        EXPECT_EQ(affichage->isFullScreen(), c.plein_ecran);
        EXPECT_TRUE(controle<QAction>(&b.sprint(), "Affichage_public1")->isChecked());
        const QByteArray page = obtenir(libre, "/api/classement");
        if (c.serveur) {
            EXPECT_TRUE(page.startsWith("HTTP/1.1 200"));
            EXPECT_TRUE(QString::fromUtf8(page).contains(QStringLiteral("Hélène Marchal")));
            // The display gives the address again.
            EXPECT_FALSE(controle<QLabel>(affichage, "Label_adresse_directe")->isHidden());
        } else {
            EXPECT_TRUE(page.isEmpty());
        }
        EXPECT_EQ(focus_apres_dialogue(&b.sprint()), controle<QLineEdit>(&b.sprint(), "saisie_dossard"));
        EXPECT_TRUE(b.plateforme.messages.isEmpty()) << b.plateforme.messages.join(QLatin1Char('\n')).toStdString();
    }
}

// The public display's last passages in rows of large type, with the riders' names; once the
// race is over, it says so under the race's name.
TEST(ResultatsDirect, LAffichagePublicMontreLesPassagesEnGrandEtLaFinDeLaCourse) {
    BancTroisPilotes b;
    TFenetre_Sprint& s = b.sprint();
    b.passage(QStringLiteral("21"), 125000);
    b.passage(QStringLiteral("7"), 126000);
    controle<QAction>(&s, "Affichage_public1")->trigger();
    auto* affichage = fenetre_nommee<TFenetre_affichage_public>("Fenetre_affichage_public");
    affichage->resize(1920, 1080);
    QApplication::processEvents();
    QLabel* passages = controle<QLabel>(affichage, "Label_derniers_passages");
    EXPECT_EQ(passages->text(),
              QStringLiteral("N° 7  Zoé Lefèvre  00:02:06.00       N° 21  Cédric Noël  00:02:05.00\n"
                             "N° 12  Hélène Marchal  00:01:59.00       N° 7  Zoé Lefèvre  00:01:01.00\n"
                             "N° 12  Hélène Marchal  00:01:00.00"));
    EXPECT_FALSE(controle<QLabel>(affichage, "Label_titre_passages")->isHidden());
    // Large type (the ranking's, at 30 riders, is about 30 pixels), and every row whole.
    EXPECT_GE(passages->font().pixelSize(), 36);
    const QFontMetrics mesure(passages->font());
    for (const QString& rangee : passages->text().split(QLatin1Char('\n')))
        EXPECT_LE(mesure.horizontalAdvance(rangee), passages->contentsRect().width()) << rangee.toStdString();
    EXPECT_LE(passages->sizeHint().height(), passages->height());

    // The end of the only heat: the race is over.
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(true);
    ASSERT_EQ(b.session.phase(), SessionCourse::Phase::Finie);
    QApplication::processEvents();
    ATTENDRE_EQ(controle<QLabel>(affichage, "Label_chrono")->text(), QStringLiteral("Course terminée"));
    EXPECT_EQ(controle<QLabel>(affichage, "Label_course")->text(), QStringLiteral("Trophée"));
    EXPECT_EQ(passages->text(), QString());
    EXPECT_TRUE(controle<QLabel>(affichage, "Label_titre_passages")->isHidden());
}

// The QR code's picture: a quiet zone of four modules, the three finder patterns in the
// corners they belong to, none in the fourth.
TEST(ResultatsDirect, ImageDuCodeQr) {
    const int k = 3;
    const QImage image = image_code_qr(QStringLiteral("http://192.168.1.20:8080/"), k);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), image.height());
    const int modules = image.width() / k - 8;
    EXPECT_EQ((modules - 21) % 4, 0) << modules; // 21, 25, 29… modules by version
    const auto noir = [&](int x, int y) { return qGray(image.pixel((x + 4) * k + 1, (y + 4) * k + 1)) < 128; };
    for (int i = 0; i < image.width(); ++i) {
        EXPECT_EQ(qGray(image.pixel(i, 0)), 255);
        EXPECT_EQ(qGray(image.pixel(0, i)), 255);
    }
    // A finder pattern: a dark ring of 7, a light ring, a dark 3 × 3 centre.
    const auto chercheur = [&](int x0, int y0) {
        return noir(x0, y0) && noir(x0 + 6, y0 + 6) && !noir(x0 + 1, y0 + 1) && noir(x0 + 3, y0 + 3) && noir(x0 + 2, y0 + 4);
    };
    EXPECT_TRUE(chercheur(0, 0));
    EXPECT_TRUE(chercheur(modules - 7, 0));
    EXPECT_TRUE(chercheur(0, modules - 7));
    EXPECT_FALSE(chercheur(modules - 7, modules - 7));
    // The same text, the same picture.
    EXPECT_EQ(image, image_code_qr(QStringLiteral("http://192.168.1.20:8080/"), k));
}

// On a scaled screen the code keeps its size in the program's units and is drawn with whole
// device pixels per module (sharp, never stretched by the screen).
TEST(ResultatsDirect, CodeQrNetAChaqueEchelle) {
    const QString adresse = QStringLiteral("http://192.168.1.20:8080/");
    const QSize logique = image_code_qr(adresse, 4).size();
    for (const qreal densite : {1.0, 1.5, 2.0}) {
        const QPixmap image = pixmap_code_qr(adresse, 4, densite);
        EXPECT_EQ(image.deviceIndependentSize().toSize(), logique) << densite;
        EXPECT_EQ(image.toImage(), image_code_qr(adresse, qRound(4 * densite))) << densite;
    }
}

} // namespace
