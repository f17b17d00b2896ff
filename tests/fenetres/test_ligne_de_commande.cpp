/*
 * Checks what the program does with its arguments at start, and the checking of a race from the
 * window's menu. The argument list goes through analyser_ligne_de_commande, and the result is
 * handed with the bench's platform to montrer_fenetre_course. That call shows the window at once
 * but leaves the choice of the race, or the error about it, to the message loop, so the tests wait
 * before reading either. A Banc holds the race folder, the window and a platform that takes
 * chooser answers queued beforehand and records the titles and messages to compare afterwards.
 */
#include "banc.h"

#include "fenetres/fenetre_verification.h"
#include "fenetres/ligne_de_commande.h"
#include "noyau/planning.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>

namespace {

// One row of the table below; nom is there to be printed when a check fails, since a single test
// runs through all the rows.
struct CasLigne {
    const char* nom;
    QStringList arguments;
    LigneDeCommande::Mode mode;
    QString course;
    // A piece of the text the mode answers with (help, version or error), or empty.
    QString extrait;
};

TEST(LigneDeCommande, LesArgumentsReconnus) {
    // Stands first in each list, as the program's name does in argv: {prog} alone must give an
    // empty course, not "trelvane".
    const QString prog = QStringLiteral("trelvane");
    const CasLigne cas[] = {
        {"sans argument", {prog}, LigneDeCommande::Fenetres, QString(), QString()},
        {"une course", {prog, QStringLiteral("/courses/Trophée été.cfg")}, LigneDeCommande::Fenetres,
         QStringLiteral("/courses/Trophée été.cfg"), QString()},
        {"verifier", {prog, QStringLiteral("--verifier"), QStringLiteral("c.cfg")}, LigneDeCommande::Verification,
         QStringLiteral("c.cfg"), QString()},
        {"verifier egal", {prog, QStringLiteral("--verifier=c.cfg")}, LigneDeCommande::Verification,
         QStringLiteral("c.cfg"), QString()},
        {"aide", {prog, QStringLiteral("--help")}, LigneDeCommande::Aide, QString(), QStringLiteral("--verifier")},
        {"aide courte", {prog, QStringLiteral("-h")}, LigneDeCommande::Aide, QString(),
         QStringLiteral("course.cfg")},
        {"version", {prog, QStringLiteral("--version")}, LigneDeCommande::Version, QString(),
         QStringLiteral("Trelvane")},
        {"option inconnue", {prog, QStringLiteral("--vite")}, LigneDeCommande::Erreur, QString(),
         QStringLiteral("Option inconnue : --vite.")},
        {"verifier sans fichier", {prog, QStringLiteral("--verifier")}, LigneDeCommande::Erreur, QString(),
         QStringLiteral("verifier")},
        {"deux courses", {prog, QStringLiteral("a.cfg"), QStringLiteral("b.cfg")}, LigneDeCommande::Erreur,
         QString(), QStringLiteral("Une seule course à la fois")},
        {"verifier et une course", {prog, QStringLiteral("--verifier"), QStringLiteral("a.cfg"),
                                    QStringLiteral("b.cfg")},
         LigneDeCommande::Erreur, QString(), QStringLiteral("Une seule course à la fois")},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the results of the rows after it.
    for (const CasLigne& c : cas) {
        const LigneDeCommande ligne = analyser_ligne_de_commande(c.arguments);
        EXPECT_EQ(ligne.mode, c.mode) << c.nom;
        EXPECT_EQ(ligne.course, c.course) << c.nom;
        // Rows with an empty extract leave the text unchecked; the others look for a fragment, so
        // the rest of the wording can change freely.
        if (!c.extrait.isEmpty()) {
            EXPECT_TRUE(ligne.texte.contains(c.extrait)) << c.nom << ": " << ligne.texte.toStdString();
        }
    }
}

// Waits (at most a second) for the message loop to have run what the start scheduled.
bool attendre(const std::function<bool()>& condition) {
    // qWaitFor processes events while it waits and returns as soon as the condition holds, or
    // false once the 1000 ms are spent; callers must therefore test the result.
    return QTest::qWaitFor(condition, 1000);
}

TEST(LigneDeCommande, UneCourseDonneeEstChoisieACommeApresLancement) {
    Banc banc;
    banc.installer_imprimante();
    banc.ecrire(QStringLiteral("Groupe A"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0")});
    // Both heats draw on the "Groupe A" file written just above, so the race has its entrants when
    // it is loaded.
    banc.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Groupe A"), QStringLiteral("Manche 2;Groupe A")});
    const QString cfg = banc.ecrire_configuration(QStringLiteral("Trophée des Écureuils"));
    TFenetre_Sprint& s = banc.sprint();

    montrer_fenetre_course(s, banc.plateforme, analyser_ligne_de_commande({QStringLiteral("trelvane"), cfg}));
    EXPECT_TRUE(s.isVisible());
    // ASSERT, because the lines below read and click a panel that opens only after the scheduled
    // work has run.
    ASSERT_TRUE(attendre([&s]() { return controle<QGroupBox>(&s, "Groupe_chargement_course")->isVisible(); }));
    // Chosen, not loaded: the operator confirms it, no file chooser was asked.
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit4")->text(), QStringLiteral("Trophée des Écureuils"));
    EXPECT_TRUE(banc.plateforme.titres_choix.isEmpty());
    EXPECT_FALSE(controle<QGroupBox>(&s, "Groupe_Chono")->isVisible());
    EXPECT_TRUE(banc.plateforme.messages.isEmpty());

    // The click does the loading before it returns, so the heat and its riders are read without
    // another wait. The entrants file has one line, hence one rider.
    controle<QPushButton>(&s, "Boutton_valider_chargement_course")->click();
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 1"));
    EXPECT_EQ(banc.session.etat().pilotes.nbre_pilotes(), 1);
}

TEST(LigneDeCommande, UneCourseIntrouvableEstSignaleeEtLaFenetreResteVide) {
    Banc banc;
    TFenetre_Sprint& s = banc.sprint();
    // The name is appended directly, which relies on rep() ending with a separator. No race is
    // written in this test, so the path leads nowhere.
    const QString absente = banc.rep() + QStringLiteral("absente.cfg");
    montrer_fenetre_course(s, banc.plateforme, analyser_ligne_de_commande({QStringLiteral("trelvane"), absente}));
    // The error comes from the message loop, after montrer_fenetre_course has returned; comparing
    // at once would find an empty list.
    ASSERT_TRUE(attendre([&banc]() { return !banc.plateforme.messages.isEmpty(); }));
    // One error box, naming the file and saying what to do.
    EXPECT_EQ(banc.plateforme.messages,
              QStringList{QStringLiteral("E: Fichier introuvable : « %1 ». Vérifiez le nom du fichier, ou lancez "
                                         "Trelvane sans argument et choisissez la course par « Lancement Course ».")
                              .arg(QDir::toNativeSeparators(absente))});
    EXPECT_FALSE(controle<QGroupBox>(&s, "Groupe_chargement_course")->isVisible());
    EXPECT_TRUE(controle<QLineEdit>(&s, "Edit4")->text().isEmpty());
    // The menus still work: another race can be chosen.
    EXPECT_TRUE(controle<QAction>(&s, "Course_a_lancer")->isEnabled());
}

// The folder the program is started from, for the time of a test.
struct DossierCourant {
    // The member avant is initialised before this body runs, so it holds the folder in use before
    // the change.
    explicit DossierCourant(const QString& dossier) { QDir::setCurrent(dossier); }
    // Puts the process-wide current folder back even when an ASSERT leaves the test early;
    // otherwise later tests would resolve relative paths from the wrong place.
    ~DossierCourant() { QDir::setCurrent(avant); }
    QString avant = QDir::currentPath();
};

TEST(LigneDeCommande, UneCourseIntrouvableEstNommeeParSonCheminComplet) {
    QTemporaryDir depart;
    // The canonical form resolves symbolic links. The current folder may be reported that way once
    // entered, and the expected paths would then differ from the message if built on the raw path.
    const QString rep = QDir(depart.path()).canonicalPath();
    // Declared after depart, so destroyed before it: the process leaves the temporary folder
    // before that folder is removed.
    const DossierCourant courant(rep);
    struct Cas {
        QString donne;
        QString complet;
    };
    // A full path stays as it is: from the root on Linux, with the current folder's drive on
    // Windows.
    const QString lecteur = rep.size() > 1 && rep[1] == u':' ? rep.left(2) : QString();
    // Relative names are completed from the current folder and their dots resolved:
    // "courses/../autre.cfg" gives rep + "/autre.cfg", although no "courses" folder was created
    // there.
    const Cas cas[] = {
        {QStringLiteral("course.cfg"), rep + QStringLiteral("/course.cfg")},
        {QStringLiteral("./Trophée été/course.cfg"), rep + QStringLiteral("/Trophée été/course.cfg")},
        {QStringLiteral("courses/../autre.cfg"), rep + QStringLiteral("/autre.cfg")},
        {lecteur + QStringLiteral("/courses/Trophée été.cfg"), lecteur + QStringLiteral("/courses/Trophée été.cfg")},
    };
    for (const Cas& c : cas) {
        const QString message = message_course_introuvable(c.donne);
        // Only the beginning is compared, since advice follows the path; the next check looks for
        // the menu name in that advice.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Fichier introuvable : « %1 ». ")
                                           .arg(QDir::toNativeSeparators(c.complet))))
            << c.donne.toStdString() << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("« Lancement Course »"))) << message.toStdString();
    }
}

