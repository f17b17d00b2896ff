/*
 * Prints ranking sheets to real PDF files and checks what ends up on the page. Small helpers build
 * three riders and a filled sheet description; the printing tests lay that sheet out on a canvas
 * tied to a path in a temporary folder, inside a block that destroys the canvas before the file is
 * read back. pdftotext and pdfinfo then give the words, the page count and the title, so the
 * layout is judged from the finished file. Tests that need those tools are left out on Windows,
 * while the missing-folder and measurement tests run there too.
 */
#include "noyau/erreurs.h"
#include "noyau/feuille_classement.h"
#include "plateforme/impression_qt.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Registers the rider through pilote_engage, then writes the heat's results over the fresh record.
// The best lap is in hundredths of a second: 6523 reads 00:01:05.23 on the sheet.
Pilote pilote(qint32 dossard, const QString& nom, qint32 tours, qint32 position, qint32 meilleur,
              const QString& categorie, const QString& genre) {
    Pilote p = pilote_engage(dossard, QStringLiteral("Quad"), categorie, genre, nom, QStringLiteral("250"), 0);
    p.nbre_tours = tours;
    p.position = position;
    p.meilleur_tour = meilleur;
    return p;
}

// Two Juniors and one Vétéran, so that overall rank and rank within a category differ: 31 is third
// overall but second of the Juniors. That rider also has no lap, which exercises the line without
// a best lap.
TableauPilotes pilotes_de_manche() {
    TableauPilotes t;
    t.ajouter(pilote(12, QStringLiteral("PILOTE A"), 3, 1, 6523, QStringLiteral("Junior"), QStringLiteral("M")));
    t.ajouter(pilote(7, QStringLiteral("Hélène Dupré"), 3, 2, 6610, QStringLiteral("Vétéran"), QStringLiteral("F")));
    t.ajouter(pilote(31, QStringLiteral("François Œuvray"), 0, 3, TEMPS_SANS_TOUR, QStringLiteral("Junior"), QStringLiteral("M")));
    return t;
}

DonneesFeuille donnees(const TableauPilotes& t, const QString& type) {
    DonneesFeuille d;
    d.nom_course = QStringLiteral("Trophée des Étangs");
    d.nom_manche = QStringLiteral("Manche 1");
    d.type_course = type;
    d.texte_meilleur_tour = QStringLiteral("Dossard N° 12 en 00:01:05.23");
    // Two spaces follow the heat's name here, while the test looks for one: texte_page reduces
    // every run of blanks.
    d.texte_meilleur_tour_absolu = QStringLiteral("Manche 1  Dossard N° 12 en 00:01:05.23");
    d.heure = QStringLiteral("14:05:33");
    // The sheet keeps only the address of the table, so the table must outlive it. Pass a named
    // local, not a temporary.
    d.pilotes = &t;
    // The order decides the pages of an Endurance sheet: five entries give five pages, with Junior
    // on page 3 and Vétéran on page 5. Reordering this list moves the pages the test reads.
    d.liste_categories_genres = {QString(), QStringLiteral("M"), QStringLiteral("Junior"), QStringLiteral("F"),
                                 QStringLiteral("Vétéran")};
    return d;
}

// The sheets are read back with poppler's tools, Debian packages of the build machine: not on
// Windows.
#ifndef Q_OS_WIN
// Runs a poppler tool and gives its standard output as UTF-8 text.
QString executer(const QString& programme, const QStringList& arguments) {
    QProcess processus;
    processus.start(programme, arguments);
    // A tool that is not installed ends up here too: it never starts, so waitForFinished returns
    // false, just as it does after the 60-second limit.
    if (!processus.waitForFinished(60000) || processus.exitStatus() != QProcess::NormalExit
        || processus.exitCode() != 0) {
        // The ASSERT macros only work in a function returning void, so the failure is recorded and
        // the test goes on with an empty text.
        ADD_FAILURE() << programme.toStdString() << " a échoué : "
                      << processus.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(processus.readAllStandardOutput());
}

// The text of one page (from 1) in its physical layout, so that a printed line stays one line,
// with every run of blanks reduced to one space: the PDF keeps the words, not the exact spacing
// between them.
QString texte_page(const QString& pdf, int page) {
    // The same number serves as first (-f) and last (-l) page, and the closing "-" sends the text
    // to standard output, where executer reads it.
    const QString n = QString::number(page);
    return executer(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                  QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf,
                                                  QStringLiteral("-")})
        .simplified();
}

// The lines of one page (from 1) in their physical layout, as pdftotext gives them.
QStringList lignes_page(const QString& pdf, int page) {
    // Unlike texte_page, the blanks are left as they come: the alignment test needs the column at
    // which a name starts.
    const QString n = QString::number(page);
    return executer(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                  QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf,
                                                  QStringLiteral("-")})
        .split(QLatin1Char('\n'));
}

// A ranking line as it reads on the page: its cells, one space apart.
QString ligne_classement(int numero, const Pilote& pilote) {
    QStringList cellules = cellules_ligne_classement(numero, pilote);
    // An empty cell would leave two spaces in a row after the join, and the line would then never
    // be found in a text whose blanks have been reduced.
    cellules.removeAll(QString());
    return cellules.join(QLatin1Char(' '));
}

