/*
 * Checks the printed sheets by having imprimer_feuille draw on a recording canvas, then comparing
 * each writing's text, position, size, colour and page with values worked out by hand. Small
 * builders make the riders, the tables and the sheet data; most tests print through one helper
 * that also checks that the job is complete and without faults. The cases cover the cell texts and
 * column widths, the titles of each kind of sheet, page breaks, the category pages of an endurance
 * race, and the name of the PDF file. Tests that need another page size or a failing printer set
 * up the canvas themselves before printing.
 */
#include "noyau/erreurs.h"
#include "noyau/feuille_classement.h"
#include "support/canevas_enregistreur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Couleur = CanevasImpression::Couleur;
using Ecriture = CanevasEnregistreur::Ecriture;

// With the recording canvas: h10 = 100, h15 = 150, page 1000 x 6250, capacity 60.5.
constexpr int y_titre = 80 + 2 * 150;
// That is 530, one 15-point line below the title at 380. The tests add whole lines of 100 to it:
// on a sprint ranking the first rider is at 530 + 300 + 200 = 1030.
constexpr int y_meilleurs_tours = 80 + 3 * 150;

// Times are in hundredths of a second: a best lap of 6523 is 65.23 s. The machine is always "250",
// which the start order prints as "(250)".
Pilote pilote(qint32 dossard, const QString& nom, qint32 tours, qint32 position, qint32 meilleur,
              const QString& categorie = QStringLiteral("Junior"), const QString& genre = QStringLiteral("M")) {
    Pilote p = pilote_engage(dossard, QStringLiteral("Quad"), categorie, genre, nom, QStringLiteral("250"), 0);
    p.nbre_tours = tours;
    p.position = position;
    p.meilleur_tour = meilleur;
    return p;
}

// Row, position and name share the number r, so a test can go from a printed line to its rider by
// index. Rider 1 has bib 101 and a best lap of 6001, printed 00:01:00.01.
TableauPilotes pilotes_numerotes(int nbre) {
    TableauPilotes t;
    for (int r = 1; r <= nbre; ++r)
        t.ajouter(pilote(100 + r, QStringLiteral("PILOTE %1").arg(r), 5, r, 6000 + r));
    return t;
}

// The nature is left at its default, which prints a final ranking; a test that wants another sheet
// sets it afterwards.
DonneesFeuille donnees(const TableauPilotes& t, const QString& type = QStringLiteral("Sprint")) {
    DonneesFeuille d;
    d.nom_course = QStringLiteral("Trophée des Étangs");
    d.nom_manche = QStringLiteral("Manche 1");
    d.type_course = type;
    d.texte_meilleur_tour = QStringLiteral("Dossard N° 12 en 00:01:05.23");
    d.texte_meilleur_tour_absolu = QStringLiteral("Qualif  Dossard N° 7 en 00:01:04.10");
    d.heure = QStringLiteral("14:05:33");
    // The sheet data only point to the table, so the table must outlive them. Keeping the result
    // of a call made with a temporary table would leave a dangling pointer.
    d.pilotes = &t;
    // The leading empty text gets no category page of its own: in an endurance race this list
    // gives two of them, M then Junior.
    d.liste_categories_genres = {QString(), QStringLiteral("M"), QStringLiteral("Junior")};
    return d;
}

// The checks are EXPECTs, not ASSERTs, because the function returns a value; a fault is reported
// and the caller's own checks still run.
CanevasEnregistreur imprimer(const DonneesFeuille& d) {
    CanevasEnregistreur canevas;
    imprimer_feuille(canevas, d);
    EXPECT_TRUE(canevas.fautes.isEmpty()) << canevas.fautes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(canevas.nbre_documents(), 1);
    EXPECT_TRUE(canevas.document_termine());
    return canevas;
}

// Centred on the 1000-unit page at `taille` points (the recorder's text is taille units wide
// per character).
int centre(const QString& texte, int taille) {
    // For example, 20 characters at 15 points are 300 units wide and start at x = 350.
    return x_centre(1000, static_cast<int>(texte.size()) * taille);
}

// The text is added to each failure message, since the line number reported is the one in this
// helper and does not tell which writing was being checked.
void attendre_ecriture(const Ecriture& e, int x, int y, const QString& texte, int taille, Couleur couleur) {
    EXPECT_EQ(e.texte, texte);
    EXPECT_EQ(e.x, x) << texte.toStdString();
    EXPECT_EQ(e.y, y) << texte.toStdString();
    EXPECT_EQ(e.taille, taille) << texte.toStdString();
    EXPECT_EQ(e.couleur, couleur) << texte.toStdString();
}

// A rider line as written: its writings (one per non-empty cell), all at one y, in 10 points
// and in one colour; gives them for the caller to check their x.
std::vector<Ecriture> attendre_ligne(const std::vector<Ecriture>& ecritures, int y, const QStringList& cellules,
                                     Couleur couleur) {
    // The filter looks at y alone. The same y comes back on every page, so the caller must pass
    // the writings of one page, or of a job that has only one.
    std::vector<Ecriture> ligne;
    for (const Ecriture& e : ecritures)
        if (e.y == y)
            ligne.push_back(e);
    QStringList textes;
    for (const Ecriture& e : ligne) {
        textes << e.texte;
        EXPECT_EQ(e.taille, 10) << e.texte.toStdString();
        EXPECT_EQ(e.couleur, couleur) << e.texte.toStdString();
    }
    QStringList attendus = cellules;
    // An empty cell leaves no writing on the canvas, so it has to leave the expected list too. Its
    // column stays reserved all the same, and only the x of the cells after it can show that.
    attendus.removeAll(QString());
    EXPECT_EQ(textes, attendus) << "y = " << y;
    return ligne;
}

