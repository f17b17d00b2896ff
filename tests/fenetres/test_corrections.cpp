#include "banc.h"

#include "fenetres/fenetre_modif_dossard.h"
#include "noyau/planning.h"

#include <QLabel>
#include <QScrollBar>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// One heat of four riders, started at 14:05:33.47.
struct BancCorrections : Banc {
    BancCorrections() {
        installer_imprimante();
        ecrire(QStringLiteral("Engagés"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
                                          QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0"),
                                          QStringLiteral("21;Quad;Senior;M;Cédric Noël;450 cm3;0"),
                                          QStringLiteral("5;Quad;Junior;M;Noé Gaëtan;250 cm3;0")});
        ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés")});
        montrer();
        lancer_course(ecrire_configuration(QStringLiteral("Trophée")));
        plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(14, 5, 33, 470)));
        controle<QPushButton>(&sprint(), "Start")->click();
    }
    QByteArray historique() const { return octets(QStringLiteral("Historique Manche 1")); }
    // The history file's identity on disk: an atomic rewrite puts a new file in its place.
    ino_t inode_historique() const {
        struct stat etat {};
        return ::stat(QFile::encodeName(rep() + QStringLiteral("Historique Manche 1")).constData(), &etat) == 0
                   ? etat.st_ino
                   : 0;
    }
};

// The operator's story: a double entry deleted, a missed rider inserted (an unknown bib
// refused on the way), a misread bib corrected, then the end of the heat.
TEST(CorrectionsFenetre, UneMancheCorrigeeDeboutEnBout) {
    BancCorrections b;
    TFenetre_Sprint& s = b.sprint();
    b.passage(QStringLiteral("12"), 60000);
    b.passage(QStringLiteral("12"), 61500); // typed twice
    b.passage(QStringLiteral("7"), 62000);
    b.passage(QStringLiteral("12"), 120000);
    b.passage(QStringLiteral("7"), 125000); // it was rider 5
    b.passage(QStringLiteral("7"), 127000);
    ASSERT_EQ(b.historique(), QByteArray("14:05:33\r\n12;6000\r\n12;6150\r\n7;6200\r\n12;12000\r\n7;12500\r\n7;12700\r\n"));

    // "Supprimer passage" on the double entry: no question, the file rewritten without it.
    b.supprimer(1);
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")), (QStringList{"12", "7", "12", "7", "7"}));
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_temps")), (QStringList{"6000", "6200", "12000", "12500", "12700"}));
    EXPECT_EQ(b.historique(), QByteArray("14:05:33\r\n12;6000\r\n7;6200\r\n12;12000\r\n7;12500\r\n7;12700\r\n"));
    EXPECT_EQ(controle<QGroupBox>(&s, "Groupe_detail_tours")->title(), QStringLiteral("Détail des tours du dossard N° 12"));
    EXPECT_EQ(items(controle<QListView>(&s, "List_detail_tours")),
              (QStringList{QStringLiteral("Tour N° 1 en 00:01:00.00"), QStringLiteral("Tour N° 2 en 00:01:00.00")}));
    EXPECT_EQ(focus_apres_dialogue(&s), controle<QLineEdit>(&s, "saisie_dossard"));
    EXPECT_EQ(controle<ListeJournal>(&s, "chronologie_de_passage")->ligne_selectionnee(), -1);

    // "Inserer passage" before 12's second passage: 99 is nobody in this heat (a beep and the
    // dialog again), then 21.
    b.inserer(2, {QStringLiteral("99"), QStringLiteral("21")});
    EXPECT_EQ(b.plateforme.nbre_bips, 1);
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")), (QStringList{"12", "7", "21", "12", "7", "7"}));
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_temps")), (QStringList{"6000", "6200", "11999", "12000", "12500", "12700"}));
    EXPECT_EQ(b.historique(),
              QByteArray("14:05:33\r\n12;6000\r\n7;6200\r\n21;11999\r\n12;12000\r\n7;12500\r\n7;12700\r\n"));
    // The rider panel shows the inserted rider, wherever the re-sort put his row.
    EXPECT_EQ(controle<QLabel>(&s, "info_dossard")->text(), QStringLiteral("Dossard N° : 21"));
    EXPECT_EQ(controle<QLabel>(&s, "info_nom")->text(), QStringLiteral("Nom : Cédric Noël"));
    EXPECT_EQ(items(controle<QListView>(&s, "List_detail_tours")), QStringList{QStringLiteral("Tour N° 1 en 00:01:59.99")});
    EXPECT_EQ(focus_apres_dialogue(&s), controle<QLineEdit>(&s, "saisie_dossard"));

    // "Modifier passage": the passage at 125 s was rider 5's; its time stays.
    b.modifier(4, {QStringLiteral("5")});
    // The dialog showed the passage's old bib.
    EXPECT_EQ(controle<QLineEdit>(b.fenetres->Fenetre_modif_dossard.get(), "Edit_ancien_dossard")->text(),
              QStringLiteral("7"));
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")), (QStringList{"12", "7", "21", "12", "5", "7"}));
    EXPECT_EQ(b.historique(),
              QByteArray("14:05:33\r\n12;6000\r\n7;6200\r\n21;11999\r\n12;12000\r\n5;12500\r\n7;12700\r\n"));
    EXPECT_EQ(controle<QLabel>(&s, "info_dossard")->text(), QStringLiteral("Dossard N° : 5"));
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")),
              (QStringList{QStringLiteral("1  N° 12  Hélène Marchal"), QStringLiteral("2  N° 7  Zoé Lefèvre"),
                           QStringLiteral("3  N° 21  Cédric Noël"), QStringLiteral("4  N° 5  Noé Gaëtan")}));
    EXPECT_EQ(controle<QLabel>(&s, "Label_meilleur_tour")->text(), QStringLiteral("Dossard N° 12 en 00:01:00.00"));

    // New passages go on being appended to the rewritten file.
    b.passage(QStringLiteral("21"), 130000);
    EXPECT_TRUE(b.historique().endsWith("7;12700\r\n21;13000\r\n"));

    // End of the heat: the sheet and the entrants file carry the corrected heat.
    b.top(135000);
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(true);
    EXPECT_EQ(b.octets(QStringLiteral("Engagés")),
              octets_crlf({QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;1"),
                    QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;2"),
                    QStringLiteral("21;Quad;Senior;M;Cédric Noël;450 cm3;3"),
                    QStringLiteral("5;Quad;Junior;M;Noé Gaëtan;250 cm3;4")}));
    ASSERT_EQ(b.feuilles.size(), 1u);
    EXPECT_EQ(b.feuilles.front()->lignes_page(1).mid(4),
              (QStringList{QStringLiteral("1 N° 12 Hélène Marchal 2 Tours (MT: 00:01:00.00) 1 point"),
                           QStringLiteral("2 N° 7 Zoé Lefèvre 2 Tours (MT: 00:01:02.00) 2 points"),
                           QStringLiteral("3 N° 21 Cédric Noël 2 Tours (MT: 00:00:10.01) 3 points"),
                           QStringLiteral("4 N° 5 Noé Gaëtan 1 Tour (MT: 00:02:05.00) 4 points")}));
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty()) << b.plateforme.erreurs.join('|').toStdString();
}

