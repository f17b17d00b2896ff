/*
 * Checks the printed draw sheet by printing it on a canvas that records each writing with its
 * page, position, size, colour and text. The tests fill a DonneesTirage from the small builders
 * below and mostly print it through imprimer(), which sets the page size before printing and
 * checks the state the job leaves behind. They then read the writings back in printing order, so
 * most checks find a text by its index or by its distance from a neighbour. Expected positions are
 * worked out by hand from the canvas's fixed character width and line heights. One more writing
 * per line, or another order, therefore shifts the indexes in several tests.
 */
#include "noyau/erreurs.h"
#include "noyau/feuille_classement.h"
#include "noyau/feuille_tirage.h"
#include "support/canevas_enregistreur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Couleur = CanevasImpression::Couleur;
using Ecriture = CanevasEnregistreur::Ecriture;

// With the recording canvas: h10 = 100, h15 = 150, 10 units per character at 10 points. The
// headings start at the left margin, 200; a block's lines are indented by the width of "MM"
// (20), which is also the room between two columns; the right margin is as wide as the left.
constexpr int marge = 200;
constexpr int x_lignes = 220;
constexpr int ecart = 20;

const QString titre_options = QStringLiteral("Options");
const QString titre_etapes = QStringLiteral("Étapes par catégorie");
const QString titre_non_places = QStringLiteral("Pilotes non placés");
const QString titre_planning = QStringLiteral("Ordre des manches");

// The argument order differs from pilote_engage(), which takes the category and genre before the
// name. These are neighbouring QStrings, so a swap would compile and show up as texts in the wrong
// columns.
Pilote pilote(qint32 dossard, const QString& nom, const QString& categorie = QStringLiteral("Junior"),
              const QString& genre = QStringLiteral("M"), const QString& machine = QStringLiteral("250")) {
    return pilote_engage(dossard, QStringLiteral("Quad"), categorie, genre, nom, machine, 0);
}

DonneesTirage donnees_de_base() {
    DonneesTirage d;
    d.nom_course = QStringLiteral("Trophée des Étangs");
    // Day, month, hour and minute below 10 show that the header pads them with zeros, and the 41
    // seconds that it leaves the seconds out: 04/06/2025, 09:05.
    d.date = QDateTime(QDate(2025, 6, 4), QTime(9, 5, 41));
    d.numero = 4242;
    return d;
}

// Prints on a page of the given size and returns the canvas by value. The checks are EXPECT_
// because gtest's ASSERT_ macros need a function returning void; a failure is reported and the
// caller's test goes on. A job expected to throw can't go through here, as the canvas would be
// lost with the exception.
CanevasEnregistreur imprimer(const DonneesTirage& d, int largeur = 1000, int hauteur = 6250) {
    CanevasEnregistreur canevas;
    canevas.largeur_page_ = largeur;
    canevas.hauteur_page_ = hauteur;
    imprimer_feuille_tirage(canevas, d);
    EXPECT_TRUE(canevas.fautes.isEmpty()) << canevas.fautes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(canevas.nbre_documents(), 1);
    EXPECT_TRUE(canevas.document_termine());
    return canevas;
}

// One point of size counts as one unit per character, so 10 characters take 100 units at 10 points
// and 150 at 15.
int largeur(const Ecriture& e) {
    return static_cast<int>(e.texte.size()) * e.taille;
}

// Takes the position from x_centre(), so a check made with it shows that the sheet centres with
// the same formula, not that the formula is right. The first check of TitreEtEntete has a literal
// 365 for that: 18 characters at 15 points are 270 wide, and (1000 - 270) / 2 = 365.
int centre(const QString& texte, int taille, int largeur_page = 1000) {
    return x_centre(largeur_page, static_cast<int>(texte.size()) * taille);
}

// Each position check adds the text to its message, since many writings are compared from loops or
// in a row.
void attendre_ecriture(const Ecriture& e, int x, int y, const QString& texte, int taille, Couleur couleur) {
    EXPECT_EQ(e.texte, texte);
    EXPECT_EQ(e.x, x) << texte.toStdString();
    EXPECT_EQ(e.y, y) << texte.toStdString();
    EXPECT_EQ(e.taille, taille) << texte.toStdString();
    EXPECT_EQ(e.couleur, couleur) << texte.toStdString();
}

