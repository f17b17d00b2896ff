// The organiser's story: an entrants file of two disciplines drawn into groups, a rider taken
// out and put back, the race written, then loaded and run heat by heat to its end.
#include "banc_configuration.h"

#include "noyau/historique.h"
#include "noyau/planning.h"
#include "noyau/verification.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include <algorithm>

namespace {

// Ten Quad riders of one category, three Moto riders of another; file order is not bib order.
QStringList engages_deux_disciplines() {
    QStringList lignes;
    for (const int dossard : {7, 3, 10, 1, 5, 9, 2, 8, 4, 6})
        lignes << QStringLiteral("%1;Quad;Junior;M;Quad %1;250 cm3;0").arg(dossard);
    for (const int dossard : {22, 21, 23})
        lignes << QStringLiteral("%1;Moto;Cadet;M;Moto %1;125;0").arg(dossard);
    return lignes;
}

void remplacer(QLineEdit* champ, const QString& texte) {
    champ->clear();
    QTest::keyClicks(champ, texte);
}

TEST(TirageCourse, DuFichierDesEngagesALaFinDeLaCourse) {
    BancConfiguration b;
    ASSERT_TRUE(b.dossier.isValid());
    b.installer_imprimante();
    const QString cfg = b.ecrire_cfg(QStringLiteral("Trophée du tirage"), QStringLiteral("Sprint"),
                                     b.ecrire_engages(engages_deux_disciplines()));
    // An earlier race is still in the folder: its planning has heats to run.
    b.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Ancienne manche;engages.csv")});
    b.ouvrir();
    b.modifier(cfg);
    TFenetre_configuration_groupes& g = b.groupes();
    b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(8, 30, 0)));

    // Groups of 4 at most, two qualifying heats, two semi-finals of 5, a final of 6 with
    // last-chance heats; the second heat starts in the reverse of the first one's finish.
    EXPECT_TRUE(pendant_modal(g, [&]() { cliquer(&b.config(), "Boutton_Constitution_des_groupes"); }, [&]() {
        remplacer(controle<QLineEdit>(&g, "Edit_Nbre_pilotes_groupe"), QStringLiteral("4"));
        remplacer(controle<QLineEdit>(&g, "Edit_Nbre_pilotes_demi"), QStringLiteral("5"));
        remplacer(controle<QLineEdit>(&g, "Edit_Nbre_pilotes_finale"), QStringLiteral("6"));
        remplacer(controle<QLineEdit>(&g, "Nbre_manches_qualif"), QStringLiteral("2"));
        controle<QRadioButton>(&g, "boutton_repechage_oui")->click();
        QTest::keyClicks(controle<QLineEdit>(&g, "Edit_numero_tirage"), QStringLiteral("2026"));
        cliquer(&g, "Button1");
        EXPECT_EQ(controle<QGroupBox>(&g, "GroupBox1")->title(), QStringLiteral("Quad — Junior M — Groupe A (1 sur 4)"));

        // A rider taken out, then put back: the groups are whole again.
        QListWidget* groupe = controle<QListWidget>(&g, "ListBox1");
        const QStringList avant = items(groupe);
        double_clic(groupe, 0);
        EXPECT_EQ(items(controle<QListWidget>(&g, "ListBox2")).size(), 1);
        double_clic(controle<QListWidget>(&g, "ListBox2"), 0);
        EXPECT_EQ(items(groupe).size(), avant.size());

        // The old planning is replaced only after a "Oui" that names it.
        b.plateforme.reponses_questions.push_back(true);
        cliquer(&g, "Boutton_ecrire_course");
        ASSERT_EQ(b.plateforme.questions.size(), 1);
        EXPECT_TRUE(b.plateforme.questions.at(0).contains(
            QStringLiteral("le planning « Planning Courses.txt », qui a encore 1 manche à courir")))
            << b.plateforme.questions.at(0).toStdString();
    }));
    ASSERT_TRUE(b.plateforme.erreurs.isEmpty()) << b.plateforme.erreurs.join('|').toStdString();
    ASSERT_FALSE(b.plateforme.informations.isEmpty());
    EXPECT_TRUE(b.plateforme.informations.last().startsWith(QStringLiteral("La course est écrite dans")))
        << b.plateforme.informations.last().toStdString();
    b.fermer();

    // The files: three Quad groups and one Moto group, the draw sheet printed.
    for (const char* fichier : {"Quad Junior M A", "Quad Junior M B", "Quad Junior M C", "Moto Cadet M A"})
        EXPECT_TRUE(b.existe(QString::fromUtf8(fichier))) << fichier;
    EXPECT_EQ(b.lire(QStringLiteral("Quad Junior M A")).size() + b.lire(QStringLiteral("Quad Junior M B")).size()
                  + b.lire(QStringLiteral("Quad Junior M C")).size(),
              10);
    ASSERT_EQ(b.titres_imprimes().size(), 1);
    EXPECT_TRUE(b.existe(QStringLiteral("Tirage au sort Trophée du tirage.pdf")) || !b.plateforme.documents_pdf.isEmpty());
    const RapportVerification rapport = verifier_course(cfg);
    EXPECT_TRUE(rapport.constats.isEmpty()) << rapport.texte().toStdString();

    // The race, heat by heat: in every heat each rider does one lap, the lower bibs first.
    b.montrer();
    b.lancer_course(cfg);
    TFenetre_Sprint& s = b.sprint();
    QStringList manches;
    QTime heure(9, 0, 0);
    for (int k = 0; k < 30 && !controle<QLineEdit>(&s, "Edit_en_course")->text().isEmpty(); ++k) {
        manches << controle<QLineEdit>(&s, "Edit_en_course")->text();
        QList<qint32> dossards;
        const TableauPilotes& pilotes = b.session.etat().pilotes;
        for (int rang = 1; rang <= pilotes.nbre_pilotes(); ++rang)
            dossards << pilotes[rang].dossard;
        std::sort(dossards.begin(), dossards.end());
        b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), heure));
        heure = heure.addSecs(1800);
        controle<QPushButton>(&s, "Start")->click();
        qint64 ms = 60000;
        for (const qint32 dossard : dossards)
            b.passage(QString::number(dossard), ms += 1000);
        b.top(ms + 5000);
        controle<QPushButton>(&s, "Arrivee")->click();
        b.stop(true);
    }
    EXPECT_EQ(manches, (QStringList{"Quad Junior M A Manche 1", "Quad Junior M B Manche 1", "Quad Junior M C Manche 1",
                                    "Moto Cadet M A Manche 1", "Quad Junior M A Manche 2", "Quad Junior M B Manche 2",
                                    "Quad Junior M C Manche 2", "Moto Cadet M A Manche 2", "Quad Junior M Demi-finale 1",
                                    "Quad Junior M Demi-finale 2", "Quad Junior M Repêchage Finale 1",
                                    "Quad Junior M Repêchage Finale 2",
                                    "Quad Junior M Finale", "Moto Cadet M Finale"}));
    EXPECT_EQ(b.plateforme.messages.last(), QStringLiteral("I: La course est finie."));
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty()) << b.plateforme.erreurs.join('|').toStdString();

    // The final: the best two of each semi-final (lower bibs won every heat), then the winner of
    // each last-chance heat: the riders left out of the semi-finals are six, more than the four
    // of a group, so they ran two last-chance heats.
    const auto bibs = [&](const QString& fichier) {
        QList<qint32> liste;
        for (const QString& ligne : b.lire(fichier))
            liste << ligne.section(QLatin1Char(';'), 0, 0).toInt();
        return liste;
    };
    QList<qint32> attendus = bibs(QStringLiteral("Quad Junior M Demi-finale 1")).mid(0, 2)
        + bibs(QStringLiteral("Quad Junior M Demi-finale 2")).mid(0, 2);
    for (const char* repechage : {"Quad Junior M Repêchage Finale 1", "Quad Junior M Repêchage Finale 2"}) {
        const QList<qint32> pilotes = bibs(QString::fromUtf8(repechage));
        ASSERT_EQ(pilotes.size(), 3) << repechage;
        attendus << pilotes.first();
    }
    QList<qint32> finale = bibs(QStringLiteral("Quad Junior M Finale"));
    EXPECT_EQ(finale.size(), 6);
    std::sort(attendus.begin(), attendus.end());
    std::sort(finale.begin(), finale.end());
    EXPECT_EQ(finale, attendus);
    // Bibs 1 to 4 won their groups' heats and were never out of the final.
    for (const qint32 dossard : {1, 2, 3})
        EXPECT_TRUE(finale.contains(dossard)) << dossard;

    // Start-order sheets: heat 1 in the drawn order, heat 2 in the reverse of heat 1's finish.
    const QStringList titres = b.titres_imprimes();
    EXPECT_TRUE(titres.contains(QStringLiteral("Ordre de départ Quad Junior M A Manche 1")));
    const qsizetype i = titres.indexOf(QStringLiteral("Ordre de départ Moto Cadet M A Manche 2"));
    ASSERT_GE(i, 0) << titres.join('|').toStdString();
    const QStringList lignes = b.feuilles.at(static_cast<std::size_t>(i))->textes_page(1);
    QStringList ordre;
    for (const QString& ligne : lignes)
        for (const char* dossard : {"23", "22", "21"})
            if (ligne.contains(QStringLiteral("N° ") + QString::fromLatin1(dossard)))
                ordre << QString::fromLatin1(dossard);
    EXPECT_EQ(ordre, (QStringList{"23", "22", "21"}));
}

