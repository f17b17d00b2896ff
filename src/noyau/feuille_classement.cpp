#include "feuille_classement.h"

#include "configuration_course.h"
#include "resultats.h"
#include "temps.h"

#include <algorithm>
#include <vector>

namespace {

using Couleur = CanevasImpression::Couleur;

constexpr int y_nom_course = 80;
constexpr int taille_titre = 15;
constexpr int taille_lignes = 10;
// The first page holds a header: its rider lines are counted from here, so that fewer of
// them fit than on a continuation page, whose counter starts at 1.
constexpr int compteur_debut_premiere_page = 13;
// A category page's header is taller than the first page's best-lap lines.
constexpr int compteur_debut_page_categorie = 10;

const QString texte_mesure = QStringLiteral("M");
const QString points_suspension = QStringLiteral("…");

QString suffixe_heure(const DonneesFeuille& donnees) {
    return QStringLiteral(" à ") + donnees.heure;
}

// A list of riders before a heat, or the day's standings: no best lap to show, no category
// page.
bool liste_sans_temps(const DonneesFeuille& donnees) {
    return donnees.nature == NatureFeuille::Composition || donnees.nature == NatureFeuille::OrdreDeDepart
        || donnees.nature == NatureFeuille::Journee;
}

// The column of the rider lines that gives way when a line is too wide: the name (second on a
// composition sheet, third on the others).
int colonne_nom(const DonneesFeuille& donnees) {
    return donnees.nature == NatureFeuille::Composition ? 1 : 2;
}

// Lays the pages out, keeping the pen's line position and the line counter across pages.
class MiseEnPage {
public:
    MiseEnPage(CanevasImpression& canevas, const DonneesFeuille& donnees)
        : canevas_(canevas), donnees_(donnees), colonne_nom_(colonne_nom(donnees)) {}

    void imprimer() {
        premiere_page();
        if (classement_par_categorie(donnees_)) {
            for (qsizetype k = 1; k < donnees_.liste_categories_genres.size(); ++k)
                page_categorie(donnees_.liste_categories_genres.at(k));
        }
        canevas_.couleur_police(Couleur::Noir);
        canevas_.fin_document();
    }

private:
    void premiere_page() {
        canevas_.couleur_police(Couleur::Noir);
        canevas_.debut_document();

        canevas_.taille_police(taille_lignes);
        mesurer_h10();
        placer_colonnes();
        // Kept as a real number: the counter is compared with it, not with its integer part.
        capacite_page_ = double(canevas_.hauteur_page()) / h10_ - 2;

        canevas_.taille_police(taille_titre);
        const int h15 = canevas_.hauteur_texte(texte_mesure);
        ecrire_centre(y_nom_course, donnees_.nom_course);
        ecrire_centre(y_nom_course + 2 * h15, titre_feuille(donnees_));

        y_ = y_nom_course + 3 * h15;
        // The best-lap lines, one under the other, then one blank line.
        if (const QStringList meilleurs_tours = lignes_meilleurs_tours(donnees_); !meilleurs_tours.isEmpty()) {
            canevas_.couleur_police(Couleur::Bleu);
            canevas_.taille_police(taille_lignes);
            for (const QString& ligne : meilleurs_tours) {
                ecrire_centre(y_, ligne);
                y_ += h10_;
            }
            y_ += h10_;
        }

        canevas_.taille_police(taille_lignes);
        y_ += 2 * h10_;
        compteur_lignes_ = compteur_debut_premiere_page;
        if (donnees_.pilotes == nullptr)
            return;
        const TableauPilotes& pilotes = *donnees_.pilotes;
        for (int rang = 1; rang <= pilotes.nbre_pilotes(); ++rang) {
            const Pilote& pilote = pilotes[rang];
            ligne_pilote(cellules_premiere_page(rang, pilote));
        }
    }