// The x of the writing of `texte` at y, or -1.
int x_de(const std::vector<Ecriture>& ecritures, int y, const QString& texte) {
    for (const Ecriture& e : ecritures)
        if (e.y == y && e.texte == texte)
            return e.x;
    // No column starts left of the margin at 200, so -1 cannot be mistaken for a found position.
    return -1;
}

} // namespace

TEST(FeuilleClassement, CentrageArrondiAuPairLePlusProche) {
    // The exact half goes to the even neighbour: 312.5 gives 312 but 307.5 gives 308, and 499.5
    // gives 500. A text wider than the page gets a negative start by the same rule: -1.5 gives -2,
    // where a plain integer division would give -1.
    const struct {
        int page, texte, x;
    } cas[] = {
        {1000, 270, 365}, {1000, 375, 312}, {1000, 385, 308}, {999, 0, 500}, {997, 0, 498},
        {1000, 1000, 0},  {1000, 1001, 0},  {1000, 1003, -2}, {1000, 1004, -2}, {4810, 1234, 1788},
    };
    for (const auto& c : cas)
        EXPECT_EQ(x_centre(c.page, c.texte), c.x) << c.page << " - " << c.texte;
}

TEST(FeuilleClassement, ToursEtMeilleurTourSelonLeNombreDeTours) {
    // French takes the singular for 0 and 1; a rider without a lap has no best lap to print,
    // whatever his best-lap field holds.
    const struct {
        qint32 tours;
        // The second case has a real time, 6523, but no lap: it shows that the number of laps
        // decides, not a test for the special value.
        qint32 meilleur;
        QString texte_tours;
        QString meilleur_tour;
    } cas[] = {
        {0, TEMPS_SANS_TOUR, QStringLiteral("0 Tour"), QString()},
        {0, 6523, QStringLiteral("0 Tour"), QString()},
        {1, 6523, QStringLiteral("1 Tour"), QStringLiteral("(MT: 00:01:05.23)")},
        {2, 6000, QStringLiteral("2 Tours"), QStringLiteral("(MT: 00:01:00.00)")},
        {12, 5999, QStringLiteral("12 Tours"), QStringLiteral("(MT: 00:00:59.99)")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.tours);
        const Pilote p = pilote(8, QStringLiteral("Éloïse"), c.tours, 7, c.meilleur);
        EXPECT_EQ(texte_tours(c.tours), c.texte_tours);
        EXPECT_EQ(texte_meilleur_tour_pilote(p), c.meilleur_tour);
        // The number printed first is the argument, not the position of the rider. Seven cells
        // come back whatever they hold; without the third argument, the sixth, kept for the heat's
        // points, is empty.
        EXPECT_EQ(cellules_ligne_classement(7, p),
                  (QStringList{QStringLiteral("7"), QStringLiteral("N° 8"), QStringLiteral("Éloïse"), c.texte_tours,
                               c.meilleur_tour, QString(), QString()}));
        // With the heat's points of a final ranking, before the penalty.
        EXPECT_EQ(cellules_ligne_classement(7, p, 7).at(5), QStringLiteral("7 points"));
        // The singular follows the points, as it does for the laps.
        EXPECT_EQ(cellules_ligne_classement(1, p, 1).at(5), QStringLiteral("1 point"));
    }
}

TEST(FeuilleClassement, CellulesDesLignesPilotes) {
    EXPECT_EQ(cellules_ligne_composition(pilote(112, QStringLiteral("PILOTE B"), 0, 0, 0)),
              (QStringList{QStringLiteral("112"), QStringLiteral("PILOTE B")}));
    // The riders built here have position 0, so the 3 can only come from the argument.
    EXPECT_EQ(cellules_ligne_ordre_depart(3, pilote(112, QStringLiteral("PILOTE B"), 0, 0, 0)),
              (QStringList{QStringLiteral("3"), QStringLiteral("N° 112"), QStringLiteral("PILOTE B"),
                           QStringLiteral("(250)")}));
    Pilote sans_machine = pilote(8, QStringLiteral("Éloïse"), 0, 0, 0);
    sans_machine.machine.clear();
    // Without a machine the cell is empty, not "()", so nothing at all is printed for it.
    EXPECT_EQ(cellules_ligne_ordre_depart(12, sans_machine),
              (QStringList{QStringLiteral("12"), QStringLiteral("N° 8"), QStringLiteral("Éloïse"), QString()}));
}

