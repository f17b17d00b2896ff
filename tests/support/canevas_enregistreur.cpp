/*
 * Stands in for a printer: drawing calls change a small current state (size, colour, page, open or
 * not) and append a snapshot of it to one chronological record. Calls made in the wrong order are
 * noted as faults but still carried out and recorded, so a test sees the whole sequence. The query
 * methods recompute their answer from that record, each narrowing the previous one: writings, then
 * those of a page, then their texts or lines.
 */
#include "canevas_enregistreur.h"

#include "noyau/erreurs.h"

#include <algorithm>

CanevasEnregistreur::Appel CanevasEnregistreur::appel(Genre genre) const {
    Appel a;
    a.genre = genre;
    a.taille = taille_;
    a.couleur = couleur_;
    a.page = page_;
    return a;
}

void CanevasEnregistreur::debut_document() {
    // Thrown before any state changes or anything is recorded, so a refused start does not count
    // in nbre_documents.
    if (echec_au_debut)
        throw ErreurImpression(*echec_au_debut);
    if (ouvert_)
        fautes << QStringLiteral("debut_document dans un document ouvert");
    ouvert_ = true;
    termine_ = false;
    // Numbering restarts with each document while the record keeps growing, so after two documents
    // ecritures_page(1) returns the first pages of both.
    page_ = 1;
    appels.push_back(appel(Genre::Debut));
}

void CanevasEnregistreur::nouvelle_page() {
    if (!ouvert_)
        fautes << QStringLiteral("nouvelle_page hors document");
    ++page_;
    appels.push_back(appel(Genre::NouvellePage));
}

void CanevasEnregistreur::fin_document() {
    if (!ouvert_)
        fautes << QStringLiteral("fin_document hors document");
    ouvert_ = false;
    termine_ = true;
    appels.push_back(appel(Genre::Fin));
}

int CanevasEnregistreur::largeur_texte(const QString& texte) const {
    // Counts UTF-16 units, not glyphs: with the default factor, "Quad" at 15 points gives 4 * 15 *
    // 1 = 60.
    return static_cast<int>(texte.size()) * taille_ * largeur_par_point_et_caractere;
}

int CanevasEnregistreur::hauteur_texte(const QString&) const {
    return taille_ * hauteur_par_point;
}

void CanevasEnregistreur::ecrire(int x, int y, const QString& texte) {
    if (!ouvert_)
        fautes << QStringLiteral("ecrire hors document : ") + texte;
    Appel a = appel(Genre::Ecriture);
    a.x = x;
    a.y = y;
    a.texte = texte;
    appels.push_back(a);
}

void CanevasEnregistreur::taille_police(int points) {
    // Set before the snapshot is taken, so the recorded call carries the new size.
    taille_ = points;
    appels.push_back(appel(Genre::Taille));
}

void CanevasEnregistreur::couleur_police(Couleur couleur) {
    couleur_ = couleur;
    appels.push_back(appel(Genre::Couleur));
}

std::vector<CanevasEnregistreur::Ecriture> CanevasEnregistreur::ecritures() const {
    std::vector<Ecriture> resultat;
    for (const Appel& a : appels)
        if (a.genre == Genre::Ecriture)
            resultat.push_back({a.page, a.x, a.y, a.texte, a.taille, a.couleur});
    return resultat;
}

std::vector<CanevasEnregistreur::Ecriture> CanevasEnregistreur::ecritures_page(int page) const {
    std::vector<Ecriture> resultat;
    for (const Ecriture& e : ecritures())
        if (e.page == page)
            resultat.push_back(e);
    return resultat;
}

QStringList CanevasEnregistreur::textes() const {
    QStringList resultat;
    for (const Ecriture& e : ecritures())
        resultat << e.texte;
    return resultat;
}

QStringList CanevasEnregistreur::textes_page(int page) const {
    QStringList resultat;
    for (const Ecriture& e : ecritures_page(page))
        resultat << e.texte;
    return resultat;
}

QStringList CanevasEnregistreur::lignes_page(int page) const {
    std::vector<int> ordonnees;
    std::vector<std::vector<Ecriture>> lignes;
    for (const Ecriture& e : ecritures_page(page)) {
        // Both vectors share indexes: ordonnees[i] is the y of lignes[i]. Only an exactly equal y
        // joins a line, so writings at y 100, 200, 100 give two lines, the first holding two
        // texts.
        const auto it = std::find(ordonnees.begin(), ordonnees.end(), e.y);
        if (it == ordonnees.end()) {
            ordonnees.push_back(e.y);
            lignes.push_back({e});
        } else {
            lignes[std::size_t(it - ordonnees.begin())].push_back(e);
        }
    }
    QStringList resultat;
    for (std::vector<Ecriture>& ligne : lignes) {
        // Stable, so writings at the same x keep the order they were made in.
        std::stable_sort(ligne.begin(), ligne.end(), [](const Ecriture& a, const Ecriture& b) { return a.x < b.x; });
        QStringList textes;
        for (const Ecriture& e : ligne)
            textes << e.texte;
        resultat << textes.join(QLatin1Char(' '));
    }
    return resultat;
}

int CanevasEnregistreur::nbre_documents() const {
    int nbre = 0;
    for (const Appel& a : appels)
        if (a.genre == Genre::Debut)
            ++nbre;
    return nbre;
}
