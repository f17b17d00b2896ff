// What the organiser reads in the race window while a heat runs and between heats: the
// ranking's laps, lap times and gaps, each passage's time beside its bib, the heat's phase over
// the chronometer, and lists that follow the race (the lap detail, the riders' listing, the
// heats to come).
#include "banc.h"

#include "fenetres/fenetre_modif_info_pilote.h"
#include "fenetres/vues_course.h"
#include "noyau/temps.h"
#include "plateforme/impression_qt.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

QAbstractItemView* classement(TFenetre_Sprint& s) {
    return controle<QAbstractItemView>(&s, "affichage_classement");
}

// The ranking as the operator reads it: for each line, the text of each column under the
// headers `colonnes` (an empty text under a header the ranking does not have).
QList<QStringList> lignes_classement_lues(TFenetre_Sprint& s, const QStringList& colonnes) {
    // Columns are found by header text and not by position, so the tests keep working if columns
    // move. Column 0, the line's number, bib and name, always comes first in the result: four
    // headers give five texts per line.
    const QAbstractItemModel* modele = classement(s)->model();
    QList<int> numeros;
    for (const QString& titre : colonnes) {
        // A header that is not found stays at -1 and yields empty texts, so the comparison fails
        // on readable content instead of reading some other column.
        int numero = -1;
        for (int c = 0; c < modele->columnCount(); ++c)
            if (modele->headerData(c, Qt::Horizontal).toString() == titre)
                numero = c;
        numeros << numero;
    }
    QList<QStringList> lignes;
    for (int r = 0; r < modele->rowCount(); ++r) {
        QStringList cases{modele->index(r, 0).data().toString()};
        for (const int c : numeros)
            cases << (c >= 0 ? modele->index(r, c).data().toString() : QString());
        lignes << cases;
    }
    return lignes;
}

