#include "banc_configuration.h"

#include "noyau/planning.h"

#include <gtest/gtest.h>

namespace {

// An endurance race prepared in the configuration window, then run to its end in the race
// window, as the organiser and the operator do it.
TEST(CourseEnduranceConfiguree, PrepareeLanceeEtCourue) {
    BancConfiguration b;
    ASSERT_TRUE(b.dossier.isValid());
    b.installer_imprimante();
    TFenetre_Sprint& s = b.sprint();
    TFenetre_Configuration& c = b.config();

    // The organiser's entrants list, kept outside the race's folder.
    QTemporaryDir inscriptions;
    const QString engages = inscriptions.filePath(QStringLiteral("inscrits.csv"));
    const QByteArray octets_engages = fichier({QStringLiteral("1;Endurance;Junior;M;Hélène Marchal;250 cm3;0"),
                                               QStringLiteral("2;Endurance;Senior;F;Zoé Lefèvre;450 cm3;0"),
                                               QStringLiteral("3;Endurance;Junior;F;Maëlle Thébault;250 cm3;0"),
                                               QStringLiteral("4;Endurance;Senior;M;François Dupré;450 cm3;0")});
    ecrire_octets(engages, octets_engages);
    b.montrer();

    // "Configuration" > "Création / Modification": a two-heat endurance race, saved, the
    // entrants copied into the working directory.
    const QString cfg = b.rep() + QStringLiteral("24 heures.cfg");
    const bool ouverte = pendant_modal(c, [&]() { controle<QAction>(&s, "Creer1")->trigger(); }, [&]() {
        b.creer(QStringLiteral("24 heures"), engages, b.dossier.path());
        cliquer(&c, "boutton_endurance");
        b.taper_nbre_manches(QStringLiteral("2"));
        b.plateforme.reponses_choix.push_back(cfg);
        b.plateforme.reponses_questions.push_back(true);
        cliquer(&c, "Boutton_enregistrer");
    });
    ASSERT_TRUE(ouverte);
    EXPECT_EQ(b.plateforme.noms_proposes, QStringList{QStringLiteral("24 heures.cfg")});
    EXPECT_EQ(b.plateforme.questions.size(), 1);
    EXPECT_EQ(b.octets(QStringLiteral("24 heures.cfg")),
              fichier({QStringLiteral("24 heures"), engages, QDir::toNativeSeparators(b.rep()), QStringLiteral("Endurance")}));
    EXPECT_EQ(b.octets(NOM_FICHIER_PLANNING),
              QByteArray("24 heures Manche N\xB0" "1;Liste des engag\xE9s\r\n24 heures Manche N\xB0" "2;Liste des engag\xE9s\r\n"));
    EXPECT_EQ(b.octets(QStringLiteral("Liste des engagés")), octets_engages);

    // "Lancement Course" > "Lancement", Confirmer.
    b.lancer_course(cfg);
    const auto manche = [&](QTime heure, const std::vector<std::pair<const char*, qint64>>& passages) {
        b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), heure));
        controle<QPushButton>(&s, "Start")->click();
        for (const auto& [dossard, ms] : passages)
            b.passage(QString::fromLatin1(dossard), ms);
        b.top(passages.back().second + 5000);
        controle<QPushButton>(&s, "Arrivee")->click();
        b.stop(true);
    };
    ASSERT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("24 heures Manche N°1"));
    manche(QTime(10, 0, 0), {{"2", 60000}, {"1", 61000}, {"2", 120000}, {"3", 125000}});
    ASSERT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("24 heures Manche N°2"));
    manche(QTime(14, 0, 0), {{"1", 50000}, {"3", 51000}, {"2", 52000}, {"4", 53000}, {"1", 100000}});

    // The points run on from heat to heat in the one entrants list.
    EXPECT_EQ(b.octets(QStringLiteral("Liste des engagés")),
              fichier({QStringLiteral("1;Endurance;Junior;M;Hélène Marchal;250 cm3;3"),
                       QStringLiteral("2;Endurance;Senior;F;Zoé Lefèvre;450 cm3;4"),
                       QStringLiteral("3;Endurance;Junior;F;Maëlle Thébault;250 cm3;5"),
                       QStringLiteral("4;Endurance;Senior;M;François Dupré;450 cm3;8")}));
    EXPECT_EQ(b.plateforme.messages.last(), QStringLiteral("I: La course est finie."));
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty()) << b.plateforme.erreurs.join('|').toStdString();

    // Each final sheet has one more page per genre and per category, in order of first
    // appearance in the heat's entrants list (rewritten in points order after heat 1).
    EXPECT_EQ(b.titres_imprimes(), (QStringList{QStringLiteral("Classement Final 24 heures Manche N°1"),
                                                QStringLiteral("Classement Final 24 heures Manche N°2")}));
    const QStringList pages_par_categorie[] = {
        {QStringLiteral("Classement M"), QStringLiteral("Classement Junior"), QStringLiteral("Classement F"),
         QStringLiteral("Classement Senior")},
        {QStringLiteral("Classement F"), QStringLiteral("Classement Senior"), QStringLiteral("Classement M"),
         QStringLiteral("Classement Junior")},
    };
    ASSERT_EQ(b.feuilles.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& feuille = b.feuilles[i];
        ASSERT_EQ(feuille->nbre_pages(), 5);
        EXPECT_EQ(feuille->textes_page(1).at(0), QStringLiteral("24 heures"));
        QStringList titres;
        for (int page = 2; page <= 5; ++page)
            titres << feuille->textes_page(page).at(1);
        EXPECT_EQ(titres, pages_par_categorie[i]);
    }
    // The women of heat 1, numbered from 1 on their page.
    EXPECT_EQ(b.feuilles.at(0)->lignes_page(4).mid(2),
              (QStringList{QStringLiteral("1 N° 2 Zoé Lefèvre 2 Tours (MT: 00:01:00.00) 1 point"),
                           QStringLiteral("2 N° 3 Maëlle Thébault 1 Tour (MT: 00:02:05.00) 3 points")}));
}

