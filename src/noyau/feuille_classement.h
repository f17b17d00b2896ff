#pragma once

#include "canevas_impression.h"
#include "pilotes.h"

#include <QString>
#include <QStringList>

// The printed ranking sheet of a heat: the final ranking, a provisional ranking during the
// heat, the rider list of a composed heat, or a heat's start order; for an endurance race, one
// more page per category and per genre. Laid out against CanevasImpression in device units.

// What a print job reads from the race window; nothing in it is changed by the print.
struct DonneesFeuille {
    QString nom_course;
    QString nom_manche;                 // the heat's name, or the composed file's name
    QString type_course;                // "Sprint", "Endurance" or any other text
    QString texte_meilleur_tour;
    QString texte_meilleur_tour_absolu;
    QString heure;                      // time of day "HH:mm:ss", used by provisional titles
    bool impression_composition = false;
    bool impression_provisoire = false;
    bool impression_ordre_depart = false; // rows printed as start positions 1, 2, …
    const TableauPilotes* pilotes = nullptr; // rows printed in their current order
    QStringList liste_categories_genres;     // element 0 empty and not printed
};

// Rider lines are written at this x; continuation pages start their lines at this y.
inline constexpr int x_lignes_pilotes = 200;
inline constexpr int y_debut_page_suite = 200;

// Title of the first page: "Composition <heat>", "Ordre de départ <heat>", "Classement Final
// <heat>", or, for a provisional print (whatever the other flags), "Classement provisoire
// <heat> à <time>".
QString titre_feuille(const DonneesFeuille& donnees);

// The best-lap lines under the title of a ranking: for a sprint race "Meilleur Tour de la
// manche : <heat's best lap>" then "Meilleur Tour Absolu : <absolute best lap>", for any other
// race "Meilleur Tour : <heat's best lap>"; none for a composition or a start order.
QStringList lignes_meilleurs_tours(const DonneesFeuille& donnees);

// The ranking is also given category by category and genre by genre, one page each for the
// elements 1 onwards of liste_categories_genres: an endurance race's ranking (not its
// composition or start order).
bool classement_par_categorie(const DonneesFeuille& donnees);

// Title of the page of a category or genre: "Classement <element>", or
// "Classement provisoire <element> à <time>".
QString titre_page_categorie(const DonneesFeuille& donnees, const QString& element);

// A ranking line: number, four spaces, "N° ", bib, space, name, two spaces, laps,
// " Tours  (MT: ", best lap, ")". `numero` is the position, or the rank within a category.
QString texte_ligne_classement(int numero, const Pilote& pilote);

// A composition line: bib, three spaces, name.
QString texte_ligne_composition(const Pilote& pilote);

// A start-order line: start position, four spaces, "N° ", bib, space, name, and when the
// rider has one, two spaces and the machine in brackets.
QString texte_ligne_ordre_depart(int position, const Pilote& pilote);

// Left x of a line centred on the page: (page width - text width) / 2, rounded to the
// nearest integer, halves to the even one.
int x_centre(int largeur_page, int largeur_texte);

// The whole print job: begins the document, writes every page and ends the document.
// Errors of the canvas (ErreurImpression) pass through; the caller clears its print flags
// only after a print that completed.
void imprimer_feuille(CanevasImpression& canevas, const DonneesFeuille& donnees);

// File name of a copy of a sheet: the title + "." + `extension`, with every character that a
// file name cannot hold (\ / : * ? " < > | and control characters) replaced by '-'. The PDF
// copy and the results files of a heat share the title's name this way.
QString nom_fichier_feuille(const QString& titre, const QString& extension);

// File name of a PDF copy of a sheet: nom_fichier_feuille(titre, "pdf").
QString nom_fichier_pdf(const QString& titre);