    QStringList cellules_premiere_page(int rang, const Pilote& pilote) const {
        if (donnees_.nature == NatureFeuille::OrdreDeDepart)
            return cellules_ligne_ordre_depart(rang, pilote);
        if (donnees_.nature == NatureFeuille::Composition)
            return cellules_ligne_composition(pilote);
        if (donnees_.nature == NatureFeuille::Journee)
            return cellules_ligne_journee(pilote);
        return cellules_ligne_classement(pilote.position, pilote, points_manche_feuille(donnees_, rang));
    }

    // The x and width of each column, from its widest cell over every rider line of the sheet
    // (the category pages number their lines from 1: no more than the rows). The name column
    // gives way when the line would pass the right margin.
    void placer_colonnes() {
        // Every line of a sheet has as many cells.
        const auto nbre = std::size_t(cellules_premiere_page(1, Pilote{}).size());
        std::vector<int> largeurs(nbre, 0);
        const auto mesurer = [&](const QStringList& cellules) {
            for (std::size_t c = 0; c < nbre && c < std::size_t(cellules.size()); ++c)
                largeurs[c] = std::max(largeurs[c], canevas_.largeur_texte(cellules.at(qsizetype(c))));
        };
        if (donnees_.pilotes != nullptr) {
            const TableauPilotes& pilotes = *donnees_.pilotes;
            for (int rang = 1; rang <= pilotes.nbre_pilotes(); ++rang) {
                mesurer(cellules_premiere_page(rang, pilotes[rang]));
                if (classement_par_categorie(donnees_))
                    largeurs[0] = std::max(largeurs[0], canevas_.largeur_texte(QString::number(rang)));
            }
        }
        const int ecart = canevas_.largeur_texte(texte_ecart_colonnes);
        const int limite = canevas_.largeur_page() - x_lignes_pilotes;
        int autres = 0;
        for (std::size_t c = 0; c < nbre; ++c) {
            if (largeurs[c] > 0 && c != std::size_t(colonne_nom_))
                autres += largeurs[c] + ecart;
        }
        const int place = limite - x_lignes_pilotes - autres;
        largeurs[colonne_nom_] = std::max(0, std::min(largeurs[colonne_nom_], place));

        x_colonnes_.assign(nbre, x_lignes_pilotes);
        largeurs_colonnes_ = largeurs;
        int x = x_lignes_pilotes;
        for (std::size_t c = 0; c < nbre; ++c) {
            x_colonnes_[c] = x;
            if (largeurs[c] > 0)
                x += largeurs[c] + ecart;
        }
    }

    void page_categorie(const QString& element) {
        canevas_.nouvelle_page();
        canevas_.couleur_police(Couleur::Noir);
        canevas_.taille_police(taille_titre);
        const int h15 = canevas_.hauteur_texte(texte_mesure);
        ecrire_centre(y_nom_course, donnees_.nom_course);
        ecrire_centre(y_nom_course + 2 * h15, titre_page_categorie(donnees_, element));

        y_ = y_nom_course + 5 * h15;
        compteur_lignes_ = compteur_debut_page_categorie;
        int numero = 0;
        if (donnees_.pilotes == nullptr)
            return;
        const TableauPilotes& pilotes = *donnees_.pilotes;
        for (int rang = 1; rang <= pilotes.nbre_pilotes(); ++rang) {
            canevas_.taille_police(taille_lignes);
            mesurer_h10();
            const Pilote& pilote = pilotes[rang];
            if (pilote.categorie == element || pilote.genre == element)
                ligne_pilote(cellules_ligne_classement(++numero, pilote, points_manche_feuille(donnees_, rang)));
        }
    }

