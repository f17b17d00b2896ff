// The results files of a heat for the club's web site: the page read back as a document (its
// headings, best-lap lines and table cells), the CSV byte for byte, the files written beside
// the sheet's PDF by the race session at the end of a heat, and a page printed by a real
// browser.
#include "noyau/encodage.h"
#include "noyau/erreurs.h"
#include "noyau/fichiers_resultats.h"
#include "noyau/planning.h"
#include "noyau/resultats.h"
#include "noyau/session_course.h"
#include "support/canevas_enregistreur.h"
#include "support/course_deux_manches.h"
#include "support/fichiers_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

Pilote pilote(qint32 dossard, const QString& nom, qint32 tours, qint32 position, qint32 temps, qint32 meilleur,
              qint32 points, const QString& categorie, const QString& genre) {
    Pilote p = pilote_engage(dossard, QStringLiteral("Quad"), categorie, genre, nom, QStringLiteral("250 cm3"), points);
    p.nbre_tours = tours;
    p.position = position;
    p.temps_cumule = temps;
    p.meilleur_tour = meilleur;
    return p;
}

// A heat in finishing order, as its end scored it: two riders with laps, one without, with
// their new totals (their second heat: 1, 2 and 3 points added to 4, 7 and 9).
TableauPilotes pilotes_de_manche() {
    TableauPilotes t;
    t.ajouter(pilote(12, QStringLiteral("Hélène Marchal"), 3, 1, 20050, 6523, 5, QStringLiteral("Junior"), QStringLiteral("F")));
    t.ajouter(pilote(7, QStringLiteral("Zoé Lefèvre"), 3, 2, 20310, 6610, 9, QStringLiteral("Vétéran"), QStringLiteral("F")));
    t.ajouter(pilote(31, QStringLiteral("François Œuvray"), 0, 3, 0, TEMPS_SANS_TOUR, 12, QStringLiteral("Junior"), QStringLiteral("M")));
    return t;
}

DonneesFeuille donnees(const TableauPilotes& t, const QString& type) {
    DonneesFeuille d;
    d.nom_course = QStringLiteral("Trophée des Étangs");
    d.nom_manche = QStringLiteral("Manche 1");
    d.type_course = type;
    d.texte_meilleur_tour = QStringLiteral("Dossard N° 12 en 00:01:05.23");
    d.texte_meilleur_tour_absolu = QStringLiteral("Manche 1  Dossard N° 12 en 00:01:05.23");
    d.pilotes = &t;
    d.liste_categories_genres = {QString(), QStringLiteral("F"), QStringLiteral("Junior"), QStringLiteral("Vétéran"),
                                 QStringLiteral("M")};
    return d;
}

QStringList entete() {
    return {QStringLiteral("Pos."),   QStringLiteral("Dossard"), QStringLiteral("Nom"),
            QStringLiteral("Catégorie"), QStringLiteral("Genre"), QStringLiteral("Machine"),
            QStringLiteral("Tours"),  QStringLiteral("Temps"),   QStringLiteral("Meilleur tour"),
            QStringLiteral("Points manche"), QStringLiteral("Total"), QStringLiteral("Pénalité")};
}

// The rows of the sprint heat above, as the page and the CSV give them.
const QStringList ligne_12 = {QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("Hélène Marchal"),
                              QStringLiteral("Junior"), QStringLiteral("F"), QStringLiteral("250 cm3"), QStringLiteral("3"),
                              QStringLiteral("00:03:20.50"), QStringLiteral("00:01:05.23"), QStringLiteral("1"), QStringLiteral("5"), QString()};
const QStringList ligne_7 = {QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("Zoé Lefèvre"),
                             QStringLiteral("Vétéran"), QStringLiteral("F"), QStringLiteral("250 cm3"), QStringLiteral("3"),
                             QStringLiteral("00:03:23.10"), QStringLiteral("00:01:06.10"), QStringLiteral("2"), QStringLiteral("9"), QString()};
// No lap: neither a time nor a best lap.
const QStringList ligne_31 = {QStringLiteral("3"), QStringLiteral("31"), QStringLiteral("François Œuvray"),
                              QStringLiteral("Junior"), QStringLiteral("M"), QStringLiteral("250 cm3"), QStringLiteral("0"),
                              QString(), QString(), QStringLiteral("3"), QStringLiteral("12"), QString()};

// The page read back as a browser's document would hold it: the texts of its headings and
// paragraphs, and its tables as rows of cell texts (header row first).
struct PageLue {
    QString langue;
    QString titre;
    QStringList h1, h2, paragraphes;
    QList<QList<QStringList>> tableaux;
    QStringList balises; // every element met, in order
    QString style;
    QString erreur;
};

PageLue lire_page(const QString& page) {
    PageLue lue;
    QXmlStreamReader xml(page);
    QString texte;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString nom = xml.name().toString();
            lue.balises << nom;
            texte.clear();
            if (nom == QLatin1String("html"))
                lue.langue = xml.attributes().value(QLatin1String("lang")).toString();
            else if (nom == QLatin1String("table"))
                lue.tableaux.append(QList<QStringList>());
            else if (nom == QLatin1String("tr"))
                lue.tableaux.last().append(QStringList());
        } else if (xml.isCharacters()) {
            texte += xml.text();
        } else if (xml.isEndElement()) {
            const QString nom = xml.name().toString();
            if (nom == QLatin1String("td") || nom == QLatin1String("th"))
                lue.tableaux.last().last().append(texte);
            else if (nom == QLatin1String("h1"))
                lue.h1 << texte;
            else if (nom == QLatin1String("h2"))
                lue.h2 << texte;
            else if (nom == QLatin1String("p"))
                lue.paragraphes << texte;
            else if (nom == QLatin1String("title"))
                lue.titre = texte;
            else if (nom == QLatin1String("style"))
                lue.style = texte;
        }
    }
    if (xml.hasError())
        lue.erreur = xml.errorString();
    return lue;
}

