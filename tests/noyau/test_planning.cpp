/*
 * Exercises the race planning file, which holds one line per heat or per computation. The fixture
 * tests put exact bytes in a temporary directory, call lire_planning and compare the lines
 * returned, the error text or the bytes left on disk. The PlanningLignes tests need no file: they
 * hand single lines to the field parsers, which fill a LigneManche or a LigneCalcul or throw. The
 * last tests save a list through enregistrer_planning and read it again, then make the save fail.
 */
#include "support/fichiers_test.h"
#include "noyau/erreurs.h"
#include "noyau/planning.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// googletest builds a new fixture for each test, so each starts in an empty directory of its own,
// which QTemporaryDir deletes with the fixture.
class Planning : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so nothing is written to a
        // path built from an invalid directory.
        ASSERT_TRUE(dossier.isValid());
        // The trailing slash is required: chemin() glues the file name straight onto repertoire,
        // and without it the file would land beside the temporary directory under a merged name.
        repertoire = dossier.path() + QLatin1Char('/');
    }

    QString chemin() const { return repertoire + QStringLiteral("Planning Courses.txt"); }
    void ecrire(const QByteArray& octets) { ecrire_octets(chemin(), octets); }

    QTemporaryDir dossier;
    QString repertoire;
};

// ---------------------------------------------------------------------------------------
// Reading

TEST_F(Planning, NomDuFichier) {
    EXPECT_EQ(NOM_FICHIER_PLANNING, QStringLiteral("Planning Courses.txt"));
    EXPECT_EQ(chemin_planning(QStringLiteral("C:\\Courses\\")),
              QStringLiteral("C:\\Courses\\Planning Courses.txt"));
}

TEST_F(Planning, LectureDeTroisLignes) {
    // The literals are cut after \xB0 because a hex escape takes in every hex digit that follows,
    // so \xB01 would be one oversized character. The three lines end in CR LF, in a bare LF and in
    // nothing, and must read alike.
    ecrire(QByteArrayLiteral("Manche 1 Groupe A;Groupe A\r\n"
                             "Calcul;Finale;Finale;Groupe A;Groupe B;4\n"
                             "Finale N\xB0" "1;Liste des engag\xE9s"));
    EXPECT_EQ(lire_planning(repertoire),
              (QStringList{QStringLiteral("Manche 1 Groupe A;Groupe A"),
                           QStringLiteral("Calcul;Finale;Finale;Groupe A;Groupe B;4"),
                           QStringLiteral("Finale N°1;Liste des engagés")}));
}

TEST_F(Planning, FichierAbsentOuVide) {
    // A missing file gives an empty list and no exception, just like a file of no bytes or of
    // blank lines only.
    EXPECT_TRUE(lire_planning(repertoire).isEmpty());
    ecrire(QByteArray());
    EXPECT_TRUE(lire_planning(repertoire).isEmpty());
    ecrire(QByteArrayLiteral("\r\n  \r\n\n"));
    EXPECT_TRUE(lire_planning(repertoire).isEmpty());
}

TEST_F(Planning, LesLignesVidesSontSautees) {
    ecrire(QByteArrayLiteral("\r\n"
                             "Manche 1;Groupe A\r\n"
                             "   \r\n"
                             "Calcul;Finale;Finale;Groupe A;Groupe A;2\r\n"
                             "\r\n"
                             "Finale;Finale\r\n"
                             "\r\n"));
    EXPECT_EQ(lire_planning(repertoire),
              (QStringList{"Manche 1;Groupe A", "Calcul;Finale;Finale;Groupe A;Groupe A;2",
                           "Finale;Finale"}));
}

