// A heat timed by a transponder decoder beside the keyboard, as the organiser runs it: the
// decoder set up in "Configuration" > "Décodeur…", twenty riders of whom one has a dead
// transponder (the operator types him), the decoder's cable pulled for five seconds, then
// "Arrivée", "Stop", "Confirmer".
#include "banc.h"

#include "decodeur/reglages_decodeur.h"
#include "noyau/historique.h"
#include "noyau/transpondeurs.h"
#include "simulateur_decodeur.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

constexpr qint64 S = 1'000'000;
// The decoder's clock at the start.
constexpr qint64 D0 = 40'000 * S;

// One crossing of the line: a passing of the decoder (its transponder) or a bib typed.
struct Franchissement {
    qint64 temps_ms = 0;
    qint32 dossard = 0;
    bool au_clavier = false;
};

TEST(DecodeurCourse, VingtPilotesUnTranspondeurMortEtLeCableDuDecodeurArrachePendantCinqSecondes) {
    Banc banc;
    banc.installer_imprimante();
    // Riders 1 to 20, transponders 1001 to 1020; rider 20's stays silent all heat.
    QStringList engages;
    TableTranspondeurs transpondeurs;
    for (int b = 1; b <= 20; ++b) {
        engages << QStringLiteral("%1;Quad;Senior;M;Pilote %1;450 cm3;0").arg(b);
        transpondeurs.definir(quint32(1000 + b), b);
    }
    banc.ecrire(QStringLiteral("engages.csv"), engages);
    banc.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;engages.csv")});
    ecrire_transpondeurs(banc.rep() + NOM_FICHIER_TRANSPONDEURS, transpondeurs);
    SimulateurDecodeur decodeur(ReglagesDecodeur::Protocole::Binaire);
    ASSERT_TRUE(decodeur.ecouter());
    decodeur.regler_heure(D0);

    banc.montrer();
    banc.lancer_course(banc.ecrire_configuration(QStringLiteral("Trophée")));
    banc.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(14, 0, 0)));

    // "Configuration" > "Décodeur…": on, its address and port, the binary protocol, saved.
    TFenetre_Sprint& s = banc.sprint();
    controle<QAction>(&s, "Decodeur1")->trigger();
    QWidget* fenetre = modal_nomme("Fenetre_decodeur");
    if (!fenetre)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Fenetre_decodeur"))
                fenetre = w;
    ASSERT_NE(fenetre, nullptr);
    controle<QCheckBox>(fenetre, "case_decodeur_actif")->setChecked(true);
    controle<QLineEdit>(fenetre, "edit_adresse_decodeur")->setText(QStringLiteral("127.0.0.1"));
    controle<QComboBox>(fenetre, "choix_protocole_decodeur")->setCurrentIndex(0);
    controle<QSpinBox>(fenetre, "edit_port_decodeur")->setValue(decodeur.port());
    controle<QPushButton>(fenetre, "bouton_enregistrer_decodeur")->click();
    QLabel* etat = controle<QLabel>(fenetre, "texte_etat_decodeur");
    ASSERT_TRUE(QTest::qWaitFor([&]() { return etat->text().contains(QStringLiteral("connecté, à l'heure")); }, 10000))
        << etat->text().toStdString();
    controle<QPushButton>(fenetre, "bouton_fermer_decodeur")->click();

    // The heat: five laps each; 20's laps typed by the operator.
    QList<Franchissement> franchissements;
    const QList<PassageDecodeur> passings = passages_de_manche(19, 5, 0, 60 * S, 11);
    for (const PassageDecodeur& p : passings)
        franchissements.append({p.heure_us / 1000, qint32(p.transpondeur - 1000), false});
    for (int tour = 1; tour <= 5; ++tour)
        franchissements.append({tour * 63'000 + 250, 20, true});
    std::stable_sort(franchissements.begin(), franchissements.end(),
                     [](const Franchissement& a, const Franchissement& b) { return a.temps_ms < b.temps_ms; });

    controle<QPushButton>(&s, "Start")->click();
    QLabel* bandeau = controle<QLabel>(&s, "Bandeau_defaut");
    // Five seconds in the middle of the third lap's pack.
    const qint64 coupure_ms = franchissements.at(franchissements.size() / 2).temps_ms;
    int pendant_la_coupure = 0;
    bool coupe = false;
    bool retabli = false;
    int attendus = 0;
    QStringList historique{QStringLiteral("14:00:00")};
    quint32 numero = 0;
    for (const Franchissement& f : franchissements) {
        if (!coupe && f.temps_ms >= coupure_ms) {
            // The cable pulled: the banner says it, the keyboard goes on.
            decodeur.couper();
            coupe = true;
            ASSERT_TRUE(QTest::qWaitFor([&]() { return bandeau->isVisible() && bandeau->text().contains(QStringLiteral("liaison perdue")); }, 10000));
        }
        if (coupe && !retabli && f.temps_ms >= coupure_ms + 5000) {
            // Plugged back: the passings of the cut are asked for again and take their place.
            decodeur.retablir();
            retabli = true;
            ASSERT_TRUE(QTest::qWaitFor(
                [&]() {
                    return banc.session.journal().taille() == attendus
                        && !bandeau->text().contains(QStringLiteral("liaison perdue"));
                },
                15000))
                << banc.session.journal().taille() << " / " << attendus << " " << bandeau->text().toStdString();
        }
        if (f.au_clavier) {
            // The decoder's passings before it are in the log, unless the cable is out.
            if (!coupe || retabli) {
                ASSERT_TRUE(QTest::qWaitFor([&]() { return banc.session.journal().taille() == attendus; }, 10000));
            }
            banc.passage(QString::number(f.dossard), f.temps_ms);
            historique << QStringLiteral("%1;%2").arg(f.dossard).arg(f.temps_ms / 10);
        } else {
            numero = decodeur.passer(quint32(1000 + f.dossard), D0 + f.temps_ms * 1000);
            if (coupe && !retabli)
                ++pendant_la_coupure;
            historique << QStringLiteral("%1;%2;D%3").arg(f.dossard).arg(f.temps_ms / 10).arg(numero);
        }
        ++attendus;
    }
    ASSERT_TRUE(retabli);
    EXPECT_GE(pendant_la_coupure, 3) << "des pilotes passent pendant la coupure";
    ASSERT_TRUE(QTest::qWaitFor([&]() { return banc.session.journal().taille() == attendus; }, 10000));
    // The operator sees where each passage came from.
    ListeJournal* journal = controle<ListeJournal>(&s, "chronologie_de_passage");
    EXPECT_EQ(journal->texte(0), QString::number(franchissements.front().dossard) + QStringLiteral(" ◆"));

    banc.top(franchissements.back().temps_ms + 5000);
    controle<QPushButton>(&s, "Arrivee")->click();
    const QByteArray octets_historique = banc.octets(nom_fichier_historique(QStringLiteral("Manche 1")));
    banc.stop(true);

    // The history holds every crossing once, in time order, the decoder's marked.
    EXPECT_EQ(octets_historique, octets_crlf(historique));
    // The ranking written back: five laps each, by the time of the fifth.
    std::map<qint32, qint64> fin;
    for (const Franchissement& f : franchissements)
        fin[f.dossard] = f.temps_ms / 10;
    QList<qint32> ordre;
    for (const auto& [dossard, temps] : fin)
        ordre << dossard;
    std::stable_sort(ordre.begin(), ordre.end(), [&](qint32 a, qint32 b) { return fin[a] < fin[b]; });
    QStringList ecrits;
    for (int rang = 1; rang <= ordre.size(); ++rang)
        ecrits << QStringLiteral("%1;Quad;Senior;M;Pilote %1;450 cm3;%2").arg(ordre[rang - 1]).arg(rang);
    EXPECT_EQ(banc.octets(QStringLiteral("engages.csv")), octets_crlf(ecrits));
}

} // namespace
