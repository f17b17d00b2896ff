/*
 * Puts a race back on track from its files alone, then checks the window, the session and those
 * files. The bench writes the entrants, planning and configuration; a test adds the bytes of a
 * heat history, sets the clock, and resumes through the dialog. The heat comes from the first
 * planning row, its start from the history's header, and its passages from the lines below, which
 * are read back and rewritten. Other tests give a missing, cut or malformed history, an empty
 * planning, a composition row ahead of the heat, or a different race already loaded.
 */
#include "banc.h"

#include "noyau/planning.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The files of a race as the program left them when it stopped in the middle of "Manche 2".
struct BancReprise : Banc {
    // A fixed day, so that elapsed times are exact and a test can cross midnight with addDays(1).
    const QDate jour{2026, 6, 14};

    BancReprise() {
        installer_imprimante();
        // The last field of each entrant (3, 1, 2) is a running total that the end of a heat
        // changes; the first test checks it for number 7.
        ecrire(QStringLiteral("Engagés"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;3"),
                                          QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;1"),
                                          QStringLiteral("21;Quad;Senior;M;Cédric Noël;450 cm3;2")});
        // The interrupted heat is still the first row: the planning holds what remains to be run,
        // and the resume takes its heat from the top.
        ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 2;Engagés"), QStringLiteral("Manche 3;Engagés")});
        ecrire_configuration(QStringLiteral("Trophée"));
        montrer();
    }
    // Only builds the path; the file itself was written by ecrire_configuration in the
    // constructor, so this can be called again without rewriting anything.
    QString cfg() const { return rep() + QStringLiteral("course.cfg"); }
    // Raw bytes rather than lines, so that a test decides each line ending itself and can leave
    // the last line cut short.
    void historique(const QByteArray& octets) const { ecrire_octets(rep() + QStringLiteral("Historique Manche 2"), octets); }
    QByteArray historique() const { return octets(QStringLiteral("Historique Manche 2")); }
};

TEST(RepriseFenetre, LaMancheRepartDeSonDepartAvecSesPassages) {
    BancReprise b;
    TFenetre_Sprint& s = b.sprint();
    // Started at 14:05:09.47 (the header keeps the second), stopped at 14:20; resumed at 14:25.
    b.historique("14:05:09\r\n12;6523\r\n7;6610\r\n12;13010\r\n");
    // Set before the resume, because the elapsed time is the clock less the header's time:
    // 14:25:00 - 14:05:09 = 00:19:51.
    b.plateforme.regler_heure(QDateTime(b.jour, QTime(14, 25, 0)));
    b.reprendre(b.cfg());

    // One entry in each list: the file chooser was opened once, with no title of its own.
    EXPECT_EQ(b.plateforme.titres_choix, QStringList{QString()});
    EXPECT_EQ(b.plateforme.filtres_choix, QStringList{QStringLiteral("Fichier Configuration (*.cfg)")});
    EXPECT_TRUE(b.plateforme.messages.isEmpty()) << b.plateforme.messages.join('|').toStdString();
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 2"));
    EXPECT_EQ(items(controle<QListWidget>(&s, "TList_courses_a_courrir")), QStringList{QStringLiteral("Manche 3")});
    EXPECT_EQ(controle<QLabel>(&s, "Label10")->text(), QStringLiteral("00:19:51.00"));
    EXPECT_EQ(b.chrono(), QStringLiteral("00:19:51.00"));
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_passage")), (QStringList{"12", "7", "12"}));
    EXPECT_EQ(items(controle<ListeJournal>(&s, "chronologie_de_temps")), (QStringList{"6523", "6610", "13010"}));
    // Number 12 leads with two passages against one for number 7. Number 21 has not passed yet, so
    // it has no row although it is entered.
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")),
              (QStringList{QStringLiteral("1  N° 12  Hélène Marchal"), QStringLiteral("2  N° 7  Zoé Lefèvre")}));
    // Passage times are hundredths of a second since the start, and a lap is the gap between two
    // of them: 13010 - 6523 = 6487, or 1 min 04.87 s. That beats the first laps, 6523 and 6610.
    ATTENDRE_EQ(controle<QLabel>(&s, "Label_meilleur_tour")->text(), QStringLiteral("Dossard N° 12 en 00:01:04.87"));
    // The heat runs as after Start, but for "Faux départ" and the "En course" label.
    EXPECT_TRUE(controle<QTimer>(&s, "Timer1")->isActive());
    EXPECT_TRUE(b.session.en_course());
    EXPECT_TRUE(controle<QPushButton>(&s, "Start")->isVisible());
    EXPECT_FALSE(controle<QPushButton>(&s, "Start")->isEnabled());
    EXPECT_TRUE(controle<QPushButton>(&s, "Arrivee")->isEnabled());
    EXPECT_FALSE(controle<QPushButton>(&s, "Boutton_faux_depart")->isVisible());
    EXPECT_TRUE(controle<QPushButton>(&s, "Boutton_imprime")->isVisible());
    EXPECT_TRUE(controle<QPushButton>(&s, "Boutton_histo_pilote")->isVisible());
    EXPECT_TRUE(controle<QLabel>(&s, "Label_Meilleur_tour_absolu2")->isVisible());
    EXPECT_EQ(controle<QLabel>(&s, "affichage_course_en_cours")->text(), QStringLiteral("Manche 2  En course"));
    // While a heat runs, neither another resume nor another race can be started from the menus.
    EXPECT_FALSE(controle<QMenu>(&s, "RepriseCourse1")->menuAction()->isEnabled());
    EXPECT_FALSE(controle<QAction>(&s, "Course_a_lancer")->isEnabled());
    EXPECT_EQ(focus_apres_dialogue(&s), controle<QLineEdit>(&s, "saisie_dossard"));
    // The history is rewritten with the same passages, and new ones follow on in it, timed
    // from the heat's recorded start.
    EXPECT_EQ(b.historique(), QByteArray("14:05:09\r\n12;6523\r\n7;6610\r\n12;13010\r\n"));
    b.plateforme.regler_heure(QDateTime(b.jour, QTime(14, 25, 10)));
    b.saisir(QStringLiteral("21"));
    // 14:25:10 is 20 min 01 s after 14:05:09, that is 1201 s or 120100 hundredths. Counting from
    // the moment of the resume would have given 1000.
    EXPECT_EQ(b.historique(), QByteArray("14:05:09\r\n12;6523\r\n7;6610\r\n12;13010\r\n21;120100\r\n"));

    // The heat ends as after a normal Start: the absolute best lap is set at its end.
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(true);
    EXPECT_EQ(controle<QLabel>(&s, "Label_meilleur_tour_absolu")->text(), QStringLiteral("Manche 2  Dossard N° 12 en 00:01:04.87"));
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 3"));
    // Number 7 finishes second, behind the two passages of number 12 and ahead of the late one of
    // number 21. Its total goes from 1 to 1 + 2 = 3, and its line moves to the top of the file.
    EXPECT_EQ(b.lire(QStringLiteral("Engagés")).first(), QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;3"));
}

