// The race window at the line while the race's working folder fails for real: the system
// calls on its files refused below Qt, as by a USB stick that stops answering or a full disk.
#include "fenetres/banc.h"
#include "panne/panne_systeme.h"

#include "noyau/historique.h"
#include "noyau/penalites.h"
#include "noyau/planning.h"

#include <QLabel>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

// A heat of three riders running in a working folder that the test makes fail.
struct BancPanne : Banc {
    const QDateTime depart{QDate(2026, 6, 14), QTime(14, 0, 0)};

    BancPanne() {
        installer_imprimante();
        ecrire(QStringLiteral("Engagés"), {QStringLiteral("1;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
                                          QStringLiteral("2;Quad;Senior;F;Zoé Lefèvre;450 cm3;0"),
                                          QStringLiteral("3;Quad;Senior;M;Cédric Noël;450 cm3;0")});
        ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés"), QStringLiteral("Manche 2;Engagés")});
        montrer();
        lancer_course(ecrire_configuration(QStringLiteral("Trophée")));
        plateforme.regler_heure(depart);
        controle<QPushButton>(&sprint(), "Start")->click();
    }
    ~BancPanne() { panne_systeme_desactiver(); }

    QString historique() const { return rep() + QStringLiteral("Historique Manche 1"); }
    QString secours() const {
        return chemin_historique_secours(plateforme.dossier_donnees(), rep(), QStringLiteral("Manche 1"));
    }
    // A rider crossing the line `ms` after the start: his bib and Enter typed on the keyboard,
    // that is to whatever holds the keyboard focus.
    void au_clavier(const QString& dossard, qint64 ms) {
        top(ms);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, dossard);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    static QByteArray historique_de(const QStringList& passages) {
        QByteArray octets("14:00:00\r\n");
        for (const QString& p : passages)
            octets += p.toLatin1() + "\r\n";
        return octets;
    }
};

// The stick fails in the middle of a heat while riders keep coming: not one passage is lost,
// nothing takes the keyboard, and the history is whole again once the stick answers.
TEST(PanneALaLigne, LaCleQuiLachePendantLaMancheNePerdAucunPassage) {
    BancPanne b;
    TFenetre_Sprint& s = b.sprint();
    b.au_clavier(QStringLiteral("1"), 60000);
    b.au_clavier(QStringLiteral("2"), 61000);
    b.au_clavier(QStringLiteral("3"), 62000);

    panne_systeme_activer(b.rep(), EIO);
    // The operator goes on as the riders come, half a second apart.
    b.au_clavier(QStringLiteral("1"), 120000);
    b.au_clavier(QStringLiteral("2"), 120500);
    b.au_clavier(QStringLiteral("3"), 121000);
    EXPECT_GT(panne_systeme_refus(), 0);

    // Each one counted, shown and timed; no box; the entry keeps the keyboard.
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1"),
                           QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_temps")).last(), QStringLiteral("12100"));
    EXPECT_TRUE(b.plateforme.messages.isEmpty()) << b.plateforme.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
    // Every one on the machine's own disk, in the fallback copy the banner names.
    const QStringList tous{QStringLiteral("1;6000"), QStringLiteral("2;6100"), QStringLiteral("3;6200"),
                           QStringLiteral("1;12000"), QStringLiteral("2;12050"), QStringLiteral("3;12100")};
    EXPECT_EQ(octets_du_fichier(b.secours()), BancPanne::historique_de(tous));
    // The banner: red, in words, with the alarm rung once.
    ASSERT_TRUE(controle<QLabel>(&s, "Bandeau_defaut")->isVisible());
    EXPECT_EQ(controle<QLabel>(&s, "Bandeau_defaut")->styleSheet(), STYLE_BANDEAU_DEFAUT);
    const QString bandeau = controle<QLabel>(&s, "Bandeau_defaut")->text();
    EXPECT_TRUE(bandeau.contains(QDir::toNativeSeparators(b.historique()))) << bandeau.toStdString();
    EXPECT_TRUE(bandeau.contains(QStringLiteral("entrée-sortie"))) << bandeau.toStdString();
    EXPECT_TRUE(bandeau.contains(QDir::toNativeSeparators(b.secours()))) << bandeau.toStdString();
    EXPECT_FALSE(bandeau.contains(QStringLiteral("erreur du système")));
    EXPECT_EQ(b.plateforme.nbre_bips_alerte, 1);
    // The working folder's history stops where the stick failed.
    EXPECT_EQ(octets_du_fichier(b.historique()), BancPanne::historique_de(tous.mid(0, 3)));

    // The stick answers again: without any rider passing, the history is rewritten whole and
    // the banner says so.
    panne_systeme_desactiver();
    controle<QTimer>(&b.session, "Timer_rattrapage")->setInterval(20);
    ATTENDRE_EQ(octets_du_fichier(b.historique()), BancPanne::historique_de(tous));
    EXPECT_FALSE(b.session.historique().en_retard());
    EXPECT_EQ(controle<QLabel>(&s, "Bandeau_defaut")->styleSheet(), STYLE_BANDEAU_RETABLI);
    EXPECT_TRUE(controle<QLabel>(&s, "Bandeau_defaut")->text().startsWith(QStringLiteral("Le problème est réglé")));
    EXPECT_FALSE(controle<QTimer>(&b.session, "Timer_rattrapage")->isActive());
    // The copy held nothing more: it is gone.
    EXPECT_FALSE(QFile::exists(b.secours()));
    b.au_clavier(QStringLiteral("2"), 130000);
    EXPECT_EQ(octets_du_fichier(b.historique()), BancPanne::historique_de(tous + QStringList{QStringLiteral("2;13000")}));
    EXPECT_EQ(b.plateforme.nbre_bips_alerte, 1);
    EXPECT_TRUE(b.plateforme.messages.isEmpty());
}

// Killed during the fault, then started again: "Reprise" takes the fallback copy, says so, and
// copies it back to the working folder.
TEST(PanneALaLigne, UnArretPendantLaPanneEstReprisDeLaCopieDeSecours) {
    BancPanne b;
    b.au_clavier(QStringLiteral("1"), 60000);
    panne_systeme_activer(b.rep(), EIO);
    b.au_clavier(QStringLiteral("2"), 61000);
    b.au_clavier(QStringLiteral("3"), 62000);
    const QString secours = b.secours();
    ASSERT_TRUE(QFile::exists(secours));

    // The program killed: its windows gone without ending anything; the stick back.
    panne_systeme_desactiver();
    b.relancer_programme();
    b.montrer();
    b.plateforme.regler_heure(b.depart.addSecs(600));
    b.reprendre(b.rep() + QStringLiteral("course.cfg"));

    TFenetre_Sprint& s = b.sprint();
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    const QStringList passages{QStringLiteral("1;6000"), QStringLiteral("2;6100"), QStringLiteral("3;6200")};
    EXPECT_EQ(octets_du_fichier(b.historique()), BancPanne::historique_de(passages));
    ASSERT_EQ(b.plateforme.informations.size(), 1);
    EXPECT_TRUE(b.plateforme.informations.at(0).contains(QDir::toNativeSeparators(secours)));
    EXPECT_TRUE(b.plateforme.informations.at(0).contains(QStringLiteral("2 passages de plus")));
    EXPECT_TRUE(b.plateforme.informations.at(0).contains(QStringLiteral("recopié dans le répertoire de la course")));

    // New passages go on in the working folder; the heat ended, the copy is gone.
    EXPECT_EQ(focus_apres_dialogue(&s), controle<QLineEdit>(&s, "saisie_dossard"));
    b.au_clavier(QStringLiteral("1"), 700000);
    EXPECT_EQ(octets_du_fichier(b.historique()),
              BancPanne::historique_de(passages + QStringList{QStringLiteral("1;70000")}));
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(true);
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 2"));
    EXPECT_FALSE(QFile::exists(secours));
}

// A penalty given while the stick refuses the history, then a kill: "Reprise" finds it in the
// fallback copy (which holds as many passages as the working folder's history) and gives it back.
TEST(PanneALaLigne, UnePenaliteDonneePendantLaPanneEstReprise) {
    BancPanne b;
    b.au_clavier(QStringLiteral("1"), 60000);
    b.au_clavier(QStringLiteral("2"), 61000);
    panne_systeme_activer(b.rep(), EIO);
    b.session.penaliser(1, avec_penalite({}, GenrePenalite::Temps, 10));
    EXPECT_TRUE(b.session.historique().en_retard());
    const QStringList passages{QStringLiteral("1;6000"), QStringLiteral("2;6100")};
    EXPECT_EQ(octets_du_fichier(b.historique()), BancPanne::historique_de(passages));
    const QByteArray avec_penalite_10 =
        BancPanne::historique_de(passages + QStringList{QStringLiteral("Pénalité;1;Aucune"), QStringLiteral("Pénalité;1;Temps;10")});
    EXPECT_EQ(octets_du_fichier(b.secours()), avec_penalite_10);

    panne_systeme_desactiver();
    b.relancer_programme();
    b.montrer();
    b.plateforme.regler_heure(b.depart.addSecs(600));
    b.reprendre(b.rep() + QStringLiteral("course.cfg"));

    EXPECT_EQ(b.session.penalites_de(1), avec_penalite({}, GenrePenalite::Temps, 10));
    EXPECT_EQ(b.session.pilotes()[1].dossard, 2); // 1:00 + 10 s behind 1:01
    EXPECT_EQ(octets_du_fichier(b.historique()), avec_penalite_10);
    ASSERT_EQ(b.plateforme.informations.size(), 1);
    EXPECT_TRUE(b.plateforme.informations.at(0).contains(QStringLiteral("« %1 » (les dernières pénalités données)")
                                                             .arg(QDir::toNativeSeparators(b.historique()))))
        << b.plateforme.informations.at(0).toStdString();
    // The working folder holds it all again: the copy is gone.
    EXPECT_FALSE(QFile::exists(b.secours()));
}

// A full disk at the end of the heat: the heat stays halted, nothing counted or printed, and
// "Stop" then "Confirmer" ends it once space is made.
TEST(PanneALaLigne, UnDisquePleinALaFinDeLaMancheLaLaisseArretee) {
    BancPanne b;
    TFenetre_Sprint& s = b.sprint();
    b.au_clavier(QStringLiteral("2"), 60000);
    b.au_clavier(QStringLiteral("1"), 61000);
    controle<QPushButton>(&s, "Arrivee")->click();
    const QByteArray planning = b.octets(NOM_FICHIER_PLANNING);
    const QByteArray engages = b.octets(QStringLiteral("Engagés"));

    panne_systeme_activer(b.rep(), ENOSPC);
    b.stop(true);
    ASSERT_EQ(b.plateforme.erreurs.size(), 1);
    const QString message = b.plateforme.erreurs.at(0);
    EXPECT_TRUE(message.startsWith(QStringLiteral("La manche « Manche 1 » n'est pas terminée : le planning de la course n'a "
                                                  "pas pu être enregistré.")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("le disque est plein"))) << message.toStdString();
    EXPECT_TRUE(b.titres_imprimes().isEmpty());
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 1"));
    EXPECT_TRUE(controle<QPushButton>(&s, "Reprise")->isVisible() && controle<QPushButton>(&s, "Reprise")->isEnabled());
    EXPECT_TRUE(controle<QPushButton>(&s, "Stop")->isVisible() && controle<QPushButton>(&s, "Stop")->isEnabled());
    panne_systeme_desactiver();
    EXPECT_EQ(b.octets(NOM_FICHIER_PLANNING), planning);
    EXPECT_EQ(b.octets(QStringLiteral("Engagés")), engages);

    b.stop(true);
    EXPECT_EQ(b.plateforme.erreurs.size(), 1);
    EXPECT_EQ(b.octets(QStringLiteral("Engagés")),
              QStringLiteral("2;Quad;Senior;F;Zoé Lefèvre;450 cm3;1\r\n"
                             "1;Quad;Junior;M;Hélène Marchal;250 cm3;2\r\n"
                             "3;Quad;Senior;M;Cédric Noël;450 cm3;3\r\n")
                  .toLatin1());
    EXPECT_EQ(b.lire(NOM_FICHIER_PLANNING), QStringList{QStringLiteral("Manche 2;Engagés")});
    EXPECT_EQ(b.titres_imprimes(), QStringList{QStringLiteral("Classement Final Manche 1")});
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 2"));
}

} // namespace
