/*
 * Checks how a computation line turns ranking files into the entrants files of later heats, byte
 * by byte, along with the print requests made on the way. Each test writes small rankings into a
 * temporary directory, builds or parses a LigneCalcul, and passes it to calcul through lancer,
 * which records the rider table at each print callback. The tests then compare the files on disk,
 * the names filled in on the line and the recorded tables. A derived fixture covers the refusals
 * by comparing the directory before and after the error.
 */
#include "support/fichiers_test.h"
#include "noyau/composition.h"
#include "noyau/erreurs.h"
#include "noyau/pilotes.h"
#include "noyau/planning.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

// Group A ranked at the end of its heat (Windows-1252, CR LF, running points).
const QByteArray groupe_a = QByteArrayLiteral(
    "21;Quad;Junior;M;A1 Andr\xE9;250 cm3;1\r\n"
    "22;Quad;Junior;F;A2 B\xE9" "atrice;250 cm3;2\r\n"
    "23;Quad;Junior;M;A3 Fran\xE7ois;450 cm3;3\r\n"
    "24;Quad;Junior;F;A4 L\xE9" "a;250 cm3;4\r\n"
    "25;Quad;Junior;M;A5 No\xEBl;250 cm3;5\r\n");
// Group B typed by hand: LF line ends and no line end after the last line.
const QByteArray groupe_b = QByteArrayLiteral(
    "31;Quad;Senior;M;B1 \xC9mile;450 cm3;1\n"
    "32;Quad;Senior;F;B2 Ma\xEFt\xE9;450 cm3;2\r\n"
    "33;Quad;Senior;M;B3 J\xE9r\xF4me;450 cm3;3");

// The same riders as entrants lines of a composition.
const QByteArray a1 = QByteArrayLiteral("21;Quad;Junior;M;A1 Andr\xE9;250 cm3;0\r\n");
// The literal is cut after \xE9 because a hexadecimal escape takes every hex digit that follows:
// the "a" of "atrice" would be read as part of the escape. The same cut is needed in a4, but not
// before letters such as "o" or "l".
const QByteArray a2 = QByteArrayLiteral("22;Quad;Junior;F;A2 B\xE9" "atrice;250 cm3;0\r\n");
const QByteArray a3 = QByteArrayLiteral("23;Quad;Junior;M;A3 Fran\xE7ois;450 cm3;0\r\n");
const QByteArray a4 = QByteArrayLiteral("24;Quad;Junior;F;A4 L\xE9" "a;250 cm3;0\r\n");
const QByteArray a5 = QByteArrayLiteral("25;Quad;Junior;M;A5 No\xEBl;250 cm3;0\r\n");
const QByteArray b1 = QByteArrayLiteral("31;Quad;Senior;M;B1 \xC9mile;450 cm3;0\r\n");
const QByteArray b2 = QByteArrayLiteral("32;Quad;Senior;F;B2 Ma\xEFt\xE9;450 cm3;0\r\n");
const QByteArray b3 = QByteArrayLiteral("33;Quad;Senior;M;B3 J\xE9r\xF4me;450 cm3;0\r\n");

// One call of the print callback: the file named and the rider table at that moment.
struct Impression {
    QString nom_fichier;
    // A copy of the riders, not a pointer to the table: calcul refills the same table for the next
    // sheet, so a reference would show only the last one.
    std::vector<Pilote> lignes;
    // Tells whether "Demi Perdants" existed when the callback ran, which is how a test can see the
    // order of writing and printing.
    bool perdants_sur_disque = false;
};