TEST(FichiersResultats, LesColonnesEtLOrdreDUneMancheDeSprint) {
    const TableauPilotes t = pilotes_de_manche();
    const DonneesFeuille d = donnees(t, QStringLiteral("Sprint"));
    EXPECT_EQ(colonnes_resultats(), entete());

    const QString page = page_resultats_html(d);
    const PageLue lue = lire_page(page);
    ASSERT_TRUE(lue.erreur.isEmpty()) << lue.erreur.toStdString();
    EXPECT_EQ(lue.langue, QStringLiteral("fr"));
    EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>\n")));
    EXPECT_TRUE(page.contains(QStringLiteral("<meta charset=\"utf-8\"")));
    EXPECT_EQ(lue.titre, QStringLiteral("Classement Final Manche 1 – Trophée des Étangs"));
    EXPECT_EQ(lue.h1, QStringList{QStringLiteral("Trophée des Étangs")});
    EXPECT_EQ(lue.h2, QStringList{QStringLiteral("Classement Final Manche 1")});
    EXPECT_EQ(lue.paragraphes, (QStringList{QStringLiteral("Meilleur Tour de la manche : Dossard N° 12 en 00:01:05.23"),
                                            QStringLiteral("Meilleur Tour Absolu : Manche 1  Dossard N° 12 en 00:01:05.23")}));
    ASSERT_EQ(lue.tableaux.size(), 1);
    EXPECT_EQ(lue.tableaux[0], (QList<QStringList>{entete(), ligne_12, ligne_7, ligne_31}));

    // Standalone, and made for paper too: nothing fetched from elsewhere, a print style.
    for (const char* externe : {"script", "link", "img", "iframe", "object"})
        EXPECT_FALSE(lue.balises.contains(QLatin1String(externe))) << externe;
    for (const char* externe : {"url(", "@import", "http:", "https:", "src="})
        EXPECT_FALSE(page.contains(QLatin1String(externe))) << externe;
    EXPECT_TRUE(lue.style.contains(QStringLiteral("@media print")));

    // The same rows in the CSV, in Windows-1252 with CR LF.
    EXPECT_EQ(octets_resultats_csv(d), octets_crlf({entete().join(';'), ligne_12.join(';'), ligne_7.join(';'),
                                                    ligne_31.join(';')}));
}

TEST(FichiersResultats, UneMancheDEnduranceAUnTableauParCategorieEtParGenre) {
    const TableauPilotes t = pilotes_de_manche();
    const DonneesFeuille d = donnees(t, QStringLiteral("Endurance"));
    const PageLue lue = lire_page(page_resultats_html(d));
    ASSERT_TRUE(lue.erreur.isEmpty()) << lue.erreur.toStdString();
    EXPECT_EQ(lue.paragraphes, QStringList{QStringLiteral("Meilleur Tour : Dossard N° 12 en 00:01:05.23")});
    // The sheet's pages: the whole ranking, then one per element of the list, in its order.
    EXPECT_EQ(lue.h2, (QStringList{QStringLiteral("Classement Final Manche 1"), QStringLiteral("Classement F"),
                                   QStringLiteral("Classement Junior"), QStringLiteral("Classement Vétéran"),
                                   QStringLiteral("Classement M")}));
    ASSERT_EQ(lue.tableaux.size(), 5);
    EXPECT_EQ(lue.tableaux[0], (QList<QStringList>{entete(), ligne_12, ligne_7, ligne_31}));
    // Within a category or genre the riders are numbered from 1, in the heat's order.
    const auto numerote = [](QStringList ligne, int numero) {
        ligne[0] = QString::number(numero);
        return ligne;
    };
    EXPECT_EQ(lue.tableaux[1], (QList<QStringList>{entete(), numerote(ligne_12, 1), numerote(ligne_7, 2)}));
    EXPECT_EQ(lue.tableaux[2], (QList<QStringList>{entete(), numerote(ligne_12, 1), numerote(ligne_31, 2)}));
    EXPECT_EQ(lue.tableaux[3], (QList<QStringList>{entete(), numerote(ligne_7, 1)}));
    EXPECT_EQ(lue.tableaux[4], (QList<QStringList>{entete(), numerote(ligne_31, 1)}));
    // The CSV holds the ranking once: one line per rider.
    EXPECT_EQ(octets_resultats_csv(d).count("\r\n"), 4);
}