TEST(CorrectionsFenetre, DialoguesEntreeVideFermetureEtSansSelection) {
    BancCorrections b;
    TFenetre_Sprint& s = b.sprint();
    b.passage(QStringLiteral("12"), 60000);
    b.passage(QStringLiteral("7"), 62000);
    const QByteArray avant = b.historique();
    const ino_t fichier_avant = b.inode_historique();

    // Enter on an empty field beeps and keeps the dialog; only digits reach the field; the
    // close box then gives up: nothing inserted, but the heat is rebuilt all the same.
    bool reste_ouvert = false;
    quand_modal([&](QWidget* insertion) {
        if (insertion->objectName() != QLatin1String("fenetre_insere_dossard"))
            return;
        QLineEdit* champ = controle<QLineEdit>(insertion, "Edit_insere_dossard");
        QTest::keyClick(champ, Qt::Key_Return);
        reste_ouvert = insertion->isVisible();
        QTest::keyClicks(champ, QStringLiteral("a1-2 "));
        EXPECT_EQ(champ->text(), QStringLiteral("12"));
        insertion->close();
    });
    b.plateforme.erreurs.clear();
    b.menu_passage(1, controle<QAction>(&s, "Inserer_passage"));
    EXPECT_TRUE(reste_ouvert);
    EXPECT_EQ(b.plateforme.nbre_bips, 1);
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")), (QStringList{"12", "7"}));
    EXPECT_EQ(b.historique(), avant);
    // Nothing changed in the log: the history file was not rewritten.
    EXPECT_EQ(b.inode_historique(), fichier_avant);

    // The correction dialog shows the old bib and an empty new one at every showing.
    QString ancien, nouveau = QStringLiteral("?");
    quand_modal([&](QWidget* modification) {
        if (modification->objectName() != QLatin1String("Fenetre_modif_dossard"))
            return;
        ancien = controle<QLineEdit>(modification, "Edit_ancien_dossard")->text();
        nouveau = controle<QLineEdit>(modification, "Edit_nouveau_dossard")->text();
        EXPECT_FALSE(controle<QLineEdit>(modification, "Edit_ancien_dossard")->isEnabled());
        modification->close();
    });
    b.menu_passage(0, controle<QAction>(&s, "Modifier_passage"));
    EXPECT_EQ(ancien, QStringLiteral("12"));
    EXPECT_TRUE(nouveau.isEmpty());
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")), (QStringList{"12", "7"}));

    // With no passage selected, the entries do nothing.
    controle<ListeJournal>(&s, "chronologie_de_passage")->clearSelection();
    controle<QAction>(&s, "Supprimer_passage")->trigger();
    controle<QAction>(&s, "Inserer_passage")->trigger();
    controle<QAction>(&s, "Modifier_passage")->trigger();
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")), (QStringList{"12", "7"}));
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty());
}