TEST(FeuilleClassement, LesNomsSAlignentQuelleQueSoitLaLongueurDuDossard) {
    // Short names: the final ranking's line, with the heat's points, fits the narrow test page.
    TableauPilotes t;
    // Bibs of one, two and three digits: the widest sets the column, and the other two must not
    // pull their names to the left.
    t.ajouter(pilote(7, QStringLiteral("Zoé"), 3, 1, 6100));
    t.ajouter(pilote(12, QStringLiteral("Hélène"), 2, 2, 6200));
    t.ajouter(pilote(123, QStringLiteral("Noé"), 0, 3, TEMPS_SANS_TOUR));
    const struct {
        const char* feuille;
        NatureFeuille nature;
        QString type;
        // The category page of an endurance race comes after the main ranking, hence page 2 for
        // that case. The other sheets fit on one page.
        int page;
        int x_nom;
    } cas[] = {
        // Position (10) + 20, "N° 123" (60) + 20: the names at 310. A composition has the bib
        // alone (30) + 20: 250.
        {"classement final", NatureFeuille::Final, QStringLiteral("Sprint"), 1, 310},
        {"classement provisoire", NatureFeuille::Provisoire, QStringLiteral("Sprint"), 1, 310},
        {"page de catégorie", NatureFeuille::Final, QStringLiteral("Endurance"), 2, 310},
        {"composition", NatureFeuille::Composition, QStringLiteral("Sprint"), 1, 250},
        {"ordre de départ", NatureFeuille::OrdreDeDepart, QStringLiteral("Sprint"), 1, 310},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.feuille);
        DonneesFeuille d = donnees(t, k.type);
        d.nature = k.nature;
        // With one category that all three riders share, page 2 shows the whole table, and its
        // names can be checked like those of page 1.
        d.liste_categories_genres = {QString(), QStringLiteral("Junior")};
        const CanevasEnregistreur c = imprimer(d);
        const std::vector<Ecriture> e = c.ecritures_page(k.page);
        int y_precedent = -1;
        for (int rang = 1; rang <= 3; ++rang) {
            // The search wants the full name, so it finds nothing if the name was cut to fit.
            const auto nom = std::find_if(e.begin(), e.end(), [&](const Ecriture& w) { return w.texte == t[rang].nom; });
            ASSERT_NE(nom, e.end()) << t[rang].nom.toStdString();
            EXPECT_EQ(nom->x, k.x_nom) << t[rang].nom.toStdString();
            // Row order must also be the order down the page.
            EXPECT_GT(nom->y, y_precedent);
            y_precedent = nom->y;
            // Every cell left of the name ends before it.
            for (const Ecriture& w : e) {
                if (w.y == nom->y && w.x < nom->x) {
                    // A character is 10 units wide at this size, so this is the right edge of the
                    // cell. It must leave the 20 units that separate two columns.
                    EXPECT_LE(w.x + 10 * static_cast<int>(w.texte.size()), k.x_nom - 20) << w.texte.toStdString();
                }
            }
        }
    }
}

TEST(FeuilleClassement, UnNomTropLongEstCoupeALaMarge) {
    // Page 1000 wide, margins 200: a line may reach 800. The name column gives way, the laps
    // and best lap stay whole and in their columns.
    TableauPilotes t;
    t.ajouter(pilote(7, QStringLiteral("Anne-Charlotte de La Tour-Maubourg-Villeneuve"), 3, 1, 6100));
    t.ajouter(pilote(12, QStringLiteral("Luc"), 1, 2, 6200));
    const CanevasEnregistreur c = imprimer(donnees(t));
    const std::vector<Ecriture> e = c.ecritures_page(1);
    for (const Ecriture& w : e)
        EXPECT_LE(w.x + 10 * static_cast<int>(w.texte.size()), 800) << w.texte.toStdString();
    // The first four lines are the headings of a sprint: race, title and two best laps. The 120
    // units left for the name hold 12 characters, so the long one keeps 11 and ends with the
    // ellipsis.
    EXPECT_EQ(c.lignes_page(1).mid(4),
              (QStringList{QStringLiteral("1 N° 7 Anne-Charlo… 3 Tours (MT: 00:01:01.00) 1 point"),
                           QStringLiteral("2 N° 12 Luc 1 Tour (MT: 00:01:02.00) 2 points")}));
    // Columns: 10 + 20, 50 + 20, then the name's room: 800 - 300 - (70 + 20) - (170 + 20) - (80 + 20)
    // = 120.
    EXPECT_EQ(x_de(e, 1030, QStringLiteral("3 Tours")), 440);
    // "1 Tour" is narrower than "3 Tours", yet the cells after it start where they do on the line
    // above: the widths are taken over all the riders, not line by line. The last column ends at
    // 720 + 80 = 800, exactly on the margin.
    EXPECT_EQ(x_de(e, 1130, QStringLiteral("1 Tour")), 440);
    EXPECT_EQ(x_de(e, 1130, QStringLiteral("(MT: 00:01:02.00)")), 530);
    EXPECT_EQ(x_de(e, 1130, QStringLiteral("2 points")), 720);
}