TEST(FichiersResultats, LesTextesDeLaCourseSontEchappesDansLaPage) {
    const struct {
        const char* nom;
        const char* echappe; // as the page's source holds it
    } cas[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"Tom & Jerry", "Tom &amp; Jerry"},
        {"Jean \"Le Rapide\" Dupont", "Jean &quot;Le Rapide&quot; Dupont"},
        {"<img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)&gt;"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString nom = QString::fromUtf8(c.nom);
        TableauPilotes t;
        t.ajouter(pilote(5, nom, 1, 1, 6000, 6000, 1, nom, nom));
        DonneesFeuille d = donnees(t, QStringLiteral("Endurance"));
        d.nom_course = nom;
        d.nom_manche = nom;
        d.texte_meilleur_tour = nom;
        d.liste_categories_genres = {QString(), nom};
        const QString page = page_resultats_html(d);
        EXPECT_FALSE(page.contains(nom));
        EXPECT_TRUE(page.contains(QString::fromUtf8(c.echappe)));
        // Read back, every text is the race's text, and no element came from it.
        const PageLue lue = lire_page(page);
        ASSERT_TRUE(lue.erreur.isEmpty()) << lue.erreur.toStdString();
        EXPECT_FALSE(lue.balises.contains(QStringLiteral("script")));
        EXPECT_FALSE(lue.balises.contains(QStringLiteral("img")));
        EXPECT_EQ(lue.h1, QStringList{nom});
        EXPECT_EQ(lue.h2, (QStringList{QStringLiteral("Classement Final ") + nom, QStringLiteral("Classement ") + nom}));
        EXPECT_EQ(lue.paragraphes, QStringList{QStringLiteral("Meilleur Tour : ") + nom});
        ASSERT_EQ(lue.tableaux.size(), 2);
        ASSERT_EQ(lue.tableaux[0].size(), 2);
        EXPECT_EQ(lue.tableaux[0][1].mid(2, 3), (QStringList{nom, nom, nom}));
    }
}

TEST(FichiersResultats, LesChampsDuCsvSontEntreGuillemetsQuandIlLeFaut) {
    const struct {
        const char* texte;
        const char* champ;
    } cas[] = {
        {"Dupont", "Dupont"},
        {"Dupont; Jean", "\"Dupont; Jean\""},
        {"Jean \"Le Rapide\"", "\"Jean \"\"Le Rapide\"\"\""},
        {"\"", "\"\"\"\""},
        {"Ligne 1\r\nLigne 2", "\"Ligne 1\r\nLigne 2\""},
        {"Ligne 1\nLigne 2", "\"Ligne 1\nLigne 2\""},
        {"Retour\r", "\"Retour\r\""},
        {"Virgule, tab\tet 'apostrophe'", "Virgule, tab\tet 'apostrophe'"},
        {"", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        const QString texte = QString::fromUtf8(c.texte);
        TableauPilotes t;
        Pilote p = pilote(5, texte, 1, 1, 6000, 6000, 1, QStringLiteral("Junior"), QStringLiteral("M"));
        p.machine = texte;
        t.ajouter(p);
        const QByteArray champ(c.champ);
        EXPECT_EQ(octets_resultats_csv(donnees(t, QStringLiteral("Sprint"))),
                  encoder_windows1252(entete().join(';')) + "\r\n1;5;" + champ
                      + ";Junior;M;" + champ + ";1;00:01:00.00;00:01:00.00;1;1;\r\n");
    }
}

TEST(FichiersResultats, LeCsvEstEnWindows1252EtRemplaceCeQuIlNePeutPasTenir) {
    const struct {
        const char* nom;
        QByteArray octets;
        bool remplace;
    } cas[] = {
        {"Hélène Œuvray-Müller", QByteArray("H\xE9l\xE8ne \x8Cuvray-M\xFCller"), false},
        {"Noël – “Zézé”", QByteArray("No\xEBl \x96 \x93Z\xE9z\xE9\x94"), false},
        // Polish and Greek letters are not in Windows-1252; a character beyond the 16-bit
        // range is one '?', not two.
        {"Łukasz Ωmega", QByteArray("?ukasz ?mega"), true},
        {"Max 🏁", QByteArray("Max ?"), true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString nom = QString::fromUtf8(c.nom);
        TableauPilotes t;
        t.ajouter(pilote(5, nom, 0, 1, 0, TEMPS_SANS_TOUR, 1, QStringLiteral("Vétéran"), QStringLiteral("M")));
        QStringList remplaces;
        const QByteArray csv = octets_resultats_csv(donnees(t, QStringLiteral("Sprint")), &remplaces);
        EXPECT_EQ(csv, QByteArray("Pos.;Dossard;Nom;Cat\xE9gorie;Genre;Machine;Tours;Temps;Meilleur tour;Points manche;"
                                  "Total;P\xE9nalit\xE9\r\n1;5;")
                           + c.octets + QByteArray(";V\xE9t\xE9ran;M;250 cm3;0;;;1;1;\r\n"));
        EXPECT_EQ(remplaces, c.remplace ? QStringList{nom} : QStringList{});
        // The page keeps every character.
        EXPECT_TRUE(page_resultats_html(donnees(t, QStringLiteral("Sprint"))).toUtf8().contains(nom.toUtf8()));
    }
}

TEST(FichiersResultats, LesDeuxFichiersPortentLeNomDeLaFeuille) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString rep = dossier.path() + QLatin1Char('/');
    const TableauPilotes t = pilotes_de_manche();
    DonneesFeuille d = donnees(t, QStringLiteral("Sprint"));
    // A heat name holding a path separator stays inside the working directory.
    d.nom_manche = QStringLiteral("Manche 1/2 : finale");
    const QString pdf = nom_fichier_pdf(titre_feuille(d));
    ASSERT_EQ(pdf, QStringLiteral("Classement Final Manche 1-2 - finale.pdf"));
    EXPECT_EQ(nom_fichier_feuille(titre_feuille(d), QStringLiteral("pdf")), pdf);

    const FichiersResultats fichiers = ecrire_fichiers_resultats(rep, d);
    EXPECT_EQ(fichiers.html, QStringLiteral("Classement Final Manche 1-2 - finale.html"));
    EXPECT_EQ(fichiers.csv, QStringLiteral("Classement Final Manche 1-2 - finale.csv"));
    EXPECT_TRUE(fichiers.html_ecrit());
    EXPECT_TRUE(fichiers.csv_ecrit());
    EXPECT_TRUE(fichiers.textes_remplaces.isEmpty());
    EXPECT_EQ(octets_du_fichier(rep + fichiers.html), page_resultats_html(d).toUtf8());
    EXPECT_EQ(octets_du_fichier(rep + fichiers.csv), octets_resultats_csv(d));
    EXPECT_EQ(QDir(rep).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{fichiers.csv, fichiers.html}));

    // Written again, each file is replaced whole.
    TableauPilotes un_seul;
    un_seul.ajouter(t[1]);
    d.pilotes = &un_seul;
    ecrire_fichiers_resultats(rep, d);
    EXPECT_EQ(octets_du_fichier(rep + fichiers.csv), octets_resultats_csv(d));
    EXPECT_EQ(octets_du_fichier(rep + fichiers.html), page_resultats_html(d).toUtf8());
}

