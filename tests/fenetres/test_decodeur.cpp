#include "banc.h"

#include "decodeur/reglages_decodeur.h"
#include "decodeur/trame_decodeur.h"
#include "fenetres/fenetre_decodeur.h"
#include "noyau/transpondeurs.h"
#include "simulateur_decodeur.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// "Configuration" > "Décodeur…" in the race window, and the window it opens.
FenetreDecodeur* ouvrir_decodeur(Banc& banc) {
    controle<QAction>(&banc.sprint(), "Decodeur1")->trigger();
    QApplication::processEvents();
    return controle<FenetreDecodeur>(&banc.sprint(), "Fenetre_decodeur");
}

QTableWidget* table_de(FenetreDecodeur* f) { return controle<QTableWidget>(f, "table_transpondeurs"); }

// The editor open in the table, or null (an editor just closed is hidden until it goes).
QLineEdit* editeur_ouvert(QTableWidget* table) {
    for (QLineEdit* editeur : table->viewport()->findChildren<QLineEdit*>())
        if (editeur->isVisible())
            return editeur;
    return nullptr;
}

// "Ajouter", then the transponder, Tab, the bib and Enter typed as the operator types them: the
// new row opens in its transponder's cell, Tab goes on to the bib's.
void ajouter(FenetreDecodeur* f, const QString& transpondeur, const QString& dossard) {
    cliquer(f, "bouton_ajouter_transpondeur");
    QTableWidget* table = table_de(f);
    QLineEdit* editeur = editeur_ouvert(table);
    ASSERT_NE(editeur, nullptr);
    QTest::keyClicks(editeur, transpondeur);
    QTest::keyClick(editeur, Qt::Key_Tab);
    QApplication::processEvents();
    editeur = editeur_ouvert(table);
    ASSERT_NE(editeur, nullptr);
    ASSERT_EQ(table->currentColumn(), 1);
    QTest::keyClicks(editeur, dossard);
    QTest::keyClick(editeur, Qt::Key_Return);
    // The cell takes the text at the next turn of the event loop.
    QApplication::processEvents();
    EXPECT_EQ(editeur_ouvert(table), nullptr);
}

QStringList colonne(QTableWidget* table, int c) {
    QStringList textes;
    for (int r = 0; r < table->rowCount(); ++r)
        textes << (table->item(r, c) ? table->item(r, c)->text() : QStringLiteral("<aucune>"));
    return textes;
}

QString ligne_enregistrement(FenetreDecodeur* f) { return controle<QLabel>(f, "Label_enregistrement_decodeur")->text(); }