TEST(FeuilleClassement, TitresSelonLaNature) {
    const TableauPilotes vide;
    DonneesFeuille d = donnees(vide);
    // Only the provisional ranking carries the time, and only its category pages say that they are
    // provisional. The category title is the same for the other natures, even those that print no
    // such page.
    const struct {
        NatureFeuille nature;
        QString titre;
        QString titre_categorie;
    } cas[] = {
        {NatureFeuille::Final, QStringLiteral("Classement Final Manche 1"), QStringLiteral("Classement Vétéran")},
        {NatureFeuille::Provisoire, QStringLiteral("Classement provisoire Manche 1 à 14:05:33"),
         QStringLiteral("Classement provisoire Vétéran à 14:05:33")},
        {NatureFeuille::Composition, QStringLiteral("Composition Manche 1"), QStringLiteral("Classement Vétéran")},
        {NatureFeuille::OrdreDeDepart, QStringLiteral("Ordre de départ Manche 1"), QStringLiteral("Classement Vétéran")},
        {NatureFeuille::Journee, QStringLiteral("Classement de la journée"), QStringLiteral("Classement Vétéran")},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.titre.toStdString());
        d.nature = k.nature;
        EXPECT_EQ(titre_feuille(d), k.titre);
        EXPECT_EQ(titre_page_categorie(d, QStringLiteral("Vétéran")), k.titre_categorie);
    }
}

TEST(FeuilleClassement, PremierePageSprint) {
    TableauPilotes t;
    t.ajouter(pilote(12, QStringLiteral("PILOTE A"), 3, 1, 6523));
    t.ajouter(pilote(7, QStringLiteral("PILOTE B"), 0, 2, TEMPS_SANS_TOUR));
    const DonneesFeuille d = donnees(t);
    const CanevasEnregistreur c = imprimer(d);

    // The recorder keeps the writings in the order they were made: headings at 0 to 3, the first
    // rider at 4 to 9, the second at 10 to 14.
    const std::vector<Ecriture> e = c.ecritures();
    // Two rider lines: six cells, then five (no best lap for the rider without a lap).
    ASSERT_EQ(e.size(), 4u + 6u + 5u);
    const QString mt_manche = QStringLiteral("Meilleur Tour de la manche : Dossard N° 12 en 00:01:05.23");
    const QString mt_absolu = QStringLiteral("Meilleur Tour Absolu : Qualif  Dossard N° 7 en 00:01:04.10");
    // "Trophée des Étangs" is 18 characters: 270 units at 15 points, x = 365.
    attendre_ecriture(e[0], 365, 80, d.nom_course, 15, Couleur::Noir);
    // "Classement Final Manche 1", 25 characters: (1000 - 375) / 2 = 312.5 -> 312.
    attendre_ecriture(e[1], 312, y_titre, QStringLiteral("Classement Final Manche 1"), 15, Couleur::Noir);
    attendre_ecriture(e[2], centre(mt_manche, 10), y_meilleurs_tours, mt_manche, 10, Couleur::Bleu);
    attendre_ecriture(e[3], centre(mt_absolu, 10), y_meilleurs_tours + 100, mt_absolu, 10, Couleur::Bleu);
    // Best-lap block 3 lines, then 2 more: the riders start at 530 + 300 + 200. Columns 20
    // units apart: the position (10 wide, on its right) at 200, "N° 12" (50) at 230, the name
    // (80) at 300, the laps (70) at 400, the best lap at 490, the heat's points at 680 (the rider
    // without a lap gets the number of riders).
    const struct {
        int x;
        QString texte;
    } ligne1[] = {{200, QStringLiteral("1")},
                  {230, QStringLiteral("N° 12")},
                  {300, QStringLiteral("PILOTE A")},
                  {400, QStringLiteral("3 Tours")},
                  {490, QStringLiteral("(MT: 00:01:05.23)")},
                  {680, QStringLiteral("1 point")}},
      ligne2[] = {{200, QStringLiteral("2")},
                  {230, QStringLiteral("N° 7")},
                  {300, QStringLiteral("PILOTE B")},
                  {400, QStringLiteral("0 Tour")},
                  {680, QStringLiteral("2 points")}};
    for (std::size_t i = 0; i < std::size(ligne1); ++i)
        attendre_ecriture(e[4 + i], ligne1[i].x, 1030, ligne1[i].texte, 10, Couleur::Rouge);
    // The second rider has no best lap, but his points stay at 680, under those of the first: the
    // empty cell does not shift the ones after it.
    for (std::size_t i = 0; i < std::size(ligne2); ++i)
        attendre_ecriture(e[10 + i], ligne2[i].x, 1130, ligne2[i].texte, 10, Couleur::Bleu);
    EXPECT_EQ(c.lignes_page(1).mid(4), (QStringList{QStringLiteral("1 N° 12 PILOTE A 3 Tours (MT: 00:01:05.23) 1 point"),
                                                    QStringLiteral("2 N° 7 PILOTE B 0 Tour 2 points")}));

    // The job opens and closes in black, on one page.
    EXPECT_EQ(c.nbre_pages(), 1);
    EXPECT_TRUE(c.ouvert_et_ferme_en_noir());
}