TEST_F(Planning, LignesAdmises) {
    // A third field on a heat line is ignored; an empty heat name is kept, it ends the race
    // when it is reached; a "calcul" in lower case is a heat line like any other.
    const QStringList lignes = {
        QStringLiteral("Manche 1;Groupe A;remarque libre"),
        QStringLiteral(";Groupe A"),
        QStringLiteral("calcul;Groupe B"),
        QStringLiteral("Calcul Quart;Demi;Demi;Groupe A;Groupe B; +3;commentaire"),
        QStringLiteral("Demi 1;Demi Gagnants"),
    };
    ecrire(lignes.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    EXPECT_EQ(lire_planning(repertoire), lignes);
}

TEST_F(Planning, PlanningsRefuses) {
    struct Cas {
        const char* contenu;
        // Counts physical lines, blank ones included: in the second case the faulty line follows a
        // blank third line and is reported as 4.
        int numero;
        const char* ligne;
    };
    const Cas cas[] = {
        // A computation line as the last line (blank lines after it change nothing).
        {"Manche 1;A\r\nManche 2;B\r\nCalcul;Finale;Finale;A;B;2\r\n\r\n", 3,
         "Calcul;Finale;Finale;A;B;2"},
        // Two computation lines in a row: the second is named.
        {"Manche 1;A\r\nCalcul;F;F;A;B;2\r\n\r\nCalcul Quart;D;D;A;B;1\r\nF;F\r\n", 4,
         "Calcul Quart;D;D;A;B;1"},
        // A heat line without its entrants file.
        {"Manche 1;A\r\n\r\nManche 2\r\nManche 3;C\r\n", 3, "Manche 2"},
        {"Manche 1;\r\n", 1, "Manche 1;"},
        {";\r\nManche 1;A\r\n", 1, ";"},
        // A computation line of fewer than six fields.
        {"Calcul;Finale;Finale;A;B\r\nFinale;Finale\r\n", 1, "Calcul;Finale;Finale;A;B"},
        {"Manche 1;A\r\nCalcul\r\nFinale;Finale\r\n", 2, "Calcul"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.contenu);
        ecrire(QByteArray(c.contenu));
        // The message is inspected, which EXPECT_THROW alone would not allow. ADD_FAILURE reports
        // a planning that was accepted and lets the other cases run.
        try {
            lire_planning(repertoire);
            ADD_FAILURE() << "planning accepté";
        } catch (const ErreurFormat& e) {
            const QString attendu = QStringLiteral("Fichier « Planning Courses.txt », ligne %1 « %2 » : ")
                                        .arg(c.numero)
                                        .arg(QString::fromLatin1(c.ligne));
            EXPECT_TRUE(e.message().startsWith(attendu)) << e.message().toStdString();
        }
        // Reading never writes.
        EXPECT_EQ(octets_du_fichier(chemin()), QByteArray(c.contenu));
    }
}

TEST_F(Planning, NombreDeQualifiesIncorrect) {
    // The count x fails in the conversion, whose own message has no file name and no final period
    // (see LigneDeCalculIncorrecte). lire_planning has to report it as an ErreurFormat with the
    // file, the line number and the period added.
    ecrire(QByteArrayLiteral("Manche 1;A\r\nCalcul;Finale;Finale;A;B;x\r\nFinale;Finale\r\n"));
    try {
        lire_planning(repertoire);
        ADD_FAILURE() << "planning accepté";
    } catch (const ErreurFormat& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fichier « Planning Courses.txt », ligne 2 « Calcul;Finale;Finale;A;B;x » : "
                                              "'x' n'est pas une valeur entière correcte."));
    }
}

// ---------------------------------------------------------------------------------------
// Line fields

