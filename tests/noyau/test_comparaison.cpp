#include "noyau/comparaison.h"
#include "noyau/engages.h"
#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "support/fichiers_test.h"
#include "support/impression_gtest.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

JournalPassages journal(std::initializer_list<Passage> passages) {
    JournalPassages j;
    for (const Passage& p : passages)
        j.ajouter(p);
    return j;
}

TEST(Comparatif, LExempleOctetPourOctet) {
    // Bib 12 passes at 6523 and 13010, bib 7 once at 7000; another rider in between.
    const JournalPassages j = journal({{12, 6523}, {21, 6600}, {7, 7000}, {12, 13010}});
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Comparatif.csv"));
    reecrire_fichier(chemin, lignes_comparatif(j, QStringLiteral("12;7")));
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray("12;7;\r\n6523;7000;\r\n6487;0;\r\n"));
}

TEST(Comparatif, LesColonnesDeLEntree) {
    const JournalPassages j = journal({{12, 6523}, {7, 7000}, {12, 13010}, {7, 14000}, {7, 20500}});
    struct Cas {
        const char* entree;
        QStringList lignes;
    };
    const Cas cas[] = {
        {"99", {"99;"}},                                            // a bib with no passage
        {"12;12", {"12;12;", "6523;6523;", "6487;6487;"}},          // the same bib twice
        {"12;;7", {"12;0;7;", "6523;0;7000;", "6487;0;7000;", "0;0;6500;"}},
        {"7;", {"7;", "7000;", "7000;", "6500;"}},                  // a trailing ";" adds no column
        {"012", {"012;"}},                                          // matched as the log writes bibs
        {"x", {"x;"}},                                              // no integer: no passage
        {"", {}},                                                   // no bib: no line at all
        {";", {"0;"}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(lignes_comparatif(j, QString::fromLatin1(c.entree)), c.lignes) << c.entree;
}

TEST(ChampEngage, CeQuUnFichierDEngagesNePeutPasTenir) {
    struct Cas {
        const char* texte;
        bool accepte;
    };
    const Cas cas[] = {{"Hélène Marchal", true}, {"", true}, {"Œttinger 450 cm³", true},
                       {"Marchal;Hélène", false}, {"Ligne\ncoupée", false}, {"Retour\r", false},
                       {"Ωmega", false}, {"Pilote 🏍", false},
                       // What the reading of the file would refuse: a control character, a pair
                       // that reads back as another character once written.
                       {"Tab\tulation", true}, {"Bip\x07", false}, {"KTM\x7f", false}, {"Ã©", false}};
    for (const Cas& c : cas)
        EXPECT_EQ(defaut_champ_engage(QString::fromUtf8(c.texte)).isEmpty(), c.accepte) << c.texte;
    EXPECT_EQ(defaut_champ_engage(QStringLiteral("a;b")),
              QStringLiteral("contient « ; », qui sépare les champs du fichier des engagés"));
}

} // namespace