// The index of the first writing of `texte`, or -1.
int indice(const std::vector<Ecriture>& e, const QString& texte) {
    const auto it = std::find_if(e.begin(), e.end(), [&](const Ecriture& w) { return w.texte == texte; });
    return it == e.end() ? -1 : static_cast<int>(it - e.begin());
}

// The writings of the rider line whose name is `nom` (same page and y as the name).
std::vector<Ecriture> ligne_de(const std::vector<Ecriture>& e, const QString& nom) {
    // Any text of the line can serve as the key, and the first match on the sheet decides, so it
    // must not be written earlier on another line.
    const int i = indice(e, nom);
    EXPECT_GE(i, 0) << nom.toStdString();
    std::vector<Ecriture> ligne;
    // EXPECT_GE lets the function go on, and e[-1] would then be read. The empty result makes the
    // caller's ASSERT_EQ on the size stop the test instead.
    if (i < 0)
        return ligne;
    // The page is compared as well as y, because the same y comes back on each page of a long
    // sheet. The writings are copied, so the result outlives a temporary vector passed as `e`.
    for (const Ecriture& w : e)
        if (w.page == e[i].page && w.y == e[i].y)
            ligne.push_back(w);
    return ligne;
}

// A long draw: 60 riders in 8 groups, 2 riders not placed, a 40-line planning.
DonneesTirage tirage_long() {
    DonneesTirage d = donnees_de_base();
    // The sizes add up to 60 and the bib runs on from group to group, so each PILOTE name appears
    // once and bibs 1 to 60 stay clear of the 201 and 202 used below.
    const int tailles[] = {8, 8, 8, 8, 7, 7, 7, 7};
    int dossard = 1;
    for (int g = 0; g < 8; ++g) {
        GroupeFeuille groupe;
        // The letter follows the index: g = 0 gives A and g = 7 gives H.
        // TitreDeGroupeAvecSaPremiereLigne looks for group B by this name and its 8 riders.
        groupe.nom = QStringLiteral("Quad Junior M ") + QChar(u'A' + g);
        for (int i = 0; i < tailles[g]; ++i, ++dossard)
            groupe.pilotes << pilote(dossard, QStringLiteral("PILOTE %1").arg(dossard));
        d.groupes << groupe;
    }
    d.resumes = {QStringLiteral("Quad Junior M : 8 groupes"), QStringLiteral("Quad Senior F : 1 groupe")};
    d.non_places = {pilote(201, QStringLiteral("RETIRÉ UN")), pilote(202, QStringLiteral("RETIRÉ DEUX"))};
    for (int n = 1; n <= 40; ++n)
        d.planning << QStringLiteral("Manche %1").arg(n);
    return d;
}

// Colour alone tells a heading from a line. This holds because BlocsDansLOrdre checks that the
// headings are blue and the other texts from the header's date line on are black.
bool est_titre(const Ecriture& e) {
    return e.couleur == Couleur::Bleu;
}

} // namespace

TEST(FeuilleTirage, TitreEtEntete) {
    const DonneesTirage d = donnees_de_base();
    EXPECT_EQ(titre_feuille_tirage(d), QStringLiteral("Tirage au sort Trophée des Étangs"));
    EXPECT_EQ(nom_fichier_pdf(titre_feuille_tirage(d)), QStringLiteral("Tirage au sort Trophée des Étangs.pdf"));

    const CanevasEnregistreur c = imprimer(d);
    const std::vector<Ecriture> e = c.ecritures();
    ASSERT_GE(e.size(), 4u);
    // The four header lines stand at y = 80, 380, 530 and 630: two 15-point lines further for the
    // second, one more for the third, then one 10-point line.
    const QString tirage_du = QStringLiteral("Tirage du 04/06/2025 à 09:05 — N° de tirage 4242");
    const QString refaire = QStringLiteral("Pour refaire ce tirage, tapez le numéro 4242 dans « N° de tirage ».");
    attendre_ecriture(e[0], 365, 80, d.nom_course, 15, Couleur::Noir);
    attendre_ecriture(e[1], centre(QStringLiteral("Tirage au sort"), 15), 80 + 2 * 150,
                      QStringLiteral("Tirage au sort"), 15, Couleur::Noir);
    attendre_ecriture(e[2], centre(tirage_du, 10), 80 + 3 * 150, tirage_du, 10, Couleur::Noir);
    attendre_ecriture(e[3], centre(refaire, 10), 80 + 3 * 150 + 100, refaire, 10, Couleur::Noir);

    // The job opens and closes in black.
    EXPECT_TRUE(c.ouvert_et_ferme_en_noir());
}