TEST(PlanningLignes, ReconnaissanceDesLignesDeCalcul) {
    struct Cas {
        const char* ligne;
        bool calcul;
    };
    // The first field must match exactly, case and spaces included: "Calcul Quart" passes, "Calcul
    // quart" and "Calcul " do not. A bare "Calcul" is recognised too, although lire_planning then
    // refuses it for its missing fields.
    const Cas cas[] = {
        {"Calcul;F;F;A;B;2", true},
        {"Calcul Quart;D;D;A;B;2", true},
        {"Calcul", true},
        {"calcul;F;F;A;B;2", false},
        {"Calcul quart;D;D;A;B;2", false},
        {" Calcul;F;F;A;B;2", false},
        {"Calcul ;F;F;A;B;2", false},
        {"Calculs;Finale", false},
        {"Finale;Calcul", false},
        {"", false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(est_ligne_calcul(QString::fromLatin1(c.ligne)), c.calcul) << c.ligne;
}

TEST(PlanningLignes, LigneDeManche) {
    const LigneManche manche = lire_ligne_manche(QStringLiteral("Finale N°1;Liste des engagés;x"));
    EXPECT_EQ(manche.nom_manche, QStringLiteral("Finale N°1"));
    EXPECT_EQ(manche.fichier_engages, QStringLiteral("Liste des engagés"));
    // An empty heat name is legal, but a line without a semicolon is not, as it has no entrants
    // file to return.
    EXPECT_TRUE(lire_ligne_manche(QStringLiteral(";Finale")).nom_manche.isEmpty());
    EXPECT_THROW(lire_ligne_manche(QStringLiteral("Finale")), ErreurFormat);
}

TEST(PlanningLignes, LigneDeCalcul) {
    // The sixth field tolerates a leading space and a plus sign, and the seventh is ignored. The
    // extended line Calcul;Finale;F;A;B;C;4 has seven fields as well, yet its sixth is a ranking
    // file and its count comes last, so the parser must tell the two layouts apart.
    const LigneCalcul calcul =
        lire_ligne_calcul(QStringLiteral("Calcul Quart;Demi-finale;Demi;Groupe A;Groupe B; +4;x"));
    EXPECT_EQ(calcul.type_calcul, QStringLiteral("Calcul Quart"));
    EXPECT_EQ(calcul.libelle, QStringLiteral("Demi-finale"));
    EXPECT_EQ(calcul.fichier_composition, QStringLiteral("Demi"));
    EXPECT_EQ(calcul.fichiers_classement, QStringList({QStringLiteral("Groupe A"), QStringLiteral("Groupe B")}));
    // The single count applies to each ranking file, so " +4" with two files becomes {4, 4}.
    EXPECT_EQ(calcul.quotas, QList<qint32>({4, 4}));
    EXPECT_EQ(calcul.nbre_manches, 1);
    EXPECT_TRUE(calcul.fichier_perdants.isEmpty());
}

TEST(PlanningLignes, NomAfficheDUneLigne) {
    // A heat shows its first field; a computation shows its third, the composition file, and not
    // the label in its second. The last two cases lack required fields, and the function must
    // return the raw text instead of throwing.
    const struct {
        const char* ligne;
        const char* nom;
    } cas[] = {
        {"Quad Junior B Manche 1;Quad Junior B;Ordre du tirage", "Quad Junior B Manche 1"},
        {"Finale;Finale", "Finale"},
        {"Calcul;Finale;Quad Junior Finale;Quad Junior A;Quad Junior B;4", "Composition de « Quad Junior Finale »"},
        {"Calcul Quart;Repêchage;Quad Junior Repêchage Finale;Quad Junior A;Quad Junior B;2",
         "Composition de « Quad Junior Repêchage Finale »"},
        {"Calcul;Demi;Quad Demi;A;B;C;4+4+3 en 2", "Composition de « Quad Demi »"},
        // What cannot be read is shown as it is.
        {"Manche seule", "Manche seule"},
        {"Calcul;Finale", "Calcul;Finale"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(nom_ligne_planning(QString::fromUtf8(c.ligne)), QString::fromUtf8(c.nom)) << c.ligne;
}

TEST(PlanningLignes, LigneDeCalculIncorrecte) {
    // Five fields are not wrong in themselves: here B stands where a count is needed, whereas
    // Calcul;Finale;F;A;8 in the extended test is accepted with one ranking file.
    EXPECT_THROW(lire_ligne_calcul(QStringLiteral("Calcul;Finale;Finale;A;B")), ErreurFormat);
    EXPECT_THROW(lire_ligne_calcul(QStringLiteral("Calcul;Finale;Finale;A;B;")), ErreurFormat);
    // A trailing space is refused although a leading one is accepted, and 2147483648 is one more
    // than a qint32 can hold.
    const char* comptes[] = {"x", "4 ", "2147483648", "4.0", "-"};
    for (const char* compte : comptes) {
        try {
            lire_ligne_calcul(QStringLiteral("Calcul;Finale;Finale;A;B;") + QString::fromLatin1(compte));
            ADD_FAILURE() << "compte accepté : " << compte;
        } catch (const ErreurConversion& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' n'est pas une valeur entière correcte")
                                       .arg(QString::fromLatin1(compte)));
        }
    }
}

// The extended computation lines: more ranking files, a count per file, blocks one after the
// other, heats to deal into. Each is written back as it was read.
TEST(PlanningLignes, LigneDeCalculEtendue) {
    struct Cas {
        const char* ligne;
        // The three lists run in parallel, one entry per ranking file. For D1;D2;R;7+6 puis 2, D1
        // gives 7 and D2 gives 6 in block 0, then R gives 2 in block 1.
        QStringList fichiers;
        QList<qint32> quotas;
        QList<int> blocs;
        int manches;
    };
    const Cas cas[] = {
        {"Calcul;Finale;F;A;B;C;4", {"A", "B", "C"}, {4, 4, 4}, {0, 0, 0}, 1},
        {"Calcul;Finale;F;A;8", {"A"}, {8}, {0}, 1},
        {"Calcul;Finale;F;D1;D2;7+6", {"D1", "D2"}, {7, 6}, {0, 0}, 1},
        {"Calcul;Finale;F;D1;D2;R;7+6 puis 2", {"D1", "D2", "R"}, {7, 6, 2}, {0, 0, 1}, 1},
        {"Calcul Quart;Demis;D;A;B;C;7 en 2", {"A", "B", "C"}, {7, 7, 7}, {0, 0, 0}, 2},
        {"Calcul;Demis;D;A;B;4+3 en 3", {"A", "B"}, {4, 3}, {0, 0}, 3},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        const QString texte = QString::fromUtf8(c.ligne);
        const LigneCalcul calcul = lire_ligne_calcul(texte);
        EXPECT_EQ(calcul.fichiers_classement, c.fichiers);
        EXPECT_EQ(calcul.quotas, c.quotas);
        EXPECT_EQ(calcul.blocs, c.blocs);
        EXPECT_EQ(calcul.nbre_manches, c.manches);
        // The round trip must keep the short form: a count of 4 shared by three files is stored as
        // {4, 4, 4} but comes back as 4, not as 4+4+4.
        EXPECT_EQ(texte_ligne_calcul(calcul), texte);
    }
    // Today's lines are written back in today's form.
    EXPECT_EQ(texte_ligne_calcul(lire_ligne_calcul(QStringLiteral("Calcul;Finale;F;A;B;4"))),
              QStringLiteral("Calcul;Finale;F;A;B;4"));
}

TEST(PlanningLignes, LigneDeCalculEtendueIncorrecte) {
    // Lines meant in the extended form get a message saying what is wrong with it.
    struct Cas {
        const char* ligne;
        const char* extrait;
    };
    // Numbers joined by + must match the ranking files one for one, and spaces around the + are
    // refused. A seven-digit count is refused here even though it would fit in a qint32.
    const Cas cas[] = {
        {"Calcul;F;F;A;B;C;x", "s'écrit en chiffres"},
        {"Calcul;F;F;A;B;C;4+4", "2 nombres pour 3 fichiers de classement"},
        {"Calcul;F;F;A;B;4 + 4", "s'écrit en chiffres"},
        {"Calcul;F;F;A;B;4 en 0", "nombre de manches"},
        {"Calcul;F;F;A;B;4 en x", "nombre de manches"},
        {"Calcul;F;F;A;B;C;1234567", "s'écrit en chiffres"},
        {"Calcul;F;F;A;4+", "s'écrit en chiffres"},
    };
    for (const Cas& c : cas) {
        try {
            lire_ligne_calcul(QString::fromUtf8(c.ligne));
            ADD_FAILURE() << "ligne acceptée : " << c.ligne;
        } catch (const ErreurFormat& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.extrait))) << e.message().toStdString();
        }
    }
    // A planning holding one names its line.
    const QStringList defauts = defauts_planning({QStringLiteral("Calcul;F;F;A;B;C;4+4"), QStringLiteral("F;F")});
    // The faults come back as a list instead of an exception, and first() below needs at least one
    // element. The F;F line keeps the computation from being the last line, which is refused for a
    // reason of its own.
    ASSERT_EQ(defauts.size(), 1);
    EXPECT_TRUE(defauts.first().contains(QStringLiteral("ligne 1"))) << defauts.first().toStdString();
    EXPECT_TRUE(defauts.first().contains(QStringLiteral("2 nombres pour 3"))) << defauts.first().toStdString();
}