TEST(FeuilleClassement, AutresTypesDeCourseUneSeuleLigneDeMeilleurTour) {
    const TableauPilotes t = pilotes_numerotes(1);
    // The type is compared exactly, so "sprint" in lower case gets the sheet of the other types.
    for (const QString& type : {QStringLiteral("Endurance"), QStringLiteral("Course libre"), QStringLiteral("sprint")}) {
        SCOPED_TRACE(type.toStdString());
        DonneesFeuille d = donnees(t, type);
        // Without this, the endurance case would add category pages, and the writings checked
        // below would come from several pages.
        d.liste_categories_genres = {QString()};
        const CanevasEnregistreur c = imprimer(d);
        const std::vector<Ecriture> e = c.ecritures();
        ASSERT_EQ(e.size(), 3u + 6u);
        const QString mt = QStringLiteral("Meilleur Tour : Dossard N° 12 en 00:01:05.23");
        attendre_ecriture(e[2], centre(mt, 10), y_meilleurs_tours, mt, 10, Couleur::Bleu);
        // With one best-lap line instead of two, the block is 200 high and not 300, so the riders
        // start at 930, one line higher than on a sprint sheet.
        const std::vector<Ecriture> ligne =
            attendre_ligne(e, y_meilleurs_tours + 200 + 200,
                           {QStringLiteral("1"), QStringLiteral("N° 101"), QStringLiteral("PILOTE 1"),
                            QStringLiteral("5 Tours"), QStringLiteral("(MT: 00:01:00.01)"), QStringLiteral("1 point")},
                           Couleur::Rouge);
        ASSERT_EQ(ligne.size(), 6u);
        EXPECT_EQ(ligne[0].x, 200);
    }
}

TEST(FeuilleClassement, FeuilleDeComposition) {
    TableauPilotes t;
    t.ajouter(pilote(31, QStringLiteral("GAGNANT A"), 0, 0, 0));
    t.ajouter(pilote(32, QStringLiteral("GAGNANT B"), 0, 0, 0));
    for (const QString& type : {QStringLiteral("Sprint"), QStringLiteral("Endurance")}) {
        SCOPED_TRACE(type.toStdString());
        DonneesFeuille d = donnees(t, type);
        d.nom_manche = QStringLiteral("Finale A");
        // With no best-lap block, the riders start 200 below the place it would have had: 530 +
        // 200 = 730. The laps, times and points of a ranking are not printed.
        d.nature = NatureFeuille::Composition;
        const CanevasEnregistreur c = imprimer(d);
        const std::vector<Ecriture> e = c.ecritures();
        // No best-lap lines, and no category pages even for an endurance race.
        ASSERT_EQ(e.size(), 2u + 2u * 2u);
        EXPECT_EQ(c.nbre_pages(), 1);
        attendre_ecriture(e[1], centre(QStringLiteral("Composition Finale A"), 15), y_titre,
                          QStringLiteral("Composition Finale A"), 15, Couleur::Noir);
        // The bib (20 wide) at 200, the name 20 units further at 240.
        attendre_ecriture(e[2], 200, y_meilleurs_tours + 200, QStringLiteral("31"), 10, Couleur::Rouge);
        attendre_ecriture(e[3], 240, y_meilleurs_tours + 200, QStringLiteral("GAGNANT A"), 10, Couleur::Rouge);
        attendre_ecriture(e[4], 200, y_meilleurs_tours + 300, QStringLiteral("32"), 10, Couleur::Bleu);
        attendre_ecriture(e[5], 240, y_meilleurs_tours + 300, QStringLiteral("GAGNANT B"), 10, Couleur::Bleu);
    }
}

TEST(FeuilleClassement, FeuilleDOrdreDeDepart) {
    // The rows in start order: numbered by their row, whatever their position column holds.
    TableauPilotes t;
    // Position 1 here, then 0 and 3: if the sheet printed or sorted by that column, the numbers 1,
    // 2, 3 or the order of the names would be wrong.
    t.ajouter(pilote(21, QStringLiteral("PILOTE C"), 4, 1, 6000));
    t.ajouter(pilote(7, QStringLiteral("PILOTE B"), 0, 0, 0));
    t.ajouter(pilote(12, QStringLiteral("PILOTE A"), 2, 3, 7000));
    for (const QString& type : {QStringLiteral("Sprint"), QStringLiteral("Endurance")}) {
        SCOPED_TRACE(type.toStdString());
        DonneesFeuille d = donnees(t, type);
        d.nom_manche = QStringLiteral("Manche 2");
        d.nature = NatureFeuille::OrdreDeDepart;
        const CanevasEnregistreur c = imprimer(d);
        const std::vector<Ecriture> e = c.ecritures();
        // No best-lap lines, and no category pages even for an endurance race.
        ASSERT_EQ(e.size(), 2u + 3u * 4u);
        EXPECT_EQ(c.nbre_pages(), 1);
        const QString titre = QStringLiteral("Ordre de départ Manche 2");
        attendre_ecriture(e[1], centre(titre, 15), y_titre, titre, 15, Couleur::Noir);
        const struct {
            QStringList cellules;
            Couleur couleur;
        } lignes[] = {
            {{QStringLiteral("1"), QStringLiteral("N° 21"), QStringLiteral("PILOTE C"), QStringLiteral("(250)")}, Couleur::Rouge},
            {{QStringLiteral("2"), QStringLiteral("N° 7"), QStringLiteral("PILOTE B"), QStringLiteral("(250)")}, Couleur::Bleu},
            {{QStringLiteral("3"), QStringLiteral("N° 12"), QStringLiteral("PILOTE A"), QStringLiteral("(250)")}, Couleur::Rouge},
        };
        for (std::size_t i = 0; i < std::size(lignes); ++i) {
            // The riders start at 730, as on a composition, since this sheet has no best-lap block
            // either.
            const int y = y_meilleurs_tours + 200 + 100 * static_cast<int>(i);
            const std::vector<Ecriture> ligne = attendre_ligne(e, y, lignes[i].cellules, lignes[i].couleur);
            ASSERT_EQ(ligne.size(), 4u);
            // Position (10) at 200, bib (50) at 230, name (80) at 300, machine at 400.
            EXPECT_EQ(ligne[0].x, 200);
            EXPECT_EQ(ligne[1].x, 230);
            EXPECT_EQ(ligne[2].x, 300);
            EXPECT_EQ(ligne[3].x, 400);
        }
        // The title holds no character that a file name cannot take, so only the extension is
        // added.
        EXPECT_EQ(nom_fichier_pdf(titre_feuille(d)), QStringLiteral("Ordre de départ Manche 2.pdf"));
    }
}

