#include "feuille_tirage.h"

#include "feuille_classement.h"
#include "planning.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Couleur = CanevasImpression::Couleur;

constexpr int y_nom_course = 80;
constexpr int taille_titre = 15;
constexpr int taille_lignes = 10;
// Headings start at the left margin; the right margin is as wide.
constexpr int marge = x_lignes_pilotes;

const QString texte_mesure = QStringLiteral("M");

// The columns of a rider line.
enum Colonne { Position, Dossard, Nom, Categorie, Genre, Machine, nbre_colonnes };
using Cellules = std::array<QString, nbre_colonnes>;

QString oui_non(bool oui) {
    return oui ? QStringLiteral("Oui") : QStringLiteral("Non");
}

QStringList lignes_options(const OptionsTirage& o) {
    return {
        QStringLiteral("Pilotes par groupe : %1").arg(o.pilotes_par_groupe),
        QStringLiteral("Pilotes pour le 1/4 de finale : %1").arg(o.pilotes_quart),
        QStringLiteral("Pilotes pour la 1/2 de finale : %1").arg(o.pilotes_demi),
        QStringLiteral("Pilotes pour la finale : %1").arg(o.pilotes_finale),
        QStringLiteral("Manches qualificatives : %1").arg(o.manches_qualificatives),
        QStringLiteral("Repéchage : ") + oui_non(o.repechage),
        QStringLiteral("Mélange des catégories : ") + oui_non(o.melange_categories),
        QStringLiteral("Mélange des sexes : ") + oui_non(o.melange_sexes),
        QStringLiteral("Départ de la 2ème manche : ")
            + (o.manche2_inverse ? QStringLiteral("Inverse 1ère Manche") : QStringLiteral("Aléatoire")),
        QStringLiteral("Départ de la 3ème manche : ")
            + (o.manche3_points ? QStringLiteral("Classement 1ère + 2ème") : QStringLiteral("Aléatoire")),
    };
}

QString titre_groupe(const GroupeFeuille& groupe) {
    const qsizetype nbre = groupe.pilotes.size();
    return QStringLiteral("Groupe %1 (%2 %3)")
        .arg(groupe.nom)
        .arg(nbre)
        .arg(nbre > 1 ? QStringLiteral("pilotes") : QStringLiteral("pilote"));
}

// A rider line's cells; `position` is empty for a rider out of the groups.
Cellules cellules(const Pilote& pilote, const QString& position) {
    return {position, QStringLiteral("N° ") + QString::number(pilote.dossard), pilote.nom,
            pilote.categorie, pilote.genre, pilote.machine};
}

// The largest width such that `largeurs`, each limited to it, add up to at most `place`: the
// widest give way first, down to a common width (the widest of all when they already fit).
int plafond_largeurs(std::vector<int> largeurs, int place) {
    std::sort(largeurs.begin(), largeurs.end());
    qint64 reste = place;
    qint64 restants = static_cast<qint64>(largeurs.size());
    for (const int largeur : largeurs) {
        if (largeur * restants > reste)
            return static_cast<int>(std::max<qint64>(0, reste / restants));
        reste -= largeur;
        --restants;
    }
    return largeurs.empty() ? 0 : largeurs.back();
}

// Lays the pages out, keeping the pen's line position across pages.
class MiseEnPageTirage {
public:
    MiseEnPageTirage(CanevasImpression& canevas, const DonneesTirage& donnees)
        : canevas_(canevas), donnees_(donnees) {}