TEST(FichiersResultats, UnFichierRefuseNEmpechePasLAutreEtNeLevePasDErreur) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString rep = dossier.path() + QLatin1Char('/');
    const TableauPilotes t = pilotes_de_manche();
    const DonneesFeuille d = donnees(t, QStringLiteral("Sprint"));
    for (const bool html_refuse : {true, false}) {
        SCOPED_TRACE(html_refuse);
        QDir(rep).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(rep));
        // A folder stands where one of the files should go.
        const QString refuse = nom_fichier_feuille(titre_feuille(d), html_refuse ? QStringLiteral("html") : QStringLiteral("csv"));
        ASSERT_TRUE(QDir(rep).mkdir(refuse));
        FichiersResultats fichiers;
        EXPECT_NO_THROW(fichiers = ecrire_fichiers_resultats(rep, d));
        EXPECT_EQ(fichiers.html_ecrit(), !html_refuse);
        EXPECT_EQ(fichiers.csv_ecrit(), html_refuse);
        const QString erreur = html_refuse ? fichiers.erreur_html : fichiers.erreur_csv;
        EXPECT_TRUE(erreur.contains(QDir::toNativeSeparators(rep + refuse))) << erreur.toStdString();
        EXPECT_TRUE(QFileInfo(rep + refuse).isDir());
        if (html_refuse)
            EXPECT_EQ(octets_du_fichier(rep + fichiers.csv), octets_resultats_csv(d));
        else
            EXPECT_EQ(octets_du_fichier(rep + fichiers.html), page_resultats_html(d).toUtf8());
    }
}

// ---------------------------------------------------------------------------------------
// At the end of a heat

// The race of two heats of the session's tests, each heat run the same way.
struct CourseAvecSite : CourseDeDeuxManches {
    // The current heat run: 12 then 7 then 12 again, halted at 2:10.
    void courir(SessionCourse& session, qint64 decalage_s) const {
        session.demarrer(depart.addSecs(decalage_s));
        session.enregistrer_passage(12, 6000);
        session.enregistrer_passage(7, 6100);
        session.enregistrer_passage(12, 11900);
        session.arreter(depart.addSecs(decalage_s + 130));
    }
};

// A heat of that race as the list keeps it: its files, its entrants file and its best lap.
ResultatsManche resultats(const QString& manche) {
    const QString titre = QStringLiteral("Classement Final ") + manche;
    return {manche, titre, titre + QStringLiteral(".html"), titre + QStringLiteral(".csv"), QStringLiteral("Engagés"),
            5900, QStringLiteral("Dossard N° 12 en 00:00:59.00")};
}

// The heats ended before a stop are listed again by the resume; a race launched anew has none.
TEST_F(CourseAvecSite, LaRepriseListeLesManchesDejaCourues) {
    {
        SessionCourse avant(donnees.path());
        charger(avant);
        courir(avant, 0);
        avant.terminer_manche();
        ASSERT_EQ(avant.resultats_courus().size(), 1);
    }
    EXPECT_EQ(lire_liste_resultats(rep()), QList<ResultatsManche>{resultats(QStringLiteral("Manche 1"))});

    SessionCourse reprise(donnees.path());
    QSignalSpy ecrits(&reprise, &SessionCourse::resultats_ecrits);
    reprise.reprendre(cfg(), depart.addSecs(3600));
    EXPECT_EQ(reprise.nom_manche(), QStringLiteral("Manche 2"));
    EXPECT_EQ(reprise.resultats_courus(), QList<ResultatsManche>{resultats(QStringLiteral("Manche 1"))});
    EXPECT_GE(ecrits.count(), 1);
    courir(reprise, 3600);
    reprise.terminer_manche();
    EXPECT_EQ(lire_liste_resultats(rep()),
              (QList<ResultatsManche>{resultats(QStringLiteral("Manche 1")), resultats(QStringLiteral("Manche 2"))}));

    // "Lancement" of a race whose planning is written again: nothing ended yet.
    ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés")});
    SessionCourse nouvelle(donnees.path());
    charger(nouvelle);
    EXPECT_TRUE(nouvelle.resultats_courus().isEmpty());
    EXPECT_TRUE(lire_liste_resultats(rep()).isEmpty());
}