TEST(FeuilleTirage, Options) {
    // Left as constructed, so the first case also pins the default values: changing one in
    // OptionsTirage breaks this test.
    OptionsTirage par_defaut;
    OptionsTirage autres;
    // Each option differs from its default, so a line that ignored its option would fail in this
    // case. The five numbers also differ from one another, which shows up a line reading its
    // neighbour's value.
    autres.pilotes_par_groupe = 6;
    autres.pilotes_quart = 9;
    autres.pilotes_demi = 11;
    autres.pilotes_finale = 20;
    autres.manches_qualificatives = 2;
    autres.repechage = true;
    autres.melange_categories = true;
    autres.melange_sexes = true;
    autres.manche2_inverse = false;
    autres.manche3_points = false;
    const struct {
        OptionsTirage options;
        QStringList lignes;
    } cas[] = {
        {par_defaut,
         {QStringLiteral("Pilotes par groupe : 8"), QStringLiteral("Pilotes pour le 1/4 de finale : 10"),
          QStringLiteral("Pilotes pour la 1/2 de finale : 12"), QStringLiteral("Pilotes pour la finale : 15"),
          QStringLiteral("Manches qualificatives : 3"), QStringLiteral("Repéchage : Non"),
          QStringLiteral("Mélange des catégories : Non"), QStringLiteral("Mélange des sexes : Non"),
          QStringLiteral("Départ de la 2ème manche : Inverse 1ère Manche"),
          QStringLiteral("Départ de la 3ème manche : Classement 1ère + 2ème")}},
        {autres,
         {QStringLiteral("Pilotes par groupe : 6"), QStringLiteral("Pilotes pour le 1/4 de finale : 9"),
          QStringLiteral("Pilotes pour la 1/2 de finale : 11"), QStringLiteral("Pilotes pour la finale : 20"),
          QStringLiteral("Manches qualificatives : 2"), QStringLiteral("Repéchage : Oui"),
          QStringLiteral("Mélange des catégories : Oui"), QStringLiteral("Mélange des sexes : Oui"),
          QStringLiteral("Départ de la 2ème manche : Aléatoire"),
          QStringLiteral("Départ de la 3ème manche : Aléatoire")}},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.lignes.join(QStringLiteral(" | ")).toStdString());
        DonneesTirage d = donnees_de_base();
        d.options = k.options;
        // With ten option lines, 15 writings are expected. The fatal check on the size comes
        // before the indexes 4 to 14 are read.
        const std::vector<Ecriture> e = imprimer(d).ecritures();
        // Header, then the options block alone: nothing else to print.
        ASSERT_EQ(e.size(), 4u + 1u + static_cast<std::size_t>(k.lignes.size()));
        // One blank line after the header.
        attendre_ecriture(e[4], marge, e[3].y + 200, titre_options, 10, Couleur::Bleu);
        // The heading is at 830, 200 below the last header line at 630, so the options run from
        // 930 to 1830 in steps of 100.
        for (qsizetype i = 0; i < k.lignes.size(); ++i)
            attendre_ecriture(e[5 + i], x_lignes, e[4].y + 100 * static_cast<int>(i + 1), k.lignes.at(i), 10,
                              Couleur::Noir);
    }
}