// The organiser opens the decoder window of the race chosen, sets the decoder, types three
// transponders (a spare one for rider 12, one of a bib the heat does not have) and saves.
TEST(Decodeur, LesReglagesEtLesTranspondeursEnregistres) {
    BancMancheChargee b;
    FenetreDecodeur* f = ouvrir_decodeur(b);
    ASSERT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Décodeur"));
    EXPECT_EQ(controle<QSpinBox>(f, "edit_port_decodeur")->value(), 5403);
    EXPECT_FALSE(controle<QCheckBox>(f, "case_decodeur_actif")->isChecked());
    QTableWidget* table = table_de(f);
    EXPECT_TRUE(table->isEnabled());
    EXPECT_EQ(table->rowCount(), 0);

    QSignalSpy reglages_changes(f, &FenetreDecodeur::reglages_changes);
    QSignalSpy transpondeurs_changes(f, &FenetreDecodeur::transpondeurs_changes);
    controle<QCheckBox>(f, "case_decodeur_actif")->setChecked(true);
    QTest::keyClicks(controle<QLineEdit>(f, "edit_adresse_decodeur"), QStringLiteral("127.0.0.1"));
    controle<QComboBox>(f, "choix_protocole_decodeur")->setCurrentIndex(1);
    controle<QSpinBox>(f, "edit_port_decodeur")->setValue(6000);
    ajouter(f, QStringLiteral("4000000000"), QStringLiteral("12"));
    ajouter(f, QStringLiteral("3x05"), QStringLiteral("1-2")); // letters and signs are not taken
    ajouter(f, QStringLiteral("7"), QStringLiteral("99"));
    EXPECT_EQ(colonne(table, 0), (QStringList{QStringLiteral("4000000000"), QStringLiteral("305"), QStringLiteral("7")}));
    // The riders' names beside their bibs; none for a bib the heat does not have.
    EXPECT_EQ(colonne(table, 2), (QStringList{QStringLiteral("Hélène Marchal"), QStringLiteral("Hélène Marchal"), QString()}));
    EXPECT_FALSE(table->item(0, 2)->flags() & Qt::ItemIsEditable);

    cliquer(f, "bouton_enregistrer_decodeur");
    EXPECT_EQ(b.octets(QStringLiteral("Transpondeurs.txt")), QByteArray("7;99\r\n305;12\r\n4000000000;12\r\n"));
    ReglagesDecodeur attendus;
    attendus.actif = true;
    attendus.adresse = QStringLiteral("127.0.0.1");
    attendus.port = 6000;
    attendus.protocole = ReglagesDecodeur::Protocole::Texte;
    EXPECT_EQ(lire_reglages_decodeur(b.plateforme), attendus);
    ASSERT_EQ(reglages_changes.size(), 1);
    EXPECT_EQ(reglages_changes.at(0).at(0).value<ReglagesDecodeur>(), attendus);
    EXPECT_EQ(transpondeurs_changes.size(), 1);
    // The table as the file holds it, sorted by transponder.
    EXPECT_EQ(colonne(table, 0), (QStringList{QStringLiteral("7"), QStringLiteral("305"), QStringLiteral("4000000000")}));
    EXPECT_TRUE(ligne_enregistrement(f).startsWith(QStringLiteral("Réglages du décodeur et 3 transpondeurs enregistrés")))
        << ligne_enregistrement(f).toStdString();

    // Nothing left to save: "Fermer" closes without a question; opened again, the window shows
    // what was saved.
    cliquer(f, "bouton_fermer_decodeur");
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(b.plateforme.questions.isEmpty()) << b.plateforme.questions.join('\n').toStdString();
    EXPECT_EQ(ouvrir_decodeur(b), f);
    EXPECT_EQ(f->reglages(), attendus);
    EXPECT_EQ(colonne(table, 1), (QStringList{QStringLiteral("99"), QStringLiteral("12"), QStringLiteral("12")}));
    EXPECT_TRUE(b.plateforme.messages.isEmpty()) << b.plateforme.messages.join('\n').toStdString();
}

// "Tester" tries the settings shown on a connection of its own and says what came: a decoder
// that answers (its time, a passing), then a port where nothing listens.
TEST(Decodeur, LEssaiDemandeEtSaReponse) {
    BancMancheChargee b;
    SimulateurDecodeur decodeur(ReglagesDecodeur::Protocole::Binaire);
    ASSERT_TRUE(decodeur.ecouter());
    QObject::connect(&decodeur, &SimulateurDecodeur::client_connecte, &decodeur, [&decodeur]() { decodeur.passer(1012, 1000); });
    FenetreDecodeur* f = ouvrir_decodeur(b);
    QSignalSpy essais(f, &FenetreDecodeur::essai_demande);
    QTest::keyClicks(controle<QLineEdit>(f, "edit_adresse_decodeur"), QStringLiteral("127.0.0.1"));
    controle<QComboBox>(f, "choix_protocole_decodeur")->setCurrentIndex(0);
    controle<QSpinBox>(f, "edit_port_decodeur")->setValue(decodeur.port());
    cliquer(f, "bouton_tester_decodeur");
    ASSERT_EQ(essais.size(), 1);
    EXPECT_EQ(essais.at(0).at(0).value<ReglagesDecodeur>().adresse, QStringLiteral("127.0.0.1"));
    QLabel* essai = controle<QLabel>(f, "texte_essai_decodeur");
    EXPECT_EQ(essai->text(), QStringLiteral("Essai en cours…"));
    EXPECT_TRUE(essai->wordWrap());
    ASSERT_TRUE(QTest::qWaitFor([&]() { return essai->text() != QStringLiteral("Essai en cours…"); }, 10000));
    EXPECT_EQ(essai->text(), QStringLiteral("Liaison établie avec 127.0.0.1:%1. Le décodeur a donné son heure. "
                                            "1 passage(s) reçu(s), transpondeurs 1012.")
                                 .arg(decodeur.port()));

    // Nothing listens there any more.
    const quint16 port = decodeur.port();
    decodeur.~SimulateurDecodeur();
    new (&decodeur) SimulateurDecodeur(ReglagesDecodeur::Protocole::Binaire);
    controle<QSpinBox>(f, "edit_port_decodeur")->setValue(port);
    cliquer(f, "bouton_tester_decodeur");
    ASSERT_TRUE(QTest::qWaitFor([&]() { return essai->text().startsWith(QStringLiteral("Aucune liaison avec")); }, 10000))
        << essai->text().toStdString();
    EXPECT_TRUE(essai->text().contains(QStringLiteral("127.0.0.1:%1").arg(port))) << essai->text().toStdString();
}

