// The race session without any window: a race run through its methods, and what it tells its
// views checked through the signals it emits.
#include "noyau/engages.h"
#include "noyau/erreurs.h"
#include "noyau/historique.h"
#include "noyau/planning.h"
#include "noyau/session_course.h"
#include "support/course_deux_manches.h"
#include "support/fichiers_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace {

using Phase = SessionCourse::Phase;


// The bibs of the ranking lines, in order.
QList<qint32> classement(const SessionCourse& session) {
    QList<qint32> dossards;
    for (int rang = 1; rang <= session.pilotes().nbre_pilotes() && session.pilotes()[rang].nbre_tours > 0; ++rang)
        dossards << session.pilotes()[rang].dossard;
    return dossards;
}

QList<Passage> passages(const SessionCourse& session) {
    return QList<Passage>(session.journal().begin(), session.journal().end());
}

TEST_F(CourseDeDeuxManches, UneMancheAvecSesCorrectionsPuisSaFinEtLaFinDeLaCourse) {
    SessionCourse session(donnees.path());
    QSignalSpy choisie(&session, &SessionCourse::course_choisie);
    QSignalSpy phases(&session, &SessionCourse::phase_changee);
    QSignalSpy chargees(&session, &SessionCourse::manche_chargee);
    QSignalSpy ajouts(&session, &SessionCourse::passage_ajoute);
    QSignalSpy deplacements(&session, &SessionCourse::classement_deplace);
    QSignalSpy suppressions(&session, &SessionCourse::passage_supprime);
    QSignalSpy insertions(&session, &SessionCourse::passage_insere);
    QSignalSpy modifications(&session, &SessionCourse::passage_modifie);
    QSignalSpy rechargements(&session, &SessionCourse::classement_recharge);
    QSignalSpy marques(&session, &SessionCourse::marques_changees);
    QSignalSpy perimees(&session, &SessionCourse::corrections_perimees);
    QSignalSpy pilote(&session, &SessionCourse::pilote_courant_change);
    QSignalSpy meilleurs(&session, &SessionCourse::meilleurs_tours_changes);
    std::vector<DonneesFeuille> feuilles;
    std::vector<QStringList> lignes_imprimees;
    QObject::connect(&session, &SessionCourse::impression_demandee, [&](const DonneesFeuille& d) {
        feuilles.push_back(d);
        QStringList lignes;
        for (int rang = 1; rang <= d.pilotes->nbre_pilotes(); ++rang)
            lignes << QString::number((*d.pilotes)[rang].dossard);
        lignes_imprimees.push_back(lignes);
    });

    session.choisir_course(cfg());
    EXPECT_EQ(choisie.count(), 1);
    EXPECT_EQ(session.etat().nom_course, QStringLiteral("Trophée"));
    EXPECT_EQ(session.phase(), Phase::Repos);
    session.valider_course();
    ASSERT_EQ(phases.count(), 1);
    EXPECT_EQ(phases.takeFirst().at(0).value<Phase>(), Phase::Prete);
    EXPECT_GE(chargees.count(), 1);
    EXPECT_EQ(session.nom_manche(), QStringLiteral("Manche 1"));
    EXPECT_EQ(session.planning(), QStringList{QStringLiteral("Manche 2;Engagés")});
    EXPECT_EQ(session.listing().size(), 3);
    EXPECT_FALSE(session.course_engagee());

    // Start: the history file with its header, timing on.
    session.demarrer(depart);
    EXPECT_EQ(phases.takeFirst().at(0).value<Phase>(), Phase::EnCours);
    EXPECT_TRUE(session.course_engagee());
    EXPECT_EQ(lire(nom_fichier_historique(QStringLiteral("Manche 1"))), QStringList{QStringLiteral("14:00:00")});
    EXPECT_EQ(session.chronometre(depart.addMSecs(61230)).texte(), QStringLiteral("00:01:01.23"));

    // Three passages: each one announced, the rider moved in the ranking, the line on disk.
    perimees.clear();
    pilote.clear();
    session.enregistrer_passage(12, 6000);
    session.enregistrer_passage(7, 6100);
    session.enregistrer_passage(12, 11900);
    EXPECT_EQ(ajouts.count(), 3);
    EXPECT_EQ(ajouts.at(2).at(0).toInt(), 2);
    // 12 enters at rank 1 from row 1; 7 enters at rank 2; 12's second lap keeps him first.
    ASSERT_EQ(deplacements.count(), 3);
    EXPECT_EQ(deplacements.at(1), (QVariantList{2, 2}));
    EXPECT_EQ(classement(session), (QList<qint32>{12, 7}));
    EXPECT_EQ(pilote.count(), 3);
    EXPECT_TRUE(pilote.at(2).at(0).toBool());
    EXPECT_EQ(session.rang_courant(), 1);
    EXPECT_EQ(session.dossard_courant(), 12);
    EXPECT_EQ(session.etat().texte_meilleur_tour, QStringLiteral("Dossard N° 12 en ") + conversion_temps(5900));
    EXPECT_GE(meilleurs.count(), 1);
    EXPECT_EQ(lire(nom_fichier_historique(QStringLiteral("Manche 1"))),
              (QStringList{QStringLiteral("14:00:00"), QStringLiteral("12;6000"), QStringLiteral("7;6100"),
                           QStringLiteral("12;11900")}));

    // A bib again within the shortest believable lap (10 s): counted, and marked. Its time
    // never goes back before the log's last passage.
    marques.clear();
    session.enregistrer_passage(12, 11000);
    EXPECT_EQ(marques.count(), 1);
    EXPECT_TRUE(session.marque(3));
    EXPECT_FALSE(session.marque(2));
    EXPECT_EQ(session.derniere_double_saisie(), 3);
    EXPECT_EQ(session.journal()[3], (Passage{12, 11900}));

    // The corrections: each one announced, the heat rebuilt and its history rewritten.
    rechargements.clear();
    session.supprimer_passage(3);
    EXPECT_EQ(suppressions.count(), 1);
    EXPECT_EQ(rechargements.count(), 1);
    EXPECT_FALSE(session.marque(3));
    EXPECT_EQ(session.derniere_double_saisie(), -1);
    EXPECT_EQ(session.dossard_courant(), 12);
    session.inserer_passage(1, Passage{21, 6050});
    EXPECT_EQ(insertions.count(), 1);
    EXPECT_EQ(session.dossard_courant(), 21);
    EXPECT_EQ(session.pilotes()[session.rang_courant()].dossard, 21);
    EXPECT_EQ(classement(session), (QList<qint32>{12, 21, 7}));
    // 7's passage given to 21: 21 has two laps in 61 s, 12 two in 119 s.
    session.modifier_passage(2, 21);
    EXPECT_EQ(modifications.count(), 1);
    EXPECT_EQ(classement(session), (QList<qint32>{21, 12}));
    EXPECT_EQ(passages(session), (QList<Passage>{{12, 6000}, {21, 6050}, {21, 6100}, {12, 11900}}));
    EXPECT_EQ(lire(nom_fichier_historique(QStringLiteral("Manche 1"))),
              (QStringList{QStringLiteral("14:00:00"), QStringLiteral("12;6000"), QStringLiteral("21;6050"),
                           QStringLiteral("21;6100"), QStringLiteral("12;11900")}));
    // A record edit, applied then taken back.
    QList<EditionFiche> fiches = session.fiches_du_dossard(21);
    ASSERT_EQ(fiches.size(), 1);
    fiches[0].apres = fiches[0].avant;
    fiches[0].apres.nom = QStringLiteral("Cédric Noël-Martin");
    session.corriger_fiches(fiches, true);
    EXPECT_EQ(session.pilotes()[session.pilotes().rang_du_dossard(21)].nom, QStringLiteral("Cédric Noël-Martin"));
    session.corriger_fiches(fiches, false);
    EXPECT_EQ(session.pilotes()[session.pilotes().rang_du_dossard(21)].nom, QStringLiteral("Cédric Noël"));
    EXPECT_EQ(perimees.count(), 0);

    // "Arrivée": the chronometer frozen at the halt, whatever the clock does.
    session.arreter(depart.addSecs(125));
    EXPECT_EQ(phases.takeFirst().at(0).value<Phase>(), Phase::Arretee);
    EXPECT_EQ(session.chronometre(depart.addSecs(500)).texte(), QStringLiteral("00:02:05.00"));

    // The end of the heat: its results written, its final sheet asked for, the next heat loaded.
    chargees.clear();
    EXPECT_TRUE(session.verifier_dossards_inconnus().isEmpty());
    session.terminer_manche();
    ASSERT_EQ(feuilles.size(), 1u);
    EXPECT_EQ(feuilles[0].nature, NatureFeuille::Final);
    EXPECT_EQ(feuilles[0].nom_manche, QStringLiteral("Manche 1"));
    EXPECT_EQ(lignes_imprimees[0], (QStringList{QStringLiteral("21"), QStringLiteral("12"), QStringLiteral("7")}));
    EXPECT_EQ(lire(NOM_FICHIER_PLANNING), QStringList{QStringLiteral("Manche 2;Engagés")});
    EXPECT_EQ(lire(QStringLiteral("Engagés")),
              (QStringList{QStringLiteral("21;Quad;Senior;M;Cédric Noël;450 cm3;1"),
                           QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;2"),
                           QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;3")}));
    EXPECT_GE(perimees.count(), 1);
    EXPECT_GE(chargees.count(), 1);
    EXPECT_EQ(session.nom_manche(), QStringLiteral("Manche 2"));
    EXPECT_EQ(session.phase(), Phase::Prete);
    EXPECT_TRUE(session.journal().vide());
    EXPECT_TRUE(classement(session).isEmpty());
    EXPECT_EQ(session.etat().texte_meilleur_tour_absolu,
              QStringLiteral("Manche 1  Dossard N° 21 en ") + conversion_temps(50));
    EXPECT_TRUE(session.course_engagee());

    // The last heat: the race is finished, a state of the session.
    session.demarrer(depart.addSecs(3600));
    session.enregistrer_passage(7, 3000);
    session.arreter(depart.addSecs(3700));
    phases.clear();
    session.terminer_manche();
    EXPECT_EQ(session.phase(), Phase::Finie);
    ASSERT_GE(phases.count(), 1);
    EXPECT_EQ(phases.last().at(0).value<Phase>(), Phase::Finie);
    EXPECT_TRUE(session.nom_manche().isEmpty());
    EXPECT_FALSE(session.course_engagee());
    EXPECT_TRUE(lire(NOM_FICHIER_PLANNING).isEmpty());
    EXPECT_EQ(feuilles.size(), 2u);
}

TEST_F(CourseDeDeuxManches, UneFinDeMancheRefuseeLaisseLaMancheArreteeEtSeRetente) {
    SessionCourse session(donnees.path());
    charger(session);
    session.demarrer(depart);
    session.enregistrer_passage(12, 6000);
    session.arreter(depart.addSecs(70));
    // The entrants file cannot be rewritten: a folder stands in its place.
    ASSERT_TRUE(QFile::remove(rep() + QStringLiteral("Engagés")));
    ASSERT_TRUE(QDir(rep()).mkdir(QStringLiteral("Engagés")));
    QSignalSpy chargees(&session, &SessionCourse::manche_chargee);
    QSignalSpy impressions(&session, &SessionCourse::impression_demandee);
    EXPECT_THROW(session.terminer_manche(), ErreurFichier);
    EXPECT_EQ(session.phase(), Phase::Arretee);
    EXPECT_EQ(session.nom_manche(), QStringLiteral("Manche 1"));
    EXPECT_EQ(chargees.count(), 0);
    EXPECT_EQ(impressions.count(), 0);
    EXPECT_EQ(passages(session), (QList<Passage>{{12, 6000}}));
    // The planning is as it was: the heat is not ended.
    EXPECT_EQ(lire(NOM_FICHIER_PLANNING).value(0), QStringLiteral("Manche 1;Engagés"));

    // The disk put right, the same end writes the results once.
    ASSERT_TRUE(QDir(rep()).rmdir(QStringLiteral("Engagés")));
    ecrire(QStringLiteral("Engagés"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0")});
    session.terminer_manche();
    EXPECT_EQ(impressions.count(), 1);
    EXPECT_EQ(session.nom_manche(), QStringLiteral("Manche 2"));
    EXPECT_EQ(lire(NOM_FICHIER_PLANNING), QStringList{QStringLiteral("Manche 2;Engagés")});
}

TEST_F(CourseDeDeuxManches, UnFauxDepartRendLaMancheAuDepart) {
    SessionCourse session(donnees.path());
    charger(session);
    session.demarrer(depart);
    QSignalSpy phases(&session, &SessionCourse::phase_changee);
    QSignalSpy journal(&session, &SessionCourse::journal_recharge);
    session.faux_depart();
    ASSERT_EQ(phases.count(), 1);
    EXPECT_EQ(phases.at(0).at(0).value<Phase>(), Phase::Prete);
    EXPECT_EQ(journal.count(), 1);
    EXPECT_EQ(session.nom_manche(), QStringLiteral("Manche 1"));
    EXPECT_EQ(session.chronometre(depart.addSecs(30)).texte(), QString::fromLatin1(TEXTE_CHRONO_ZERO));
    // The next start replaces the file.
    session.demarrer(depart.addSecs(60));
    EXPECT_EQ(lire(nom_fichier_historique(QStringLiteral("Manche 1"))), QStringList{QStringLiteral("14:01:00")});
}

TEST_F(CourseDeDeuxManches, UneMancheCoupeeEstRepriseAvecSesPassages) {
    {
        SessionCourse avant(donnees.path());
        charger(avant);
        avant.demarrer(depart);
        avant.enregistrer_passage(12, 6000);
        avant.enregistrer_passage(7, 6100);
        avant.enregistrer_passage(12, 11900);
        // The program stops here, as a power cut would stop it.
    }
    SessionCourse session(donnees.path());
    QSignalSpy phases(&session, &SessionCourse::phase_changee);
    QSignalSpy journal(&session, &SessionCourse::journal_recharge);
    QSignalSpy classements(&session, &SessionCourse::classement_recharge);
    const SessionCourse::Reprise reprise = session.reprendre(cfg(), depart.addSecs(300));
    EXPECT_TRUE(reprise.manche_reprise);
    EXPECT_TRUE(reprise.avis.isEmpty());
    EXPECT_EQ(session.phase(), Phase::EnCours);
    EXPECT_EQ(phases.last().at(0).value<Phase>(), Phase::EnCours);
    EXPECT_GE(journal.count(), 1);
    EXPECT_GE(classements.count(), 1);
    EXPECT_TRUE(session.course_engagee());
    EXPECT_EQ(session.heure_depart(), depart);
    EXPECT_EQ(session.nom_manche(), QStringLiteral("Manche 1"));
    EXPECT_EQ(passages(session), (QList<Passage>{{12, 6000}, {7, 6100}, {12, 11900}}));
    EXPECT_EQ(classement(session), (QList<qint32>{12, 7}));
    EXPECT_EQ(session.pilotes()[1].nbre_tours, 2);
    EXPECT_EQ(session.chronometre(depart.addSecs(301)).texte(), QStringLiteral("00:05:01.00"));

    // Timing goes on where it stopped, into the same history.
    session.enregistrer_passage(7, 12500);
    EXPECT_EQ(lire(nom_fichier_historique(QStringLiteral("Manche 1"))).last(), QStringLiteral("7;12500"));
}

TEST_F(CourseDeDeuxManches, UneRepriseSansMancheCommenceeOuSansManche) {
    // Stopped between two heats: the heat is ready, with a word for the operator.
    SessionCourse session(donnees.path());
    SessionCourse::Reprise reprise = session.reprendre(cfg(), depart);
    EXPECT_FALSE(reprise.manche_reprise);
    ASSERT_EQ(reprise.avis.size(), 1);
    EXPECT_TRUE(reprise.avis[0].contains(QStringLiteral("n'avait pas encore commencé")));
    EXPECT_EQ(session.phase(), Phase::Prete);
    EXPECT_EQ(session.nom_manche(), QStringLiteral("Manche 1"));

    // Nothing left to run: nothing taken up.
    ecrire(NOM_FICHIER_PLANNING, {});
    SessionCourse vide(donnees.path());
    reprise = vide.reprendre(cfg(), depart);
    EXPECT_FALSE(reprise.manche_reprise);
    ASSERT_EQ(reprise.avis.size(), 1);
    EXPECT_TRUE(reprise.avis[0].contains(QStringLiteral("n'a plus de manche à courir")));
    EXPECT_EQ(vide.phase(), Phase::Repos);
}

TEST_F(CourseDeDeuxManches, UnFichierDesEngagesAbsentEstDitSansArreterLaManche) {
    ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Absent")});
    SessionCourse session(donnees.path());
    QSignalSpy avis(&session, &SessionCourse::avis);
    charger(session);
    ASSERT_EQ(avis.count(), 1);
    EXPECT_EQ(avis.at(0).at(0).toString(), QStringLiteral("Fichier pilote introuvable"));
    EXPECT_EQ(session.nom_manche(), QStringLiteral("Manche 1"));
    EXPECT_TRUE(session.listing().isEmpty());
    EXPECT_EQ(session.phase(), Phase::Prete);
}

// A sheet as the session asked for it: its title and the bibs of its lines, in order.
struct FeuilleDemandee {
    QString titre;
    QList<qint32> dossards;
    bool ordre_depart = false;
};

// Every sheet the session asks for, copied when it is asked for (its data points into the
// session).
std::shared_ptr<std::vector<FeuilleDemandee>> suivre_feuilles(SessionCourse& session) {
    auto feuilles = std::make_shared<std::vector<FeuilleDemandee>>();
    QObject::connect(&session, &SessionCourse::impression_demandee, [feuilles](const DonneesFeuille& d) {
        FeuilleDemandee f{titre_feuille(d), {}, d.nature == NatureFeuille::OrdreDeDepart};
        for (const Pilote& pilote : *d.pilotes)
            f.dossards << pilote.dossard;
        feuilles->push_back(f);
    });
    return feuilles;
}

QList<qint32> dossards_de(const TableauPilotes& pilotes) {
    QList<qint32> dossards;
    for (const Pilote& pilote : pilotes)
        dossards << pilote.dossard;
    return dossards;
}

TEST_F(CourseDeDeuxManches, UneMancheAvecUnOrdreDeDepartLeFaitImprimerQuandElleEstChargee) {
    // The entrants file lists 12, 7, 21.
    QList<Pilote> fichier;
    for (const QString& ligne : lire(QStringLiteral("Engagés")))
        fichier << lire_ligne_engage(QStringLiteral("Engagés"), 1, ligne);
    QList<qint32> tirage_5;
    for (const Pilote& pilote : ordre_de_depart(fichier, OrdreDepart::NouveauTirage, 5))
        tirage_5 << pilote.dossard;

    const struct {
        const char* premiere_ligne;
        std::optional<QList<qint32>> ordre; // the start-order sheet, when one is asked for
    } cas[] = {
        {"Manche 1;Engagés", std::nullopt},
        {"Manche 1;Engagés;remarque libre", std::nullopt},
        {"Manche 1;Engagés;Tirage x", std::nullopt},
        {"Manche 1;Engagés;Ordre du tirage", QList<qint32>{12, 7, 21}},
        {"Manche 1;Engagés; Ordre inverse ", QList<qint32>{21, 7, 12}},
        {"Manche 1;Engagés;Ordre des points;remarque", QList<qint32>{12, 7, 21}},
        {"Manche 1;Engagés;Tirage 5", tirage_5},
        // No sheet for a file that cannot be read, nor for the unnamed heat that ends the race.
        {"Manche 1;Absent;Ordre inverse", std::nullopt},
        {";Engagés;Ordre inverse", std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.premiere_ligne);
        const QString premiere = QString::fromUtf8(c.premiere_ligne);
        ecrire(NOM_FICHIER_PLANNING, {premiere, QStringLiteral("Manche 2;Engagés")});
        SessionCourse session(donnees.path());
        const auto feuilles = suivre_feuilles(session);
        charger(session);
        EXPECT_EQ(session.nom_manche(), lire_ligne_manche(premiere).nom_manche);
        if (!c.ordre) {
            EXPECT_TRUE(feuilles->empty());
            continue;
        }
        ASSERT_EQ(feuilles->size(), 1u);
        EXPECT_TRUE(feuilles->at(0).ordre_depart);
        EXPECT_EQ(feuilles->at(0).titre, QStringLiteral("Ordre de départ Manche 1"));
        EXPECT_EQ(feuilles->at(0).dossards, *c.ordre);
        // The sheet only: the heat keeps its riders in the file's order.
        EXPECT_EQ(dossards_de(session.pilotes()), (QList<qint32>{12, 7, 21}));
        EXPECT_EQ(session.listing().size(), 3);
    }
}

TEST_F(CourseDeDeuxManches, LOrdreInverseDeLaMancheSuivanteEtUneRepriseQuiLImprimeDeNouveau) {
    ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés"), QStringLiteral("Manche 2;Engagés;Ordre inverse")});
    {
        SessionCourse session(donnees.path());
        const auto feuilles = suivre_feuilles(session);
        charger(session);
        EXPECT_TRUE(feuilles->empty());
        session.demarrer(depart);
        session.enregistrer_passage(21, 6000);
        session.enregistrer_passage(7, 6100);
        session.enregistrer_passage(21, 11900);
        session.arreter(depart.addSecs(130));
        session.terminer_manche();
        ASSERT_EQ(session.nom_manche(), QStringLiteral("Manche 2"));
        // The final sheet of heat 1, then heat 2's start order: the entrants file as heat 1
        // rewrote it, read backwards.
        ASSERT_EQ(feuilles->size(), 2u);
        EXPECT_EQ(feuilles->at(0).titre, QStringLiteral("Classement Final Manche 1"));
        EXPECT_EQ(feuilles->at(1).titre, QStringLiteral("Ordre de départ Manche 2"));
        QList<qint32> fichier;
        for (const QString& ligne : lire(QStringLiteral("Engagés")))
            fichier << lire_ligne_engage(QStringLiteral("Engagés"), 1, ligne).dossard;
        ASSERT_EQ(fichier, (QList<qint32>{21, 7, 12}));
        EXPECT_EQ(feuilles->at(1).dossards, (QList<qint32>{12, 7, 21}));
        EXPECT_EQ(dossards_de(session.pilotes()), fichier);
        // The program stops before heat 2 starts.
    }
    SessionCourse reprise(donnees.path());
    const auto feuilles = suivre_feuilles(reprise);
    reprise.reprendre(cfg(), depart.addSecs(600));
    EXPECT_EQ(reprise.nom_manche(), QStringLiteral("Manche 2"));
    ASSERT_EQ(feuilles->size(), 1u);
    EXPECT_EQ(feuilles->at(0).titre, QStringLiteral("Ordre de départ Manche 2"));
    EXPECT_EQ(feuilles->at(0).dossards, (QList<qint32>{12, 7, 21}));
}

} // namespace

namespace {

// A heat cut by a kill, then the race launched again (not resumed) and its heat started anew:
// the first run's passages are never replaced, they are set aside under a dated name.
TEST_F(CourseDeDeuxManches, UnSecondLancementNeRemplacePasLHistoriqueDUneMancheInterrompue) {
    const QString historique = QStringLiteral("Historique Manche 1");
    {
        SessionCourse premiere(donnees.path() + QLatin1Char('/'));
        charger(premiere);
        EXPECT_FALSE(premiere.historique_en_place());
        premiere.demarrer(depart);
        EXPECT_FALSE(premiere.historique_en_place()) << "the running heat's own history is not a previous run";
        for (int i = 1; i <= 6; ++i)
            premiere.enregistrer_passage(i % 2 ? 12 : 7, i * 6000);
    } // killed: nothing ended
    const QByteArray coupee = octets(historique);

    SessionCourse seconde(donnees.path() + QLatin1Char('/'));
    charger(seconde);
    EXPECT_EQ(seconde.chemin_configuration(), cfg());
    const std::optional<HistoriqueEnPlace> en_place = seconde.historique_en_place();
    ASSERT_TRUE(en_place);
    EXPECT_EQ(en_place->passages, 6);
    EXPECT_EQ(octets(historique), coupee) << "loading the race changes nothing";

    const QDateTime nouveau_depart = depart.addSecs(3600);
    const QStringList mis_de_cote = seconde.demarrer(nouveau_depart);
    ASSERT_EQ(mis_de_cote, QStringList{rep() + historique + QStringLiteral(" (mis de côté le 2026-06-14 à 15h00m00)")});
    EXPECT_EQ(octets_du_fichier(mis_de_cote.first()), coupee);
    EXPECT_EQ(octets(historique), QByteArray("15:00:00\r\n"));
    EXPECT_FALSE(seconde.historique_en_place());

    // A false start and a new start: a header alone is no run to keep.
    seconde.faux_depart();
    EXPECT_FALSE(seconde.historique_en_place());
    EXPECT_TRUE(seconde.demarrer(nouveau_depart.addSecs(60)).isEmpty());
}

} // namespace
