// The race written from a draw: the stages of a key, the planning, the files, the checker.
#include "noyau/composition.h"
#include "noyau/engages.h"
#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "noyau/historique.h"
#include "noyau/plan_tirage.h"
#include "noyau/planning.h"
#include "noyau/verification.h"
#include "support/fichiers_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>

namespace {

OptionsTirage options_par_defaut(bool repechage) {
    OptionsTirage options;
    options.repechage = repechage;
    return options;
}

// The stages of the README's table, under the window's default counts (8 per group, 10 per
// quarter-final, 12 per semi-final, 15 in the final).
TEST(PlanTirage, EtapesSelonLeNombreDePilotes) {
    struct Cas {
        int pilotes;
        bool repechage;
        const char* resume;
    };
    const Cas cas[] = {
        {8, false, "1 groupe (8) ; finale (8)"},
        {15, false, "2 groupes (8, 7) ; finale (15)"},
        {19, false, "3 groupes (7, 6, 6) ; 2 demi-finales (9, 10) ; finale (15 : 7 + 8)"},
        {19, true, "3 groupes (7, 6, 6) ; 2 demi-finales (9, 10) ; repêchage (6 pour 2 places) ; finale (15 : 6 + 7 + 2)"},
        {30, false, "4 groupes (8, 8, 7, 7) ; 3 quarts de finale (10, 10, 10) ; 2 demi-finales (12, 12 : 8 + 8 + 8) ; "
                    "finale (15 : 8 + 7)"},
        // Last-chance heats of at most 8, like the groups: each gives one place at least.
        {30, true, "4 groupes (8, 8, 7, 7) ; 3 quarts de finale (10, 10, 10) ; 2 repêchages (5, 5 pour 4 places) ; "
                   "2 demi-finales (12, 12 : 7 + 7 + 6 + 2 + 2) ; 2 repêchages (5, 6 pour 2 places) ; "
                   "finale (15 : 7 + 6 + 1 + 1)"},
        {60, false, "8 groupes (8, 8, 8, 8, 7, 7, 7, 7) ; 6 quarts de finale (10, 10, 10, 10, 10, 10) ; "
                    "2 demi-finales (12, 12 : 4 + 4 + 4 + 4 + 4 + 4) ; finale (15 : 8 + 7)"},
        {60, true, "8 groupes (8, 8, 8, 8, 7, 7, 7, 7) ; 6 quarts de finale (10, 10, 10, 10, 10, 10) ; "
                   "6 repêchages (7, 7, 7, 7, 7, 7 pour 6 places) ; "
                   "2 demi-finales (12, 12 : 3 + 3 + 3 + 3 + 3 + 3 + 1 + 1 + 1 + 1 + 1 + 1) ; "
                   "2 repêchages (5, 6 pour 2 places) ; finale (15 : 7 + 6 + 1 + 1)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.pilotes);
        const OptionsTirage options = options_par_defaut(c.repechage);
        const QList<int> groupes = tailles_groupes(c.pilotes, options.pilotes_par_groupe);
        const QList<EtapeTirage> etapes = etapes_cle(groupes, options);
        EXPECT_EQ(resume_etapes(groupes, etapes), QString::fromUtf8(c.resume));
        // Every stage is fed whole: its riders are those taken straight plus the last-chance places.
        for (qsizetype e = 1; e < etapes.size(); ++e) {
            int pris = etapes.at(e).places_repechage;
            for (const int n : etapes.at(e).pris)
                pris += n;
            EXPECT_EQ(pris, etapes.at(e).nbre_pilotes());
            for (qsizetype h = 0; h < etapes.at(e).pris.size(); ++h)
                EXPECT_LE(etapes.at(e).pris.at(h), etapes.at(e - 1).tailles.at(h));
        }
    }
}

TEST(PlanTirage, EtapesAuxLimites) {
    OptionsTirage options = options_par_defaut(true);
    // A key of one rider goes to a final of one; no rider, no stage.
    EXPECT_EQ(resume_etapes({1}, etapes_cle({1}, options)), QStringLiteral("1 groupe (1) ; finale (1)"));
    EXPECT_TRUE(etapes_cle({}, options).isEmpty());
    EXPECT_TRUE(etapes_cle({0, 0}, options).isEmpty());
    // A final larger than two semi-finals takes every semi-finalist: no last-chance heat.
    options.pilotes_finale = 30;
    options.pilotes_demi = 12;
    const QList<EtapeTirage> etapes = etapes_cle({8, 8, 8, 8}, options);
    ASSERT_EQ(etapes.size(), 3);
    EXPECT_EQ(etapes.at(2).places_repechage, 0);
    EXPECT_EQ(etapes.at(2).pris, QList<int>({12, 12}));
}

// ---------------------------------------------------------------------------------------
// The race written

Pilote engage(qint32 dossard, const QString& discipline, const QString& categorie) {
    return pilote_engage(dossard, discipline, categorie, QStringLiteral("M"), QStringLiteral("Pilote %1").arg(dossard),
                         QStringLiteral("450"), 0);
}

GroupeTire groupe(const QString& discipline, const QString& cle, const QString& lettre, qint32 premier, int nombre) {
    GroupeTire g{discipline, cle, lettre, {}};
    for (int i = 0; i < nombre; ++i)
        g.pilotes << engage(premier + i, discipline, cle);
    return g;
}

class CourseEcrite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        rep = dossier.path() + QLatin1Char('/');
    }
    QTemporaryDir dossier;
    QString rep;
};