// Gives each test its own directory, rider table and helpers. The expected outputs come from
// joining the a1 to b3 constants in the order the riders should be listed.
class Composition : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        // The trailing slash is part of the value: chemin only joins the two strings, and calcul
        // is given this same text as its directory.
        repertoire = dossier.path() + QLatin1Char('/');
    }

    QString chemin(const QString& nom) const { return repertoire + nom; }

    // Replaces both rankings whole, so a test can call it again in the same directory with other
    // contents. The defaults give five riders in A and three in B, uneven on purpose for the tests
    // where one file runs out first.
    void ecrire_groupes(const QByteArray& a = groupe_a, const QByteArray& b = groupe_b) {
        ecrire_octets(chemin(QStringLiteral("Groupe A")), a);
        ecrire_octets(chemin(QStringLiteral("Groupe B")), b);
    }

    // The count applies to each of the two files, so 2 asks for up to four riders. `sortie` is the
    // base name: a plain computation writes "Demi", a TYPE_CALCUL_QUART one adds " Gagnants" and "
    // Perdants" to it.
    static LigneCalcul ligne(const QString& type, qint32 nbre, const QString& sortie = QStringLiteral("Demi")) {
        return calcul_deux_classements(type, QStringLiteral("Demi-finale"), sortie, QStringLiteral("Groupe A"),
                                       QStringLiteral("Groupe B"), nbre);
    }

    // Runs the computation and records every print request.
    std::vector<Impression> lancer(LigneCalcul& l) {
        std::vector<Impression> impressions;
        // The callback runs inside calcul, between the writes, so both the table and the disk are
        // seen as they stand at that moment. `l` is passed by reference because calcul fills in
        // its output file names.
        calcul(repertoire, l, pilotes, [&](const QString& nom) {
            impressions.push_back({nom, std::vector<Pilote>(pilotes.begin(), pilotes.end()),
                                   QFile::exists(chemin(QStringLiteral("Demi Perdants")))});
        });
        return impressions;
    }

    // Sorted by name, so that whole lists can be compared; a stray or temporary file left beside
    // the outputs would make them differ.
    QStringList fichiers() const {
        return QDir(repertoire).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir dossier;
    // Loops that need a clean directory for each case point this at another temporary one, so the
    // helpers must go through it and not through `dossier`.
    QString repertoire;
    // Shared by every lancer call of a test and not cleared between them, so it also shows whether
    // calcul replaces what an earlier run left.
    TableauPilotes pilotes;
};

// ---------------------------------------------------------------------------------------
// Output files

TEST_F(Composition, CalculPrendLesPremiersDesDeuxClassementsEnAlternance) {
    ecrire_groupes();
    // A file left by an earlier run is replaced.
    ecrire_octets(chemin(QStringLiteral("Demi")), QByteArrayLiteral("99;ancien;;;;;7\r\n"));
    LigneCalcul l = ligne(TYPE_CALCUL, 2);
    lancer(l);

    // Rank by rank, A before B: first of A, first of B, second of A, second of B. The points, 1
    // and 2 in the rankings, start again from 0.
    EXPECT_EQ(octets_du_fichier(chemin(QStringLiteral("Demi"))), a1 + b1 + a2 + b2);
    EXPECT_EQ(l.fichier_composition, QStringLiteral("Demi"));
    // A plain computation has no losers' file, and A3 to A5 and B3 are simply left out.
    EXPECT_TRUE(l.fichier_perdants.isEmpty());
    EXPECT_EQ(fichiers(), (QStringList{"Demi", "Groupe A", "Groupe B"}));
    // The ranking files are only read.
    EXPECT_EQ(octets_du_fichier(chemin(QStringLiteral("Groupe A"))), groupe_a);
    EXPECT_EQ(octets_du_fichier(chemin(QStringLiteral("Groupe B"))), groupe_b);
}

TEST_F(Composition, CalculQuartEcritGagnantsEtPerdants) {
    ecrire_groupes();
    LigneCalcul l = ligne(TYPE_CALCUL_QUART, 2);
    lancer(l);

    EXPECT_EQ(octets_du_fichier(chemin(QStringLiteral("Demi Gagnants"))), a1 + b1 + a2 + b2);
    // The losers carry on the same alternation from rank 3. B ends with B3, so A4 and A5 follow
    // each other.
    EXPECT_EQ(octets_du_fichier(chemin(QStringLiteral("Demi Perdants"))), a3 + b3 + a4 + a5);
    EXPECT_EQ(l.fichier_composition, QStringLiteral("Demi Gagnants"));
    EXPECT_EQ(l.fichier_perdants, QStringLiteral("Demi Perdants"));
    EXPECT_EQ(fichiers(), (QStringList{"Demi Gagnants", "Demi Perdants", "Groupe A", "Groupe B"}));
}