// One rider, two heats of him; the race loaded, its first heat ready.
struct BancDeuxManches : Banc {
    // The entry list and the planning are written before the race that uses them is loaded. Both
    // heats name the same list, so rider 12 is in each of them.
    BancDeuxManches() {
        installer_imprimante();
        ecrire(QStringLiteral("Engagés"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0")});
        ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés"), QStringLiteral("Manche 2;Engagés")});
        montrer();
        lancer_course(ecrire_configuration(QStringLiteral("Trophée")));
    }
};

// The order here is the order of the expected texts in each step below, after the line's own
// label.
const QStringList COLONNES{QStringLiteral("Tours"), QStringLiteral("Écart"), QStringLiteral("Dernier tour"),
                           QStringLiteral("Meilleur tour")};

TEST(LectureCourse, LeClassementMontreToursDerniersEtMeilleursToursEtEcartsAuPremier) {
    // 12 at 1:00 and 1:59, 7 at 1:01: 12 leads by a lap.
    BancTroisPilotes b;
    TFenetre_Sprint& s = b.sprint();
    // The ranking has to be a real table: the header check further down depends on it.
    EXPECT_TRUE(qobject_cast<QTableView*>(classement(s)) != nullptr);
    // One passage, in milliseconds since the start of the heat, and the whole ranking expected
    // right after it.
    struct Etape {
        const char* dossard;
        qint64 ms;
        QList<QStringList> attendu;
    };
    // The steps add up in one heat and cannot be reordered. Rider 7 passes at 125.5 s: 6.5 s after
    // 12's second passage at 119 s, hence the gap, and 64.5 s after his own at 61 s, hence the
    // last lap, while the best stays 1:01. Rider 21's single lap is his whole time, 2:10. Rider 12
    // at 170 s has just done 51 s, which becomes both last and best lap.
    const Etape etapes[] = {
        // 7 completes his second lap 6.5 s after 12: same laps, the time behind.
        {"7", 125500,
         {{"1  N° 12  Hélène Marchal", "2", "", "00:00:59.00", "00:00:59.00"},
          {"2  N° 7  Zoé Lefèvre", "2", "+00:00:06.50", "00:01:04.50", "00:01:01.00"}}},
        // 21 at his first lap: a lap behind.
        {"21", 130000,
         {{"1  N° 12  Hélène Marchal", "2", "", "00:00:59.00", "00:00:59.00"},
          {"2  N° 7  Zoé Lefèvre", "2", "+00:00:06.50", "00:01:04.50", "00:01:01.00"},
          {"3  N° 21  Cédric Noël", "1", "+1 tour", "00:02:10.00", "00:02:10.00"}}},
        // The leader's third lap changes every gap.
        {"12", 170000,
         {{"1  N° 12  Hélène Marchal", "3", "", "00:00:51.00", "00:00:51.00"},
          {"2  N° 7  Zoé Lefèvre", "2", "+1 tour", "00:01:04.50", "00:01:01.00"},
          {"3  N° 21  Cédric Noël", "1", "+2 tours", "00:02:10.00", "00:02:10.00"}}},
    };
    for (const Etape& etape : etapes) {
        b.passage(QString::fromLatin1(etape.dossard), etape.ms);
        // The whole ranking is compared each time, because one passage can change the gap of
        // riders who did not pass.
        EXPECT_EQ(lignes_classement_lues(s, COLONNES), etape.attendu) << "après le dossard " << etape.dossard;
    }
    EXPECT_FALSE(controle<QTableView>(&s, "affichage_classement")->horizontalHeader()->isHidden());

    // The bib of a line is read from any of its cells: "Détail des tours" on 7's gap.
    QAbstractItemView* vue = classement(s);
    // Row 1 is rider 7 after the last step. A cell far from the bib is chosen on purpose, to show
    // that the whole line leads to the rider.
    const QModelIndex ecart_de_7 = vue->model()->index(1, vue->model()->columnCount() - 1);
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the view
    // itself.
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(ecart_de_7).center());
    controle<QAction>(&s, "Dtaildestours1")->trigger();
    ATTENDRE_EQ(controle<QGroupBox>(&s, "Groupe_detail_tours")->title(), QStringLiteral("Détail des tours du dossard N° 7"));
}

TEST(LectureCourse, LeJournalMontreLeTempsDeChaquePassageASonDossard) {
    BancTroisPilotes b;
    TFenetre_Sprint& s = b.sprint();
    ListeJournal* journal = controle<ListeJournal>(&s, "chronologie_de_passage");
    // The bibs stay the lines' texts (the corrections and the automation read them).
    EXPECT_EQ(items(journal), (QStringList{"12", "7", "12"}));
    // The times are not part of the lines' texts; they are offered as each line's accessible
    // description, which is also what a screen reader gets.
    QAccessibleInterface* liste = QAccessible::queryAccessibleInterface(journal);
    ASSERT_NE(liste, nullptr);
    const QStringList temps{"00:01:00.00", "00:01:01.00", "00:01:59.00"};
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(liste->child(j)->text(QAccessible::Description), temps.at(j)) << j;

    // And on the screen: ink on each line after the room of the bib, where its time is written.
    const QImage image = journal->viewport()->grab().toImage();
    // Any pixel that differs from this colour counts as ink.
    const QColor fond = journal->viewport()->palette().color(QPalette::Base);
    const QFontMetrics mesure = journal->fontMetrics();
    // Where the time begins: 3 pixels, the room of a seven-digit bib, then the width of two more
    // digits. It has to follow the way the journal paints its lines; if that layout changes, so
    // must this sum.
    const int debut = 3 + mesure.horizontalAdvance(QStringLiteral("0000000")) + mesure.horizontalAdvance(QStringLiteral("00"));
    for (int j = 0; j < 3; ++j) {
        const QRect ligne = journal->rectangle_ligne(j);
        int encre = 0;
        // Stops at the edge of the image, since a narrow journal may cut the time short and pixels
        // beyond the edge cannot be read.
        for (int x = debut; x < std::min(image.width(), debut + mesure.horizontalAdvance(temps.at(j))); ++x)
            for (int y = ligne.top(); y <= ligne.bottom() && y < image.height(); ++y)
                if (image.pixelColor(x, y) != fond)
                    ++encre;
        // The threshold keeps a few stray pixels from passing for a written time.
        EXPECT_GT(encre, 20) << "no time written on line " << j;
    }
}

TEST(LectureCourse, LeTitreDeLaMancheDitOuElleEnEst) {
    BancDeuxManches b;
    TFenetre_Sprint& s = b.sprint();
    QLabel* titre = controle<QLabel>(&s, "affichage_course_en_cours");
    // Fixes the clock before the first start, so the run does not depend on the machine's own
    // time.
    b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(14, 0, 0)));
    struct Etape {
        const char* bouton;
        const char* attendu;
    };
    // One continuous walk through the phases, each step starting from the state left by the one
    // before. The first has no button: it reads the title as the loaded race shows it. A false
    // start goes back to ready, while a stopped heat can be resumed and stopped again.
    const Etape etapes[] = {
        {nullptr, "Manche 1  Prête au départ"},
        {"Start", "Manche 1  En course"},
        {"Boutton_faux_depart", "Manche 1  Prête au départ"},
        {"Start", "Manche 1  En course"},
        {"Arrivee", "Manche 1  Arrêtée"},
        {"Reprise", "Manche 1  En course"},
        {"Arrivee", "Manche 1  Arrêtée"},
    };
    for (const Etape& etape : etapes) {
        if (etape.bouton != nullptr) {
            // Rider 12 passes before each stop, so the heat is not stopped without any passage.
            if (QLatin1String(etape.bouton) == QLatin1String("Arrivee"))
                b.passage(QStringLiteral("12"), 60000);
            cliquer(&s, etape.bouton);
        }
        EXPECT_EQ(titre->text(), QString::fromUtf8(etape.attendu)) << (etape.bouton ? etape.bouton : "loaded");
    }
    // The heat ended: the next one is ready.
    b.stop(true);
    // No button is clicked after b.stop(true): the window moves on to the second heat by itself,
    // and the title must follow.
    EXPECT_EQ(titre->text(), QStringLiteral("Manche 2  Prête au départ"));
}