// ---------------------------------------------------------------------------------------
// Rewriting

TEST_F(Planning, ReecritureDesLignesRestantes) {
    ecrire(QByteArrayLiteral("Manche 1 Groupe A;Groupe A\r\n"
                             "Calcul;Finale N\xB0" "1;Finale;Groupe A;Groupe B;4\r\n"
                             "Finale N\xB0" "1;Finale\r\n"));
    QStringList lignes = lire_planning(repertoire);
    lignes.removeFirst();
    enregistrer_planning(repertoire, lignes);
    // Each saved line ends in CR LF, the last one included, and ° goes back to its single byte B0.
    EXPECT_EQ(octets_du_fichier(chemin()),
              QByteArrayLiteral("Calcul;Finale N\xB0" "1;Finale;Groupe A;Groupe B;4\r\n"
                                "Finale N\xB0" "1;Finale\r\n"));
    EXPECT_EQ(lire_planning(repertoire), lignes);

    // At the end of the last heat nothing is left: the file stays, with no byte.
    enregistrer_planning(repertoire, {});
    EXPECT_TRUE(QFile::exists(chemin()));
    EXPECT_EQ(octets_du_fichier(chemin()), QByteArray());
    EXPECT_TRUE(lire_planning(repertoire).isEmpty());
}

TEST_F(Planning, UneReecritureEchoueeLaisseLAncienFichier) {
    const QByteArray ancien = QByteArrayLiteral("Manche 1;A\r\nManche 2;B\r\n");
    ecrire(ancien);
    // A text the file cannot hold.
    EXPECT_THROW(enregistrer_planning(repertoire, {QStringLiteral("Manche 2 Łódź;B")}),
                 ErreurEncodage);
    EXPECT_EQ(octets_du_fichier(chemin()), ancien);
    // A failed save may not leave a partial file listed beside the old planning.
    EXPECT_EQ(QDir(repertoire).entryList(QDir::Files), QStringList{"Planning Courses.txt"});
    // A working directory that does not exist.
    EXPECT_THROW(enregistrer_planning(repertoire + QStringLiteral("absent/"), {"Manche 2;B"}),
                 ErreurFichier);
}

} // namespace