// The extended lines, read from the planning text as the race reads them. Group C is a third
// ranking file: C1 to C2.
TEST_F(Composition, LignesEtendues) {
    ecrire_groupes();
    const QByteArray groupe_c = QByteArrayLiteral("41;Quad;Senior;M;C1;250;1\r\n42;Quad;Senior;M;C2;250;2\r\n");
    ecrire_octets(chemin(QStringLiteral("Groupe C")), groupe_c);
    const QByteArray c1 = QByteArrayLiteral("41;Quad;Senior;M;C1;250;0\r\n");
    const QByteArray c2 = QByteArrayLiteral("42;Quad;Senior;M;C2;250;0\r\n");
    struct Cas {
        const char* ligne;
        QStringList produits;
        std::vector<QByteArray> contenus;
    };
    // For the snake, the riders are first put in rank order: a1 b1 c1 a2 b2 c2 a3 b3 a4 a5. Dealt
    // to heats 1 2 2 1 1 2 2 1 1 2, heat 1 gets a1 a2 b2 b3 a4 and heat 2 gets b1 c1 c2 a3 a5.
    // With "3+1", A gives three riders and B one, so a2 and a3 follow each other once B's share is
    // used up.
    const Cas cas[] = {
        // Three files, rank by rank; a short file gives what it has.
        {"Calcul;Finale;Finale;Groupe A;Groupe B;Groupe C;3", {"Finale"}, {a1 + b1 + c1 + a2 + b2 + c2 + a3 + b3}},
        // One count per file.
        {"Calcul;Finale;Finale;Groupe A;Groupe B;3+1", {"Finale"}, {a1 + b1 + a2 + a3}},
        // A single file.
        {"Calcul;Finale;Finale;Groupe B;2", {"Finale"}, {b1 + b2}},
        // The second block comes after the first: its riders take the last places.
        {"Calcul;Finale;Finale;Groupe A;Groupe B;Groupe C;2+2 puis 1", {"Finale"}, {a1 + b1 + a2 + b2 + c1}},
        // Dealt into two heats in a snake: 1 2 2 1 1 2 2 1 …
        {"Calcul;Demis;Demi;Groupe A;Groupe B;Groupe C;5 en 2", {"Demi 1", "Demi 2"},
         {a1 + a2 + b2 + b3 + a4, b1 + c1 + c2 + a3 + a5}},
        // The winners dealt, the rest in the losers' file rank by rank, first file first.
        {"Calcul Quart;Demis;Demi;Groupe A;Groupe B;Groupe C;1 en 2", {"Demi Gagnants 1", "Demi Gagnants 2", "Demi Perdants"},
         {a1, b1 + c1, a2 + b2 + c2 + a3 + b3 + a4 + a5}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        LigneCalcul l = lire_ligne_calcul(QString::fromUtf8(c.ligne));
        // Asked before the computation runs: the names are worked out from the line alone, in the
        // order the files are then written and printed.
        EXPECT_EQ(fichiers_produits(l), c.produits);
        const std::vector<Impression> impressions = lancer(l);
        // Stops here on a mismatch, since the loop below indexes the recorded prints by the number
        // of expected files.
        ASSERT_EQ(impressions.size(), c.produits.size());
        for (qsizetype i = 0; i < c.produits.size(); ++i) {
            EXPECT_EQ(impressions[static_cast<std::size_t>(i)].nom_fichier, c.produits.at(i));
            EXPECT_EQ(octets_du_fichier(chemin(c.produits.at(i))), c.contenus[static_cast<std::size_t>(i)]);
            // Several cases write the same "Finale" in the same directory; without the removal, a
            // case that wrote nothing would be compared with the file of the one before.
            QFile::remove(chemin(c.produits.at(i)));
        }
        // The printed rows are those of the last file written.
        EXPECT_EQ(static_cast<qsizetype>(impressions.back().lignes.size()), c.contenus.back().count('\n'));
    }
}

TEST_F(Composition, RelancerLeCalculRedonneLesMemesFichiers) {
    // A resume runs the computation line again over unchanged ranking files.
    ecrire_groupes();
    LigneCalcul premiere = ligne(TYPE_CALCUL_QUART, 2);
    lancer(premiere);
    // A new line and not `premiere`, because calcul has already filled in the file names on that
    // one.
    LigneCalcul seconde = ligne(TYPE_CALCUL_QUART, 2);
    lancer(seconde);
    EXPECT_EQ(octets_du_fichier(chemin(QStringLiteral("Demi Gagnants"))), a1 + b1 + a2 + b2);
    EXPECT_EQ(octets_du_fichier(chemin(QStringLiteral("Demi Perdants"))), a3 + b3 + a4 + a5);
}

TEST_F(Composition, NombreNulOuNegatif) {
    struct Cas {
        QString type;
        qint32 nbre;
        QByteArray sortie;
        QByteArray perdants;
    };
    // With no winner taken, the losers' pass starts at rank 1 and lists all eight riders, still
    // alternating until B runs out.
    const QByteArray tous = a1 + b1 + a2 + b2 + a3 + b3 + a4 + a5;
    // An empty array expects a file that exists with nothing in it, while "<absent>" is what
    // octets_du_fichier gives when there is no file. A count of 0 or less therefore still creates
    // the composition file.
    const Cas cas[] = {
        {TYPE_CALCUL, 0, QByteArray(), "<absent>"},
        {TYPE_CALCUL, -3, QByteArray(), "<absent>"},
        {TYPE_CALCUL_QUART, 0, QByteArray(), tous},
        {TYPE_CALCUL_QUART, -1, QByteArray(), tous},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.type.toStdString() + " " + std::to_string(c.nbre));
        QTemporaryDir autre;
        // `autre` is deleted at the end of each turn, so the path must be set again before any
        // file is written. The new directory also keeps a losers' file of one case from being seen
        // by the next.
        repertoire = autre.path() + QLatin1Char('/');
        ecrire_groupes();
        LigneCalcul l = ligne(c.type, c.nbre);
        const std::vector<Impression> impressions = lancer(l);

        // Read through the name calcul put on the line, since it is "Demi" or "Demi Gagnants"
        // depending on the type.
        EXPECT_EQ(octets_du_fichier(chemin(l.fichier_composition)), c.sortie);
        EXPECT_EQ(octets_du_fichier(chemin(QStringLiteral("Demi Perdants"))), c.perdants);
        // The sheet of an empty composition is printed all the same, listing nobody.
        ASSERT_FALSE(impressions.empty());
        // The first print is the composition or the winners. In the last case the table still
        // holds the eight losers of the case before, so an empty sheet also shows that it was
        // cleared.
        EXPECT_TRUE(impressions.front().lignes.empty());
    }
}