TEST_F(CourseEcrite, PlanningDesManchesPuisDesEtapes) {
    // Quad Junior (19 riders in three groups) and Moto Senior (3 riders), two qualifying heats,
    // the second in a new draw; an empty group is left out.
    OptionsTirage options = options_par_defaut(true);
    options.manches_qualificatives = 2;
    options.manche2_inverse = false;
    const QList<GroupeTire> groupes{groupe("Quad", "Junior", "A", 1, 7), groupe("Quad", "Junior", "B", 8, 6),
                                    groupe("Quad", "Junior", "C", 14, 6), groupe("Moto", "Senior", "A", 30, 3),
                                    groupe("Moto", "Senior", "B", 40, 0)};
    const CourseTiree course = preparer_course_tiree(rep, groupes, options, 2026);
    EXPECT_EQ(course.fichiers_groupes, QStringList({"Quad Junior A", "Quad Junior B", "Quad Junior C", "Moto Senior A"}));
    const QString tirage = champ_ordre_depart(OrdreDepart::NouveauTirage, 20262);
    EXPECT_EQ(course.planning,
              QStringList({
                  "Quad Junior A Manche 1;Quad Junior A;" + champ_ordre_depart(OrdreDepart::Tirage, 0),
                  "Quad Junior B Manche 1;Quad Junior B;" + champ_ordre_depart(OrdreDepart::Tirage, 0),
                  "Quad Junior C Manche 1;Quad Junior C;" + champ_ordre_depart(OrdreDepart::Tirage, 0),
                  "Moto Senior A Manche 1;Moto Senior A;" + champ_ordre_depart(OrdreDepart::Tirage, 0),
                  "Quad Junior A Manche 2;Quad Junior A;" + tirage,
                  "Quad Junior B Manche 2;Quad Junior B;" + tirage,
                  "Quad Junior C Manche 2;Quad Junior C;" + tirage,
                  "Moto Senior A Manche 2;Moto Senior A;" + tirage,
                  "Calcul;Demi-finale;Quad Junior Demi-finale;Quad Junior A;Quad Junior B;Quad Junior C;7+6+6 en 2",
                  "Quad Junior Demi-finale 1;Quad Junior Demi-finale 1",
                  "Quad Junior Demi-finale 2;Quad Junior Demi-finale 2",
                  "Calcul Repêchage;Repêchage;Quad Junior Repêchage Finale;Quad Junior Demi-finale 1;"
                  "Quad Junior Demi-finale 2;6+7",
                  "Quad Junior Repêchage Finale;Quad Junior Repêchage Finale",
                  "Calcul;Finale;Quad Junior Finale;Quad Junior Demi-finale 1;Quad Junior Demi-finale 2;"
                  "Quad Junior Repêchage Finale;6+7 puis 2",
                  "Quad Junior Finale;Quad Junior Finale",
                  "Calcul;Finale;Moto Senior Finale;Moto Senior A;3",
                  "Moto Senior Finale;Moto Senior Finale",
              }));
    EXPECT_TRUE(defauts_planning(course.planning).isEmpty()) << defauts_planning(course.planning).join('\n').toStdString();
    // Nothing is written before ecrire_course_tiree.
    EXPECT_TRUE(QDir(rep).entryList(QDir::Files).isEmpty());
}