TEST(FeuilleTirage, BlocsDansLOrdre) {
    DonneesTirage d = donnees_de_base();
    // This first summary has 82 characters, 820 units. From x = 220 it ends at 1040, past the 800
    // where a 1000-wide page would cut it but short of the 1200 allowed by the 1400-wide page used
    // here.
    d.resumes = {QStringLiteral("Quad Junior M : 3 groupes (7, 6, 6) ; 2 demi-finales (10, 9) ; finale (15 : 8 + 7)"),
                 QStringLiteral("Quad Senior F : 1 groupe (2) ; finale (2)")};
    // Two riders and then one cover the plural and the singular in the group headings. Bib 12
    // before bib 3 shows that the riders are printed in the order given, not sorted by bib.
    d.groupes = {{QStringLiteral("Quad Junior M A"),
                  {pilote(12, QStringLiteral("DUPONT Léa"), QStringLiteral("Junior"), QStringLiteral("F")),
                   pilote(3, QStringLiteral("ROUX Tom"), QStringLiteral("Junior"), QStringLiteral("M"),
                          QStringLiteral("450"))}},
                 {QStringLiteral("Quad Junior M B"), {pilote(8, QStringLiteral("BLANC Éva"))}}};
    d.non_places = {pilote(99, QStringLiteral("MARTIN Paul"), QStringLiteral("Senior"))};
    // The heats by their names, in running order; the computation line is no heat.
    d.planning = {QStringLiteral("Quad Junior M A Manche 1;Quad Junior M A;Ordre du tirage"),
                  QStringLiteral("Quad Junior M B Manche 1;Quad Junior M B;Ordre du tirage"),
                  QStringLiteral("Calcul;Finale;Quad Junior M Finale;Quad Junior M A;Quad Junior M B;4"),
                  QStringLiteral("Quad Junior M Finale;Quad Junior M Finale")};
    // A page wide enough for the longest line: nothing is cut.
    const CanevasEnregistreur c = imprimer(d, 1400);
    // On a single page the distance from one writing to the next can be checked without page
    // breaks, as the loop below does.
    ASSERT_EQ(c.nbre_pages(), 1);
    const QStringList attendus = {
        d.nom_course, QStringLiteral("Tirage au sort"),
        QStringLiteral("Tirage du 04/06/2025 à 09:05 — N° de tirage 4242"),
        QStringLiteral("Pour refaire ce tirage, tapez le numéro 4242 dans « N° de tirage »."),
        titre_options,
        QStringLiteral("Pilotes par groupe : 8"), QStringLiteral("Pilotes pour le 1/4 de finale : 10"),
        QStringLiteral("Pilotes pour la 1/2 de finale : 12"), QStringLiteral("Pilotes pour la finale : 15"),
        QStringLiteral("Manches qualificatives : 3"), QStringLiteral("Repéchage : Non"),
        QStringLiteral("Mélange des catégories : Non"), QStringLiteral("Mélange des sexes : Non"),
        QStringLiteral("Départ de la 2ème manche : Inverse 1ère Manche"),
        QStringLiteral("Départ de la 3ème manche : Classement 1ère + 2ème"),
        titre_etapes, d.resumes.at(0), d.resumes.at(1),
        QStringLiteral("Groupe Quad Junior M A (2 pilotes)"),
        QStringLiteral("1"), QStringLiteral("N° 12"), QStringLiteral("DUPONT Léa"), QStringLiteral("Junior"),
        QStringLiteral("F"), QStringLiteral("250"),
        QStringLiteral("2"), QStringLiteral("N° 3"), QStringLiteral("ROUX Tom"), QStringLiteral("Junior"),
        QStringLiteral("M"), QStringLiteral("450"),
        QStringLiteral("Groupe Quad Junior M B (1 pilote)"),
        QStringLiteral("1"), QStringLiteral("N° 8"), QStringLiteral("BLANC Éva"), QStringLiteral("Junior"),
        QStringLiteral("M"), QStringLiteral("250"),
        titre_non_places,
        QStringLiteral("N° 99"), QStringLiteral("MARTIN Paul"), QStringLiteral("Senior"), QStringLiteral("M"),
        QStringLiteral("250"),
        titre_planning,
        QStringLiteral("1"), QStringLiteral("Quad Junior M A Manche 1"), QStringLiteral("2"),
        QStringLiteral("Quad Junior M B Manche 1"), QStringLiteral("3"), QStringLiteral("Quad Junior M Finale"),
    };
    // Comparing the whole list catches a missing, added or misplaced text at once. The four
    // planning entries give three numbered lines: the computation is skipped without using up a
    // number, so the final is 3, and what follows the first semicolon is not printed.
    EXPECT_EQ(c.textes(), attendus);

    // Headings blue at the margin after one blank line, everything else black, all in 10 points
    // below the title.
    const std::vector<Ecriture> e = c.ecritures();
    // Starts at 2 because the first two writings are the 15-point title lines.
    for (std::size_t i = 2; i < e.size(); ++i) {
        SCOPED_TRACE(e[i].texte.toStdString());
        EXPECT_EQ(e[i].taille, 10);
        const bool titre = e[i].texte == titre_options || e[i].texte == titre_etapes
            || e[i].texte.startsWith(QStringLiteral("Groupe ")) || e[i].texte == titre_non_places
            || e[i].texte == titre_planning;
        EXPECT_EQ(e[i].couleur, titre ? Couleur::Bleu : Couleur::Noir);
        if (titre) {
            EXPECT_EQ(e[i].x, marge);
            // One line of 100 for the step down and one of 100 left blank, counted from the last
            // writing of the block before.
            EXPECT_EQ(e[i].y, e[i - 1].y + 200);
        } else if (i > 3) {
            // Writings 2 and 3 are the centred header lines, whose x depends on their length, so
            // the indent is checked from index 4 on.
            EXPECT_GE(e[i].x, x_lignes);
        }
    }
    // The planning's numbers before its lines, which share one x.
    const int i_planning = indice(e, titre_planning);
    ASSERT_GT(i_planning, 0);
    // Numbers and lines alternate after the heading: the third heat is at i_planning + 5 and + 6.
    // With fewer than ten heats the number column is 10 wide, so the lines start at 220 + 10 + 20
    // = 250.
    for (int n = 0; n < 3; ++n) {
        const Ecriture& numero = e[i_planning + 1 + 2 * n];
        const Ecriture& ligne = e[i_planning + 2 + 2 * n];
        EXPECT_EQ(numero.y, ligne.y);
        EXPECT_EQ(numero.x, x_lignes);
        EXPECT_EQ(ligne.x, x_lignes + 10 + ecart);
    }
}

