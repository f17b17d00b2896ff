// The day's standings seen by the organiser: "Imprime Classement" between heats prints them
// (during a heat it still prints the heat's provisional ranking), and the end of the race names
// each category's podium.
#include "banc.h"

#include "noyau/planning.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassementJournee, EntreLesManchesPuisLesPodiumsDeLaFin) {
    Banc banc;
    TFenetre_Sprint& s = banc.sprint();
    course_deux_groupes_et_finale(banc);
    QPushButton* imprime = controle<QPushButton>(&s, "Boutton_imprime");

    const auto depart = [&](QTime heure) {
        banc.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), heure));
        controle<QPushButton>(&s, "Start")->click();
    };
    const auto arrivee = [&](const std::vector<std::pair<const char*, qint64>>& passages) {
        for (const auto& [dossard, ms] : passages)
            banc.passage(QString::fromLatin1(dossard), ms);
        banc.top(passages.back().second + 5000);
        controle<QPushButton>(&s, "Arrivee")->click();
        banc.stop(true);
    };

    // Before any heat has ended there are no standings to print.
    EXPECT_FALSE(imprime->isVisible());
    depart(QTime(10, 0, 0));
    arrivee({{"3", 60000}, {"1", 61000}, {"3", 120000}, {"1", 125000}, {"2", 130000}});

    // Between heats: the button offers the day's standings, and prints them.
    ASSERT_TRUE(imprime->isVisible());
    EXPECT_TRUE(imprime->toolTip().contains(QStringLiteral("classement de la journée"))) << imprime->toolTip().toStdString();
    imprime->click();
    EXPECT_EQ(banc.titres_imprimes().last(), QStringLiteral("Classement de la journée"));
    EXPECT_EQ(banc.feuilles.back()->lignes_page(1).mid(2),
              (QStringList{QStringLiteral("1 N° 3 Zoé Lefèvre Senior 1 point"),
                           QStringLiteral("2 N° 4 François Dupré Senior 4 points"),
                           QStringLiteral("1 N° 1 Hélène Marchal Junior 2 points"),
                           QStringLiteral("2 N° 2 Loïc Bérard Junior 3 points")}));
    // Kept as a PDF like every sheet.
    EXPECT_TRUE(banc.plateforme.documents_pdf.last().endsWith(QStringLiteral("Classement de la journée.pdf")))
        << banc.plateforme.documents_pdf.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(banc.plateforme.erreurs.isEmpty()) << banc.plateforme.erreurs.join('|').toStdString();

    // During the next heat it prints the heat's provisional ranking, as always.
    depart(QTime(10, 30, 0));
    ASSERT_TRUE(imprime->isVisible());
    EXPECT_TRUE(imprime->toolTip().contains(QStringLiteral("provisoire"))) << imprime->toolTip().toStdString();
    banc.passage(QStringLiteral("13"), 50000);
    imprime->click();
    EXPECT_TRUE(banc.titres_imprimes().last().startsWith(QStringLiteral("Classement provisoire Manche 1 Groupe B à ")))
        << banc.titres_imprimes().last().toStdString();
    arrivee({{"11", 52000}, {"12", 54000}, {"13", 101000}});

    // The final, the race's last heat.
    depart(QTime(11, 0, 0));
    arrivee({{"1", 40000}, {"3", 41000}, {"13", 42000}});
    ASSERT_EQ(banc.session.phase(), SessionCourse::Phase::Finie);

    // The summary names each category's podium (the final's riders first, then the riders it
    // left out by their group's points) before the heats and their files.
    const QString resume = controle<QLabel>(&s, "Label_fin_course")->text();
    const QStringList podiums{
        QStringLiteral("Senior : 1er N° 3 Zoé Lefèvre (2 points, Finale), 2e N° 13 Noé Gaëtan (3 points, Finale), "
                       "3e N° 12 Cédric Noël (3 points, Manche 1 Groupe B)"),
        QStringLiteral("Junior : 1er N° 1 Hélène Marchal (1 point, Finale), 2e N° 11 Maëlle Thébault (4 points, "
                       "Finale), 3e N° 2 Loïc Bérard (3 points, Manche 1 Groupe A)")};
    qsizetype avant = -1;
    for (const QString& podium : podiums) {
        const qsizetype ou = resume.indexOf(podium);
        EXPECT_GT(ou, avant) << podium.toStdString() << "\n dans : " << resume.toStdString();
        avant = ou;
    }
    EXPECT_LT(avant, resume.indexOf(QStringLiteral("Manche 1 Groupe A : « Classement Final Manche 1 Groupe A.pdf »")))
        << resume.toStdString();
    // The day's standings can still be printed for the prize-giving, from the summary (which
    // stands alone: "Imprime Classement" has gone with the heats).
    EXPECT_FALSE(imprime->isVisible());
    QPushButton* journee = controle<QPushButton>(&s, "Boutton_imprime_journee");
    EXPECT_TRUE(journee->isVisible());
    journee->click();
    EXPECT_EQ(banc.titres_imprimes().last(), QStringLiteral("Classement de la journée"));
    EXPECT_TRUE(banc.plateforme.erreurs.isEmpty()) << banc.plateforme.erreurs.join('|').toStdString();
}

} // namespace