TEST_F(CourseAvecSite, ChaqueFinDeMancheEcritSesFichiersEtLesListe) {
    SessionCourse session(donnees.path());
    QSignalSpy ecrits(&session, &SessionCourse::resultats_ecrits);
    QSignalSpy avis(&session, &SessionCourse::avis);
    // The files are on disk when the sheet is asked for.
    QStringList presents_a_l_impression;
    QObject::connect(&session, &SessionCourse::impression_demandee, [&](const DonneesFeuille& d) {
        const QString titre = titre_feuille(d);
        for (const char* extension : {"html", "csv"})
            if (QFile::exists(rep() + nom_fichier_feuille(titre, QLatin1String(extension))))
                presents_a_l_impression << nom_fichier_feuille(titre, QLatin1String(extension));
    });
    charger(session);
    EXPECT_TRUE(session.resultats_courus().isEmpty());

    courir(session, 0);
    session.terminer_manche();
    EXPECT_EQ(session.nom_manche(), QStringLiteral("Manche 2"));
    EXPECT_EQ(ecrits.count(), 1);
    EXPECT_EQ(session.resultats_courus(), QList<ResultatsManche>{resultats(QStringLiteral("Manche 1"))});
    EXPECT_EQ(presents_a_l_impression, (QStringList{QStringLiteral("Classement Final Manche 1.html"),
                                                    QStringLiteral("Classement Final Manche 1.csv")}));
    // Finishing order, with the totals the entrants file now holds.
    EXPECT_EQ(octets(QStringLiteral("Classement Final Manche 1.csv")),
              octets_crlf({entete().join(';'),
                           QStringLiteral("1;12;Hélène Marchal;Junior;M;250 cm3;2;00:01:59.00;00:00:59.00;1;1;"),
                           QStringLiteral("2;7;Zoé Lefèvre;Senior;F;450 cm3;1;00:01:01.00;00:01:01.00;2;2;"),
                           QStringLiteral("3;21;Cédric Noël;Senior;M;450 cm3;0;;;3;3;")}));
    const PageLue page = lire_page(QString::fromUtf8(octets(QStringLiteral("Classement Final Manche 1.html"))));
    ASSERT_TRUE(page.erreur.isEmpty()) << page.erreur.toStdString();
    EXPECT_EQ(page.h1, QStringList{QStringLiteral("Trophée")});
    EXPECT_EQ(page.h2, QStringList{QStringLiteral("Classement Final Manche 1")});
    EXPECT_EQ(page.paragraphes.value(0), QStringLiteral("Meilleur Tour de la manche : Dossard N° 12 en 00:00:59.00"));
    ASSERT_EQ(page.tableaux.size(), 1);
    EXPECT_EQ(page.tableaux[0].size(), 4);
    EXPECT_TRUE(avis.isEmpty());

    // The second heat, the last: listed after the first one.
    courir(session, 3600);
    session.terminer_manche();
    EXPECT_EQ(session.phase(), SessionCourse::Phase::Finie);
    EXPECT_EQ(ecrits.count(), 2);
    EXPECT_EQ(session.resultats_courus(), (QList<ResultatsManche>{resultats(QStringLiteral("Manche 1")),
                                                                  resultats(QStringLiteral("Manche 2"))}));
    // The heat's points beside the running total.
    EXPECT_EQ(octets(QStringLiteral("Classement Final Manche 2.csv")),
              octets_crlf({entete().join(';'),
                           QStringLiteral("1;12;Hélène Marchal;Junior;M;250 cm3;2;00:01:59.00;00:00:59.00;1;2;"),
                           QStringLiteral("2;7;Zoé Lefèvre;Senior;F;450 cm3;1;00:01:01.00;00:01:01.00;2;4;"),
                           QStringLiteral("3;21;Cédric Noël;Senior;M;450 cm3;0;;;3;6;")}));

    // No other sheet makes results files: neither the provisional ranking nor a start order.
    EXPECT_EQ(QDir(rep()).entryList({QStringLiteral("*.html"), QStringLiteral("*.csv")}, QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Classement Final Manche 1.csv"), QStringLiteral("Classement Final Manche 1.html"),
                           QStringLiteral("Classement Final Manche 2.csv"), QStringLiteral("Classement Final Manche 2.html")}));

    // Another race chosen: the list is emptied, and the views told.
    session.choisir_course(cfg());
    EXPECT_TRUE(session.resultats_courus().isEmpty());
    EXPECT_EQ(ecrits.count(), 3);
}

TEST_F(CourseAvecSite, UnProvisoireOuUnOrdreDeDepartNEcritPasDeFichiersDeResultats) {
    ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés;Ordre inverse")});
    SessionCourse session(donnees.path());
    QSignalSpy impressions(&session, &SessionCourse::impression_demandee);
    QSignalSpy ecrits(&session, &SessionCourse::resultats_ecrits);
    charger(session);
    session.demarrer(depart);
    session.enregistrer_passage(12, 6000);
    session.imprimer_provisoire();
    EXPECT_EQ(impressions.count(), 2);
    EXPECT_EQ(ecrits.count(), 0);
    EXPECT_TRUE(session.resultats_courus().isEmpty());
    EXPECT_TRUE(QDir(rep()).entryList({QStringLiteral("*.html"), QStringLiteral("*.csv")}, QDir::Files).isEmpty());
}