TEST(FeuilleClassement, TitreProvisoireAvecLHeure) {
    const TableauPilotes t = pilotes_numerotes(2);
    DonneesFeuille d = donnees(t);
    d.nature = NatureFeuille::Provisoire;
    const CanevasEnregistreur c = imprimer(d);
    const QString titre = QStringLiteral("Classement provisoire Manche 1 à 14:05:33");
    // Writing 0 is the race name, so the title is at index 1.
    attendre_ecriture(c.ecritures().at(1), centre(titre, 15), y_titre, titre, 15, Couleur::Noir);
}

TEST(FeuilleClassement, PaginationEtCouleursAlternees) {
    // Capacity 60.5: the first page counts lines 13 to 60 (48 lines), each next page 1 to 60.
    const TableauPilotes t = pilotes_numerotes(110);
    const DonneesFeuille d = donnees(t);
    // Wide enough for "PILOTE 110" beside "110 points": no name cut, the pagination alone.
    CanevasEnregistreur c;
    // The widest line needs 200 + 50 + 80 + 120 + 90 + 190 + 100 = 830 units. A page of 1000 stops
    // at 800 and would cut the name; this one goes up to 1000. The width must be set before
    // printing, which is why the shared helper is not used.
    c.largeur_page_ = 1200;
    imprimer_feuille(c, d);
    ASSERT_EQ(c.nbre_pages(), 3);
    ASSERT_EQ(c.lignes_page(1).size(), 4u + 48u);
    ASSERT_EQ(c.lignes_page(2).size(), 60u);
    ASSERT_EQ(c.lignes_page(3).size(), 2u);

    // Captured by reference and moved on by each call below, so the rank runs on from one page to
    // the next while k starts again at 0.
    int rang = 1;
    const auto verifier = [&](int page, int nbre_lignes, int y0) {
        const std::vector<Ecriture> ecritures = c.ecritures_page(page);
        for (int k = 0; k < nbre_lignes; ++k, ++rang) {
            // The expected cells come from the functions under test, so this loop proves where
            // each line lands and in which colour. The texts themselves are checked against
            // literals in other tests.
            const std::vector<Ecriture> ligne = attendre_ligne(ecritures, y0 + 100 * k, cellules_ligne_classement(rang, t[rang], points_manche_feuille(d, rang)),
                                                               k % 2 == 0 ? Couleur::Rouge : Couleur::Bleu);
            ASSERT_FALSE(ligne.empty());
            // The numbers (up to 30 wide) on their right at 230: the first cell's right edge.
            EXPECT_EQ(ligne[0].x + 10 * static_cast<int>(ligne[0].texte.size()), 230);
        }
    };
    // Only the first page has headings. The next ones start at the top margin, y = 200, and take
    // 12 more riders.
    verifier(1, 48, 1030);
    verifier(2, 60, 200);
    verifier(3, 2, 200);
    // One past the last rider: the three pages together showed each of the 110 once.
    EXPECT_EQ(rang, 111);
}

TEST(FeuilleClassement, PageVideQuandLaDerniereLigneRemplitUnePage) {
    // The new page is opened as soon as a line fills the current one, without looking whether a
    // rider is left. So 48 riders give a second page with nothing on it, and 108, which is 48 +
    // 60, give an empty third one.
    const struct {
        int pilotes;
        int pages;
        int lignes_derniere_page;
    } cas[] = {{0, 1, 4}, {47, 1, 4 + 47}, {48, 2, 0}, {49, 2, 1}, {107, 2, 59}, {108, 3, 0}, {109, 3, 1}};
    for (const auto& k : cas) {
        SCOPED_TRACE(k.pilotes);
        const TableauPilotes t = pilotes_numerotes(k.pilotes);
        // With more than a hundred riders the names are cut at this width. That does no harm here,
        // since only pages, lines and writings are counted.
        const CanevasEnregistreur c = imprimer(donnees(t));
        EXPECT_EQ(c.nbre_pages(), k.pages);
        EXPECT_EQ(c.lignes_page(k.pages).size(), static_cast<std::size_t>(k.lignes_derniere_page));
        // Six cells per rider line (the heat's points last).
        EXPECT_EQ(c.ecritures().size(), static_cast<std::size_t>(4 + 6 * k.pilotes));
    }
}