TEST(RepriseFenetre, UneMancheCommenceeAvantMinuitEtUnEnteteSeul) {
    BancReprise b;
    TFenetre_Sprint& s = b.sprint();
    b.historique("23:30:00\r\n");
    // The header has a time but no date. A start later than the current time therefore belongs to
    // the day before: 23:30 to 00:15 is 45 minutes, not a negative time.
    b.plateforme.regler_heure(QDateTime(b.jour.addDays(1), QTime(0, 15, 0)));
    b.reprendre(b.cfg());
    EXPECT_EQ(controle<QLabel>(&s, "Label10")->text(), QStringLiteral("00:45:00.00"));
    EXPECT_EQ(controle<ListeJournal>(&s, "chronologie_de_passage")->count(), 0);
    EXPECT_TRUE(controle<QTimer>(&s, "Timer1")->isActive());
    // The argument is in milliseconds: 1500 adds 1.50 s to the 45 minutes, which shows the clock
    // is running and not merely displayed.
    b.plateforme.avancer(1500);
    EXPECT_EQ(b.chrono(), QStringLiteral("00:45:01.50"));
}

TEST(RepriseFenetre, UneLigneCoupeeNEstPasRepriseEtLOperateurLeSait) {
    BancReprise b;
    // The last line has no line ending. "66" is a valid number by itself, so only the missing
    // ending tells that the time was cut; taken as it is, it would count a passage at 0.66 s.
    b.historique("14:05:09\r\n12;6523\r\n7;66");
    b.plateforme.regler_heure(QDateTime(b.jour, QTime(14, 25, 0)));
    b.reprendre(b.cfg());
    EXPECT_EQ(items(controle<ListeJournal>(&b.sprint(), "chronologie_de_passage")), QStringList{"12"});
    // The rewritten history drops the fragment, so the next passage starts on a line of its own.
    EXPECT_EQ(b.historique(), QByteArray("14:05:09\r\n12;6523\r\n"));
    ASSERT_EQ(b.plateforme.informations.size(), 1);
    EXPECT_TRUE(b.plateforme.informations.first().contains(QStringLiteral("« 7;66 »")))
        << b.plateforme.informations.first().toStdString();
}