    void imprimer() {
        canevas_.couleur_police(Couleur::Noir);
        canevas_.debut_document();

        canevas_.taille_police(taille_lignes);
        // A device reporting no text height would never fill a page; one unit keeps the
        // pagination finite.
        h10_ = std::max(1, canevas_.hauteur_texte(texte_mesure));
        // The room between two columns, which is also the indent of a block's lines under its
        // heading.
        ecart_ = canevas_.largeur_texte(texte_ecart_colonnes);
        x_lignes_ = marge + ecart_;
        limite_ = canevas_.largeur_page() - marge;
        placer_colonnes();

        entete();
        bloc_options();
        bloc_lignes(QStringLiteral("Étapes par catégorie"), donnees_.resumes);
        for (const GroupeFeuille& groupe : donnees_.groupes)
            bloc_groupe(groupe);
        bloc_non_places();
        bloc_planning();

        canevas_.couleur_police(Couleur::Noir);
        canevas_.fin_document();
    }

private:
    void entete() {
        canevas_.taille_police(taille_titre);
        const int h15 = canevas_.hauteur_texte(texte_mesure);
        ecrire_centre(y_nom_course, donnees_.nom_course);
        ecrire_centre(y_nom_course + 2 * h15, QStringLiteral("Tirage au sort"));

        canevas_.taille_police(taille_lignes);
        y_ = y_nom_course + 3 * h15;
        const QDateTime& date = donnees_.date;
        ligne_centree(QStringLiteral("Tirage du %1 à %2 — N° de tirage %3")
                          .arg(date.toString(QStringLiteral("dd/MM/yyyy")),
                               date.toString(QStringLiteral("HH:mm")), QString::number(donnees_.numero)));
        ligne_centree(QStringLiteral("Pour refaire ce tirage, tapez le numéro %1 dans « N° de tirage ».")
                          .arg(donnees_.numero));
    }

    void bloc_options() {
        bloc_lignes(QStringLiteral("Options"), lignes_options(donnees_.options));
    }

    // A heading and its lines, nothing when there is no line.
    void bloc_lignes(const QString& titre, const QStringList& lignes) {
        if (lignes.isEmpty())
            return;
        titre_bloc(titre, true);
        for (const QString& ligne : lignes) {
            reserver_ligne();
            ecrire_coupe(x_lignes_, ligne);
            avancer();
        }
    }

    void bloc_groupe(const GroupeFeuille& groupe) {
        titre_bloc(titre_groupe(groupe), !groupe.pilotes.isEmpty());
        for (qsizetype i = 0; i < groupe.pilotes.size(); ++i)
            ligne_pilote(cellules(groupe.pilotes.at(i), QString::number(i + 1)));
    }

    void bloc_non_places() {
        if (donnees_.non_places.isEmpty())
            return;
        titre_bloc(QStringLiteral("Pilotes non placés"), true);
        for (const Pilote& pilote : donnees_.non_places)
            ligne_pilote(cellules(pilote, QString()));
    }

    // The heats of the planning by their names, numbered from 1 in running order, the numbers
    // aligned on their right, the names on their left.
    void bloc_planning() {
        const QStringList planning = noms_manches_planning(donnees_.planning);
        if (planning.isEmpty())
            return;
        titre_bloc(QStringLiteral("Ordre des manches"), true);
        int largeur_numeros = 0;
        for (qsizetype n = 1; n <= planning.size(); ++n)
            largeur_numeros = std::max(largeur_numeros, canevas_.largeur_texte(QString::number(n)));
        const int x_texte = x_lignes_ + largeur_numeros + ecart_;
        for (qsizetype n = 1; n <= planning.size(); ++n) {
            reserver_ligne();
            const QString numero = QString::number(n);
            ecrire_coupe(x_lignes_ + largeur_numeros - canevas_.largeur_texte(numero), numero);
            ecrire_coupe(x_texte, planning.at(n - 1));
            avancer();
        }
    }

    // The x of each rider column, from the widest cell of that column among all the rider
    // lines of the sheet (groups and riders not placed alike), so that every line of the sheet
    // shares them. When a line would pass the right margin, the text columns give way, the
    // widest first, and their cells are cut; the position and bib stay whole.
    void placer_colonnes() {
        std::array<int, nbre_colonnes> largeurs{};
        const auto mesurer = [&](const Cellules& ligne) {
            for (int c = 0; c < nbre_colonnes; ++c)
                largeurs[c] = std::max(largeurs[c], canevas_.largeur_texte(ligne[c]));
        };
        for (const GroupeFeuille& groupe : donnees_.groupes)
            for (qsizetype i = 0; i < groupe.pilotes.size(); ++i)
                mesurer(cellules(groupe.pilotes.at(i), QString::number(i + 1)));
        for (const Pilote& pilote : donnees_.non_places)
            mesurer(cellules(pilote, QString()));

        const auto nbre_remplies = std::count_if(largeurs.begin(), largeurs.end(), [](int l) { return l > 0; });
        const int ecarts = ecart_ * static_cast<int>(std::max<qsizetype>(0, nbre_remplies - 1));
        const int place = limite_ - x_lignes_ - ecarts - largeurs[Position] - largeurs[Dossard];
        const int plafond = plafond_largeurs({largeurs[Nom], largeurs[Categorie], largeurs[Genre], largeurs[Machine]},
                                             place);
        for (int c = Nom; c < nbre_colonnes; ++c)
            largeurs[c] = std::min(largeurs[c], plafond);

        int x = x_lignes_;
        for (int c = 0; c < nbre_colonnes; ++c) {
            x_colonnes_[c] = x;
            largeurs_colonnes_[c] = largeurs[c];
            if (largeurs[c] > 0)
                x += largeurs[c] + ecart_;
        }
    }

