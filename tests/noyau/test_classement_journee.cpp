// The day's standings: read from the entrants files of the heats ended, category by category,
// a later stage (a final) before the riders it left out, then the fewest points; their sheet
// "Classement de la journée" and the podium of each category.
#include "noyau/classement_journee.h"
#include "noyau/feuille_classement.h"
#include "noyau/fichiers_durables.h"
#include "support/canevas_enregistreur.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Two groups of three riders (Junior and Senior mixed), two heats each, then a final of the
// best two of each group. The files as the ends of heats left them: by total, fewest first.
struct JourneeDeCourse : ::testing::Test {
    QTemporaryDir dossier;

    JourneeDeCourse() {
        ecrire(QStringLiteral("Groupe A"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;2"),
                                            QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;4"),
                                            QStringLiteral("21;Quad;Junior;M;Cédric Noël;450 cm3;6")});
        ecrire(QStringLiteral("Groupe B"), {QStringLiteral("30;Quad;Junior;M;Paul Émery;250 cm3;2"),
                                            QStringLiteral("31;Quad;Senior;F;Léa Brun;450 cm3;4"),
                                            QString(),
                                            QStringLiteral("32;Quad;Junior;M;Marc Roux;250 cm3;5")});
        // The final's totals start from 0 (a composed file): one heat run.
        ecrire(QStringLiteral("Finale"), {QStringLiteral("30;Quad;Junior;M;Paul Émery;250 cm3;1"),
                                          QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;2"),
                                          QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;3"),
                                          QStringLiteral("31;Quad;Senior;F;Léa Brun;450 cm3;4")});
    }
    QString rep() const { return dossier.path() + QLatin1Char('/'); }
    void ecrire(const QString& nom, const QStringList& lignes) const { reecrire_fichier(rep() + nom, lignes); }

    static ResultatsManche manche(const QString& nom, const QString& engages) {
        return {nom, QStringLiteral("Classement Final ") + nom, QString(), QString(), engages, TEMPS_SANS_TOUR, QString()};
    }
    static QList<ResultatsManche> qualifications() {
        return {manche(QStringLiteral("A Manche 1"), QStringLiteral("Groupe A")),
                manche(QStringLiteral("B Manche 1"), QStringLiteral("Groupe B")),
                manche(QStringLiteral("A Manche 2"), QStringLiteral("Groupe A")),
                manche(QStringLiteral("B Manche 2"), QStringLiteral("Groupe B"))};
    }
};

LigneJournee ligne(int rang, qint32 dossard, const char* nom, const char* categorie, qint32 total, const char* manche) {
    return {rang, dossard, QString::fromUtf8(nom), QString::fromUtf8(categorie), total, QString::fromUtf8(manche)};
}

} // namespace

TEST_F(JourneeDeCourse, LesQualificationsRangentChaqueCategorieParTotal) {
    const ClassementJournee classement = classement_journee(rep(), qualifications());
    EXPECT_TRUE(classement.fichiers_illisibles.isEmpty());
    // Across the groups, the fewest points first; equal totals in the order of the files.
    EXPECT_EQ(classement.categories,
              (QList<CategorieJournee>{
                  {QStringLiteral("Junior"),
                   {ligne(1, 12, "Hélène Marchal", "Junior", 2, "A Manche 2"),
                    ligne(2, 30, "Paul Émery", "Junior", 2, "B Manche 2"),
                    ligne(3, 32, "Marc Roux", "Junior", 5, "B Manche 2"),
                    ligne(4, 21, "Cédric Noël", "Junior", 6, "A Manche 2")}},
                  {QStringLiteral("Senior"),
                   {ligne(1, 7, "Zoé Lefèvre", "Senior", 4, "A Manche 2"),
                    ligne(2, 31, "Léa Brun", "Senior", 4, "B Manche 2")}}}));
}