TEST(RepriseFenetre, UneLigneMalFormeeRefuseLaRepriseSansToucherAuxFichiers) {
    BancReprise b;
    TFenetre_Sprint& s = b.sprint();
    // The bad line is complete and has a good one after it, so it is not the tail of an
    // interrupted write. The whole resume is refused, rather than skipping one passage in silence.
    b.historique("14:05:09\r\n12;6523\r\n7;6x10\r\n21;7000\r\n");
    const QByteArray planning = b.octets(NOM_FICHIER_PLANNING);
    const QByteArray engages = b.octets(QStringLiteral("Engagés"));
    b.reprendre(b.cfg());
    EXPECT_EQ(b.plateforme.erreurs,
              QStringList{QStringLiteral("Fichier « Historique Manche 2 », ligne 3 « 7;6x10 » : '6x10' n'est pas une "
                                         "valeur entière correcte.")});
    EXPECT_EQ(b.historique(), QByteArray("14:05:09\r\n12;6523\r\n7;6x10\r\n21;7000\r\n"));
    EXPECT_EQ(b.octets(NOM_FICHIER_PLANNING), planning);
    EXPECT_EQ(b.octets(QStringLiteral("Engagés")), engages);
    // The window is as it was: at rest, the menus enabled.
    EXPECT_FALSE(controle<QGroupBox>(&s, "Groupe_Chono")->isVisible());
    EXPECT_TRUE(controle<QMenu>(&s, "RepriseCourse1")->menuAction()->isEnabled());
}

TEST(RepriseFenetre, SansHistoriqueLaMancheEstPretePourLeStart) {
    BancReprise b;
    TFenetre_Sprint& s = b.sprint();
    b.reprendre(b.cfg());
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 2"));
    EXPECT_TRUE(controle<QPushButton>(&s, "Start")->isEnabled());
    EXPECT_FALSE(controle<QTimer>(&s, "Timer1")->isActive());
    EXPECT_TRUE(controle<QMenu>(&s, "RepriseCourse1")->menuAction()->isEnabled());
    EXPECT_FALSE(b.existe(QStringLiteral("Historique Manche 2")));
    ASSERT_EQ(b.plateforme.informations.size(), 1);
    EXPECT_TRUE(b.plateforme.informations.first().contains(QStringLiteral("« Manche 2 »")));
    // A normal Start then runs the heat.
    controle<QPushButton>(&s, "Start")->click();
    // The clock was not set in this test, so the header carries the bench's own starting time.
    EXPECT_EQ(b.historique(), QByteArray("14:00:00\r\n"));
}

TEST(RepriseFenetre, UnPlanningSansMancheLeDitEtLaisseLaFenetreAuRepos) {
    BancReprise b;
    TFenetre_Sprint& s = b.sprint();
    b.ecrire(NOM_FICHIER_PLANNING, {});
    b.reprendre(b.cfg());
    ASSERT_EQ(b.plateforme.informations.size(), 1);
    EXPECT_TRUE(b.plateforme.informations.first().startsWith(QStringLiteral("La course « Trophée » n'a plus de manche")));
    EXPECT_FALSE(controle<QGroupBox>(&s, "Groupe_Chono")->isVisible());
    EXPECT_TRUE(controle<QAction>(&s, "Course_a_lancer")->isEnabled());
}

TEST(RepriseFenetre, LaLigneDeCalculDevantLaMancheEstRefaite) {
    BancReprise b;
    TFenetre_Sprint& s = b.sprint();
    b.ecrire(QStringLiteral("Groupe A"), {QStringLiteral("1;Quad;Junior;M;Un;250;1"), QStringLiteral("2;Quad;Junior;M;Deux;250;2")});
    b.ecrire(QStringLiteral("Groupe B"), {QStringLiteral("3;Quad;Junior;M;Trois;250;1"), QStringLiteral("4;Quad;Junior;M;Quatre;250;2")});
    // The composition row comes before the heat it feeds, so the resume has to work through it to
    // reach "Finale".
    b.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Calcul;Finale;Finale;Groupe A;Groupe B;1"), QStringLiteral("Finale;Finale")});
    // The composition was made before the crash; the resume makes it again, the same.
    b.ecrire(QStringLiteral("Finale"), {QStringLiteral("1;Quad;Junior;M;Un;250;0"), QStringLiteral("3;Quad;Junior;M;Trois;250;0")});
    const QByteArray finale = b.octets(QStringLiteral("Finale"));
    ecrire_octets(b.rep() + QStringLiteral("Historique Finale"), "14:00:00\r\n3;5000\r\n");
    b.plateforme.regler_heure(QDateTime(b.jour, QTime(14, 2, 0)));
    b.reprendre(b.cfg());
    EXPECT_EQ(b.octets(QStringLiteral("Finale")), finale);
    // Making the composition again also prints it again.
    EXPECT_EQ(b.titres_imprimes(), QStringList{QStringLiteral("Composition Finale")});
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Finale"));
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")), QStringList{QStringLiteral("1  N° 3  Trois")});
    EXPECT_TRUE(controle<QListWidget>(&s, "TList_courses_a_courrir")->count() == 0);
}