TEST(FeuilleTirage, ColonnesAligneesSurToutLaFeuille) {
    DonneesTirage d = donnees_de_base();
    GroupeFeuille a{QStringLiteral("Quad Junior M A"), {pilote(7, QStringLiteral("SEPT")), pilote(12, QStringLiteral("DOUZE"))}};
    GroupeFeuille b{QStringLiteral("Quad Senior F A"),
                    {pilote(123, QStringLiteral("CENT VINGT-TROIS"), QStringLiteral("Senior"), QStringLiteral("F"),
                            QStringLiteral("Yamaha 700"))}};
    // Ten riders in a group: positions of one and two digits.
    GroupeFeuille c{QStringLiteral("Quad Vétéran M A"), {}};
    for (int i = 1; i <= 10; ++i)
        c.pilotes << pilote(300 + i, QStringLiteral("VÉTÉRAN %1").arg(i), QStringLiteral("Vétéran"));
    // The widest bib, name, category and machine are spread over different blocks, so columns
    // measured group by group would not line up here.
    d.groupes = {a, b, c};
    // A rider not placed counts in the columns too.
    d.non_places = {pilote(1000, QStringLiteral("MILLE"))};
    const std::vector<Ecriture> e = imprimer(d).ecritures();

    QStringList noms = {QStringLiteral("SEPT"), QStringLiteral("DOUZE"), QStringLiteral("CENT VINGT-TROIS"),
                        QStringLiteral("MILLE")};
    for (int i = 1; i <= 10; ++i)
        noms << QStringLiteral("VÉTÉRAN %1").arg(i);

    // Widest of each column over the sheet: position "10", bib "N° 1000", name "CENT VINGT-TROIS",
    // category "Vétéran", genre "M", machine "Yamaha 700".
    const int x_position = x_lignes;
    // The columns come to 220, 260, 350, 530, 620 and 650. The widest machine, 100 units, ends at
    // 750, before the right margin at 800, so no text needs cutting and the names can be looked up
    // whole.
    const int x_dossard = x_position + 20 + ecart;
    const int x_nom = x_dossard + 70 + ecart;
    const int x_categorie = x_nom + 160 + ecart;
    const int x_genre = x_categorie + 70 + ecart;
    const int x_machine = x_genre + 10 + ecart;
    for (const QString& nom : noms) {
        SCOPED_TRACE(nom.toStdString());
        const std::vector<Ecriture> ligne = ligne_de(e, nom);
        // A rider not placed has no position writing, hence five texts instead of six, yet the bib
        // stays in its column and the position column is left empty.
        const bool place = nom != QStringLiteral("MILLE");
        ASSERT_EQ(ligne.size(), place ? 6u : 5u);
        std::size_t k = 0;
        // The column ends at 240: position "10" starts at 220 and a one-digit position at 230.
        if (place) {
            // Positions are aligned on their right.
            EXPECT_EQ(ligne[k].x + largeur(ligne[k]), x_position + 20);
            ++k;
        }
        EXPECT_TRUE(ligne[k].texte.startsWith(QStringLiteral("N° ")));
        // The index moves on in the x check, so the text of a column must be checked before its x.
        EXPECT_EQ(ligne[k++].x, x_dossard);
        EXPECT_EQ(ligne[k].texte, nom);
        EXPECT_EQ(ligne[k++].x, x_nom);
        EXPECT_EQ(ligne[k++].x, x_categorie);
        EXPECT_EQ(ligne[k++].x, x_genre);
        EXPECT_EQ(ligne[k++].x, x_machine);
        for (std::size_t j = 1; j < ligne.size(); ++j)
            EXPECT_GT(ligne[j].x, ligne[j - 1].x + largeur(ligne[j - 1]));
    }

    // The columns follow the widest texts of the sheet printed: bibs of one digit only leave
    // the names nearer.
    DonneesTirage petit = donnees_de_base();
    // Position "1" and bib "N° 7" are 10 and 40 wide, which puts the bib at 250 and the name at
    // 310, against 260 and 350 on the sheet above.
    petit.groupes = {{QStringLiteral("Quad Junior M A"), {pilote(7, QStringLiteral("SEPT"))}}};
    const std::vector<Ecriture> ligne = ligne_de(imprimer(petit).ecritures(), QStringLiteral("SEPT"));
    ASSERT_EQ(ligne.size(), 6u);
    EXPECT_EQ(ligne[1].x, x_lignes + 10 + ecart);
    EXPECT_EQ(ligne[2].x, ligne[1].x + 40 + ecart);
}

