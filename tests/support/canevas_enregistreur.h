#pragma once

#include "noyau/canevas_impression.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A printer canvas for tests: fixed metrics, and every call recorded in order.
//
// Metrics (all adjustable): a page of 1000 x 6250 device units; a text is as high as ten
// times its font size (100 at 10 points, 150 at 15 points, so that the sheet's page capacity
// is 6250 / 100 - 2 = 60.5) and as wide as its font size times its number of characters
// (10 per character at 10 points).
class CanevasEnregistreur : public CanevasImpression {
public:
    enum class Genre { Debut, NouvellePage, Fin, Ecriture, Taille, Couleur };

    struct Appel {
        Genre genre = Genre::Debut;
        int x = 0;
        int y = 0;
        QString texte;
        int taille = 0;                      // font size in force (the new one for Taille)
        CanevasImpression::Couleur couleur = CanevasImpression::Couleur::Noir; // colour in force
        int page = 0;                         // page number from 1 (0 before the document)
    };

    // A writing, with the state in force when it was written.
    struct Ecriture {
        int page;
        int x;
        int y;
        QString texte;
        int taille;
        CanevasImpression::Couleur couleur;
    };

    int largeur_page_ = 1000;
    int hauteur_page_ = 6250;
    int hauteur_par_point = 10;
    int largeur_par_point_et_caractere = 1;

    // When set, debut_document throws ErreurImpression with this text (a printer that fails).
    std::optional<QString> echec_au_debut;

    std::vector<Appel> appels;
    // Calls that a real device would refuse (writing outside a document, two beginnings...).
    QStringList fautes;

    void debut_document() override;
    void nouvelle_page() override;
    void fin_document() override;
    int largeur_page() const override { return largeur_page_; }
    int hauteur_page() const override { return hauteur_page_; }
    int largeur_texte(const QString& texte) const override;
    int hauteur_texte(const QString& texte) const override;
    void ecrire(int x, int y, const QString& texte) override;
    void taille_police(int points) override;
    void couleur_police(Couleur couleur) override;

    // Views of the record.
    std::vector<Ecriture> ecritures() const;
    std::vector<Ecriture> ecritures_page(int page) const;
    QStringList textes() const;
    QStringList textes_page(int page) const;
    // The page's texts line by line: the writings at one y, from left to right, joined by one
    // space (a sheet writes a rider line one column at a time), lines in the order written.
    QStringList lignes_page(int page) const;
    int nbre_pages() const { return page_; }
    int nbre_documents() const;
    bool document_termine() const { return termine_; }
    int taille_courante() const { return taille_; }
    Couleur couleur_courante() const { return couleur_; }
    // The job set the colour to black before it began, and left it black when it ended.
    bool ouvert_et_ferme_en_noir() const {
        return appels.size() >= 2 && appels.front().genre == Genre::Couleur && appels.front().couleur == Couleur::Noir
            && appels[1].genre == Genre::Debut && appels.back().genre == Genre::Fin && appels.back().couleur == Couleur::Noir;
    }

private:
    Appel appel(Genre genre) const;

    int taille_ = 10;
    Couleur couleur_ = Couleur::Noir;
    int page_ = 0;
    bool ouvert_ = false;
    bool termine_ = false;
};
