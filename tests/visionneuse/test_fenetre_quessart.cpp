#include "noyau/fichiers_durables.h"
#include "support/fichiers_test.h"
#include "visionneuse/fenetre_quessart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

namespace {

const QString donnees = QStringLiteral(VISIONNEUSE_DONNEES);
// How long a change of the file may take to reach the window: the watcher's notification,
// the window's short wait for the end of the burst, a missing folder looked for every second.
constexpr int DELAI_MAX_MS = 5000;

// The viewer on a comparison file of a temporary folder, seen through its widgets.
class Visionneuse : public ::testing::Test {
protected:
    QString chemin() const { return dossier.filePath(QStringLiteral("Comparatif.csv")); }
    void installer_fixture(const QString& nom) {
        ASSERT_TRUE(QFile::copy(donnees + QLatin1Char('/') + nom, chemin()));
    }
    // The race window's way of writing the file: a whole-file rewrite renamed over the old
    // one.
    void reecrire(const QStringList& lignes) const { reecrire_fichier(chemin(), lignes); }

    void ouvrir() { ouvrir(chemin()); }
    void ouvrir(const QString& fichier) {
        fenetre = std::make_unique<TFenetre_Quessart>(fichier);
        fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    }

    QChart* graphique() const { return fenetre->findChild<QChartView*>(QStringLiteral("Graphique_tours"))->chart(); }
    QTableWidget* tableau() const { return fenetre->findChild<QTableWidget*>(QStringLiteral("Tableau_tours")); }
    QLabel* message() const { return fenetre->findChild<QLabel*>(QStringLiteral("Label_message")); }
    // The message's text, its unbreakable spaces read as spaces.
    QString texte_message() const { return message()->text().replace(QChar::Nbsp, QLatin1Char(' ')); }
    bool message_affiche() const { return message()->isVisible(); }
    bool comparatif_affiche() const { return tableau()->isVisible() && !message_affiche(); }

    template <class Serie>
    QList<Serie*> series() const {
        QList<Serie*> liste;
        for (QAbstractSeries* s : graphique()->series())
            if (s->type() == (std::is_same_v<Serie, QScatterSeries> ? QAbstractSeries::SeriesTypeScatter
                                                                      : QAbstractSeries::SeriesTypeLine))
                liste.append(static_cast<Serie*>(s));
        return liste;
    }
    QStringList noms_des_lignes() const {
        QStringList noms;
        for (QLineSeries* l : series<QLineSeries>())
            noms << l->name();
        return noms;
    }

    QStringList entetes_colonnes() const {
        QStringList textes;
        for (int c = 0; c < tableau()->columnCount(); ++c)
            textes << tableau()->horizontalHeaderItem(c)->text();
        return textes;
    }
    QStringList entetes_lignes() const {
        QStringList textes;
        for (int r = 0; r < tableau()->rowCount(); ++r)
            textes << tableau()->verticalHeaderItem(r)->text();
        return textes;
    }
    // A row of the table: its cells' texts, a best lap written "*text*".
    QStringList ligne_tableau(int r) const {
        QStringList textes;
        for (int c = 0; c < tableau()->columnCount(); ++c) {
            const QTableWidgetItem* cellule = tableau()->item(r, c);
            const QString texte = cellule ? cellule->text() : QStringLiteral("<aucune>");
            textes << (cellule && cellule->font().bold() ? QStringLiteral("*%1*").arg(texte) : texte);
        }
        return textes;
    }

    // The table's columns all in view beside the chart, none cut.
    bool tableau_entier_en_vue() const {
        QApplication::processEvents();
        return tableau()->viewport()->width() >= tableau()->horizontalHeader()->length();
    }

    // Waits until `condition` holds; false when it still does not after DELAI_MAX_MS.
    static bool attendre(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, DELAI_MAX_MS); }

    QTemporaryDir dossier;
    std::unique_ptr<TFenetre_Quessart> fenetre;
};

QList<QPointF> points(const QXYSeries* serie) {
    return serie->points();
}

// ---------------------------------------------------------------------------------------
// What the window shows