TEST_F(CourseAvecSite, UnFichierRefuseEstDitSansCouterLesResultatsDeLaManche) {
    SessionCourse session(donnees.path());
    QSignalSpy avis(&session, &SessionCourse::avis);
    QSignalSpy impressions(&session, &SessionCourse::impression_demandee);
    charger(session);
    courir(session, 0);
    // A folder stands where the CSV should go.
    ASSERT_TRUE(QDir(rep()).mkdir(QStringLiteral("Classement Final Manche 1.csv")));
    EXPECT_NO_THROW(session.terminer_manche());

    // The heat is ended all the same: entrants file and planning rewritten, sheet asked for,
    // next heat loaded.
    EXPECT_EQ(octets(QStringLiteral("Engagés")),
              octets_crlf({QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;1"),
                           QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;2"),
                           QStringLiteral("21;Quad;Senior;M;Cédric Noël;450 cm3;3")}));
    EXPECT_EQ(octets(NOM_FICHIER_PLANNING), octets_crlf({QStringLiteral("Manche 2;Engagés")}));
    EXPECT_EQ(impressions.count(), 1);
    EXPECT_EQ(session.nom_manche(), QStringLiteral("Manche 2"));
    EXPECT_EQ(session.phase(), SessionCourse::Phase::Prete);
    // The page is written; the list says which file is missing.
    EXPECT_TRUE(octets(QStringLiteral("Classement Final Manche 1.html")).startsWith("<!DOCTYPE html>"));
    ResultatsManche attendu = resultats(QStringLiteral("Manche 1"));
    attendu.fichier_csv.clear();
    EXPECT_EQ(session.resultats_courus(), QList<ResultatsManche>{attendu});

    // One message: the file not written, why, and where the results are safe.
    ASSERT_EQ(avis.count(), 1);
    const QString message = avis.at(0).at(0).toString();
    for (const QString& attendu_message :
         {QStringLiteral("Le fichier « Classement Final Manche 1.csv » des résultats pour le site du club n'a pas pu "
                         "être écrit"),
          QStringLiteral("Les résultats de la manche « Manche 1 » ne sont pas perdus : ils sont enregistrés dans le "
                         "fichier des engagés « Engagés » et dans la feuille « Classement Final Manche 1.pdf »."),
          QDir::toNativeSeparators(rep() + QStringLiteral("Classement Final Manche 1.csv")) + QStringLiteral(" » ne peut pas être enregistré")})
        EXPECT_TRUE(message.contains(attendu_message)) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral(".html »"))) << message.toStdString();
}

// ---------------------------------------------------------------------------------------
// In a browser
// Chromium and poppler's tools are the build machine's Debian packages: not on Windows.
#ifndef Q_OS_WIN

// Runs the system's Chromium headless on `arguments` (a profile of its own in `profil`);
// false, with the failure recorded, when it does not run to its end.
bool chromium(const QString& profil, const QStringList& arguments, QByteArray* sortie = nullptr) {
    const QString programme = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (programme.isEmpty()) {
        ADD_FAILURE() << "chromium est introuvable (paquet Debian chromium)";
        return false;
    }
    QProcess processus;
    processus.start(programme, QStringList{QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                           QStringLiteral("--disable-gpu"), QStringLiteral("--user-data-dir=") + profil}
                                   + arguments);
    if (!processus.waitForFinished(120000) || processus.exitStatus() != QProcess::NormalExit
        || processus.exitCode() != 0) {
        ADD_FAILURE() << "chromium a échoué : " << processus.readAllStandardError().toStdString();
        return false;
    }
    if (sortie != nullptr)
        *sortie = processus.readAllStandardOutput();
    return true;
}