// The written race runs: its files and planning pass the checker, and its computation lines,
// run in planning order over rankings that are the files as they stand, give every heat its
// entrants file with the riders the stages say.
TEST_F(CourseEcrite, LaCourseEcriteSeCourtEtPasseLeVerificateur) {
    for (const bool repechage : {false, true}) {
        SCOPED_TRACE(repechage);
        QTemporaryDir autre;
        rep = autre.path() + QLatin1Char('/');
        const OptionsTirage options = options_par_defaut(repechage);
        QList<GroupeTire> groupes;
        const QList<int> tailles = tailles_groupes(30, options.pilotes_par_groupe);
        qint32 dossard = 1;
        for (int g = 0; g < tailles.size(); ++g) {
            groupes << groupe("Quad", "Open", lettre_groupe(g), dossard, tailles.at(g));
            dossard += tailles.at(g);
        }
        const CourseTiree course = preparer_course_tiree(rep, groupes, options, 7);
        ecrire_course_tiree(rep, course);
        reecrire_fichier(rep + QStringLiteral("course.cfg"),
                         {QStringLiteral("Open"), rep + QStringLiteral("Liste"), rep, QStringLiteral("Sprint")});
        reecrire_fichier(rep + QStringLiteral("Liste"), {ligne_engage(engage(1, "Quad", "Open"))});
        const RapportVerification rapport = verifier_course(rep + QStringLiteral("course.cfg"));
        EXPECT_TRUE(rapport.constats.isEmpty()) << rapport.texte().toStdString();
        EXPECT_EQ(lire_planning(rep), course.planning);

        QList<int> taille_manches; // riders of each heat, in running order
        for (const QString& ligne : course.planning) {
            if (est_ligne_calcul(ligne)) {
                LigneCalcul calcul_lu = lire_ligne_calcul(ligne);
                TableauPilotes pilotes;
                calcul(rep, calcul_lu, pilotes, nullptr);
                continue;
            }
            const QString fichier = rep + lire_ligne_manche(ligne).fichier_engages;
            ASSERT_TRUE(QFileInfo::exists(fichier)) << ligne.toStdString();
            taille_manches << static_cast<int>(lire_lignes(fichier).size());
        }
        // 4 groups × 3 heats, 3 quarter-finals of 10, (two last-chance heats), 2 semi-finals of 12,
        // (two last-chance heats), a final of 15.
        const QList<int> attendu = repechage ? QList<int>{8, 8, 7, 7, 8, 8, 7, 7, 8, 8, 7, 7, 10, 10, 10, 5, 5, 12, 12, 5, 6, 15}
                                             : QList<int>{8, 8, 7, 7, 8, 8, 7, 7, 8, 8, 7, 7, 10, 10, 10, 12, 12, 15};
        EXPECT_EQ(taille_manches, attendu);
    }
}