TEST_F(Visionneuse, TroisPilotesAuxToursInegaux) {
    installer_fixture(QStringLiteral("trois_pilotes.csv"));
    ouvrir();
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Quessart — Comparatif.csv"));
    ASSERT_TRUE(comparatif_affiche());

    // One line per rider, the laps at 0 left out.
    const QList<QLineSeries*> lignes = series<QLineSeries>();
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(noms_des_lignes(), (QStringList{"N° 12", "N° 7", "N° 45"}));
    EXPECT_EQ(points(lignes.at(0)),
              (QList<QPointF>{{1, 6523}, {2, 6487}, {3, 6431}, {4, 6502}, {5, 6398}, {6, 6455}}));
    EXPECT_EQ(points(lignes.at(1)), (QList<QPointF>{{1, 7000}, {2, 6911}, {3, 6874}, {4, 6874}, {5, 7120}}));
    EXPECT_EQ(points(lignes.at(2)), (QList<QPointF>{{1, 7412}, {2, 7190}, {3, 7655}}));
    // Each best lap starred in its rider's colour; rider 7's tie goes to the earlier lap.
    const QList<QScatterSeries*> etoiles = series<QScatterSeries>();
    ASSERT_EQ(etoiles.size(), 3);
    EXPECT_EQ(points(etoiles.at(0)), (QList<QPointF>{{5, 6398}}));
    EXPECT_EQ(points(etoiles.at(1)), (QList<QPointF>{{3, 6874}}));
    EXPECT_EQ(points(etoiles.at(2)), (QList<QPointF>{{2, 7190}}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(etoiles.at(i)->color(), lignes.at(i)->color());

    // The time axis is labelled in the program's time form, laps on whole numbers.
    const QList<QAbstractAxis*> axes_temps = graphique()->axes(Qt::Vertical);
    ASSERT_EQ(axes_temps.size(), 1);
    auto* axe_temps = qobject_cast<QCategoryAxis*>(axes_temps.first());
    ASSERT_NE(axe_temps, nullptr);
    EXPECT_EQ(axe_temps->categoriesLabels(),
              (QStringList{"00:01:02.00", "00:01:04.00", "00:01:06.00", "00:01:08.00", "00:01:10.00",
                           "00:01:12.00", "00:01:14.00", "00:01:16.00", "00:01:18.00"}));

    // The table: one column per rider, one row per lap, empty for a lap not ridden.
    EXPECT_EQ(entetes_colonnes(), (QStringList{"N° 12", "N° 7", "N° 45"}));
    EXPECT_EQ(entetes_lignes(), (QStringList{"Tour 1", "Tour 2", "Tour 3", "Tour 4", "Tour 5", "Tour 6"}));
    EXPECT_EQ(ligne_tableau(0), (QStringList{"00:01:05.23", "00:01:10.00", "00:01:14.12"}));
    EXPECT_EQ(ligne_tableau(1), (QStringList{"00:01:04.87", "00:01:09.11", "*00:01:11.90*"}));
    EXPECT_EQ(ligne_tableau(2), (QStringList{"00:01:04.31", "*00:01:08.74*", "00:01:16.55"}));
    EXPECT_EQ(ligne_tableau(3), (QStringList{"00:01:05.02", "00:01:08.74", ""}));
    EXPECT_EQ(ligne_tableau(4), (QStringList{"*00:01:03.98*", "00:01:11.20", ""}));
    EXPECT_EQ(ligne_tableau(5), (QStringList{"00:01:04.55", "", ""}));
    EXPECT_NE(tableau()->item(4, 0)->background(), tableau()->item(3, 0)->background());
    EXPECT_TRUE(tableau_entier_en_vue());
}

TEST_F(Visionneuse, InfobulleAuSurvolDUnPoint) {
    installer_fixture(QStringLiteral("trois_pilotes.csv"));
    ouvrir();
    auto* vue = fenetre->findChild<QChartView*>(QStringLiteral("Graphique_tours"));
    // The mouse moved onto the place of a lap on the chart, from a little to its left.
    const auto survoler = [&](QPointF tour, QAbstractSeries* serie) {
        const QPointF dans_graphique = graphique()->mapToPosition(tour, serie);
        const QPoint place = vue->mapFromScene(graphique()->mapToScene(dans_graphique));
        QTest::mouseMove(vue->viewport(), place - QPoint(40, 0));
        QTest::mouseMove(vue->viewport(), place);
    };

    survoler({4, 6874}, series<QLineSeries>().at(1));
    ASSERT_TRUE(attendre([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Dossard 7\nTour 4 : 00:01:08.74"));
    // The star of a best lap.
    survoler({5, 6398}, series<QLineSeries>().at(0));
    ASSERT_TRUE(attendre([] { return QToolTip::text().startsWith(QStringLiteral("Dossard 12")); }));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Dossard 12\nTour 5 : 00:01:03.98\nMeilleur tour"));

    // Away from every line, over the empty top of the chart: the tooltip goes.
    QTest::mouseMove(vue->viewport(), vue->mapFromScene(graphique()->mapToScene(
                                          graphique()->mapToPosition(QPointF(5, 7750), series<QLineSeries>().at(0)))));
    EXPECT_TRUE(attendre([] { return !QToolTip::isVisible(); }));
}

TEST_F(Visionneuse, EnTeteSeulEtColonneIntituleeZero) {
    reecrire({QStringLiteral("12;0;7;")});
    ouvrir();
    ASSERT_TRUE(comparatif_affiche());
    EXPECT_EQ(noms_des_lignes(), (QStringList{"N° 12", "N° 0", "N° 7"}));
    for (QLineSeries* l : series<QLineSeries>())
        EXPECT_TRUE(l->points().isEmpty());
    EXPECT_TRUE(series<QScatterSeries>().isEmpty());
    EXPECT_TRUE(graphique()->title().contains(QStringLiteral("aucun tour")));
    EXPECT_EQ(entetes_colonnes(), (QStringList{"N° 12", "N° 0", "N° 7"}));
    EXPECT_EQ(tableau()->rowCount(), 0);
}

TEST_F(Visionneuse, FichierVideSansPilote) {
    ecrire_octets(chemin(), QByteArray());
    ouvrir();
    ASSERT_TRUE(message_affiche());
    EXPECT_TRUE(texte_message().startsWith(QStringLiteral("Le fichier de comparaison ne contient aucun pilote.")));
}

// ---------------------------------------------------------------------------------------
// Following the file

TEST_F(Visionneuse, SuitChaqueReecritureDuFichier) {
    reecrire({QStringLiteral("12;7;"), QStringLiteral("6523;7000;"), QStringLiteral("6487;0;")});
    ouvrir();
    ASSERT_EQ(series<QLineSeries>().size(), 2);

    // Each rewrite replaces the watched file by another one: the window must keep following.
    reecrire({QStringLiteral("12;7;45;"), QStringLiteral("6523;7000;7412;")});
    ASSERT_TRUE(attendre([&] { return series<QLineSeries>().size() == 3; }));
    EXPECT_EQ(entetes_colonnes(), (QStringList{"N° 12", "N° 7", "N° 45"}));

    reecrire({QStringLiteral("31;"), QStringLiteral("6000;"), QStringLiteral("5900;"), QStringLiteral("6100;")});
    ASSERT_TRUE(attendre([&] { return series<QLineSeries>().size() == 1; }));
    EXPECT_EQ(points(series<QLineSeries>().first()), (QList<QPointF>{{1, 6000}, {2, 5900}, {3, 6100}}));
    EXPECT_EQ(ligne_tableau(1), QStringList{"*00:00:59.00*"});

    // Written in place (an editor), not renamed.
    ecrire_octets(chemin(), QByteArray("31;\r\n6000;\r\n"));
    ASSERT_TRUE(attendre([&] { return tableau()->rowCount() == 1; }));
}

TEST_F(Visionneuse, MessageTantQueLeFichierEstIllisiblePuisLaComparaison) {
    // No file yet: the window says so and waits for it.
    ouvrir();
    ASSERT_TRUE(message_affiche());
    EXPECT_TRUE(texte_message().contains(QStringLiteral("Fichier « %1 » introuvable").arg(QDir::toNativeSeparators(chemin()))))
        << texte_message().toStdString();

    reecrire({QStringLiteral("12;7;"), QStringLiteral("6523;7000;"), QStringLiteral("6487;")});
    ASSERT_TRUE(attendre([&] { return texte_message().contains(QStringLiteral("ligne 3 « 6487; » : 1 valeur au lieu de 2")); }))
        << texte_message().toStdString();
    EXPECT_TRUE(message_affiche());

    reecrire({QStringLiteral("12;7;45;"), QStringLiteral("6523;7000;7412;"), QStringLiteral("6487;0;7190;")});
    ASSERT_TRUE(attendre([&] { return comparatif_affiche(); }));
    EXPECT_EQ(series<QLineSeries>().size(), 3);
    EXPECT_TRUE(tableau_entier_en_vue());

    QFile::remove(chemin());
    ASSERT_TRUE(attendre([&] { return message_affiche(); }));
    EXPECT_TRUE(texte_message().contains(QStringLiteral("introuvable")));
}

TEST_F(Visionneuse, DossierCreeApresLOuverture) {
    // The program's folder does not exist before the first comparison.
    const QString sous_dossier = dossier.filePath(QStringLiteral("Trelvane"));
    const QString fichier = sous_dossier + QStringLiteral("/Comparatif.csv");
    ouvrir(fichier);
    ASSERT_TRUE(message_affiche());

    ASSERT_TRUE(QDir().mkdir(sous_dossier));
    reecrire_fichier(fichier, {QStringLiteral("12;"), QStringLiteral("6523;")});
    ASSERT_TRUE(attendre([&] { return comparatif_affiche(); }));
    EXPECT_EQ(points(series<QLineSeries>().first()), (QList<QPointF>{{1, 6523}}));

    // From then on the folder is watched: the next comparison follows at once.
    reecrire_fichier(fichier, {QStringLiteral("12;"), QStringLiteral("6523;"), QStringLiteral("6400;")});
    ASSERT_TRUE(attendre([&] { return tableau()->rowCount() == 2; }));
}

} // namespace