TEST_F(JourneeDeCourse, LesFinalistesPassentDevantCeuxQueLaFinaleALaissesEtFontLePodium) {
    QList<ResultatsManche> manches = qualifications();
    manches << manche(QStringLiteral("Finale"), QStringLiteral("Finale"));
    const ClassementJournee classement = classement_journee(rep(), manches);
    ASSERT_EQ(classement.categories.size(), 2);
    // 32 has fewer points (5, in his group) than 12 in the final (3 + …): the final comes first
    // all the same, its own totals deciding between its riders.
    EXPECT_EQ(classement.categories[0].lignes,
              (QList<LigneJournee>{ligne(1, 30, "Paul Émery", "Junior", 1, "Finale"),
                                   ligne(2, 12, "Hélène Marchal", "Junior", 3, "Finale"),
                                   ligne(3, 32, "Marc Roux", "Junior", 5, "B Manche 2"),
                                   ligne(4, 21, "Cédric Noël", "Junior", 6, "A Manche 2")}));
    EXPECT_EQ(podium(classement.categories[0]), classement.categories[0].lignes.mid(0, 3));
    // Fewer than three riders: the podium has them all.
    EXPECT_EQ(podium(classement.categories[1]),
              (QList<LigneJournee>{ligne(1, 7, "Zoé Lefèvre", "Senior", 2, "Finale"),
                                   ligne(2, 31, "Léa Brun", "Senior", 4, "Finale")}));
}

TEST_F(JourneeDeCourse, UnFichierIllisibleEstDitEtUneAncienneListeNeCompteRien) {
    QList<ResultatsManche> manches{manche(QStringLiteral("A Manche 1"), QStringLiteral("Groupe A")),
                                   manche(QStringLiteral("C Manche 1"), QStringLiteral("Groupe C")),
                                   // A heat listed by an older version: no entrants file.
                                   manche(QStringLiteral("B Manche 1"), QString())};
    const ClassementJournee classement = classement_journee(rep(), manches);
    ASSERT_EQ(classement.fichiers_illisibles.size(), 1);
    EXPECT_TRUE(classement.fichiers_illisibles[0].startsWith(QStringLiteral("« Groupe C » : ")))
        << classement.fichiers_illisibles[0].toStdString();
    ASSERT_EQ(classement.categories.size(), 2);
    EXPECT_EQ(classement.categories[0].lignes.size(), 2);
    EXPECT_EQ(classement.categories[1].lignes.size(), 1);
    EXPECT_TRUE(classement_journee(rep(), {}).vide());
}

TEST_F(JourneeDeCourse, LaFeuilleDeLaJourneeListeLesCategoriesLUneApresLAutre) {
    QList<ResultatsManche> manches = qualifications();
    manches << manche(QStringLiteral("Finale"), QStringLiteral("Finale"));
    const TableauPilotes pilotes = pilotes_journee(classement_journee(rep(), manches));
    DonneesFeuille d;
    d.nom_course = QStringLiteral("Trophée");
    d.type_course = QStringLiteral("Endurance");
    d.nom_manche = QStringLiteral("Finale");
    d.nature = NatureFeuille::Journee;
    d.pilotes = &pilotes;
    d.liste_categories_genres = {QString(), QStringLiteral("M"), QStringLiteral("Junior")};
    EXPECT_EQ(titre_feuille(d), QStringLiteral("Classement de la journée"));
    EXPECT_EQ(nom_fichier_pdf(titre_feuille(d)), QStringLiteral("Classement de la journée.pdf"));

    CanevasEnregistreur canevas;
    imprimer_feuille(canevas, d);
    EXPECT_TRUE(canevas.fautes.isEmpty());
    // One page: no best lap, no page per category or genre; the rank within the category.
    ASSERT_EQ(canevas.nbre_pages(), 1);
    EXPECT_EQ(canevas.lignes_page(1),
              (QStringList{QStringLiteral("Trophée"), QStringLiteral("Classement de la journée"),
                           QStringLiteral("1 N° 30 Paul Émery Junior 1 point"),
                           QStringLiteral("2 N° 12 Hélène Marchal Junior 3 points"),
                           QStringLiteral("3 N° 32 Marc Roux Junior 5 points"),
                           QStringLiteral("4 N° 21 Cédric Noël Junior 6 points"),
                           QStringLiteral("1 N° 7 Zoé Lefèvre Senior 2 points"),
                           QStringLiteral("2 N° 31 Léa Brun Senior 4 points")}));
}
