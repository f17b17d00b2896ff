// The results files for the club's web site, seen from the race window: written beside the
// final sheet's PDF at the end of a heat, and a file the disk refuses told in a box once the
// heat is over, without stopping the race.
#include "banc.h"

#include "plateforme/impression_qt.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(ResultatsSite, LaPageEtLeTableauSontPresDeLaFeuilleEtUnRefusEstDitApresLaManche) {
    for (const bool refus : {false, true}) {
        SCOPED_TRACE(refus);
        BancTroisPilotes b;
        b.plateforme.fabrique_pdf = [](const QString& chemin) { return creer_document_pdf(chemin); };
        const QString html = QStringLiteral("Classement Final Manche 1.html");
        const QString csv = QStringLiteral("Classement Final Manche 1.csv");
        // The disk refuses the page: a folder stands in its place.
        if (refus) {
            ASSERT_TRUE(QDir(b.rep()).mkdir(html));
        }
        controle<QPushButton>(&b.sprint(), "Arrivee")->click();
        b.stop(true);

        EXPECT_TRUE(b.octets(QStringLiteral("Classement Final Manche 1.pdf")).startsWith("%PDF"));
        EXPECT_EQ(b.titres_imprimes(), QStringList{QStringLiteral("Classement Final Manche 1")});
        EXPECT_TRUE(b.octets(csv).startsWith(encoder_windows1252(QStringLiteral("Pos.;Dossard;Nom;Catégorie;"))));
        EXPECT_EQ(b.lire(QStringLiteral("Engagés")).value(0), QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;1"));
        EXPECT_TRUE(b.plateforme.erreurs.isEmpty()) << b.plateforme.erreurs.join('|').toStdString();
        // The race ends as always, the box about the page (if any) shown first.
        ASSERT_FALSE(b.plateforme.messages.isEmpty());
        EXPECT_EQ(b.plateforme.messages.last(), QStringLiteral("I: La course est finie."));
        if (!refus) {
            EXPECT_TRUE(b.octets(html).startsWith("<!DOCTYPE html>"));
            EXPECT_EQ(b.plateforme.messages, QStringList{QStringLiteral("I: La course est finie.")});
            continue;
        }
        ASSERT_EQ(b.plateforme.messages.size(), 2);
        EXPECT_TRUE(b.plateforme.messages.at(0).startsWith(
            QStringLiteral("I: Le fichier « %1 » des résultats pour le site du club n'a pas pu être écrit").arg(html)))
            << b.plateforme.messages.at(0).toStdString();
        EXPECT_TRUE(b.plateforme.messages.at(0).contains(QStringLiteral("« Classement Final Manche 1.pdf »")));
    }
}

} // namespace