TEST(LectureCourse, LaMancheSuivanteNeMontreRienDesToursDeLaPrecedente) {
    BancDeuxManches b;
    TFenetre_Sprint& s = b.sprint();
    b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(14, 0, 0)));
    cliquer(&s, "Start");
    b.passage(QStringLiteral("12"), 60000);
    // Passages at 60 s and 119 s make two laps, the two rows expected in the detail.
    b.passage(QStringLiteral("12"), 119000);
    QGroupBox* detail = controle<QGroupBox>(&s, "Groupe_detail_tours");
    QAbstractItemView* tours = controle<QAbstractItemView>(&s, "List_detail_tours");
    // Checked first, because an empty detail after the change of heat proves nothing unless it was
    // filled before.
    ASSERT_EQ(detail->title(), QStringLiteral("Détail des tours du dossard N° 12"));
    ASSERT_EQ(tours->model()->rowCount(), 2);
    cliquer(&s, "Arrivee");
    b.stop(true);
    // Rider 12 is entered in the second heat as well, so laps left over from the first would look
    // like his current ones.
    ASSERT_EQ(b.session.nom_manche(), QStringLiteral("Manche 2"));
    // The title loses its number along with the rows, so it points at no rider.
    EXPECT_EQ(detail->title(), QStringLiteral("Détail des tours du dossard N°"));
    EXPECT_EQ(tours->model()->rowCount(), 0);
}

TEST(LectureCourse, LaListeDesPilotesSuitLaFicheCorrigeeEtSonAnnulation) {
    BancTroisPilotes b;
    TFenetre_Sprint& s = b.sprint();
    QPlainTextEdit* listing = controle<QPlainTextEdit>(&s, "Memo_listing_pilotes");
    const QString avant = QStringLiteral("12  Hélène Marchal\n7  Zoé Lefèvre\n21  Cédric Noël");
    ASSERT_EQ(listing->toPlainText(), avant);
    b.double_clic_classement(0);
    auto& fiche = *b.fenetres->Fenetre_modif_info_pilote;
    // Stops if the form did not open; typing into a hidden form would say nothing about what the
    // operator can do.
    ASSERT_TRUE(fiche.isVisible());
    controle<QLineEdit>(&fiche, "Edit_nom_pilote")->setText(QStringLiteral("Hélène Marchal-Dupré"));
    controle<QPushButton>(&fiche, "boutton_valider")->click();
    const QString apres = QStringLiteral("12  Hélène Marchal-Dupré\n7  Zoé Lefèvre\n21  Cédric Noël");
    EXPECT_EQ(listing->toPlainText(), apres);
    // The listing has to follow undo and redo as it follows the edit itself. Only the name changes
    // between the two texts; the riders keep their order.
    controle<QAction>(&s, "Annuler1")->trigger();
    EXPECT_EQ(listing->toPlainText(), avant);
    controle<QAction>(&s, "Retablir1")->trigger();
    EXPECT_EQ(listing->toPlainText(), apres);
}

// The lines in the order shown, so that comparing with a list checks order as well as content.
QStringList textes(const QListWidget* liste) {
    QStringList lignes;
    for (int i = 0; i < liste->count(); ++i)
        lignes << liste->item(i)->text();
    return lignes;
}