TEST_F(Composition, NombrePlusGrandQueLesClassements) {
    // Group A has a single rider: the winners are the riders there are, and the losers' pass
    // goes on with group B alone.
    struct Cas {
        QString type;
        qint32 nbre;
        QByteArray sortie;
        QByteArray perdants;
    };
    // With 2 per file, A gives only a1 and B gives b1 and b2; A's missing place is not handed to
    // B, so b3 is a loser. The largest qint32 takes everyone, and the losers' file is then written
    // empty.
    const Cas cas[] = {
        {TYPE_CALCUL, 2, a1 + b1 + b2, "<absent>"},
        {TYPE_CALCUL_QUART, 2, a1 + b1 + b2, b3},
        {TYPE_CALCUL_QUART, 1, a1 + b1, b2 + b3},
        {TYPE_CALCUL_QUART, 2147483647, a1 + b1 + b2 + b3, QByteArray()},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.type.toStdString() + " " + std::to_string(c.nbre));
        QTemporaryDir autre;
        repertoire = autre.path() + QLatin1Char('/');
        ecrire_groupes(QByteArrayLiteral("21;Quad;Junior;M;A1 Andr\xE9;250 cm3;1\r\n"));
        LigneCalcul l = ligne(c.type, c.nbre);
        lancer(l);
        EXPECT_EQ(octets_du_fichier(chemin(l.fichier_composition)), c.sortie);
        EXPECT_EQ(octets_du_fichier(chemin(QStringLiteral("Demi Perdants"))), c.perdants);
    }
}