// The race of a draw, written and begun (its first heat run: passages on disk, points written
// back to its group file), then drawn again: "Écrire la course" names what would be lost; "Non"
// leaves every file as it was; "Oui" keeps them whole in a folder named after the new draw's
// date and time, and says where.
TEST(TirageCourse, UnNouveauTirageGardeLaCourseCommencee) {
    BancConfiguration b;
    ASSERT_TRUE(b.dossier.isValid());
    b.installer_imprimante();
    const QString cfg = b.ecrire_cfg(QStringLiteral("Trophée du tirage"), QStringLiteral("Sprint"),
                                     b.ecrire_engages(engages_deux_disciplines()));
    TFenetre_configuration_groupes& g = b.groupes();
    const auto ouvrir_groupes = [&]() { cliquer(&b.config(), "Boutton_Constitution_des_groupes"); };
    const auto tirer = [&](const QString& numero) {
        QTest::keyClicks(controle<QLineEdit>(&g, "Edit_numero_tirage"), numero);
        cliquer(&g, "Button1");
    };
    b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(8, 30, 0)));
    b.ouvrir();
    b.modifier(cfg);
    EXPECT_TRUE(pendant_modal(g, ouvrir_groupes, [&]() {
        tirer(QStringLiteral("2026"));
        cliquer(&g, "Boutton_ecrire_course");
    }));
    EXPECT_TRUE(b.plateforme.questions.isEmpty()) << b.plateforme.questions.join('|').toStdString();
    b.fermer();

    // The first heat, each rider one lap.
    b.montrer();
    b.lancer_course(cfg);
    const QString manche = QStringLiteral("Quad Junior M A Manche 1");
    ASSERT_EQ(controle<QLineEdit>(&b.sprint(), "Edit_en_course")->text(), manche);
    b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(9, 0, 0)));
    controle<QPushButton>(&b.sprint(), "Start")->click();
    const TableauPilotes& pilotes = b.session.etat().pilotes;
    qint64 ms = 60000;
    QStringList dossards;
    for (int rang = 1; rang <= pilotes.nbre_pilotes(); ++rang)
        dossards << QString::number(pilotes[rang].dossard);
    for (const QString& dossard : std::as_const(dossards))
        b.passage(dossard, ms += 1000);
    b.top(ms + 5000);
    controle<QPushButton>(&b.sprint(), "Arrivee")->click();
    b.stop(true);
    const QString groupe = QStringLiteral("Quad Junior M A");
    const QString historique = nom_fichier_historique(manche);
    const QByteArray points = b.octets(groupe);
    const QByteArray passages = b.octets(historique);
    const QByteArray planning = b.octets(NOM_FICHIER_PLANNING);
    ASSERT_FALSE(passages.isEmpty());
    ASSERT_FALSE(b.lire(groupe).first().endsWith(QStringLiteral(";0"))) << b.lire(groupe).first().toStdString();

    // Drawn again at 10:42:05.
    b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(10, 42, 5)));
    const QString dossier = QStringLiteral("Avant le tirage du 2026-06-14 10-42-05");
    b.ouvrir();
    b.modifier(cfg);
    EXPECT_TRUE(pendant_modal(g, ouvrir_groupes, [&]() {
        tirer(QStringLiteral("77"));
        b.plateforme.reponses_questions = {false};
        cliquer(&g, "Boutton_ecrire_course");
        ASSERT_EQ(b.plateforme.questions.size(), 1);
        const QString question = b.plateforme.questions.at(0);
        for (const QString& nomme :
             {QStringLiteral("le planning « Planning Courses.txt », qui a encore"),
              QStringLiteral("les points du fichier des pilotes « Quad Junior M A »"),
              QStringLiteral("les passages de la manche « Quad Junior M A Manche 1 » (son historique)"),
              QStringLiteral("le classement final de la manche « Quad Junior M A Manche 1 »"),
              QStringLiteral("seront gardés, sans rien changer, dans le dossier « %1 »").arg(dossier)})
            EXPECT_TRUE(question.contains(nomme)) << nomme.toStdString() << "\n" << question.toStdString();
        EXPECT_EQ(b.octets(groupe), points);
        EXPECT_EQ(b.octets(historique), passages);
        EXPECT_EQ(b.octets(NOM_FICHIER_PLANNING), planning);
        EXPECT_FALSE(b.existe(dossier));

        b.plateforme.reponses_questions = {true};
        cliquer(&g, "Boutton_ecrire_course");
    }));
    EXPECT_TRUE(b.plateforme.erreurs.isEmpty()) << b.plateforme.erreurs.join('|').toStdString();
    EXPECT_EQ(b.octets(dossier + QStringLiteral("/") + groupe), points);
    EXPECT_EQ(b.octets(dossier + QStringLiteral("/") + historique), passages);
    EXPECT_EQ(b.octets(dossier + QStringLiteral("/") + NOM_FICHIER_PLANNING), planning);
    EXPECT_FALSE(b.existe(historique));
    for (const QString& ligne : b.lire(groupe))
        EXPECT_TRUE(ligne.endsWith(QStringLiteral(";0"))) << ligne.toStdString();
    ASSERT_FALSE(b.plateforme.informations.isEmpty());
    EXPECT_TRUE(b.plateforme.informations.last().contains(
        QStringLiteral("Les fichiers de la course qui était là sont gardés dans « %1 ».")
            .arg(QDir::toNativeSeparators(b.rep() + dossier))))
        << b.plateforme.informations.last().toStdString();
}

} // namespace