TEST(LectureCourse, LaListeDesManchesDonneLeursNoms) {
    Banc b;
    b.installer_imprimante();
    b.ecrire(QStringLiteral("Quad Junior B"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0")});
    // Four planning lines, three of them a heat and one a calculation that makes up the final. The
    // final's entry list is not written here, and the race must load all the same.
    b.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Quad Junior B Manche 1;Quad Junior B;Ordre du tirage"),
                                    QStringLiteral("Quad Junior B Manche 2;Quad Junior B;Ordre inverse"),
                                    QStringLiteral("Calcul;Finale;Quad Junior Finale;Quad Junior B;Quad Junior B;4"),
                                    QStringLiteral("Quad Junior Finale;Quad Junior Finale")});
    b.montrer();
    b.lancer_course(b.ecrire_configuration(QStringLiteral("Trophée")));
    // The first heat is missing because it is the one loaded; the list holds what comes after it.
    // The calculation is shown by the group it composes, its third field, and not by its raw
    // planning line.
    EXPECT_EQ(textes(controle<QListWidget>(&b.sprint(), "TList_courses_a_courrir")),
              (QStringList{QStringLiteral("Quad Junior B Manche 2"), QStringLiteral("Composition de « Quad Junior Finale »"),
                           QStringLiteral("Quad Junior Finale")}));
}

TEST(LectureCourse, LesLignesDesFeuillesImprimeesEnFinDeMancheRestentToutes) {
    Banc b;
    b.ecrire(QStringLiteral("Engagés"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
                                        QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0")});
    b.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés"), QStringLiteral("Manche 2;Engagés;Ordre inverse")});
    // No printer: every sheet is a PDF in the race's folder.
    b.plateforme.fabrique_imprimante = nullptr;
    // Makes real PDF files, so each sheet has a name for the label to quote.
    b.plateforme.fabrique_pdf = [](const QString& chemin) { return creer_document_pdf(chemin); };
    b.montrer();
    b.lancer_course(b.ecrire_configuration(QStringLiteral("Trophée")));
    TFenetre_Sprint& s = b.sprint();
    // The file names expected below depend on this time. The first heat starts at 14:00:00 and its
    // passage at 60 s brings the clock to 14:01:00; the second starts then, so its passage at 60 s
    // falls at 14:02:00, and 90 s at 14:02:30.
    b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(14, 0, 0)));
    cliquer(&s, "Start");
    b.passage(QStringLiteral("12"), 60000);
    cliquer(&s, "Arrivee");
    b.stop(true);
    // Ending the heat prints two sheets in a row, its final ranking and the next heat's starting
    // order. The second message must not wipe out the first.
    const QString texte = controle<QLabel>(&s, "Label_impression")->text();
    EXPECT_TRUE(texte.contains(QStringLiteral("« Classement Final Manche 1.pdf »"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("« Ordre de départ Manche 2.pdf »"))) << texte.toStdString();

    // The sheets printed next come under them, the oldest going once there are three.
    cliquer(&s, "Start");
    b.passage(QStringLiteral("7"), 60000);
    cliquer(&s, "Boutton_imprime");
    QStringList lignes = controle<QLabel>(&s, "Label_impression")->text().split(QLatin1Char('\n'));
    // Fatal, because the lines are read by index just below.
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_TRUE(lignes.at(0).contains(QStringLiteral("« Classement Final Manche 1.pdf »")));
    EXPECT_TRUE(lignes.at(1).contains(QStringLiteral("« Ordre de départ Manche 2.pdf »")));
    EXPECT_TRUE(lignes.at(2).contains(QStringLiteral("« Classement provisoire Manche 2 à 14-02-00.pdf »")));
    // Moves the heat on to 90 s, which gives the second provisional ranking its own time and file
    // name.
    b.top(90000);
    cliquer(&s, "Boutton_imprime");
    // Read again after the fourth sheet: the final ranking of the first heat has gone, the
    // starting order has moved up to the top, and the newest sheet is last.
    lignes = controle<QLabel>(&s, "Label_impression")->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_TRUE(lignes.at(0).contains(QStringLiteral("« Ordre de départ Manche 2.pdf »")));
    EXPECT_TRUE(lignes.at(2).contains(QStringLiteral("« Classement provisoire Manche 2 à 14-02-30.pdf »")));
}

} // namespace
