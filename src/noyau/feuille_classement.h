#pragma once

#include "canevas_impression.h"
#include "pilotes.h"

#include <QString>
#include <QStringList>

#include <optional>

// The printed ranking sheet of a heat: the final ranking, a provisional ranking during the
// heat, the rider list of a composed heat, or a heat's start order; for an endurance race, one
// more page per category and per genre. Laid out against CanevasImpression in device units.

// Which sheet is printed.
enum class NatureFeuille {
    // The heat's final ranking.
    Final,
    // The ranking of the running heat, its title dated (DonneesFeuille::heure).
    Provisoire,
    // The rider list of a composed file.
    Composition,
    // A heat's start order: rows printed as start positions 1, 2, …
    OrdreDeDepart,
    // The day's standings between heats (classement_journee.h): rows category after category,
    // `position` the rank within the category, `points` the running total.
    Journee,
};

// What a print job reads from the race window; nothing in it is changed by the print.
struct DonneesFeuille {
    QString nom_course;
    QString nom_manche;                 // the heat's name, or the composed file's name
    QString type_course;                // "Sprint", "Endurance" or any other text
    QString texte_meilleur_tour;
    QString texte_meilleur_tour_absolu;
    QString heure;                      // time of day "HH:mm:ss", used by provisional titles
    NatureFeuille nature = NatureFeuille::Final;
    const TableauPilotes* pilotes = nullptr; // rows printed in their current order
    QStringList liste_categories_genres;     // element 0 empty and not printed
};

// Rider lines start at this x (the right margin is as wide); continuation pages start their
// lines at this y.
inline constexpr int x_lignes_pilotes = 200;
inline constexpr int y_debut_page_suite = 200;
// The room between two columns of a rider line: the width of this text.
inline const QString texte_ecart_colonnes = QStringLiteral("MM");

// Title of the first page: "Composition <heat>", "Ordre de départ <heat>", "Classement de la
// journée", "Classement Final <heat>", or, for a provisional print, "Classement provisoire <heat> à
// <time>".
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

// The lap count as the sheets write it: "0 Tour", "1 Tour", "2 Tours" (French takes the
// singular for 0 and 1).
QString texte_tours(qint32 nbre_tours);

// The best lap of a ranking line, "(MT: <best lap>)", or empty for a rider without a lap (his
// best lap is a placeholder, not a time he rode).
QString texte_meilleur_tour_pilote(const Pilote& pilote);

// The cells of a rider line, one per column of the sheet; a cell may be empty. The sheet
// writes each column at one x for all its lines (see imprimer_feuille), so that names line up
// whatever the bib's length.
//
// A ranking line: number, "N° <bib>", name, laps (texte_tours), best lap
// (texte_meilleur_tour_pilote), the heat's points ("3 points", empty when not given) and the
// penalty. `numero` is the position, or the rank within a category.
QStringList cellules_ligne_classement(int numero, const Pilote& pilote,
                                      std::optional<qint32> points_manche = std::nullopt);
// A line of the day's standings: rank in the category, "N° <bib>", name, category and the
// running total ("12 points").
QStringList cellules_ligne_journee(const Pilote& pilote);
// "1 point", "12 points".
QString texte_points(qint32 points);

// The heat's points of the rider of row `rang` of the sheet: on a final ranking, whose rows are
// the heat's finishing order as its end scored them, points_de_la_manche; none on any other
// sheet.
std::optional<qint32> points_manche_feuille(const DonneesFeuille& donnees, int rang);
// A composition line: bib, name.
QStringList cellules_ligne_composition(const Pilote& pilote);
// A start-order line: start position, "N° <bib>", name, and the machine in brackets when the
// rider has one.
QStringList cellules_ligne_ordre_depart(int position, const Pilote& pilote);

// `texte` if it is at most `largeur_max` wide on `canevas`, else its longest beginning that
// fits with "…" after it (empty when not even "…" fits).
QString couper_texte(const CanevasImpression& canevas, const QString& texte, int largeur_max);

// Left x of a line centred on the page: (page width - text width) / 2, rounded to the
// nearest integer, halves to the even one.
int x_centre(int largeur_page, int largeur_texte);

// The whole print job: begins the document, writes every page and ends the document.
// A rider line is written cell by cell, each column at one x on every page of the sheet: the
// x of a column comes from its widest cell over all the sheet's lines, with the width of "MM"
// between two columns; a number column (the position, the bib of a composition) is aligned on
// its right, the others on their left. When a line would pass the right margin, the name
// column gives way and its longest names are cut with "…".
// Errors of the canvas (ErreurImpression) pass through; the caller clears its print flags
// only after a print that completed.
void imprimer_feuille(CanevasImpression& canevas, const DonneesFeuille& donnees);

// File name of a copy of a sheet: the title + "." + `extension`, with every character that a
// file name cannot hold (\ / : * ? " < > | and control characters) replaced by '-'. The PDF
// copy and the results files of a heat share the title's name this way.
QString nom_fichier_feuille(const QString& titre, const QString& extension);

// File name of a PDF copy of a sheet: nom_fichier_feuille(titre, "pdf").
QString nom_fichier_pdf(const QString& titre);