// Whatever the entrants and the counts, no heat of the written race has more riders than asked
// for its kind (a group or a last-chance heat: "Nbre de pilotes par groupe"; a quarter-final, a
// semi-final, the final: their own count), and every file a computation line composes is the
// entrants file of a heat: no sheet is printed of riders that no heat runs.
TEST_F(CourseEcrite, AucuneMancheNeDepasseLaTailleDemandee) {
    struct Cas {
        int pilotes;
        int par_groupe;
        bool repechage;
    };
    const Cas cas[] = {
        {21, 8, true}, {30, 8, true}, {60, 8, false}, {60, 8, true}, {60, 4, true},
        {100, 6, true}, {19, 10, true}, {150, 8, true}, {13, 3, true}, {200, 12, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.pilotes << " pilotes, " << c.par_groupe << " par groupe, repêchage "
                                        << c.repechage);
        QTemporaryDir autre;
        rep = autre.path() + QLatin1Char('/');
        OptionsTirage options = options_par_defaut(c.repechage);
        options.pilotes_par_groupe = c.par_groupe;
        options.manches_qualificatives = 1;
        QList<GroupeTire> groupes;
        const QList<int> tailles = tailles_groupes(c.pilotes, options.pilotes_par_groupe);
        qint32 dossard = 1;
        for (int g = 0; g < tailles.size(); ++g) {
            groupes << groupe("Quad", "Open", lettre_groupe(g), dossard, tailles.at(g));
            dossard += tailles.at(g);
        }
        const CourseTiree course = preparer_course_tiree(rep, groupes, options, 11);
        ecrire_course_tiree(rep, course);

        QStringList fichiers_des_manches;
        QStringList composes;
        for (const QString& ligne : course.planning)
            if (!est_ligne_calcul(ligne))
                fichiers_des_manches << lire_ligne_manche(ligne).fichier_engages;
        for (const QString& ligne : course.planning) {
            if (est_ligne_calcul(ligne)) {
                LigneCalcul calcul_lu = lire_ligne_calcul(ligne);
                composes << fichiers_produits(calcul_lu);
                TableauPilotes pilotes;
                calcul(rep, calcul_lu, pilotes, nullptr);
                continue;
            }
            const LigneManche manche = lire_ligne_manche(ligne);
            const qsizetype taille = lire_lignes(rep + manche.fichier_engages).size();
            const QString& nom = manche.nom_manche;
            const int maxi = nom.contains(QStringLiteral(" Repêchage ")) || nom.contains(QStringLiteral(" Manche "))
                ? options.pilotes_par_groupe
                : nom.contains(QStringLiteral(" Quart de finale")) ? options.pilotes_quart
                : nom.contains(QStringLiteral(" Demi-finale"))    ? options.pilotes_demi
                                                                  : options.pilotes_finale;
            EXPECT_GE(taille, 1) << nom.toStdString();
            EXPECT_LE(taille, maxi) << nom.toStdString();
        }
        for (const QString& fichier : std::as_const(composes))
            EXPECT_TRUE(fichiers_des_manches.contains(fichier)) << fichier.toStdString() << " n'est couru par aucune manche";
    }
}