TEST_F(Composition, LignesDeSortie) {
    struct Cas {
        QByteArray entree;
        QByteArray sortie;
    };
    const Cas cas[] = {
        // The bib comes back as digits alone.
        {"+7;Quad;Senior;F;Z\xE9lie;450 cm3;3", "7;Quad;Senior;F;Z\xE9lie;450 cm3;0\r\n"},
        {"  12;Quad;Senior;F;Nom;450;3", "12;Quad;Senior;F;Nom;450;0\r\n"},
        {"-0;Quad;Senior;F;Nom;450;3", "0;Quad;Senior;F;Nom;450;0\r\n"},
        // Whatever the points field holds, and whatever follows it, the points are 0.
        {"8;Quad;Senior;F;Nom;450;-15;extra;encore", "8;Quad;Senior;F;Nom;450;0\r\n"},
        {"8;Quad;Senior;F;Nom;450;pas un nombre", "8;Quad;Senior;F;Nom;450;0\r\n"},
        {"8;Quad;Senior;F;Nom;450", "8;Quad;Senior;F;Nom;450;0\r\n"},
        {"8;Quad;Senior;F;Nom;450;", "8;Quad;Senior;F;Nom;450;0\r\n"},
        // Texts as read, empty or with their spaces.
        {"12;Quad;;;PILOTE A;;99", "12;Quad;;;PILOTE A;;0\r\n"},
        {"12; Quad ;Junior;M; PILOTE  A ;250 cm3 ;0", "12; Quad ;Junior;M; PILOTE  A ;250 cm3 ;0\r\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.entree.toStdString());
        // Group B is an empty file, which is accepted as a ranking with no rider, so the output
        // holds just the line under test.
        ecrire_groupes(c.entree + "\r\n", QByteArray());
        LigneCalcul l = ligne(TYPE_CALCUL, 1);
        lancer(l);
        EXPECT_EQ(octets_du_fichier(chemin(QStringLiteral("Demi"))), c.sortie);
    }
}

TEST_F(Composition, LesLignesVidesDesClassementsSontSautees) {
    ecrire_groupes(QByteArrayLiteral("\r\n"
                                     "21;Quad;Junior;M;A1 Andr\xE9;250 cm3;1\r\n"
                                     "   \r\n"
                                     "22;Quad;Junior;F;A2 B\xE9" "atrice;250 cm3;2\r\n"
                                     "\r\n"),
                   QByteArrayLiteral("31;Quad;Senior;M;B1 \xC9mile;450 cm3;1\n\n\n"));
    // With a count of 1, a blank line counted as a rank would use up A's place and leave a1 out.
    // The line holding only spaces is skipped as well.
    LigneCalcul l = ligne(TYPE_CALCUL_QUART, 1);
    lancer(l);
    EXPECT_EQ(octets_du_fichier(chemin(QStringLiteral("Demi Gagnants"))), a1 + b1);
    EXPECT_EQ(octets_du_fichier(chemin(QStringLiteral("Demi Perdants"))), a2);
}

// ---------------------------------------------------------------------------------------
// Printing

TEST_F(Composition, ImpressionDesGagnantsPuisDesPerdants) {
    ecrire_groupes();
    // The table of the previous heat is replaced.
    pilotes.ajouter(pilote_engage(99, "Moto", "Open", "M", "Ancien", "125", 40));
    LigneCalcul l = ligne(TYPE_CALCUL_QUART, 2);
    const std::vector<Impression> impressions = lancer(l);

    // Names are given as decoded text, where the files hold Windows-1252 bytes, so comparing the
    // tables also checks the decoding.
    auto rang = [](qint32 dossard, const char* categorie, const char* genre, const QString& nom,
                   const char* machine) {
        return pilote_engage(dossard, "Quad", categorie, genre, nom, machine, 0);
    };
    const std::vector<Pilote> gagnants = {
        rang(21, "Junior", "M", QStringLiteral("A1 André"), "250 cm3"),
        rang(31, "Senior", "M", QStringLiteral("B1 Émile"), "450 cm3"),
        rang(22, "Junior", "F", QStringLiteral("A2 Béatrice"), "250 cm3"),
        rang(32, "Senior", "F", QStringLiteral("B2 Maïté"), "450 cm3"),
    };
    const std::vector<Pilote> perdants = {
        rang(23, "Junior", "M", QStringLiteral("A3 François"), "450 cm3"),
        rang(33, "Senior", "M", QStringLiteral("B3 Jérôme"), "450 cm3"),
        rang(24, "Junior", "F", QStringLiteral("A4 Léa"), "250 cm3"),
        rang(25, "Junior", "M", QStringLiteral("A5 Noël"), "250 cm3"),
    };

    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_EQ(impressions[0].nom_fichier, QStringLiteral("Demi Gagnants"));
    EXPECT_EQ(impressions[0].lignes, gagnants);
    // The winners' sheet is printed before the losers' file exists.
    EXPECT_FALSE(impressions[0].perdants_sur_disque);
    EXPECT_EQ(impressions[1].nom_fichier, QStringLiteral("Demi Perdants"));
    EXPECT_EQ(impressions[1].lignes, perdants);
    EXPECT_TRUE(impressions[1].perdants_sur_disque);
    // The table keeps the last sheet's riders, with no lap yet.
    EXPECT_EQ(std::vector<Pilote>(pilotes.begin(), pilotes.end()), perdants);
    // Index 1 is valid because the four losers were compared just above.
    EXPECT_EQ(pilotes[1].meilleur_tour, TEMPS_SANS_TOUR);
}

TEST_F(Composition, CalculImprimeUneSeuleFois) {
    ecrire_groupes();
    LigneCalcul l = ligne(TYPE_CALCUL, 1);
    const std::vector<Impression> impressions = lancer(l);
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].nom_fichier, QStringLiteral("Demi"));
    ASSERT_EQ(impressions[0].lignes.size(), 2u);
    EXPECT_EQ(impressions[0].lignes[0].dossard, 21);
    EXPECT_EQ(impressions[0].lignes[1].dossard, 31);
    // B1 has 1 point in the ranking file; the table shows the 0 of the composition.
    EXPECT_EQ(impressions[0].lignes[1].points, 0);
}