TEST(RepriseFenetre, UneAutreCourseChargeeAvantLaReprise) {
    BancReprise b;
    TFenetre_Sprint& s = b.sprint();
    QTemporaryDir autre;
    // The trailing slash matters: file names are appended directly to this path, here and in the
    // configuration's directory line.
    const QString rep_autre = autre.path() + QLatin1Char('/');
    reecrire_fichier(rep_autre + NOM_FICHIER_PLANNING, {QStringLiteral("Essai 1;E"), QStringLiteral("Essai 2;E"),
                                                       QStringLiteral("Essai 3;E")});
    reecrire_fichier(rep_autre + QStringLiteral("E"), {QStringLiteral("9;Quad;Junior;M;Neuf;250;0")});
    reecrire_fichier(rep_autre + QStringLiteral("autre.cfg"), {QStringLiteral("Autre"), QString(), rep_autre, QStringLiteral("Sprint")});
    b.lancer_course(rep_autre + QStringLiteral("autre.cfg"));
    ASSERT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Essai 1"));

    b.historique("14:00:00\r\n7;3000\r\n");
    b.plateforme.regler_heure(QDateTime(b.jour, QTime(14, 1, 0)));
    b.reprendre(b.cfg());
    EXPECT_EQ(b.session.etat().nom_course, QStringLiteral("Trophée"));
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 2"));
    EXPECT_EQ(items(controle<QListWidget>(&s, "TList_courses_a_courrir")), QStringList{QStringLiteral("Manche 3")});
    EXPECT_EQ(items(controle<QAbstractItemView>(&s, "affichage_classement")), QStringList{QStringLiteral("1  N° 7  Zoé Lefèvre")});
    // The three entrants of "Trophée" alone: number 9 of the other race is gone, so the resume
    // replaces the loaded riders and does not add to them.
    EXPECT_EQ(b.session.etat().pilotes.nbre_pilotes(), 3);
}

TEST(RepriseFenetre, LeDialogue) {
    BancReprise b;
    TFenetre_Sprint& s = b.sprint();
    const auto reprise = [](QWidget* modal) {
        return modal->objectName() == QLatin1String("Fenetre_reprise_course");
    };

    // "Confirmer" with no file: the message, and the dialog stays; "Annuler" gives up.
    bool reste_ouvert = false;
    // Installed before the trigger, because the dialog is opened, used and closed while trigger()
    // is still running.
    quand_modal([&](QWidget* dialogue) {
        if (!reprise(dialogue))
            return;
        controle<QPushButton>(dialogue, "Button_confirmer")->click();
        // Read here, while the dialog is up; after trigger() returns it would be hidden in either
        // case.
        reste_ouvert = dialogue->isVisible();
        // A valid path is typed before "Annuler", so it is the cancelling that stops the resume,
        // not an empty field. It also leaves text behind for the next showing to clear.
        QTest::keyClicks(controle<QLineEdit>(dialogue, "Edit_fichier_config"), b.cfg());
        controle<QPushButton>(dialogue, "Button_annuler")->click();
    });
    controle<QAction>(&s, "Reprise1")->trigger();
    EXPECT_TRUE(reste_ouvert);
    EXPECT_EQ(b.plateforme.informations, QStringList{QStringLiteral("Renseigner le fichier de configuration de la course")});
    EXPECT_FALSE(controle<QGroupBox>(&s, "Groupe_Chono")->isVisible());

    // The next showing starts empty; a path typed, then the close box: it counts as confirmed.
    QString au_debut = QStringLiteral("?");
    quand_modal([&](QWidget* dialogue) {
        if (!reprise(dialogue))
            return;
        QLineEdit* fichier = controle<QLineEdit>(dialogue, "Edit_fichier_config");
        au_debut = fichier->text();
        QTest::keyClicks(fichier, b.cfg());
        dialogue->close();
    });
    controle<QAction>(&s, "Reprise1")->trigger();
    EXPECT_TRUE(au_debut.isEmpty());
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 2"));

    // A configuration file that cannot be read stops the resume, nothing changed.
    BancReprise c;
    c.reprendre(c.rep() + QStringLiteral("absente.cfg"));
    EXPECT_EQ(c.plateforme.erreurs, QStringList{QStringLiteral("Fichier introuvable")});
    EXPECT_FALSE(controle<QGroupBox>(&c.sprint(), "Groupe_Chono")->isVisible());
}

} // namespace
