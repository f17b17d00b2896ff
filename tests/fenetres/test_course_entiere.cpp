/*
 * Runs one race from the first heat to the final through the race window's own buttons, then
 * checks what each stage leaves behind. Each stage feeds the next: a heat's passings become a
 * history file and a rewritten ranking, the rankings of both groups give the final its riders, and
 * the planning loses what has been run. The steps share one bench and one window, so their order
 * matters, and a heat cannot be moved or dropped without changing the expectations after it.
 */
#include "banc.h"

#include "noyau/planning.h"

#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

// A whole sprint race driven like an operator: two group heats, a computed final, the final.
TEST(CourseEntiere, DeuxGroupesUnCalculEtLaFinale) {
    Banc banc;
    TFenetre_Sprint& s = banc.sprint();
    const QString calcul = course_deux_groupes_et_finale(banc);

    // Runs one heat from start to finish. Passings are given in milliseconds in time order, and
    // the list must not be empty, because the last one sets the finish time.
    const auto manche = [&](QTime heure, const std::vector<std::pair<const char*, qint64>>& passages) {
        // The clock is set before Start because the start time is the first line of the heat's
        // history, such as 10:00:00.
        banc.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), heure));
        controle<QPushButton>(&s, "Start")->click();
        for (const auto& [dossard, ms] : passages)
            banc.passage(QString::fromLatin1(dossard), ms);
        // Moves on to five seconds after the last passing before the finish: heat 2 ends its
        // passings at 101000, so Arrivee is clicked at 106000.
        banc.top(passages.back().second + 5000);
        controle<QPushButton>(&s, "Arrivee")->click();
        banc.stop(true);
    };

    // Heat 1: rider 4 never completes a lap.
    ASSERT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 1 Groupe A"));
    manche(QTime(10, 0, 0), {{"3", 60000}, {"1", 61000}, {"3", 120000}, {"1", 125000}, {"2", 130000}});
    // The history holds hundredths of a second in order of arrival, so 60000 ms is written 6000.
    EXPECT_EQ(banc.octets(QStringLiteral("Historique Manche 1 Groupe A")),
              QByteArray("10:00:00\r\n3;6000\r\n1;6100\r\n3;12000\r\n1;12500\r\n2;13000\r\n"));
    // More laps rank first, then the earlier last passing: 3 and 1 both have two laps, at 120000
    // and 125000. Rider 4, without a lap, still gets the last rank. The last field is that rank.
    EXPECT_EQ(banc.octets(QStringLiteral("Groupe A")),
              octets_crlf({QStringLiteral("3;Quad;Senior;F;Zoé Lefèvre;450 cm3;1"),
                       QStringLiteral("1;Quad;Junior;M;Hélène Marchal;250 cm3;2"),
                       QStringLiteral("2;Quad;Junior;M;Loïc Bérard;250 cm3;3"),
                       QStringLiteral("4;Quad;Senior;M;François Dupré;450 cm3;4")}));
    EXPECT_EQ(banc.octets(NOM_FICHIER_PLANNING),
              octets_crlf({QStringLiteral("Manche 1 Groupe B;Groupe B"), calcul, QStringLiteral("Finale;Finale")}));

    // Heat 2: an unknown bib 77 is ranked, scored and written like the others.
    ASSERT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 1 Groupe B"));
    // Rider 13 alone has two laps; 11, 77 and 12 have one each and are separated by their times,
    // 52000, 53000 and 54000.
    manche(QTime(10, 30, 0), {{"13", 50000}, {"11", 52000}, {"77", 53000}, {"12", 54000}, {"13", 101000}});
    EXPECT_EQ(banc.octets(QStringLiteral("Historique Manche 1 Groupe B")),
              QByteArray("10:30:00\r\n13;5000\r\n11;5200\r\n77;5300\r\n12;5400\r\n13;10100\r\n"));
    EXPECT_EQ(banc.octets(QStringLiteral("Groupe B")),
              octets_crlf({QStringLiteral("13;Quad;Senior;M;Noé Gaëtan;450 cm3;1"),
                       QStringLiteral("11;Quad;Junior;F;Maëlle Thébault;250 cm3;2"),
                       QStringLiteral("77;Quad;Inconnue;Inconnu;Inconnu;Inconnue;3"),
                       QStringLiteral("12;Quad;Senior;M;Cédric Noël;450 cm3;4")}));
    // The planning on disk starts with the computation line in front of the final.
    EXPECT_EQ(banc.octets(NOM_FICHIER_PLANNING), octets_crlf({calcul, QStringLiteral("Finale;Finale")}));
    // The final was composed between the two heats from the rewritten rankings.
    EXPECT_EQ(banc.octets(QStringLiteral("Finale")),
              octets_crlf({QStringLiteral("3;Quad;Senior;F;Zoé Lefèvre;450 cm3;0"),
                       QStringLiteral("13;Quad;Senior;M;Noé Gaëtan;450 cm3;0"),
                       QStringLiteral("1;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
                       QStringLiteral("11;Quad;Junior;F;Maëlle Thébault;250 cm3;0")}));

    // The final.
    ASSERT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Finale"));
    EXPECT_TRUE(banc.plateforme.informations.endsWith(QStringLiteral("Dossard N°: 77 pilote \"Inconnu\"")));
    // Set before the final is run, since the message comes up while manche() is still working; a
    // check after it would see the window already reset.
    banc.plateforme.a_l_information = [&](const QString& texte) {
        // While "La course est finie." is on screen the race display is still there.
        if (texte == QStringLiteral("La course est finie.")) {
            EXPECT_TRUE(controle<QGroupBox>(&s, "Groupe_Chono")->isVisible());
        }
    };
    manche(QTime(11, 0, 0), {{"1", 40000}, {"3", 41000}, {"13", 42000}});
    EXPECT_EQ(banc.octets(QStringLiteral("Historique Finale")),
              QByteArray("11:00:00\r\n1;4000\r\n3;4100\r\n13;4200\r\n"));
    // Rider 11 has no passing in the final and is ranked last, and the ranks replace the zeros of
    // the composition.
    EXPECT_EQ(banc.octets(QStringLiteral("Finale")),
              octets_crlf({QStringLiteral("1;Quad;Junior;M;Hélène Marchal;250 cm3;1"),
                       QStringLiteral("3;Quad;Senior;F;Zoé Lefèvre;450 cm3;2"),
                       QStringLiteral("13;Quad;Senior;M;Noé Gaëtan;450 cm3;3"),
                       QStringLiteral("11;Quad;Junior;F;Maëlle Thébault;250 cm3;4")}));
    EXPECT_EQ(banc.octets(NOM_FICHIER_PLANNING), QByteArray()); // exists, zero bytes

    // The printed sheets, in order.
    EXPECT_EQ(banc.titres_imprimes(),
              (QStringList{QStringLiteral("Classement Final Manche 1 Groupe A"),
                           QStringLiteral("Classement Final Manche 1 Groupe B"), QStringLiteral("Composition Finale"),
                           QStringLiteral("Classement Final Finale")}));
    const QStringList premiere = banc.feuilles.at(0)->lignes_page(1);
    EXPECT_EQ(premiere.at(0), QStringLiteral("Trophée des Écureuils"));
    // mid(4) runs to the end of the page, so an extra line fails too. MT is the best lap: rider 1
    // has laps of 61 and 64 seconds, hence 00:01:01.00.
    EXPECT_EQ(premiere.mid(4),
              (QStringList{QStringLiteral("1 N° 3 Zoé Lefèvre 2 Tours (MT: 00:01:00.00) 1 point"),
                           QStringLiteral("2 N° 1 Hélène Marchal 2 Tours (MT: 00:01:01.00) 2 points"),
                           QStringLiteral("3 N° 2 Loïc Bérard 1 Tour (MT: 00:02:10.00) 3 points"),
                           QStringLiteral("4 N° 4 François Dupré 0 Tour 4 points")}));
    EXPECT_EQ(premiere.at(2), QStringLiteral("Meilleur Tour de la manche : Dossard N° 3 en 00:01:00.00"));

    // "La course est finie." last, then the start-up look with the menus enabled, the race's
    // summary alone, with its button for the day's standings.
    EXPECT_EQ(banc.plateforme.messages.last(), QStringLiteral("I: La course est finie."));
    EXPECT_TRUE(banc.plateforme.erreurs.isEmpty()) << banc.plateforme.erreurs.join('|').toStdString();
    // Only direct children are checked; the running-race label and the child holding
    // Groupe_fin_course are left out.
    for (QWidget* enfant : s.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (enfant != controle<QLabel>(&s, "affichage_course_en_cours") && !enfant->isAncestorOf(controle<QWidget>(&s, "Groupe_fin_course"))) {
            EXPECT_FALSE(enfant->isVisible()) << enfant->objectName().toStdString();
        }
    }
    EXPECT_TRUE(controle<QWidget>(&s, "Groupe_fin_course")->isVisible());
    EXPECT_TRUE(controle<QWidget>(&s, "Boutton_imprime_journee")->isVisible());
    // The two heats and the final make three; the computation line is not counted.
    EXPECT_TRUE(controle<QLabel>(&s, "Label_fin_course")->text().contains(QStringLiteral("3 manches courues")))
        << controle<QLabel>(&s, "Label_fin_course")->text().toStdString();
    EXPECT_TRUE(controle<QAction>(&s, "Course_a_lancer")->isEnabled());
    EXPECT_TRUE(controle<QAction>(&s, "Creer1")->isEnabled());
    EXPECT_EQ(banc.session.etat().pilotes.nbre_pilotes(), 0);
    EXPECT_FALSE(controle<QTimer>(&s, "Timer1")->isActive());
}

} // namespace
