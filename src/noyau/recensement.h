#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <map>

// What the configuration window reads from an entrants file, and the census of one discipline
// by category that the categories and groups window shows.
//
// The riders are kept by bib value in an ordered map: memory follows the number of riders,
// whatever the bib numbers are, and the census visits them in increasing bib order.

// Fields 1 to 6 of the last entrants line of a bib (the machine empty when the line has no
// sixth field).
struct FicheEngage {
    QString dossard; // the bib exactly as written, leading zeros included
    QString discipline;
    QString categorie;
    QString genre;
    QString nom;
    QString machine{};
    bool operator==(const FicheEngage&) const = default;
};

// The entrants analysis of the configuration window.
struct AnalyseEngages {
    // One entry per bib value, holding the fields of the last line of that bib.
    std::map<qint32, FicheEngage> fiches;
    // Largest bib value of the file, 0 when it has no rider.
    qint32 plus_grand_dossard() const { return fiches.empty() ? 0 : fiches.rbegin()->first; }
    // The listing: one line per rider line of the file, in file order.
    QStringList listing;
    // Element 0 is empty; then each distinct discipline once, in order of first appearance,
    // the empty text included (as a discipline of its own, from element 1).
    QStringList liste_disciplines{QString()};

    int nbre_disciplines() const { return static_cast<int>(liste_disciplines.size()) - 1; }
};

// A bib of the configuration window: a non-empty run of the digits 0 to 9 whose value fits in
// a signed 32-bit integer (any number of leading zeros). Throws ErreurConversion otherwise,
// even for a sign or spaces that convertir_entier would accept.
qint32 convertir_dossard(const QString& texte);

// A listing line: bib, discipline, category, genre and name joined by two spaces each.
QString ligne_listing_configuration(const FicheEngage& fiche);

// Reads an entrants file for the configuration window. Only fields 1 to 5 are used; a line
// may have fewer fields (the missing ones are empty) or more (ignored). Lines that are empty
// or only spaces are skipped. Every line of the file is checked before anything is kept: a bad
// bib, or a character that a race file cannot hold, throws ErreurFormat naming the file and
// the line, and nothing is listed. A file that does not exist (or an empty path) gives an empty
// analysis without error; a file that cannot be read (a folder, access refused) throws
// ErreurFichier.
AnalyseEngages analyser_engages(const QString& chemin);

// The census of one discipline: its riders counted by category key.
struct Recensement {
    QString discipline;
    int nbre_pilotes_discipline = 0;
    // Element 0 empty, then the category keys in order of first appearance.
    QStringList liste_categories{QString()};
    // Same index as liste_categories (element 0 is 0).
    QList<int> nbre_pilotes_categorie{0};
    // Row j holds the rider lines of category j in increasing bib order; row 0 is empty.
    QList<QStringList> pilotes_par_categorie{QStringList()};

    int nbre_categories() const { return static_cast<int>(liste_categories.size()) - 1; }
};

// Key under which a rider is counted, by the two mixing options ("Oui" is true):
// neither: category, one space, genre; categories mixed: genre; sexes mixed: category;
// both: "Une seule catégorie " (with its final space).
QString cle_categorie(const FicheEngage& fiche, bool melange_categories, bool melange_sexes);

// The census of `discipline` (compared exactly) over the riders of the analysis whose bib is 1
// or more, in increasing bib order. Keys are compared exactly, case included.
Recensement recherche_categorie(const AnalyseEngages& analyse, const QString& discipline,
                                bool melange_categories, bool melange_sexes);

// The census text: "<n> Pilote(s) dans la discipline dont:", an empty line, then one line per
// category: key, two spaces, count and " Pilote" (exactly 1) or " Pilotes".
QStringList texte_recensement(const Recensement& recensement);

// The riders of category `categorie` (from 1): "Catégorie: <key>", an empty line, then its
// rider lines. Without such a category, only "Catégorie: " and the empty line.
QStringList texte_categorie(const Recensement& recensement, int categorie);