// Switching to the binary protocol puts back the race decoders' port, unless the organiser typed
// one of his own.
TEST(Decodeur, LeProtocoleBinaireRemetSonPort) {
    const struct {
        const char* quoi;
        int port_garde;
        int port_tape; // 0: none typed
        int port_apres;
    } cas[] = {
        {"a port kept for the text protocol", 6000, 0, 5403},
        {"a port typed", 5403, 6001, 6001},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        BancMancheChargee b;
        ReglagesDecodeur gardes;
        gardes.port = quint16(c.port_garde);
        gardes.protocole = ReglagesDecodeur::Protocole::Texte;
        enregistrer_reglages_decodeur(b.plateforme, gardes);
        FenetreDecodeur* f = ouvrir_decodeur(b);
        QSpinBox* port = controle<QSpinBox>(f, "edit_port_decodeur");
        ASSERT_EQ(port->value(), c.port_garde);
        if (c.port_tape != 0)
            port->setValue(c.port_tape);
        controle<QComboBox>(f, "choix_protocole_decodeur")->setCurrentIndex(0);
        EXPECT_EQ(port->value(), c.port_apres);
        EXPECT_EQ(f->reglages().protocole, ReglagesDecodeur::Protocole::Binaire);
    }
}

// A table that the race could not run on is not saved: the reason is said, nothing is written
// or kept, and the table stays as typed.
TEST(Decodeur, UneTableAmbigueOuIncompleteEstRefusee) {
    const struct {
        const char* quoi;
        QList<QPair<const char*, const char*>> rangees;
        QString motif;
    } cas[] = {
        {"a transponder twice", {{"305", "12"}, {"7", "21"}, {"305", "7"}},
         QStringLiteral("Rien n'a été enregistré : le transpondeur 305 est aux lignes 1 et 3, et un transpondeur ne peut "
                        "désigner qu'un seul pilote. Supprimez l'une des deux lignes, puis enregistrez de nouveau.")},
        {"a bib left empty", {{"305", "12"}, {"8", ""}},
         QStringLiteral("Rien n'a été enregistré : la ligne 2 n'a pas de dossard. Tapez le dossard du pilote qui porte le "
                        "transpondeur 8, ou supprimez la ligne.")},
        {"a row added and left empty", {{"305", "12"}, {"", ""}},
         QStringLiteral("Rien n'a été enregistré : la ligne 2 n'a pas de transpondeur. Tapez son numéro, ou supprimez la "
                        "ligne.")},
        {"transponder zero", {{"0", "12"}},
         QStringLiteral("Rien n'a été enregistré : le transpondeur « 0 » de la ligne 1 n'est pas un nombre entier de 1 à "
                        "4294967295. Corrigez-le, puis enregistrez de nouveau.")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        BancMancheChargee b;
        FenetreDecodeur* f = ouvrir_decodeur(b);
        QSignalSpy reglages_changes(f, &FenetreDecodeur::reglages_changes);
        QSignalSpy transpondeurs_changes(f, &FenetreDecodeur::transpondeurs_changes);
        controle<QCheckBox>(f, "case_decodeur_actif")->setChecked(true);
        for (const auto& [transpondeur, dossard] : c.rangees)
            ajouter(f, QString::fromLatin1(transpondeur), QString::fromLatin1(dossard));
        cliquer(f, "bouton_enregistrer_decodeur");
        EXPECT_EQ(ligne_enregistrement(f), c.motif);
        EXPECT_FALSE(b.existe(QStringLiteral("Transpondeurs.txt")));
        EXPECT_FALSE(lire_reglages_decodeur(b.plateforme).actif);
        EXPECT_EQ(reglages_changes.size() + transpondeurs_changes.size(), 0);
        EXPECT_EQ(table_de(f)->rowCount(), c.rangees.size());
    }
}

// No race chosen: the transponders wait for one; the settings are saved alone.
TEST(Decodeur, SansCourseLesReglagesSeuls) {
    Banc b;
    b.montrer();
    FenetreDecodeur* f = ouvrir_decodeur(b);
    EXPECT_FALSE(table_de(f)->isEnabled());
    EXPECT_FALSE(controle<QPushButton>(f, "bouton_ajouter_transpondeur")->isEnabled());
    EXPECT_EQ(controle<QLabel>(f, "message_transpondeurs")->text(),
              QStringLiteral("Choisissez d'abord une course : les transpondeurs sont ceux de son dossier de travail."));
    QSignalSpy transpondeurs_changes(f, &FenetreDecodeur::transpondeurs_changes);
    controle<QCheckBox>(f, "case_decodeur_actif")->setChecked(true);
    cliquer(f, "bouton_enregistrer_decodeur");
    EXPECT_TRUE(lire_reglages_decodeur(b.plateforme).actif);
    EXPECT_EQ(transpondeurs_changes.size(), 0);
    EXPECT_FALSE(b.existe(QStringLiteral("Transpondeurs.txt")));

    // A race chosen while the window is open: its transponders come.
    b.ecrire(QStringLiteral("Transpondeurs.txt"), {QStringLiteral("305;12")});
    b.ecrire(QStringLiteral("engages.csv"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0")});
    b.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;engages.csv")});
    b.plateforme.reponses_choix.push_back(b.ecrire_configuration(QStringLiteral("Trophée")));
    controle<QAction>(&b.sprint(), "Course_a_lancer")->trigger();
    EXPECT_TRUE(table_de(f)->isEnabled());
    EXPECT_EQ(colonne(table_de(f), 0), QStringList{QStringLiteral("305")});
}

// A file that cannot be read: its error said in the window, the table empty but editable, and
// the file replaced only once the organiser agreed.
TEST(Decodeur, UnFichierIllisibleNEstRemplaceQuApresAccord) {
    BancMancheChargee b;
    const QByteArray ambigu("305;12\r\n305;7\r\n");
    ecrire_octets(b.rep() + QStringLiteral("Transpondeurs.txt"), ambigu);
    FenetreDecodeur* f = ouvrir_decodeur(b);
    const QString message = controle<QLabel>(f, "message_transpondeurs")->text();
    EXPECT_TRUE(message.contains(QStringLiteral("Fichier « Transpondeurs.txt », ligne 2 « 305;7 » : le transpondeur 305 est "
                                                "déjà donné à la ligne 1")))
        << message.toStdString();
    QTableWidget* table = table_de(f);
    EXPECT_TRUE(table->isEnabled());
    EXPECT_EQ(table->rowCount(), 0);
    ajouter(f, QStringLiteral("305"), QStringLiteral("7"));

    // "Non": the file is kept as it is.
    cliquer(f, "bouton_enregistrer_decodeur");
    ASSERT_EQ(b.plateforme.questions.size(), 1);
    EXPECT_TRUE(b.plateforme.questions.first().contains(QStringLiteral("Le remplacer par les 1 transpondeur de cette fenêtre")))
        << b.plateforme.questions.first().toStdString();
    EXPECT_EQ(b.octets(QStringLiteral("Transpondeurs.txt")), ambigu);
    EXPECT_TRUE(ligne_enregistrement(f).startsWith(QStringLiteral("Rien n'a été enregistré")));
    // "Oui": replaced, and no question any more.
    b.plateforme.reponses_questions.push_back(true);
    cliquer(f, "bouton_enregistrer_decodeur");
    EXPECT_EQ(b.octets(QStringLiteral("Transpondeurs.txt")), QByteArray("305;7\r\n"));
    ajouter(f, QStringLiteral("8"), QStringLiteral("21"));
    cliquer(f, "bouton_enregistrer_decodeur");
    EXPECT_EQ(b.plateforme.questions.size(), 2);
    EXPECT_EQ(b.octets(QStringLiteral("Transpondeurs.txt")), QByteArray("8;21\r\n305;7\r\n"));
}

// A write the disk refuses: said in the window with the system's words, the window open.
#ifdef Q_OS_UNIX
TEST(Decodeur, UneEcritureRefuseeEstDiteDansLaFenetre) {
    BancMancheChargee b;
    FenetreDecodeur* f = ouvrir_decodeur(b);
    QSignalSpy transpondeurs_changes(f, &FenetreDecodeur::transpondeurs_changes);
    ajouter(f, QStringLiteral("305"), QStringLiteral("12"));
    {
        LimiteTailleFichiers limite(0);
        cliquer(f, "bouton_enregistrer_decodeur");
    }
    EXPECT_TRUE(ligne_enregistrement(f).startsWith(QStringLiteral("Réglages du décodeur enregistrés à 14:00, mais pas les "
                                                                  "transpondeurs : ")))
        << ligne_enregistrement(f).toStdString();
    EXPECT_FALSE(b.existe(QStringLiteral("Transpondeurs.txt")));
    EXPECT_EQ(transpondeurs_changes.size(), 0);
    EXPECT_TRUE(b.plateforme.messages.isEmpty()) << b.plateforme.messages.join('\n').toStdString();
    // Still to be saved: closing asks.
    b.plateforme.reponses_boutons.push_back(QStringLiteral("Annuler"));
    cliquer(f, "bouton_fermer_decodeur");
    EXPECT_TRUE(f->isVisible());
    ASSERT_EQ(b.plateforme.boutons_proposes.size(), 1);
    EXPECT_EQ(b.plateforme.boutons_proposes.first(),
              (QStringList{QStringLiteral("Enregistrer"), QStringLiteral("Ne pas enregistrer"), QStringLiteral("Annuler")}));
    b.plateforme.reponses_boutons.push_back(QStringLiteral("Enregistrer"));
    cliquer(f, "bouton_fermer_decodeur");
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(b.octets(QStringLiteral("Transpondeurs.txt")), QByteArray("305;12\r\n"));
}
#endif

// Closing with changes not saved, "Ne pas enregistrer": nothing written, and the window opened
// again shows what was kept.
TEST(Decodeur, FermerSansEnregistrer) {
    BancMancheChargee b;
    FenetreDecodeur* f = ouvrir_decodeur(b);
    ajouter(f, QStringLiteral("305"), QStringLiteral("12"));
    controle<QLineEdit>(f, "edit_adresse_decodeur")->setText(QStringLiteral("127.0.0.9"));
    b.plateforme.reponses_boutons.push_back(QStringLiteral("Ne pas enregistrer"));
    cliquer(f, "bouton_fermer_decodeur");
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(b.existe(QStringLiteral("Transpondeurs.txt")));
    EXPECT_EQ(lire_reglages_decodeur(b.plateforme), ReglagesDecodeur{});
    ouvrir_decodeur(b);
    EXPECT_EQ(table_de(f)->rowCount(), 0);
    EXPECT_TRUE(controle<QLineEdit>(f, "edit_adresse_decodeur")->text().isEmpty());
}

// Opened while a heat runs: the keys stay at the bib entry, a bib typed is recorded; opened
// again, the same window comes up.
TEST(Decodeur, OuverteEnCourseLaSaisieGardeLeClavier) {
    BancTroisPilotes b;
    b.ecrire(QStringLiteral("Transpondeurs.txt"), {QStringLiteral("305;12"), QStringLiteral("8;21")});
    FenetreDecodeur* f = ouvrir_decodeur(b);
    ASSERT_TRUE(f->isVisible());
    QLineEdit* saisie = controle<QLineEdit>(&b.sprint(), "saisie_dossard");
    EXPECT_EQ(QApplication::activeWindow(), &b.sprint());
    EXPECT_EQ(QApplication::focusWidget(), saisie);
    // The riders of the heat beside their transponders.
    EXPECT_EQ(colonne(table_de(f), 2), (QStringList{QStringLiteral("Cédric Noël"), QStringLiteral("Hélène Marchal")}));

    b.top(125000);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("21"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(b.octets(QStringLiteral("Historique Manche 1")).endsWith("21;12500\r\n"));
    EXPECT_EQ(b.session.journal().taille(), 4);

    EXPECT_EQ(ouvrir_decodeur(b), f);
    EXPECT_EQ(b.sprint().findChildren<FenetreDecodeur*>().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), saisie);
    EXPECT_TRUE(b.plateforme.messages.isEmpty()) << b.plateforme.messages.join('\n').toStdString();
}

// A decoder on the loopback address, the race window linked to it: "Décodeur…" set to it with
// the transponders 305 of rider 12 and 8 of rider 21, saved; its connection accepted and the
// window's side connected.
struct DecodeurBranche {
    QTcpServer serveur;
    QTcpSocket* liaison = nullptr;

    explicit DecodeurBranche(Banc& b) {
        EXPECT_TRUE(serveur.listen(QHostAddress::LocalHost, 0));
        FenetreDecodeur* f = ouvrir_decodeur(b);
        controle<QCheckBox>(f, "case_decodeur_actif")->setChecked(true);
        QTest::keyClicks(controle<QLineEdit>(f, "edit_adresse_decodeur"), QStringLiteral("127.0.0.1"));
        controle<QSpinBox>(f, "edit_port_decodeur")->setValue(serveur.serverPort());
        ajouter(f, QStringLiteral("305"), QStringLiteral("12"));
        ajouter(f, QStringLiteral("8"), QStringLiteral("21"));
        cliquer(f, "bouton_enregistrer_decodeur");
        cliquer(f, "bouton_fermer_decodeur");
        ATTENDRE_VRAI(serveur.hasPendingConnections());
        liaison = serveur.nextPendingConnection();
        ATTENDRE_VRAI(connectee(b));
    }
    static bool connectee(Banc& b) {
        for (const QTcpSocket* socket : b.sprint().findChildren<QTcpSocket*>())
            if (socket->state() == QAbstractSocket::ConnectedState)
                return true;
        return false;
    }
};

// A burst of passings from the decoder (a resend of what it kept while the link was down) is
// counted a part at each turn of the window's loop: a bib typed meanwhile gets into the log
// before the burst is all counted, and every passing of the burst is counted once.
TEST(Decodeur, UneRafaleDuDecodeurLaissePasserLaSaisie) {
    BancTroisPilotes b;
    DecodeurBranche d(b);
    ASSERT_NE(d.liaison, nullptr);
    b.top(150000);
    constexpr int RAFALE = 400;
    QByteArray octets;
    for (int k = 0; k < RAFALE; ++k) {
        PassageDecodeur passage;
        passage.numero = quint32(k + 1);
        passage.transpondeur = k % 2 == 0 ? 305 : 8;
        passage.heure_us = 50'000'000'000 + qint64(k) * 10'000;
        octets += trame_passage(passage);
    }
    int taille_a_la_saisie = -1;
    QObject::connect(&b.session, &SessionCourse::passage_ajoute, &b.sprint(), [&](int j) {
        if (b.session.journal()[j].source == SourcePassage::Clavier)
            taille_a_la_saisie = b.session.journal().taille();
    });
    d.liaison->write(octets);
    ATTENDRE_VRAI(b.session.journal().taille() > 3);
    // Rider 7, who has no transponder, typed at the line: the keys wait in the window's queue
    // as the keyboard's do.
    QLineEdit* saisie = controle<QLineEdit>(&b.sprint(), "saisie_dossard");
    for (const auto& [touche, texte] : {std::pair{int(Qt::Key_7), QStringLiteral("7")}, std::pair{int(Qt::Key_Return), QStringLiteral("\r")}})
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(saisie, new QKeyEvent(type, touche, Qt::NoModifier, texte));
    (void)QTest::qWaitFor([&]() { return b.session.journal().taille() == 3 + RAFALE + 1; }, 20000);
    ASSERT_EQ(b.session.journal().taille(), 3 + RAFALE + 1);
    EXPECT_GT(taille_a_la_saisie, 3);
    EXPECT_LT(taille_a_la_saisie, 3 + RAFALE + 1);
    QSet<quint32> numeros;
    for (const Passage& p : b.session.journal())
        if (p.source == SourcePassage::Decodeur) {
            EXPECT_EQ(p.dossard, p.numero_decodeur % 2 == 1 ? 12 : 21);
            numeros.insert(p.numero_decodeur);
        }
    EXPECT_EQ(numeros.size(), RAFALE);
    EXPECT_EQ(b.lire(QStringLiteral("Historique Manche 1")).size(), 1 + 3 + RAFALE + 1);
    EXPECT_TRUE(b.plateforme.messages.isEmpty()) << b.plateforme.messages.join('\n').toStdString();
}

// The program closed while the decoder is linked: the link is put away, not lost (no alert),
// and the decoder sees it closed.
TEST(Decodeur, FermerLeProgrammeFermeLaLiaison) {
    BancTroisPilotes b;
    DecodeurBranche d(b);
    ASSERT_NE(d.liaison, nullptr);
    const int alertes = b.plateforme.nbre_bips_alerte;
    b.fenetres.reset();
    ATTENDRE_VRAI(d.liaison->state() == QAbstractSocket::UnconnectedState);
    EXPECT_EQ(b.plateforme.nbre_bips_alerte, alertes);
}

} // namespace