TEST(FeuilleClassement, TableauxVides) {
    const TableauPilotes vide;
    // A null table must print the same sheet as an empty one: the headings, with no rider below
    // them.
    for (const bool sans_tableau : {false, true}) {
        DonneesFeuille d = donnees(vide);
        if (sans_tableau)
            d.pilotes = nullptr;
        const CanevasEnregistreur c = imprimer(d);
        EXPECT_EQ(c.nbre_pages(), 1);
        EXPECT_EQ(c.textes(), (QStringList{d.nom_course, QStringLiteral("Classement Final Manche 1"),
                                           QStringLiteral("Meilleur Tour de la manche : Dossard N° 12 en 00:01:05.23"),
                                           QStringLiteral("Meilleur Tour Absolu : Qualif  Dossard N° 7 en 00:01:04.10")}));
        // The same data printed as a composition lose the two best-lap lines, although their texts
        // are still filled in.
        d.nature = NatureFeuille::Composition;
        EXPECT_EQ(imprimer(d).textes(), (QStringList{d.nom_course, QStringLiteral("Composition Manche 1")}));
    }
}

TEST(FeuilleClassement, PagesParCategorieEnEndurance) {
    TableauPilotes t;
    t.ajouter(pilote(12, QStringLiteral("PILOTE A"), 9, 1, 6523, QStringLiteral("Junior"), QStringLiteral("M")));
    t.ajouter(pilote(14, QStringLiteral("PILOTE B"), 8, 2, 6600, QStringLiteral("Senior"), QStringLiteral("F")));
    t.ajouter(pilote(15, QStringLiteral("PILOTE C"), 8, 3, 6700, QStringLiteral("Junior"), QStringLiteral("F")));
    t.ajouter(pilote(16, QStringLiteral("PILOTE D"), 0, 4, TEMPS_SANS_TOUR, QStringLiteral("Senior"), QStringLiteral("M")));
    DonneesFeuille d = donnees(t, QStringLiteral("Endurance"));
    // Order of first appearance, and one element that no rider carries any more.
    d.liste_categories_genres = {QString(), QStringLiteral("M"), QStringLiteral("Junior"), QStringLiteral("F"),
                                 QStringLiteral("Senior"), QStringLiteral("Vétéran")};
    const CanevasEnregistreur c = imprimer(d);
    // The main ranking, then one page for each of the five texts that are not empty.
    ASSERT_EQ(c.nbre_pages(), 6);
    EXPECT_EQ(c.lignes_page(1).size(), 3u + 4u);

    const struct {
        QString element;
        // Rows of the table whose genre or category is the element. A rider therefore appears on
        // two pages: PILOTE A is under M and again under Junior.
        std::vector<int> rangs;
    } pages[] = {{QStringLiteral("M"), {1, 4}},
                 {QStringLiteral("Junior"), {1, 3}},
                 {QStringLiteral("F"), {2, 3}},
                 {QStringLiteral("Senior"), {2, 4}},
                 {QStringLiteral("Vétéran"), {}}};
    int page = 2;
    for (const auto& p : pages) {
        SCOPED_TRACE(p.element.toStdString());
        const std::vector<Ecriture> e = c.ecritures_page(page);
        // Two headings only, as a category page has no best-lap line. An element without riders
        // still gets its page, with just those two.
        ASSERT_EQ(c.lignes_page(page++).size(), 2 + p.rangs.size());
        const QString titre = QStringLiteral("Classement ") + p.element;
        attendre_ecriture(e[0], 365, 80, d.nom_course, 15, Couleur::Noir);
        attendre_ecriture(e[1], centre(titre, 15), y_titre, titre, 15, Couleur::Noir);
        // Numbered from 1 on each page; the first line of a category page is blue (counter 10).
        // The columns are the first page's: the name at 300 after "N° 12" (50) at 230.
        for (std::size_t i = 0; i < p.rangs.size(); ++i) {
            const int numero = static_cast<int>(i) + 1;
            // The first rider is at 80 + 750 = 830. The extra 100 for each line is the height of a
            // 10-point line.
            const int y = 80 + 5 * 150 + 100 * static_cast<int>(i);
            const Pilote& pilote = t[p.rangs[i]];
            // The number restarts on the page, but the points stay those of the full ranking:
            // PILOTE B is number 1 under Senior and still gets the points of row 2.
            attendre_ligne(e, y, cellules_ligne_classement(numero, pilote, points_manche_feuille(d, p.rangs[i])),
                           i % 2 == 0 ? Couleur::Bleu : Couleur::Rouge);
            EXPECT_EQ(x_de(e, y, pilote.nom), 300);
        }
    }
}

TEST(FeuilleClassement, PagesParCategorieProvisoires) {
    const TableauPilotes t = pilotes_numerotes(2);
    DonneesFeuille d = donnees(t, QStringLiteral("Endurance"));
    d.nature = NatureFeuille::Provisoire;
    const CanevasEnregistreur c = imprimer(d);
    ASSERT_EQ(c.nbre_pages(), 3);
    // Page 2 is for M and page 3 for Junior: the pages follow the order of the list, and each one
    // repeats the time.
    EXPECT_EQ(c.textes_page(2).at(1), QStringLiteral("Classement provisoire M à 14:05:33"));
    EXPECT_EQ(c.textes_page(3).at(1), QStringLiteral("Classement provisoire Junior à 14:05:33"));
}