    void ligne_pilote(const Cellules& ligne) {
        reserver_ligne();
        for (int c = 0; c < nbre_colonnes; ++c) {
            const int largeur = std::min(largeurs_colonnes_[c], limite_ - x_colonnes_[c]);
            const QString texte = couper_texte(canevas_, ligne[c], largeur);
            // The position is a number, aligned on its right.
            const int x = c == Position ? x_colonnes_[c] + largeurs_colonnes_[c] - canevas_.largeur_texte(texte)
                                        : x_colonnes_[c];
            if (!texte.isEmpty())
                canevas_.ecrire(x, y_, texte);
        }
        avancer();
    }

    // A block's heading, in blue after a blank line. It never ends a page: when it and the
    // block's first line would not both fit, they go to a new page, whose top takes no blank.
    void titre_bloc(const QString& titre, bool suivi) {
        const int hauteur = (suivi ? 2 : 1) * h10_;
        if (!haut_de_page_) {
            if (y_ + h10_ + hauteur > canevas_.hauteur_page())
                nouvelle_page();
            else
                y_ += h10_;
        }
        canevas_.couleur_police(Couleur::Bleu);
        ecrire_coupe(marge, titre);
        canevas_.couleur_police(Couleur::Noir);
        avancer();
    }

    // A new page when the next line would pass the page's bottom. At the top of a page the
    // line is written whatever the page's height, so that the pages never run on.
    void reserver_ligne() {
        if (!haut_de_page_ && y_ + h10_ > canevas_.hauteur_page())
            nouvelle_page();
    }

    void nouvelle_page() {
        canevas_.nouvelle_page();
        y_ = y_debut_page_suite;
        haut_de_page_ = true;
    }

    void avancer() {
        y_ += h10_;
        haut_de_page_ = false;
    }

    void ligne_centree(const QString& texte) {
        reserver_ligne();
        ecrire_centre(y_, texte);
        avancer();
    }

    // A centred text is as far from both edges: it is cut only when wider than the page.
    void ecrire_centre(int y, const QString& texte) {
        const QString ligne = couper_texte(canevas_, texte, canevas_.largeur_page());
        if (!ligne.isEmpty())
            canevas_.ecrire(x_centre(canevas_.largeur_page(), canevas_.largeur_texte(ligne)), y, ligne);
    }

    // `texte` at x on the current line, cut at the right margin.
    void ecrire_coupe(int x, const QString& texte) {
        const QString ligne = couper_texte(canevas_, texte, limite_ - x);
        if (!ligne.isEmpty())
            canevas_.ecrire(x, y_, ligne);
    }

    CanevasImpression& canevas_;
    const DonneesTirage& donnees_;
    int h10_ = 1;
    int ecart_ = 0;
    int x_lignes_ = 0;
    int limite_ = 0;     // the right margin's x
    int y_ = 0;
    bool haut_de_page_ = false;
    std::array<int, nbre_colonnes> x_colonnes_{};
    std::array<int, nbre_colonnes> largeurs_colonnes_{};
};

} // namespace

QString titre_feuille_tirage(const DonneesTirage& donnees) {
    return QStringLiteral("Tirage au sort ") + donnees.nom_course;
}

void imprimer_feuille_tirage(CanevasImpression& canevas, const DonneesTirage& donnees) {
    MiseEnPageTirage(canevas, donnees).imprimer();
}