// ---------------------------------------------------------------------------------------
// Refusals: nothing is written, nothing printed

class CompositionRefusee : public Composition {
protected:
    // Runs `l`, expects exception E with `message` (or a message holding every part of
    // `extraits`), and checks that no file was added or changed.
    template <typename E>
    void refuser(LigneCalcul l, const QStringList& extraits, const QString& message = QString()) {
        const QStringList avant = fichiers();
        std::vector<QByteArray> contenus;
        for (const QString& f : avant)
            contenus.push_back(octets_du_fichier(chemin(f)));
        // `l` is a copy belonging to this call, and lancer changes it in place, so its state
        // before the run has to be kept for the comparison at the end.
        const LigneCalcul l_avant = l;
        std::vector<Impression> impressions;
        try {
            impressions = lancer(l);
            ADD_FAILURE() << "aucune erreur";
        } catch (const E& e) {
            // The exact text is compared when one is given; otherwise each extract must appear
            // somewhere in the message. An exception of a type other than E is not caught here and
            // makes the test fail.
            if (!message.isEmpty()) {
                EXPECT_EQ(e.message(), message);
            }
            for (const QString& extrait : extraits) {
                EXPECT_TRUE(e.message().contains(extrait)) << e.message().toStdString();
            }
        }
        EXPECT_TRUE(impressions.empty());
        EXPECT_EQ(fichiers(), avant);
        // The list of names alone would miss a ranking overwritten in place, so the bytes are
        // compared too.
        for (std::size_t i = 0; i < contenus.size(); ++i)
            EXPECT_EQ(octets_du_fichier(chemin(avant.at(static_cast<qsizetype>(i)))), contenus[i]);
        EXPECT_EQ(l.fichier_composition, l_avant.fichier_composition);
        // Holds only if the table was empty on entry: a test that fills `pilotes` before calling
        // refuser would fail here.
        EXPECT_TRUE(pilotes.vide());
    }
};

