#pragma once

#include "pilotes.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The draw of the groups of a sprint race: the riders of each discipline and category key
// dealt into groups from a shuffle that depends on nothing but the draw number, so that the
// same entrants, options and number give the same groups on every machine.

// The generator of a draw: SplitMix64 seeded with the draw number, a sequence fixed by its
// definition (not by a library's implementation).
class GenerateurTirage {
public:
    explicit GenerateurTirage(quint32 numero) : etat_(numero) {}

    // The next 64 bits of the sequence.
    quint64 suivant();
    // A number from 0 to borne - 1 (borne at least 1), each equally likely: draws that would
    // favour the low numbers are thrown away and drawn again.
    quint32 inferieur_a(quint32 borne);

private:
    quint64 etat_;
};

// Shuffles `elements` in place: Fisher–Yates, from the last element down, each swapped with
// one drawn among those not yet placed.
template <class T>
void melanger(QList<T>& elements, GenerateurTirage& generateur) {
    for (qsizetype i = elements.size() - 1; i > 0; --i) {
        const qsizetype j = generateur.inferieur_a(quint32(i + 1));
        if (j != i)
            elements.swapItemsAt(i, j);
    }
}

// The sizes of the groups of `nbre_pilotes` riders with at most `maxi` per group: as few
// groups as that allows, sizes differing by at most one, the larger ones first (19 riders, 8 at
// most: 7, 6, 6). No group for no rider; `maxi` is at least 1.
QList<int> tailles_groupes(int nbre_pilotes, int maxi);

// The letter of group `i` (from 0): A to Z, then AA, AB, … as spreadsheet columns are named.
QString lettre_groupe(int i);

// The options of a draw, as the categories window gives them: the two mixing options, the
// largest group, the largest quarter-final, semi-final and final, the number of qualifying
// heats and the last-chance heat.
struct OptionsTirage {
    bool melange_categories = false;
    bool melange_sexes = false;
    int pilotes_par_groupe = 8;
    int pilotes_quart = 10;
    int pilotes_demi = 12;
    int pilotes_finale = 15;
    int manches_qualificatives = 3;
    bool repechage = false;
    // The start order of the second heat: the reverse of the first heat's finish, or a new draw;
    // of the third: the order of the points after two heats, or a new draw.
    bool manche2_inverse = true;
    bool manche3_points = true;
};

// The counts of the options as typed in the categories window.
struct TextesOptionsTirage {
    QString pilotes_par_groupe;
    QString pilotes_quart;
    QString pilotes_demi;
    QString pilotes_finale;
    QString manches_qualificatives;
};

// `options` with the counts read from `textes`: each rider count a whole number from 1 to 999,
// the qualifying heats from 1 to 3. Throws ErreurFormat naming the first bad field, what it
// holds and what it must hold; nothing is read then.
OptionsTirage lire_options_tirage(const TextesOptionsTirage& textes, OptionsTirage options);

// A group drawn: its discipline, category key and letter, and its riders in their drawn order.
struct GroupeTire {
    QString discipline;
    QString cle;
    QString lettre;
    QList<Pilote> pilotes;
    bool operator==(const GroupeTire&) const = default;
};

// The draw of `engages` (rows of an entrants file, in file order): every discipline in order of
// first appearance, and in each every category key (cle_categorie under the two options) in
// order of first appearance by increasing bib, apart. The riders of a key, in increasing bib
// order, are shuffled by one generator seeded with `numero` and consumed in that order of
// disciplines and keys, then dealt round the key's groups (A gets the 1st, B the 2nd, …), which
// gives the sizes of tailles_groupes. A key of one rider is a group of one.
QList<GroupeTire> tirer_groupes(const QList<Pilote>& engages, const OptionsTirage& options, quint32 numero);

// The entrants file of a group: its discipline, key and letter, one space apart (spaces
// around and doubled dropped), made into a file name as the history files are.
QString nom_fichier_groupe(const GroupeTire& groupe);

// The names of the entrants files of the drawn groups, checked as ecrire_fichiers_groupes
// checks them (ErreurFormat), without writing anything.
QStringList noms_fichiers_groupes(const QString& repertoire, const QList<GroupeTire>& groupes);

// The entrants files of the drawn groups in the working directory `repertoire` (ending with its
// separator), one per group, named by nom_fichier_groupe: the riders in their drawn order, with
// no points. Every file is checked before any is written: two groups whose names meet in one
// file, a name that is the planning's, or a character that a race file cannot hold throws
// ErreurFormat and nothing is written. Each file is then written atomically. Returns the file
// names, in the order of the groups.
QStringList ecrire_fichiers_groupes(const QString& repertoire, const QList<GroupeTire>& groupes);