// The organiser saves the configuration of an endurance race again once its first heat has been
// run (to mend its name, or after a crash): its planning, which holds the heats still to run, is
// kept unless the organiser asks, and then the old one is set aside, never lost.
TEST(CourseEnduranceConfiguree, EnregistrerDeNouveauNeRemetPasLesManchesACourir) {
    BancConfiguration b;
    b.installer_imprimante();
    QTemporaryDir inscriptions;
    const QString engages = inscriptions.filePath(QStringLiteral("inscrits.csv"));
    ecrire_octets(engages, fichier({QStringLiteral("1;Endurance;Junior;M;Hélène Marchal;250 cm3;0"),
                                    QStringLiteral("2;Endurance;Senior;F;Zoé Lefèvre;450 cm3;0")}));
    b.montrer();
    const QString cfg = b.rep() + QStringLiteral("24 heures.cfg");
    const auto enregistrer = [&]() {
        TFenetre_Configuration& c = b.config();
        return pendant_modal(c, [&]() { controle<QAction>(&b.sprint(), "Creer1")->trigger(); }, [&]() {
            b.creer(QStringLiteral("24 heures"), engages, b.dossier.path());
            cliquer(&c, "boutton_endurance");
            b.taper_nbre_manches(QStringLiteral("3"));
            b.plateforme.reponses_choix.push_back(cfg);
            b.plateforme.reponses_questions.push_back(true);
            cliquer(&c, "Boutton_enregistrer");
        });
    };
    ASSERT_TRUE(enregistrer());
    EXPECT_TRUE(b.plateforme.boutons_proposes.isEmpty()) << "a race not begun is written without a question";

    b.lancer_course(cfg);
    b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(10, 0, 0)));
    controle<QPushButton>(&b.sprint(), "Start")->click();
    b.passage(QStringLiteral("2"), 60000);
    b.passage(QStringLiteral("1"), 61000);
    controle<QPushButton>(&b.sprint(), "Arrivee")->click();
    b.stop(true);
    // The program started again later (the configuration window is closed during a race).
    b.relancer_programme();
    b.montrer();
    const QByteArray restant = b.octets(NOM_FICHIER_PLANNING);
    ASSERT_EQ(restant, QByteArray("24 heures Manche N\xB0" "2;Liste des engag\xE9s\r\n24 heures Manche N\xB0" "3;Liste des engag\xE9s\r\n"));

    // Saved again: "Garder le planning" (and the box closed) keep the heats still to run.
    for (const QString& reponse : {QStringLiteral("Garder le planning"), QString()}) {
        b.plateforme.reponses_boutons = {reponse};
        ASSERT_TRUE(enregistrer());
        EXPECT_EQ(b.octets(NOM_FICHIER_PLANNING), restant);
    }
    ASSERT_EQ(b.plateforme.boutons_proposes.size(), 2);
    EXPECT_EQ(b.plateforme.boutons_proposes.last(),
              (QStringList{QStringLiteral("Garder le planning"), QStringLiteral("Réécrire le planning")}));
    EXPECT_TRUE(b.plateforme.questions.last().startsWith(
        QStringLiteral("La course a déjà commencé : la manche « 24 heures Manche N°1 » a un historique de passages")))
        << b.plateforme.questions.last().toStdString();

    // "Réécrire le planning": every heat to run again, the old planning kept beside it.
    b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(11, 0, 0)));
    b.plateforme.reponses_boutons = {QStringLiteral("Réécrire le planning")};
    ASSERT_TRUE(enregistrer());
    EXPECT_EQ(b.lire(NOM_FICHIER_PLANNING).size(), 3);
    EXPECT_EQ(b.octets(NOM_FICHIER_PLANNING + QStringLiteral(" (mis de côté le 2026-06-14 à 11h00m00)")), restant);
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty()) << b.plateforme.erreurs.join('|').toStdString();
}

} // namespace