TEST(LigneDeCommande, SansCourseLaFenetreAttendLancement) {
    Banc banc;
    TFenetre_Sprint& s = banc.sprint();
    montrer_fenetre_course(s, banc.plateforme, analyser_ligne_de_commande({QStringLiteral("trelvane")}));
    // Whatever the start scheduled has run once a call scheduled after it has.
    bool apres = false;
    // Without this wait the checks below would pass trivially, before a wrongly scheduled choice
    // or error had its chance to appear.
    QTimer::singleShot(0, &s, [&apres]() { apres = true; });
    ATTENDRE_VRAI(apres);
    EXPECT_TRUE(s.isVisible());
    EXPECT_FALSE(controle<QGroupBox>(&s, "Groupe_chargement_course")->isVisible());
    EXPECT_TRUE(banc.plateforme.messages.isEmpty());
}

TEST(VerifierUneCourse, LeRapportSAfficheSansToucherALaCourseChargee) {
    Banc banc;
    banc.installer_imprimante();
    banc.ecrire(QStringLiteral("Groupe A"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0")});
    // "Groupe B" is deliberately not written: it is the one defect the report must count, while
    // "Manche 1" can still be loaded from "Groupe A".
    banc.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Groupe A"), QStringLiteral("Manche 2;Groupe B")});
    TFenetre_Sprint& s = banc.sprint();
    banc.montrer();
    banc.lancer_course(banc.ecrire_configuration(QStringLiteral("Course")));
    ASSERT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 1"));
    // Snapshot of the remaining heats, compared after the check to show that the list was left
    // alone.
    const QStringList avant = items(controle<QListWidget>(&s, "TList_courses_a_courrir"));

    // The same race checked from its menu: "Groupe B" is missing.
    QString rapport;
    QString verdict;
    // Set up before the trigger, which does not return while the report is open. The texts are
    // copied out before the click on "Fermer", and that click is what lets the test go on.
    quand_modal([&rapport, &verdict](QWidget* modal) {
        auto* fenetre = qobject_cast<TFenetre_verification*>(modal);
        // Another modal window is left alone; rapport and verdict then stay empty and the checks
        // below fail.
        if (!fenetre)
            return;
        rapport = controle<QPlainTextEdit>(fenetre, "Memo_rapport")->toPlainText();
        verdict = controle<QLabel>(fenetre, "Label_verdict")->text();
        cliquer(fenetre, "boutton_fermer");
    });
    // The chooser's answer must be queued before the action asks for it. It names the
    // configuration already loaded, the case where a check could most easily disturb the race in
    // the window.
    banc.plateforme.reponses_choix.push_back(banc.rep() + QStringLiteral("course.cfg"));
    controle<QAction>(&s, "Verifier1")->trigger();

    EXPECT_EQ(banc.plateforme.titres_choix.last(), QStringLiteral("Vérification d'une course"));
    EXPECT_TRUE(rapport.contains(QStringLiteral("Groupe B"))) << rapport.toStdString();
    EXPECT_TRUE(rapport.contains(QStringLiteral("1 défaut"))) << rapport.toStdString();
    EXPECT_TRUE(verdict.startsWith(QStringLiteral("La course ne peut pas être courue"))) << verdict.toStdString();
    // The race in the window goes on as it was.
    EXPECT_EQ(controle<QLineEdit>(&s, "Edit_en_course")->text(), QStringLiteral("Manche 1"));
    EXPECT_EQ(items(controle<QListWidget>(&s, "TList_courses_a_courrir")), avant);
    // Start still visible and enabled means that the loaded heat is still ready to be run.
    EXPECT_TRUE(controle<QPushButton>(&s, "Start")->isVisible() && controle<QPushButton>(&s, "Start")->isEnabled());
    EXPECT_TRUE(banc.plateforme.messages.isEmpty());
}

TEST(VerifierUneCourse, RienNEstVerifieQuandLeChoixEstAnnule) {
    Banc banc;
    TFenetre_Sprint& s = banc.sprint();
    // An empty path is how the platform reports a cancelled chooser.
    banc.plateforme.reponses_choix.push_back(QString());
    // Were a report shown, it would wait for "Fermer" and the test would never end.
    controle<QAction>(&s, "Verifier1")->trigger();
    // Comparing the whole list proves that the chooser was opened, and just once, so the absence
    // of messages is not due to an action that did nothing.
    EXPECT_EQ(banc.plateforme.titres_choix, QStringList{QStringLiteral("Vérification d'une course")});
    EXPECT_TRUE(banc.plateforme.messages.isEmpty());
}

} // namespace
