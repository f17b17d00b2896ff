#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The transponders of a race: which bib each transponder read at the line stands for. The file
// "Transpondeurs.txt" of the race's working directory holds one line per transponder,
// "transponder;bib" (the transponder a decimal number from 1 to 4294967295, the bib an integer
// as the entrants files hold it), sorted by transponder when the program writes it.
inline const QString NOM_FICHIER_TRANSPONDEURS = QStringLiteral("Transpondeurs.txt");

// Transponder -> bib. A transponder stands for one bib; a bib may have several transponders
// (a rider with a spare).
class TableTranspondeurs {
public:
    // The bib of `transpondeur`, or nothing when the table does not know it.
    std::optional<qint32> dossard(quint32 transpondeur) const;
    // Every (transponder, bib), sorted by transponder.
    QList<QPair<quint32, qint32>> lignes() const;
    // Gives `transpondeur` (never 0) the bib `dossard`, replacing the bib it had.
    void definir(quint32 transpondeur, qint32 dossard);
    void retirer(quint32 transpondeur);
    bool vide() const { return dossards_.isEmpty(); }
    int taille() const { return int(dossards_.size()); }

    bool operator==(const TableTranspondeurs&) const = default;

private:
    QMap<quint32, qint32> dossards_;
};

// A transponder number as a cell or a file holds it: digits only (spaces around them allowed),
// from 1 to 4294967295; nothing otherwise.
std::optional<quint32> convertir_transpondeur(const QString& texte);

// Reads the lines of a transponders file named `nom` into `table`, and returns every fault, one
// message per faulty line in file order (the file, the line and what is wrong): a line that is
// not "transponder;bib", a transponder that is not a number from 1 to 4294967295, a bib that is
// not an integer, a transponder already given by an earlier line (both lines named). Blank lines
// are skipped. A faulty line adds nothing to the table. `numeros`, when given, receives the line
// (from 1) of each transponder added.
QStringList analyse_transpondeurs(const QString& nom, const QStringList& lignes, TableTranspondeurs& table,
                                  QHash<quint32, int>* numeros = nullptr);

// The transponders typed in a table, one row (transponder, bib) of texts each, rows counted from
// 1: the table they make. A row that cannot be saved throws ErreurFormat, saying which row, why
// and what to do: an empty cell, a transponder that is not a number from 1 to 4294967295, a bib
// that is not an integer, a transponder of two rows (both named).
TableTranspondeurs table_saisie_transpondeurs(const QList<QPair<QString, QString>>& rangees);

// The transponders file `chemin`, read as every race file is read. Throws ErreurFichier (the file
// cannot be read: "Fichier introuvable" when it does not exist), and ErreurFormat with the first
// fault of analyse_transpondeurs or of its characters: the race never runs on a file that could
// send one transponder's passages to two riders.
TableTranspondeurs lire_transpondeurs(const QString& chemin);

// Replaces the file `chemin` with `table`, whole and atomically, one line per transponder in
// transponder order. Throws ErreurFichier.
void ecrire_transpondeurs(const QString& chemin, const TableTranspondeurs& table);

// The transponders file of the working directory `repertoire_travail` (which ends with its
// separator).
QString chemin_transpondeurs(const QString& repertoire_travail);