TEST(FeuilleClassement, PasDePagesParCategorieHorsEndurance) {
    const TableauPilotes t = pilotes_numerotes(3);
    // Neither a lower-case initial nor a trailing space is forgiven. If one of these types were
    // taken for an endurance race, the list with M and Junior would give three pages.
    for (const QString& type : {QStringLiteral("Sprint"), QStringLiteral("endurance"), QStringLiteral("Endurance ")}) {
        SCOPED_TRACE(type.toStdString());
        EXPECT_EQ(imprimer(donnees(t, type)).nbre_pages(), 1);
    }
}

TEST(FeuilleClassement, SautDePageDansUnePageDeCategorie) {
    // A category page counts from 10: 51 lines (10 to 60), then line 52 on a page of its own,
    // red at y = 200.
    const TableauPilotes t = pilotes_numerotes(52);
    DonneesFeuille d = donnees(t, QStringLiteral("Endurance"));
    // One genre that all the riders share, so a single category holds the 52 of them and overflows
    // its first page.
    d.liste_categories_genres = {QString(), QStringLiteral("M")};
    const CanevasEnregistreur c = imprimer(d);
    // First page: 48 lines then a page with 4 lines, then the category page and its follower.
    ASSERT_EQ(c.nbre_pages(), 4);
    EXPECT_EQ(c.lignes_page(2).size(), 4u);
    // A category page has fewer headings than the main ranking, so it takes 51 riders where the
    // first page takes 48.
    EXPECT_EQ(c.lignes_page(3).size(), 2u + 51u);
    ASSERT_EQ(c.lignes_page(4).size(), 1u);
    // A page that carries on a category has no title: its only line is at the top margin, and the
    // numbering goes on at 52.
    EXPECT_EQ(attendre_ligne(c.ecritures_page(4), 200, cellules_ligne_classement(52, t[52], points_manche_feuille(d, 52)),
                             Couleur::Rouge)
                  .size(),
              6u);
}

TEST(FeuilleClassement, PageVideAvantLaPremierePageDeCategorie) {
    // Exactly the number that fills the first page, so a second page is already open when the main
    // ranking ends.
    const TableauPilotes t = pilotes_numerotes(48);
    DonneesFeuille d = donnees(t, QStringLiteral("Endurance"));
    d.liste_categories_genres = {QString(), QStringLiteral("M")};
    const CanevasEnregistreur c = imprimer(d);
    ASSERT_EQ(c.nbre_pages(), 3);
    // The category does not make use of the blank page: it opens its own, and the blank one stays
    // in the job.
    EXPECT_TRUE(c.ecritures_page(2).empty());
    EXPECT_EQ(c.textes_page(3).at(1), QStringLiteral("Classement M"));
    EXPECT_EQ(c.lignes_page(3).size(), 2u + 48u);
}

TEST(FeuilleClassement, CapaciteDePageNonArrondie) {
    // The counter is compared with the capacity as a real number: 60.5 and 60.9 both stop the
    // first page after 48 lines (rounding them to 61 would let a 49th line in); a capacity of
    // exactly 61 takes the 49th; 59.99 stops after 47.
    const struct {
        // The capacities above follow (height - 200) / 100: 6290 gives 60.9 and 6199 gives 59.99.
        int hauteur;
        std::size_t lignes_page1;
    } cas[] = {{6250, 48}, {6290, 48}, {6300, 49}, {6199, 47}};
    // More riders than any of the four heights can hold, so the first page is full in each case
    // and its count is the limit itself.
    const TableauPilotes t = pilotes_numerotes(60);
    for (const auto& k : cas) {
        SCOPED_TRACE(k.hauteur);
        CanevasEnregistreur c;
        c.hauteur_page_ = k.hauteur;
        imprimer_feuille(c, donnees(t));
        EXPECT_EQ(c.lignes_page(1).size(), 4 + k.lignes_page1);
    }
}

TEST(FeuilleClassement, ErreurDeLImprimantePropagee) {
    const TableauPilotes t = pilotes_numerotes(1);
    CanevasEnregistreur c;
    // Makes the canvas refuse the job at its start. The exception must reach the caller, and no
    // text may have been written before it.
    c.echec_au_debut = QStringLiteral("Impression impossible : aucune imprimante");
    EXPECT_THROW(imprimer_feuille(c, donnees(t)), ErreurImpression);
    EXPECT_TRUE(c.ecritures().empty());
}

TEST(FeuilleClassement, NomDeFichierPdf) {
    // Each character that a Windows file name cannot hold becomes one "-", and so do the tab and
    // the line feed. Spaces and accents stay, so the file keeps a name close to the title of the
    // sheet.
    const struct {
        QString titre;
        QString nom;
    } cas[] = {
        {QStringLiteral("Classement provisoire Manche 1 à 14:05:33"),
         QStringLiteral("Classement provisoire Manche 1 à 14-05-33.pdf")},
        {QStringLiteral("Classement Final Finale A"), QStringLiteral("Classement Final Finale A.pdf")},
        {QStringLiteral("Composition a\\b/c*d?e\"f<g>h|i"), QStringLiteral("Composition a-b-c-d-e-f-g-h-i.pdf")},
        {QStringLiteral("Tab\there\nline"), QStringLiteral("Tab-here-line.pdf")},
    };
    for (const auto& c : cas)
        EXPECT_EQ(nom_fichier_pdf(c.titre), c.nom);
}