TEST(CorrectionsFenetre, CorrigerPendantLArretEtInsererAuDepart) {
    BancCorrections b;
    TFenetre_Sprint& s = b.sprint();
    b.passage(QStringLiteral("7"), 0);
    b.passage(QStringLiteral("12"), 60000);
    b.top(61000);
    controle<QPushButton>(&s, "Arrivee")->click();
    // Halted: the corrections still work, and the focus stays where the operator is.
    b.inserer(0, {QStringLiteral("21")});
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_temps")), (QStringList{"0", "0", "6000"}));
    EXPECT_NE(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
    // Deleting the only passage of rider 21 takes him out of the ranking.
    b.supprimer(0);
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")),
              (QStringList{QStringLiteral("1  N° 7  Zoé Lefèvre"), QStringLiteral("2  N° 12  Hélène Marchal")}));
    EXPECT_EQ(b.historique(), QByteArray("14:05:33\r\n7;0\r\n12;6000\r\n"));
}

// A correction takes a lap of the rider whose laps are shown: the lap detail, read at once
// (as a repaint or a screen reader may before the event loop turns again), shows the laps left,
// never a lap of a passage the log no longer has, whichever passage went.
TEST(CorrectionsFenetre, LeDetailDesToursSuitUneCorrectionSansAttendre) {
    const struct {
        int supprime;
        QStringList tours;
    } cas[] = {
        {2, {QStringLiteral("Tour N° 1 en 00:01:00.00"), QStringLiteral("Tour N° 2 en 00:01:00.00")}},
        {0, {QStringLiteral("Tour N° 1 en 00:02:00.00"), QStringLiteral("Tour N° 2 en 00:01:00.00")}},
    };
    for (const auto& c : cas) {
        BancCorrections b;
        TFenetre_Sprint& s = b.sprint();
        b.passage(QStringLiteral("12"), 60000);
        b.passage(QStringLiteral("12"), 120000);
        b.passage(QStringLiteral("12"), 180000);
        ASSERT_EQ(items(controle<QListView>(&s, "List_detail_tours")).size(), 3);
        b.session.supprimer_passage(c.supprime);
        EXPECT_EQ(items(controle<QListView>(&s, "List_detail_tours")), c.tours) << c.supprime;
    }
}

// The operator scrolls the log back to the heat's first passages, then the next rider comes
// by: the bib typed brings the log down to it, the newest passage in view.
TEST(CorrectionsFenetre, UnPassageRameneLeJournalAuDernier) {
    BancCorrections b;
    TFenetre_Sprint& s = b.sprint();
    ListeJournal* journal = controle<ListeJournal>(&s, "chronologie_de_passage");
    const QStringList dossards{QStringLiteral("12"), QStringLiteral("7"), QStringLiteral("21"), QStringLiteral("5")};
    // Passages a lap apart until the log holds more than it shows.
    int n = 0;
    for (; n < 300 && journal->verticalScrollBar()->maximum() == 0; ++n)
        b.passage(dossards.at(n % dossards.size()), 60000 * (n + 1));
    ASSERT_GT(journal->verticalScrollBar()->maximum(), 0);
    ASSERT_TRUE(journal->viewport()->rect().contains(journal->rectangle_ligne(journal->count() - 1)));

    journal->verticalScrollBar()->setValue(0);
    ASSERT_FALSE(journal->viewport()->rect().contains(journal->rectangle_ligne(journal->count() - 1)));
    b.passage(QStringLiteral("21"), 60000 * (n + 1));
    EXPECT_EQ(journal->texte(journal->count() - 1), QStringLiteral("21"));
    EXPECT_TRUE(journal->viewport()->rect().contains(journal->rectangle_ligne(journal->count() - 1)));
    EXPECT_FALSE(journal->viewport()->rect().contains(journal->rectangle_ligne(0)));
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(&s, "saisie_dossard"));
}

} // namespace