TEST(FeuilleTirage, PaginationDUnLongTirage) {
    const DonneesTirage d = tirage_long();
    // Everything on one page tall enough: what the paged prints must hold, in this order.
    const CanevasEnregistreur sur_une_page = imprimer(d, 1000, 100000);
    ASSERT_EQ(sur_une_page.nbre_pages(), 1);
    const QStringList tout = sur_une_page.textes();
    for (int n = 1; n <= 60; ++n)
        EXPECT_TRUE(tout.contains(QStringLiteral("PILOTE %1").arg(n))) << n;
    for (int n = 1; n <= 40; ++n)
        EXPECT_TRUE(tout.contains(QStringLiteral("Manche %1").arg(n))) << n;

    // The 73 small heights go up by 25, a quarter of a line, so that page ends fall at many places
    // in the blocks, including just after a heading and partway through a line.
    std::vector<int> hauteurs = {6250};
    for (int h = 1200; h <= 3000; h += 25)
        hauteurs.push_back(h);
    for (const int hauteur : hauteurs) {
        SCOPED_TRACE(hauteur);
        const CanevasEnregistreur c = imprimer(d, 1000, hauteur);
        EXPECT_GE(c.nbre_pages(), hauteur == 6250 ? 3 : 6);
        // The texts of all the pages together must equal the single-page list: a break may neither
        // drop a text nor write one twice, so headings are not repeated on a continuation page.
        EXPECT_EQ(c.textes(), tout);
        for (int page = 1; page <= c.nbre_pages(); ++page) {
            SCOPED_TRACE(page);
            const std::vector<Ecriture> e = c.ecritures_page(page);
            // Fatal because front() and back() need at least one writing; it also rules out a
            // blank page.
            ASSERT_FALSE(e.empty());
            // A continuation page starts at its top, with no blank line.
            if (page > 1) {
                EXPECT_EQ(e.front().y, y_debut_page_suite);
            }
            for (std::size_t i = 0; i < e.size(); ++i) {
                // Ten units of height per point give the canvas's 100 and 150, so a line must fit
                // with its full height, and may end exactly at the page's edge.
                EXPECT_LE(e[i].y + e[i].taille * 10, hauteur) << e[i].texte.toStdString();
                EXPECT_LE(e[i].x + largeur(e[i]), 1000) << e[i].texte.toStdString();
                // A heading is followed on its page by its block's first line.
                if (est_titre(e[i])) {
                    // A heading written last on its page has no next writing there, and the check
                    // stops before e[i + 1] is read.
                    ASSERT_LT(i + 1, e.size()) << e[i].texte.toStdString();
                    EXPECT_EQ(e[i + 1].y, e[i].y + 100) << e[i].texte.toStdString();
                }
            }
            EXPECT_FALSE(est_titre(e.back())) << e.back().texte.toStdString();
        }
    }
}