    // One rider line in the colour of the counter's parity (odd red, even blue), then the
    // next line position, starting a new page once the counter passes the page's capacity.
    void ligne_pilote(const QStringList& cellules) {
        canevas_.couleur_police(compteur_lignes_ % 2 != 0 ? Couleur::Rouge : Couleur::Bleu);
        for (std::size_t c = 0; c < x_colonnes_.size() && c < std::size_t(cellules.size()); ++c) {
            QString texte = cellules.at(qsizetype(c));
            if (int(c) == colonne_nom_)
                texte = couper_texte(canevas_, texte, largeurs_colonnes_[c]);
            if (texte.isEmpty())
                continue;
            // The first column is a number (a position, or a composition's bib), aligned on its
            // right.
            const int x = c == 0 ? x_colonnes_[c] + largeurs_colonnes_[c] - canevas_.largeur_texte(texte) : x_colonnes_[c];
            canevas_.ecrire(x, y_, texte);
        }
        y_ += h10_;
        ++compteur_lignes_;
        if (compteur_lignes_ > capacite_page_) {
            canevas_.nouvelle_page();
            compteur_lignes_ = 1;
            y_ = y_debut_page_suite;
        }
    }

    void mesurer_h10() {
        // A device reporting no text height would make the capacity infinite; one unit keeps
        // the pagination finite.
        h10_ = std::max(1, canevas_.hauteur_texte(texte_mesure));
    }

    void ecrire_centre(int y, const QString& texte) {
        canevas_.ecrire(x_centre(canevas_.largeur_page(), canevas_.largeur_texte(texte)), y, texte);
    }

    CanevasImpression& canevas_;
    const DonneesFeuille& donnees_;
    const int colonne_nom_;
    std::vector<int> x_colonnes_;
    std::vector<int> largeurs_colonnes_;
    int h10_ = 1;
    double capacite_page_ = 0;
    int compteur_lignes_ = 0;
    int y_ = 0;
};

} // namespace

QString titre_feuille(const DonneesFeuille& donnees) {
    if (donnees.nature == NatureFeuille::Provisoire)
        return QStringLiteral("Classement provisoire ") + donnees.nom_manche + suffixe_heure(donnees);
    if (donnees.nature == NatureFeuille::OrdreDeDepart)
        return QStringLiteral("Ordre de départ ") + donnees.nom_manche;
    if (donnees.nature == NatureFeuille::Composition)
        return QStringLiteral("Composition ") + donnees.nom_manche;
    if (donnees.nature == NatureFeuille::Journee)
        return QStringLiteral("Classement de la journée");
    return QStringLiteral("Classement Final ") + donnees.nom_manche;
}

QStringList lignes_meilleurs_tours(const DonneesFeuille& donnees) {
    if (liste_sans_temps(donnees))
        return {};
    if (donnees.type_course == TYPE_SPRINT)
        return {QStringLiteral("Meilleur Tour de la manche : ") + donnees.texte_meilleur_tour,
                QStringLiteral("Meilleur Tour Absolu : ") + donnees.texte_meilleur_tour_absolu};
    return {QStringLiteral("Meilleur Tour : ") + donnees.texte_meilleur_tour};
}

bool classement_par_categorie(const DonneesFeuille& donnees) {
    // A composition or a start order has no laps, positions or best laps to list by category.
    return donnees.type_course == TYPE_ENDURANCE && !liste_sans_temps(donnees);
}

QString titre_page_categorie(const DonneesFeuille& donnees, const QString& element) {
    if (donnees.nature == NatureFeuille::Provisoire)
        return QStringLiteral("Classement provisoire ") + element + suffixe_heure(donnees);
    return QStringLiteral("Classement ") + element;
}

QString texte_tours(qint32 nbre_tours) {
    return QString::number(nbre_tours) + (nbre_tours > 1 ? QStringLiteral(" Tours") : QStringLiteral(" Tour"));
}

QString texte_meilleur_tour_pilote(const Pilote& pilote) {
    if (pilote.nbre_tours < 1)
        return QString();
    return QStringLiteral("(MT: ") + conversion_temps(pilote.meilleur_tour) + QLatin1Char(')');
}