TEST_F(CompositionRefusee, SortieEgaleAUnClassement) {
    struct Cas {
        QString type;
        QString sortie;
        QString classement_1;
        QString classement_2;
        QString fichier_vise;
    };
    // "./Groupe B" is another spelling of the same file and is refused too. For the
    // TYPE_CALCUL_QUART cases the clash is with the final names: "Groupe" differs from both
    // rankings, but "Groupe Gagnants" or "Groupe Perdants" is one of them.
    const Cas cas[] = {
        {TYPE_CALCUL, "Groupe A", "Groupe A", "Groupe B", "Groupe A"},
        {TYPE_CALCUL, "Groupe B", "Groupe A", "Groupe B", "Groupe B"},
        {TYPE_CALCUL, "./Groupe B", "Groupe A", "Groupe B", "Groupe B"},
        {TYPE_CALCUL_QUART, "Groupe", "Groupe Gagnants", "Groupe B", "Groupe Gagnants"},
        {TYPE_CALCUL_QUART, "Groupe", "Groupe A", "Groupe Perdants", "Groupe Perdants"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE((c.type + " " + c.sortie + " / " + c.classement_1).toStdString());
        QTemporaryDir autre;
        repertoire = autre.path() + QLatin1Char('/');
        ecrire_octets(chemin(c.classement_1), groupe_a);
        ecrire_octets(chemin(c.classement_2), groupe_b);
        LigneCalcul l = ligne(c.type, 2, c.sortie);
        // Replaces the "Groupe A" and "Groupe B" that `ligne` puts on every line with the rankings
        // of this case.
        l.fichiers_classement = {c.classement_1, c.classement_2};
        refuser<ErreurFormat>(l, {c.fichier_vise, QStringLiteral("Demi-finale")});
    }
}

TEST_F(CompositionRefusee, ClassementIntrouvable) {
    ecrire_octets(chemin(QStringLiteral("Groupe A")), groupe_a);
    refuser<ErreurFichier>(ligne(TYPE_CALCUL_QUART, 2), {}, QStringLiteral("Fichier introuvable"));
    // The first call lacked the second ranking; after the rename it is the first one that is
    // missing, so both places are covered.
    QFile::rename(chemin(QStringLiteral("Groupe A")), chemin(QStringLiteral("Groupe B")));
    refuser<ErreurFichier>(ligne(TYPE_CALCUL, 2), {}, QStringLiteral("Fichier introuvable"));
}

TEST_F(CompositionRefusee, DossardIncorrect) {
    // The bad bib is in the losers' part: the winners' file is not written either.
    ecrire_groupes(groupe_a + "x;Quad;Junior;M;A6;250;6\r\n");
    // Only A1 and A2 are winners and the bad line is the sixth, so the rankings have to be checked
    // to their end before the first output is written.
    refuser<ErreurFormat>(ligne(TYPE_CALCUL_QUART, 2), {},
                          QStringLiteral("Fichier « Groupe A », ligne 6 « x;Quad;Junior;M;A6;250;6 » : "
                                         "'x' n'est pas une valeur entière correcte."));
    ecrire_groupes(groupe_a, "12 ;Quad;Senior;M;B1;450;1\r\n");
    // A space after the bib is refused, whereas LignesDeSortie accepts spaces before it.
    refuser<ErreurFormat>(ligne(TYPE_CALCUL, 1), {},
                          QStringLiteral("Fichier « Groupe B », ligne 1 « 12 ;Quad;Senior;M;B1;450;1 » : "
                                         "'12 ' n'est pas une valeur entière correcte."));
}

TEST_F(CompositionRefusee, LigneDeClassementTropCourte) {
    // Line numbers count the blank lines, as an editor shows them.
    ecrire_groupes(groupe_a, QByteArrayLiteral("31;Quad;Senior;M;B1 \xC9mile;450 cm3;1\r\n"
                                               "\r\n"
                                               "32;Quad;Senior;F;B2 Ma\xEFt\xE9\r\n"));
    refuser<ErreurFormat>(ligne(TYPE_CALCUL, 2),
                          {QStringLiteral("« Groupe B »"), QStringLiteral("ligne 3"),
                           QStringLiteral("32;Quad;Senior;F;B2 Maïté")});
}

} // namespace