TEST(FeuilleTirage, TitreDeGroupeAvecSaPremiereLigne) {
    const DonneesTirage d = tirage_long();
    const QString titre_b = QStringLiteral("Groupe Quad Junior M B (8 pilotes)");
    const std::vector<Ecriture> haute = imprimer(d, 1000, 100000).ecritures();
    const int i_b = indice(haute, titre_b);
    ASSERT_GT(i_b, 0);
    // Taken from the tall page rather than written as a number, so the page heights below follow
    // the layout if a block above gains a line.
    const int y_b = haute[i_b].y;
    // The last line of group A, then a blank line.
    ASSERT_EQ(haute[i_b - 1].y, y_b - 200);

    // The heading takes y_b to y_b + 100 and its first rider y_b + 100 to y_b + 200. The break is
    // thus tested one unit apart, at 199 and 200, and a line ending exactly at the page's height
    // fits.
    const struct {
        int hauteur;
        bool titre_page_suivante;
    } cas[] = {
        {y_b + 100, true},  // the heading would fit, not its first rider
        {y_b + 199, true},
        {y_b + 200, false}, // both fit
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.hauteur);
        const CanevasEnregistreur c = imprimer(d, 1000, k.hauteur);
        const std::vector<Ecriture> e = c.ecritures();
        const int i = indice(e, titre_b);
        // Above 0, not just found, because the writing before the heading is read below.
        ASSERT_GT(i, 0);
        if (k.titre_page_suivante) {
            EXPECT_EQ(e[i].page, 2);
            attendre_ecriture(e[i], marge, y_debut_page_suite, titre_b, 10, Couleur::Bleu);
            // Page 1 ends with group A's last rider.
            EXPECT_EQ(e[i - 1].page, 1);
            // The machine is the last column of a rider line, so 250 shows that the page ended
            // with a complete line.
            EXPECT_EQ(e[i - 1].texte, QStringLiteral("250"));
        } else {
            EXPECT_EQ(e[i].page, 1);
            EXPECT_EQ(e[i].y, y_b);
        }
        EXPECT_EQ(e[i + 1].page, e[i].page);
        EXPECT_EQ(e[i + 1].y, e[i].y + 100);
    }
}