QStringList cellules_ligne_classement(int numero, const Pilote& pilote, std::optional<qint32> points_manche) {
    // The penalty, if any, in a column of its own at the end of the line.
    return {QString::number(numero),
            QStringLiteral("N° ") + QString::number(pilote.dossard),
            pilote.nom,
            texte_tours(pilote.nbre_tours),
            texte_meilleur_tour_pilote(pilote),
            points_manche ? texte_points(*points_manche) : QString(),
            texte_penalites(pilote.penalites)};
}

QStringList cellules_ligne_journee(const Pilote& pilote) {
    return {QString::number(pilote.position), QStringLiteral("N° ") + QString::number(pilote.dossard), pilote.nom,
            pilote.categorie, texte_points(pilote.points)};
}

QString texte_points(qint32 points) {
    // French takes the singular for 0 and 1, as for the laps.
    return QString::number(points) + (points > 1 ? QStringLiteral(" points") : QStringLiteral(" point"));
}

std::optional<qint32> points_manche_feuille(const DonneesFeuille& donnees, int rang) {
    if (donnees.nature == NatureFeuille::Provisoire || liste_sans_temps(donnees) || donnees.pilotes == nullptr
        || rang < 1
        || rang > donnees.pilotes->nbre_pilotes())
        return std::nullopt;
    return points_de_la_manche(*donnees.pilotes, rang);
}

QStringList cellules_ligne_composition(const Pilote& pilote) {
    return {QString::number(pilote.dossard), pilote.nom};
}

QStringList cellules_ligne_ordre_depart(int position, const Pilote& pilote) {
    return {QString::number(position), QStringLiteral("N° ") + QString::number(pilote.dossard), pilote.nom,
            pilote.machine.isEmpty() ? QString() : QStringLiteral("(") + pilote.machine + QLatin1Char(')')};
}

QString couper_texte(const CanevasImpression& canevas, const QString& texte, int largeur_max) {
    if (canevas.largeur_texte(texte) <= largeur_max)
        return texte;
    const auto tient = [&](qsizetype longueur) {
        return canevas.largeur_texte(texte.left(longueur) + points_suspension) <= largeur_max;
    };
    // Widths grow with the length: the longest that fits is searched by halves.
    qsizetype bas = 0;
    qsizetype haut = texte.size() - 1;
    if (!tient(0))
        return QString();
    while (bas < haut) {
        const qsizetype milieu = (bas + haut + 1) / 2;
        if (tient(milieu))
            bas = milieu;
        else
            haut = milieu - 1;
    }
    QString debut = texte.left(bas);
    // Never half a character outside the basic plane, nor spaces before the ellipsis.
    if (!debut.isEmpty() && debut.back().isHighSurrogate())
        debut.chop(1);
    while (!debut.isEmpty() && debut.back().isSpace())
        debut.chop(1);
    return debut + points_suspension;
}

int x_centre(int largeur_page, int largeur_texte) {
    const qint64 ecart = qint64(largeur_page) - largeur_texte;
    // Floor of the half, then an exact half goes to the even neighbour.
    qint64 moitie = ecart >= 0 ? ecart / 2 : -((-ecart + 1) / 2);
    const bool demi = (ecart % 2) != 0;
    if (demi && (moitie % 2) != 0)
        ++moitie;
    return static_cast<int>(moitie);
}

void imprimer_feuille(CanevasImpression& canevas, const DonneesFeuille& donnees) {
    MiseEnPage(canevas, donnees).imprimer();
}

QString nom_fichier_feuille(const QString& titre, const QString& extension) {
    static const QString interdits = QStringLiteral("\\/:*?\"<>|");
    QString nom = titre;
    for (QChar& c : nom) {
        if (c.category() == QChar::Other_Control || interdits.contains(c))
            c = QLatin1Char('-');
    }
    return nom + QLatin1Char('.') + extension;
}

QString nom_fichier_pdf(const QString& titre) {
    return nom_fichier_feuille(titre, QStringLiteral("pdf"));
}