// Reads the "Pages:" line of pdfinfo; the multiline option lets ^ match at the start of any line.
// Gives -1 when that line is missing, which no expected count can equal.
int nbre_pages(const QString& pdf) {
    const QString infos = executer(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"),
                                                         QRegularExpression::MultilineOption)
                                          .match(infos);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Gives an empty text when pdfinfo reports no title.
QString titre_pdf(const QString& pdf) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Title:\\s+(.*)$"),
                                                         QRegularExpression::MultilineOption)
                                          .match(executer(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}
#endif

} // namespace

#ifndef Q_OS_WIN
TEST(ImpressionPdf, FeuilleFinaleSprintLisibleDansLePdf) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const TableauPilotes t = pilotes_de_manche();
    const DonneesFeuille d = donnees(t, QStringLiteral("Sprint"));
    const QString chemin = dossier.filePath(nom_fichier_pdf(titre_feuille(d)));
    {
        const std::unique_ptr<CanevasImpression> canevas = creer_document_pdf(chemin);
        ASSERT_NE(canevas, nullptr);
        imprimer_feuille(*canevas, d);
    }
    // Stops here if nothing was written, before the poppler tools are run on the file.
    ASSERT_GT(QFileInfo(chemin).size(), 0);
    EXPECT_EQ(nbre_pages(chemin), 1);
    EXPECT_EQ(titre_pdf(chemin), QStringLiteral("Classement Final Manche 1"));

    const QString texte = texte_page(chemin, 1);
    // The table is indexed from 1, so rider t[n] is expected on the line numbered n.
    for (const QString& attendu : {d.nom_course, titre_feuille(d),
                                   QStringLiteral("Meilleur Tour de la manche : Dossard N° 12 en 00:01:05.23"),
                                   QStringLiteral("Meilleur Tour Absolu : Manche 1 Dossard N° 12 en 00:01:05.23"),
                                   ligne_classement(1, t[1]), ligne_classement(2, t[2]), ligne_classement(3, t[3])})
        EXPECT_TRUE(texte.contains(attendu)) << attendu.toStdString() << "\n dans : " << texte.toStdString();
}

TEST(ImpressionPdf, EnduranceUnePageParCategorie) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const TableauPilotes t = pilotes_de_manche();
    DonneesFeuille d = donnees(t, QStringLiteral("Endurance"));
    d.nature = NatureFeuille::Provisoire;
    const QString chemin = dossier.filePath(nom_fichier_pdf(titre_feuille(d)));
    // The title says 14:05:33 but the file name 14-05-33: a colon is not allowed in a Windows file
    // name.
    EXPECT_TRUE(chemin.endsWith(QStringLiteral("Classement provisoire Manche 1 à 14-05-33.pdf")));
    {
        const std::unique_ptr<CanevasImpression> canevas = creer_document_pdf(chemin);
        imprimer_feuille(*canevas, d);
    }
    // Fatal on purpose, since pages 3 and 5 are read below.
    ASSERT_EQ(nbre_pages(chemin), 5);
    EXPECT_TRUE(texte_page(chemin, 1).contains(QStringLiteral("Classement provisoire Manche 1 à 14:05:33")));
    EXPECT_TRUE(texte_page(chemin, 1).contains(QStringLiteral("Meilleur Tour : Dossard N° 12 en 00:01:05.23")));

    const QString veteran = texte_page(chemin, 5);
    EXPECT_TRUE(veteran.contains(d.nom_course));
    EXPECT_TRUE(veteran.contains(QStringLiteral("Classement provisoire Vétéran à 14:05:33")));
    // Rider 7 is second overall yet numbered 1 here, being the only Vétéran; 6610 hundredths read
    // 00:01:06.10.
    EXPECT_TRUE(veteran.contains(QStringLiteral("1 N° 7 Hélène Dupré 3 Tours (MT: 00:01:06.10)"))) << veteran.toStdString();
    // Numbered within the page: the second Junior is numbered 2, whatever its position.
    // The last line of the page: "0 Tour", and no best lap after it.
    EXPECT_TRUE(texte_page(chemin, 3).endsWith(QStringLiteral("2 N° 31 François Œuvray 0 Tour")))
        << texte_page(chemin, 3).toStdString();
    // The rider without a lap carries TEMPS_SANS_TOUR as best lap, and that value must not be
    // printed as if it were a time.
    EXPECT_FALSE(texte_page(chemin, 3).contains(QStringLiteral("02:00:00.00")));
}