TEST(FeuilleTirage, TexteTropLargeCoupe) {
    // 171 characters, far more than a planning line can hold, with the semicolon and the rest
    // added later: the text kept must come from the part before the semicolon.
    const QString longue = QStringLiteral("Quad Junior M Finale ") + QString(150, QLatin1Char('x'));
    const QString nom_long = QStringLiteral("DE LA ") + QString(100, QLatin1Char('Y'));
    DonneesTirage d = donnees_de_base();
    d.nom_course = QStringLiteral("Championnat ") + QString(80, QLatin1Char('Z'));
    d.groupes = {{QStringLiteral("Quad Junior M A"), {pilote(12, nom_long, QStringLiteral("Junior"),
                                                            QStringLiteral("M"), QStringLiteral("Yamaha 700"))}}};
    // Cut after a space: the space goes, not the ellipsis' room.
    const QString avec_espace = QString(53, QLatin1Char('a')) + QStringLiteral(" bbbbbbbbbb");
    d.planning = {QStringLiteral("Court;Groupe"), avec_espace, longue + QStringLiteral(";Finale")};
    const std::vector<Ecriture> e = imprimer(d).ecritures();
    const QString ellipse = QStringLiteral("…");

    // A planning line cut at the right margin, as long as the margin lets it be.
    const Ecriture& ligne = e.back();
    EXPECT_TRUE(ligne.texte.endsWith(ellipse)) << ligne.texte.toStdString();
    // chopped(1) takes off the ellipsis; what is left must be an untouched beginning of the full
    // text.
    EXPECT_TRUE(longue.startsWith(ligne.texte.chopped(1)));
    EXPECT_LE(ligne.x + largeur(ligne), 1000 - marge);
    EXPECT_GT(ligne.x + largeur(ligne) + 10, 1000 - marge);
    // Each planning line makes two writings, number then text, so counting back from the end the
    // texts are at 1, 3 and 5.
    EXPECT_EQ(e[e.size() - 3].texte, QString(53, QLatin1Char('a')) + ellipse);
    EXPECT_EQ(e[e.size() - 5].texte, QStringLiteral("Court"));

    // A long name gives way to the columns after it, which stay whole and on the page.
    const std::vector<Ecriture> pilote_ligne = ligne_de(e, QStringLiteral("N° 12"));
    ASSERT_EQ(pilote_ligne.size(), 6u);
    // The name starts at 320, and the columns after it need 230 units with their gaps: 20 + 60, 20
    // + 10 and 20 + 100. Up to the margin at 800 that leaves the name at most 250 units, 25
    // characters, of its 1060.
    const Ecriture& nom = pilote_ligne[2];
    EXPECT_TRUE(nom.texte.endsWith(ellipse)) << nom.texte.toStdString();
    EXPECT_TRUE(nom_long.startsWith(nom.texte.chopped(1)));
    EXPECT_EQ(pilote_ligne[3].texte, QStringLiteral("Junior"));
    EXPECT_EQ(pilote_ligne[4].texte, QStringLiteral("M"));
    EXPECT_EQ(pilote_ligne[5].texte, QStringLiteral("Yamaha 700"));
    for (std::size_t j = 1; j < pilote_ligne.size(); ++j)
        EXPECT_GT(pilote_ligne[j].x, pilote_ligne[j - 1].x + largeur(pilote_ligne[j - 1]));
    EXPECT_LE(pilote_ligne.back().x + largeur(pilote_ligne.back()), 1000 - marge);

    // A centred title wider than the page is cut to the page.
    EXPECT_TRUE(e[0].texte.endsWith(ellipse));
    EXPECT_TRUE(d.nom_course.startsWith(e[0].texte.chopped(1)));
    EXPECT_EQ(e[0].taille, 15);
    // The title may run into the margins, unlike the lines below it. Its 92 characters would take
    // 1380 units at 15 points, and at most 66 fit in the page's 1000.
    EXPECT_GE(e[0].x, 0);
    EXPECT_LE(e[0].x + largeur(e[0]), 1000);
}

TEST(FeuilleTirage, BlocDesNonPlacesSeulementSIlYEnA) {
    for (const bool avec : {false, true}) {
        SCOPED_TRACE(avec);
        DonneesTirage d = donnees_de_base();
        d.groupes = {{QStringLiteral("Quad Junior M A"), {pilote(12, QStringLiteral("DUPONT Léa"))}}};
        if (avec)
            d.non_places = {pilote(99, QStringLiteral("MARTIN Paul"))};
        d.planning = {QStringLiteral("Quad Junior M A;Groupe")};
        const QStringList textes = imprimer(d).textes();
        const qsizetype i_planning = textes.indexOf(titre_planning);
        ASSERT_GT(i_planning, 0);
        if (avec) {
            // Six writings come before the planning's heading: the block's own heading and the
            // rider's five texts, with no position.
            EXPECT_EQ(textes.mid(i_planning - 6, 6),
                      (QStringList{titre_non_places, QStringLiteral("N° 99"), QStringLiteral("MARTIN Paul"),
                                   QStringLiteral("Junior"), QStringLiteral("M"), QStringLiteral("250")}));
        } else {
            EXPECT_FALSE(textes.contains(titre_non_places));
            // The planning follows the last group's rider.
            EXPECT_EQ(textes.at(i_planning - 1), QStringLiteral("250"));
        }
    }
}

// The canvas is set to fail when the job starts. The error must leave imprimer_feuille_tirage() as
// an ErreurImpression, with nothing written; a full draw is passed so that there would be plenty
// to write.
TEST(FeuilleTirage, ErreurDeLImprimantePropagee) {
    CanevasEnregistreur c;
    c.echec_au_debut = QStringLiteral("Impression impossible : aucune imprimante");
    EXPECT_THROW(imprimer_feuille_tirage(c, tirage_long()), ErreurImpression);
    EXPECT_TRUE(c.ecritures().empty());
}
