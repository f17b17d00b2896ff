#pragma once

#include <QString>

// The small printer interface the ranking sheets are laid out against: a document of pages,
// the page size and text metrics in device units, text written at a position, and the
// font's size (points) and colour. The typeface is the device's default.
class CanevasImpression {
public:
    enum class Couleur { Noir, Bleu, Rouge };

    virtual ~CanevasImpression() = default;

    virtual void debut_document() = 0;
    virtual void nouvelle_page() = 0;
    virtual void fin_document() = 0;

    virtual int largeur_page() const = 0;
    virtual int hauteur_page() const = 0;
    virtual int largeur_texte(const QString& texte) const = 0;
    virtual int hauteur_texte(const QString& texte) const = 0;

    virtual void ecrire(int x, int y, const QString& texte) = 0;
    virtual void taille_police(int points) = 0;
    virtual void couleur_police(Couleur couleur) = 0;
};