// The standard output of a poppler tool, as UTF-8 text.
QString poppler(const QString& programme, const QStringList& arguments) {
    QProcess processus;
    processus.start(programme, arguments);
    if (!processus.waitForFinished(60000) || processus.exitStatus() != QProcess::NormalExit
        || processus.exitCode() != 0) {
        ADD_FAILURE() << programme.toStdString() << " a échoué : " << processus.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(processus.readAllStandardOutput());
}

// The text of one page (from 1) in its physical layout, every run of blanks one space.
QString texte_page(const QString& pdf, int page) {
    const QString n = QString::number(page);
    return poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                 QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")})
        .simplified();
}

int nbre_pages(const QString& pdf) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(poppler(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
#endif

// The heat's points come from the one rule of the end of a heat: the finishing row, the number
// of riders without a lap that counts, one more disqualified; the total is what the entrants
// file holds.
TEST(FichiersResultats, LesPointsDeLaMancheSontCeuxQueLaFinDeMancheADonnes) {
    TableauPilotes t;
    t.ajouter(pilote(12, QStringLiteral("Hélène Marchal"), 3, 1, 20050, 6523, 10, QStringLiteral("Junior"), QStringLiteral("F")));
    t.ajouter(pilote(7, QStringLiteral("Zoé Lefèvre"), 2, 2, 20310, 6610, 10, QStringLiteral("Junior"), QStringLiteral("F")));
    // One lap taken off his only lap: none counts.
    Pilote sans_tour = pilote(31, QStringLiteral("Luc"), 1, 3, 7000, 7000, 10, QStringLiteral("Junior"), QStringLiteral("M"));
    sans_tour.penalites.tours = 1;
    t.ajouter(sans_tour);
    Pilote disqualifie = pilote(44, QStringLiteral("Max"), 3, 5, 20000, 6000, 10, QStringLiteral("Junior"), QStringLiteral("M"));
    disqualifie.penalites.disqualifie = true;
    t.ajouter(disqualifie);
    TableauPilotes scores = t;
    attribution_points(scores);

    const DonneesFeuille d = donnees(t, QStringLiteral("Sprint"));
    const QList<QStringList> lignes = lire_page(page_resultats_html(d)).tableaux.value(0);
    ASSERT_EQ(lignes.size(), 5);
    const qint32 attendus[] = {1, 2, 4, 5};
    for (int rang = 1; rang <= 4; ++rang) {
        SCOPED_TRACE(rang);
        EXPECT_EQ(points_manche_feuille(d, rang), attendus[rang - 1]);
        EXPECT_EQ(lignes[rang][9], QString::number(attendus[rang - 1]));
        EXPECT_EQ(lignes[rang][10], QStringLiteral("10"));
        // The same rule as the totals.
        EXPECT_EQ(scores[rang].points - t[rang].points, attendus[rang - 1]);
    }
    // Written as every file of the race can hold it: no character replaced.
    QStringList remplaces;
    const QByteArray csv = octets_resultats_csv(d, &remplaces);
    EXPECT_TRUE(remplaces.isEmpty()) << remplaces.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(csv.contains(";4;10;-1 tour\r\n")) << csv.toStdString();
    EXPECT_TRUE(csv.contains(";5;10;DSQ\r\n")) << csv.toStdString();

    // A provisional ranking has no heat's points yet.
    DonneesFeuille provisoire = d;
    provisoire.nature = NatureFeuille::Provisoire;
    EXPECT_EQ(points_manche_feuille(provisoire, 1), std::nullopt);
    EXPECT_EQ(lire_page(page_resultats_html(provisoire)).tableaux.value(0).value(1).value(9), QString());
}

// Every penalty text reaches the results CSV as it reads on screen: Windows-1252 holds it.
TEST(FichiersResultats, ChaquePenaliteTientDansLeCsv) {
    const struct {
        GenrePenalite genre;
        qint32 valeur;
        const char* texte;
    } cas[] = {
        {GenrePenalite::Temps, 10, "+10 s"},     {GenrePenalite::Tours, 1, "-1 tour"},
        {GenrePenalite::Tours, 2, "-2 tours"},   {GenrePenalite::Abandon, 0, "Abandon"},
        {GenrePenalite::NonPartant, 0, "NP"},    {GenrePenalite::Disqualifie, 0, "DSQ"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        TableauPilotes t;
        Pilote p = pilote(5, QStringLiteral("Luc"), 3, 1, 6000, 2000, 1, QStringLiteral("Junior"), QStringLiteral("M"));
        p.penalites = avec_penalite(Penalites{}, c.genre, c.valeur);
        t.ajouter(p);
        EXPECT_EQ(texte_penalites(p.penalites), QString::fromUtf8(c.texte));
        QStringList remplaces;
        const QByteArray csv = octets_resultats_csv(donnees(t, QStringLiteral("Sprint")), &remplaces);
        EXPECT_TRUE(remplaces.isEmpty());
        EXPECT_TRUE(csv.endsWith(";" + QByteArray(c.texte) + "\r\n")) << csv.toStdString();
    }
}

// The absolute best lap of the heats ended before a stop comes back with the resume, read from
// the list of heats ended; a list kept by an older version (four fields) is still read.
TEST_F(CourseAvecSite, LaRepriseRendLeMeilleurTourAbsolu) {
    {
        SessionCourse avant(donnees.path());
        charger(avant);
        courir(avant, 0);
        avant.terminer_manche();
        ASSERT_EQ(avant.etat().texte_meilleur_tour_absolu, QStringLiteral("Manche 1  Dossard N° 12 en 00:00:59.00"));
    }
    for (const bool ancienne_liste : {false, true}) {
        SCOPED_TRACE(ancienne_liste);
        if (ancienne_liste)
            ecrire(NOM_LISTE_RESULTATS, {QStringLiteral("Manche 1;Classement Final Manche 1;Classement Final Manche 1.html;"
                                                        "Classement Final Manche 1.csv")});
        SessionCourse reprise(donnees.path());
        QSignalSpy tours(&reprise, &SessionCourse::meilleurs_tours_changes);
        reprise.reprendre(cfg(), depart.addSecs(3600));
        ASSERT_EQ(reprise.resultats_courus().size(), 1);
        EXPECT_EQ(reprise.resultats_courus()[0].titre, QStringLiteral("Classement Final Manche 1"));
        EXPECT_EQ(reprise.etat().meilleur_tour_absolu, ancienne_liste ? TEMPS_SANS_TOUR : 5900);
        EXPECT_EQ(reprise.etat().texte_meilleur_tour_absolu,
                  ancienne_liste ? QString() : QStringLiteral("Manche 1  Dossard N° 12 en 00:00:59.00"));
        EXPECT_TRUE(reprise.etat().texte_meilleur_tour.isEmpty());
        EXPECT_GE(tours.count(), 1);
        // The next heat's end keeps to the rule: a slower lap leaves the first heat's in place.
        reprise.demarrer(depart.addSecs(3600));
        reprise.enregistrer_passage(7, 7000);
        reprise.arreter(depart.addSecs(3700));
        reprise.terminer_manche();
        EXPECT_EQ(reprise.etat().texte_meilleur_tour_absolu,
                  ancienne_liste ? QStringLiteral("Manche 2  Dossard N° 7 en 00:01:10.00")
                                 : QStringLiteral("Manche 1  Dossard N° 12 en 00:00:59.00"));
        // Back to the race stopped after its first heat.
        ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 2;Engagés")});
        ASSERT_TRUE(QFile::remove(chemin_fichier_historique(rep(), QStringLiteral("Manche 2"))));
        enregistrer_liste_resultats(rep(), {resultats(QStringLiteral("Manche 1"))});
    }
}

// Between heats the session prints the day's standings from the heats' entrants files.
TEST_F(CourseAvecSite, LeClassementDeLaJourneeSuitLesFinsDeManche) {
    SessionCourse session(donnees.path());
    QList<DonneesFeuille> feuilles;
    QList<QStringList> lignes;
    QObject::connect(&session, &SessionCourse::impression_demandee, [&](const DonneesFeuille& d) {
        feuilles << d;
        CanevasEnregistreur canevas;
        imprimer_feuille(canevas, d);
        lignes << canevas.lignes_page(1);
    });
    charger(session);
    EXPECT_TRUE(session.classement_journee().vide());
    courir(session, 0);
    session.terminer_manche();
    ASSERT_EQ(session.classement_journee().categories.size(), 2);
    session.imprimer_classement_journee();
    ASSERT_EQ(feuilles.size(), 2);
    EXPECT_EQ(feuilles[1].nature, NatureFeuille::Journee);
    EXPECT_EQ(titre_feuille(feuilles[1]), QStringLiteral("Classement de la journée"));
    EXPECT_EQ(lignes[1].mid(2), (QStringList{QStringLiteral("1 N° 12 Hélène Marchal Junior 1 point"),
                                            QStringLiteral("1 N° 7 Zoé Lefèvre Senior 2 points"),
                                            QStringLiteral("2 N° 21 Cédric Noël Senior 3 points")}));

    // A resume reads the same standings back.
    SessionCourse reprise(donnees.path());
    reprise.reprendre(cfg(), depart.addSecs(3600));
    EXPECT_EQ(reprise.classement_journee(), session.classement_journee());
}

#ifndef Q_OS_WIN
TEST(FichiersResultats, UnNavigateurAfficheEtImprimeLaPageCommeUneFeuille) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString rep = dossier.path() + QLatin1Char('/');
    TableauPilotes t = pilotes_de_manche();
    t[2].nom = QStringLiteral("<script>document.title='pris'</script>Zoé & Co");
    const DonneesFeuille d = donnees(t, QStringLiteral("Endurance"));
    const FichiersResultats fichiers = ecrire_fichiers_resultats(rep, d);
    ASSERT_TRUE(fichiers.html_ecrit());
    const QString url = QUrl::fromLocalFile(rep + fichiers.html).toString(QUrl::FullyEncoded);

    // The document the browser builds: the name is text, no script came from it.
    QByteArray dom;
    ASSERT_TRUE(chromium(rep + QStringLiteral("profil"), {QStringLiteral("--dump-dom"), url}, &dom));
    EXPECT_FALSE(dom.contains("<script")) << dom.toStdString();
    EXPECT_TRUE(dom.contains("&lt;script&gt;document.title='pris'&lt;/script&gt;Zoé &amp; Co")) << dom.toStdString();
    EXPECT_TRUE(dom.contains("<title>Classement Final Manche 1 – Trophée des Étangs</title>"));

    // Printed: the ranking on the first page, then each category or genre on a page of its own.
    const QString pdf = rep + QStringLiteral("page.pdf");
    ASSERT_TRUE(chromium(rep + QStringLiteral("profil"),
                         {QStringLiteral("--no-pdf-header-footer"), QStringLiteral("--print-to-pdf=") + pdf, url}));
    ASSERT_EQ(nbre_pages(pdf), 5);
    const QString premiere = texte_page(pdf, 1);
    for (const QString& attendu :
         {QStringLiteral("Trophée des Étangs"), QStringLiteral("Classement Final Manche 1"),
          QStringLiteral("Meilleur Tour : Dossard N° 12 en 00:01:05.23"),
          QStringLiteral("Pos. Dossard Nom Catégorie Genre Machine Tours Temps Meilleur tour Points"),
          QStringLiteral("1 12 Hélène Marchal Junior F 250 cm3 3 00:03:20.50 00:01:05.23 1"),
          // The long name may wrap in its cell.
          QStringLiteral("2 7 <script>document.title='pris'</script>Zoé"), QStringLiteral(" & Co "),
          QStringLiteral("3 31 François Œuvray Junior M 250 cm3 0 3")})
        EXPECT_TRUE(premiere.contains(attendu)) << attendu.toStdString() << "\n dans : " << premiere.toStdString();
    EXPECT_FALSE(premiere.contains(QStringLiteral("Classement Junior")));
    const QStringList pages_categories = {QStringLiteral("Classement F"), QStringLiteral("Classement Junior"),
                                          QStringLiteral("Classement Vétéran"), QStringLiteral("Classement M")};
    for (int k = 0; k < pages_categories.size(); ++k) {
        const QString page = texte_page(pdf, k + 2);
        EXPECT_TRUE(page.startsWith(pages_categories.at(k))) << page.toStdString();
    }
}
#endif

} // namespace