TEST_F(CourseEcrite, CeQueLEcritureRemplacerait) {
    const QList<GroupeTire> groupes{groupe("Quad", "Open", "A", 1, 4), groupe("Quad", "Open", "B", 5, 4)};
    const CourseTiree course = preparer_course_tiree(rep, groupes, options_par_defaut(false), 1);
    EXPECT_TRUE(remplacements_tirage(rep, course).vide());
    // An empty planning (a race run to its end) and group files of a draw never run hold nothing
    // to lose.
    reecrire_fichier(chemin_planning(rep), {});
    ecrire_fichiers_groupes(rep, course.groupes);
    EXPECT_TRUE(remplacements_tirage(rep, course).vide());

    // A race run there: heats still to come, points written back to a group file and to the
    // final's, passages, a final ranking's copies, the list of the heats ended.
    reecrire_fichier(chemin_planning(rep), {QStringLiteral("Calcul;F;F;A;B;2"), QStringLiteral("Finale;F"),
                                            QStringLiteral("Autre;G")});
    Pilote avec_points = engage(5, "Quad", "Open");
    avec_points.points = 3;
    reecrire_fichier(rep + QStringLiteral("Quad Open B"), {ligne_engage(avec_points)});
    reecrire_fichier(rep + QStringLiteral("Quad Open Finale"), {ligne_engage(avec_points)});
    reecrire_fichier(chemin_fichier_historique(rep, QStringLiteral("Quad Open A Manche 2")), {QStringLiteral("10:00:00")});
    reecrire_fichier(rep + QStringLiteral("Classement Final Quad Open A Manche 1.pdf"), {QStringLiteral("%PDF")});
    reecrire_fichier(rep + QStringLiteral("Classement Final Quad Open A Manche 1.csv"), {QStringLiteral("Pos.")});
    reecrire_fichier(rep + QStringLiteral("Résultats des manches.txt"), {QStringLiteral("Quad Open A Manche 1;t;h;c")});
    // A file that the new race never writes stays out of it.
    reecrire_fichier(rep + QStringLiteral("Moto Open A"), {ligne_engage(avec_points)});

    const RemplacementsTirage r = remplacements_tirage(rep, course);
    EXPECT_EQ(r.elements,
              QStringList({QStringLiteral("le planning « Planning Courses.txt », qui a encore 2 manches à courir"),
                           QStringLiteral("les points des fichiers des pilotes « Quad Open B » et « Quad Open Finale »"),
                           QStringLiteral("les passages de la manche « Quad Open A Manche 2 » (son historique)"),
                           QStringLiteral("le classement final de la manche « Quad Open A Manche 1 » (PDF, page et tableau)"),
                           QStringLiteral("la liste des manches courues « Résultats des manches.txt »")}));
    const QStringList fichiers = {NOM_FICHIER_PLANNING,
                                  QStringLiteral("Quad Open B"),
                                  QStringLiteral("Quad Open Finale"),
                                  QStringLiteral("Classement Final Quad Open A Manche 1.pdf"),
                                  QStringLiteral("Classement Final Quad Open A Manche 1.csv"),
                                  nom_fichier_historique(QStringLiteral("Quad Open A Manche 2")),
                                  QStringLiteral("Résultats des manches.txt")};
    EXPECT_EQ(r.fichiers, fichiers);

    // Kept aside whole, under their own names, in a folder named after the draw's date and time.
    const QDateTime date(QDate(2026, 12, 16), QTime(10, 42, 5));
    const QString dossier_tirage = dossier_avant_tirage(rep, date);
    EXPECT_EQ(dossier_tirage, QStringLiteral("Avant le tirage du 2026-12-16 10-42-05"));
    QHash<QString, QByteArray> avant;
    for (const QString& nom : fichiers)
        avant.insert(nom, octets_du_fichier(rep + nom));
    deplacer_dans_dossier(rep, dossier_tirage, r.fichiers);
    for (const QString& nom : fichiers) {
        EXPECT_FALSE(QFileInfo::exists(rep + nom)) << nom.toStdString();
        EXPECT_EQ(octets_du_fichier(rep + dossier_tirage + QLatin1Char('/') + nom), avant.value(nom)) << nom.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(rep + QStringLiteral("Moto Open A")));
    // A second draw in the same second keeps its files apart.
    EXPECT_EQ(dossier_avant_tirage(rep, date), QStringLiteral("Avant le tirage du 2026-12-16 10-42-05 (2)"));
    EXPECT_TRUE(remplacements_tirage(rep, course).vide());
}

TEST_F(CourseEcrite, CourseImpossibleRefuseeSansRienEcrire) {
    // Two keys whose files differ only by a character a file name cannot hold.
    const QList<GroupeTire> groupes{groupe("Quad", "Jr/M", "A", 1, 3), groupe("Quad", "Jr_M", "A", 10, 3)};
    EXPECT_THROW(preparer_course_tiree(rep, groupes, options_par_defaut(false), 1), ErreurFormat);
    // Every rider taken out: no race to write.
    EXPECT_THROW(preparer_course_tiree(rep, {groupe("Quad", "Open", "A", 1, 0)}, options_par_defaut(false), 1), ErreurFormat);
    EXPECT_TRUE(QDir(rep).entryList(QDir::Files).isEmpty());
}

} // namespace