TEST(ImpressionPdf, UnPiloteSansTourNAPasDeMeilleurTourEtLesNomsSAlignent) {
    // A heat's final sheet with riders of one, two and three-digit bibs, one of them without a
    // lap and one with a single lap, printed to a real PDF and read back.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    TableauPilotes t;
    t.ajouter(pilote(123, QStringLiteral("Hélène Dupré"), 2, 1, 6523, QStringLiteral("Junior"), QStringLiteral("F")));
    // 13010 hundredths are 130.10 s, printed 00:02:10.10.
    t.ajouter(pilote(7, QStringLiteral("Loïc Bérard"), 1, 2, 13010, QStringLiteral("Junior"), QStringLiteral("M")));
    t.ajouter(pilote(12, QStringLiteral("François Œuvray"), 0, 3, TEMPS_SANS_TOUR, QStringLiteral("Junior"),
                     QStringLiteral("M")));
    const DonneesFeuille d = donnees(t, QStringLiteral("Sprint"));
    const QString chemin = dossier.filePath(nom_fichier_pdf(titre_feuille(d)));
    {
        const std::unique_ptr<CanevasImpression> canevas = creer_document_pdf(chemin);
        ASSERT_NE(canevas, nullptr);
        imprimer_feuille(*canevas, d);
    }
    ASSERT_EQ(nbre_pages(chemin), 1);
    const QStringList lignes = lignes_page(chemin, 1);
    // Gives the first line holding the name, blanks untouched. A missing name records a failure
    // and gives an empty line, so the checks after it fail as well instead of crashing.
    const auto ligne_du_nom = [&lignes](const QString& nom) {
        for (const QString& ligne : lignes)
            if (ligne.contains(nom))
                return ligne;
        ADD_FAILURE() << nom.toStdString() << " absent de :\n" << lignes.join(QLatin1Char('\n')).toStdString();
        return QString();
    };
    // Expected lines with blanks reduced. The wording follows the count: "2 Tours" but "1 Tour"
    // and "0 Tour", "1 point" but "2 points". The rider without a lap still gets 3 points; only
    // the best lap in brackets is left out.
    const struct {
        QString nom;
        QString ligne;
    } cas[] = {
        {QStringLiteral("Hélène Dupré"), QStringLiteral("1 N° 123 Hélène Dupré 2 Tours (MT: 00:01:05.23) 1 point")},
        {QStringLiteral("Loïc Bérard"), QStringLiteral("2 N° 7 Loïc Bérard 1 Tour (MT: 00:02:10.10) 2 points")},
        {QStringLiteral("François Œuvray"), QStringLiteral("3 N° 12 François Œuvray 0 Tour 3 points")},
    };
    // -1 means no column known yet: the first rider sets it, and the next two are compared with
    // it.
    qsizetype colonne_nom = -1;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom.toStdString());
        const QString ligne = ligne_du_nom(c.nom);
        EXPECT_EQ(ligne.simplified(), c.ligne);
        // The names start in one column of the text, whatever the bib's length.
        if (colonne_nom < 0)
            colonne_nom = ligne.indexOf(c.nom);
        EXPECT_EQ(ligne.indexOf(c.nom), colonne_nom) << ligne.toStdString();
    }
    EXPECT_FALSE(lignes.join(QLatin1Char('\n')).contains(QStringLiteral("02:00:00.00")));
}
#endif

TEST(ImpressionPdf, DossierAbsentLeveUneErreurDImpression) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("absent/feuille.pdf"));
    const TableauPilotes t = pilotes_de_manche();
    // Created outside the try block: an unwritable path has to be reported while the sheet is
    // printed, not when the canvas is made.
    const std::unique_ptr<CanevasImpression> canevas = creer_document_pdf(chemin);
    try {
        imprimer_feuille(*canevas, donnees(t, QStringLiteral("Sprint")));
        // Reached only if printing raised nothing, which would leave the operator believing that a
        // sheet exists.
        ADD_FAILURE() << "aucune erreur levée";
    } catch (const ErreurImpression& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Impression impossible : "))) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(chemin));
}

TEST(ImpressionPdf, MesuresDuCanevasEnUnitesDuPeripherique) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const std::unique_ptr<CanevasImpression> canevas = creer_document_pdf(dossier.filePath(QStringLiteral("m.pdf")));
    // A4 at 600 dpi less 6.35 mm on each side: 197.3 x 284.3 mm, about 4660 x 6716 units.
    EXPECT_NEAR(canevas->largeur_page(), 4660, 5);
    // Five units are about 0.2 mm at this resolution, enough to absorb rounding of the margins.
    EXPECT_NEAR(canevas->hauteur_page(), 6716, 5);
    // The size stays in force for the measures that follow, so both 10-point values are taken
    // before the change to 15.
    canevas->taille_police(10);
    const int h10 = canevas->hauteur_texte(QStringLiteral("M"));
    const int l10 = canevas->largeur_texte(QStringLiteral("Classement"));
    canevas->taille_police(15);
    // 10 points at 600 dpi is about 83 units; the line height is a little more.
    EXPECT_GT(h10, 83);
    EXPECT_LT(h10, 140);
    // 15 points over 10 gives the factor 1.5. The tolerance is a tenth of the 10-point measure: a
    // height of 100 would accept 140 to 160.
    EXPECT_NEAR(canevas->hauteur_texte(QStringLiteral("M")), h10 * 1.5, h10 * 0.1);
    EXPECT_NEAR(canevas->largeur_texte(QStringLiteral("Classement")), l10 * 1.5, l10 * 0.1);
}
