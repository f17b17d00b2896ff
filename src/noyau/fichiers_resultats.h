#pragma once

#include "course.h"
#include "feuille_classement.h"
#include "temps.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The results of a heat as files for the club's web site, written beside the PDF copy of its
// ranking sheet and named after the same title: a page that any browser shows and prints
// (`<title>.html`) and a table for a spreadsheet (`<title>.csv`). Both are made from the data
// of the ranking sheet (DonneesFeuille), so that they say what the sheet says.
//
// Their columns, in this order: Pos., Dossard, Nom, Catégorie, Genre, Machine, Tours, Temps
// (the rider's cumulative race time), Meilleur tour, Points manche (what the heat gave him:
// points_manche_feuille), Total (his running total, as the entrants file now holds it) and
// Pénalité. Times are written as everywhere in the program (conversion_temps); a rider
// without a lap has neither a time nor a best lap (the cells are empty), as in the ranking on
// screen. Pos. is the rider's position in the heat, or his rank within the category or genre
// in the tables of one category or genre.

// The header of the tables: the column names above.
QStringList colonnes_resultats();

// The page: UTF-8, standalone (no script, no image, no style sheet or font from elsewhere;
// its style, print style included, is in the page). The race's name, the sheet's title, its
// best-lap lines (lignes_meilleurs_tours), then a table of every rider in the sheet's order,
// and, where the sheet has a page per category and genre (classement_par_categorie), one more
// table for each. Every text from the race is escaped: it shows as written, never as markup.
// Every element is closed, so that the page is well-formed XML too, for any tool to read.
QString page_resultats_html(const DonneesFeuille& donnees);

// The table: a header line then one line per rider, in the sheet's order; fields separated by
// ';', each line ended by CR LF, in Windows-1252 as every file of the race. A field holding
// ';', '"', CR or LF is put between '"', its '"' doubled. A character that Windows-1252
// cannot hold (the race's files never hold one, but the data may come from elsewhere) is
// written '?', and the whole text that held it is added to `textes_remplaces`, when given, so
// that the caller can say so: the page keeps every character.
QByteArray octets_resultats_csv(const DonneesFeuille& donnees, QStringList* textes_remplaces = nullptr);

// What ecrire_fichiers_resultats did.
struct FichiersResultats {
    // The files' names in the working directory (nom_fichier_feuille of the sheet's title).
    QString html;
    QString csv;
    // Why a file could not be written (the system's message, naming the file); empty when it
    // was written.
    QString erreur_html;
    QString erreur_csv;
    // The texts whose characters the CSV could not hold (see octets_resultats_csv).
    QStringList textes_remplaces;

    bool html_ecrit() const { return erreur_html.isEmpty(); }
    bool csv_ecrit() const { return erreur_csv.isEmpty(); }
};

// Writes the page and the table of `donnees` into `repertoire_travail` (ending with its
// separator, as the race's working directory is kept), each atomically: a file that was there
// stays whole until its new content is on disk. A file the system refuses does not stop the
// other one, and nothing is thrown for it: its error is in the result, for the caller to tell.
FichiersResultats ecrire_fichiers_resultats(const QString& repertoire_travail, const DonneesFeuille& donnees);

// A heat ended in the race being run, and its results files.
struct ResultatsManche {
    QString nom_manche;
    // The title of its final ranking ("Classement Final <heat>").
    QString titre;
    // The files' names in the working directory; empty for a file that could not be written.
    QString fichier_html;
    QString fichier_csv;
    // The heat's entrants file, as its end rewrote it with the totals (empty in a list kept by
    // an older version).
    QString fichier_engages;
    // The heat's best lap (TEMPS_SANS_TOUR: none) and its text ("Dossard N° 12 en …"), for the
    // absolute best lap of a resumed race.
    qint32 meilleur_tour = TEMPS_SANS_TOUR;
    QString texte_meilleur_tour;

    bool operator==(const ResultatsManche&) const = default;
};

// The heats ended in the race, kept in the working directory so that a resume lists them again:
// one line per heat, "heat name;title;html file;csv file;entrants file;best lap;best lap text"
// (a file that could not be written left empty, the best lap in hundredths, empty when the heat
// had none), in the order they ended. A line of the four first fields only (an older list) is
// read with neither entrants file nor best lap.
inline const QString NOM_LISTE_RESULTATS = QStringLiteral("Résultats des manches.txt");

// The list kept in `repertoire_travail`: none when the file is missing; a line of fewer than
// four fields is left out, a best lap that is not a time read as none. Throws ErreurFichier
// when the file cannot be read.
QList<ResultatsManche> lire_liste_resultats(const QString& repertoire_travail);

// Rewrites the list kept in `repertoire_travail`, atomically (an empty list, an empty file).
// Throws ErreurFichier or ErreurEncodage as reecrire_fichier does.
void enregistrer_liste_resultats(const QString& repertoire_travail, const QList<ResultatsManche>& liste);

// The absolute best lap of the race after the heats `manches`, in the order they ended, as each
// end of heat set it (maj_meilleur_tour_absolu: a strictly better lap replaces it, the heat's
// name before its text); `etat`'s heat best lap is left empty.
void meilleur_tour_absolu_des_manches(EtatCourse& etat, const QList<ResultatsManche>& manches);
