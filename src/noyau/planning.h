#pragma once

#include "pilotes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The planning file of a race: one step per line, in running order, in the working
// directory. A heat line is "heat name;entrants file", optionally followed by the heat's
// start order (see OrdreDepart; fields after the third ignored); a computation line is
// "Calcul", "Calcul Quart" or "Calcul Repêchage" followed by the label, the output name, the
// two ranking files and the number of riders taken from each ranking file.
inline const QString NOM_FICHIER_PLANNING = QStringLiteral("Planning Courses.txt");

inline const QString TYPE_CALCUL = QStringLiteral("Calcul");
inline const QString TYPE_CALCUL_QUART = QStringLiteral("Calcul Quart");
// The riders that the counts leave out of each ranking file make up the output (a last-chance
// heat, or several with " en m").
inline const QString TYPE_CALCUL_REPECHAGE = QStringLiteral("Calcul Repêchage");

// Path of the planning file: the working directory text ends with its separator.
QString chemin_planning(const QString& repertoire_travail);

// The start order of a heat, given by the third field of its line:
// - Tirage ("Ordre du tirage"): the order of the entrants file, the drawn order of a group;
// - Inverse ("Ordre inverse"): the entrants file's order reversed (the file having been
//   rewritten in the previous heat's finishing order, the last finisher starts first);
// - Points ("Ordre des points"): the entrants file's order, which is the order of the points
//   once earlier heats have rewritten it;
// - NouveauTirage ("Tirage N", N from 0 to 4294967295): a new draw of the heat's riders from
//   the number N, whatever the file's order (see ordre_de_depart).
// Aucun: no third field, or a text that is none of these; the heat has no start order.
enum class OrdreDepart { Aucun, Tirage, Inverse, Points, NouveauTirage };

inline const QString ORDRE_DU_TIRAGE = QStringLiteral("Ordre du tirage");
inline const QString ORDRE_INVERSE = QStringLiteral("Ordre inverse");
inline const QString ORDRE_DES_POINTS = QStringLiteral("Ordre des points");
// "Tirage", one space, then the draw number in digits only.
inline const QString PREFIXE_NOUVEAU_TIRAGE = QStringLiteral("Tirage");

// A start order as read from a heat line's third field.
struct OrdreDepartLu {
    OrdreDepart ordre = OrdreDepart::Aucun;
    quint32 numero_tirage = 0; // the draw number of NouveauTirage, 0 otherwise
    bool operator==(const OrdreDepartLu&) const = default;
};

// The start order that `champ` gives, compared exactly once the spaces around it are dropped.
// Any other text gives Aucun, never an error: a third field that is not a start order keeps
// the meaning heat lines always had (the field ignored).
OrdreDepartLu lire_ordre_depart(const QString& champ);

// True when `champ` asks for a new draw ("Tirage" once the spaces around it are dropped) but
// is not "Tirage N" with N a whole number from 0 to 4294967295: such a heat has no start order.
bool tirage_mal_numerote(const QString& champ);

// The third field of a heat line for `ordre` (numero_tirage is used by NouveauTirage only);
// an empty text for Aucun. lire_ordre_depart reads it back as the same order and number.
QString champ_ordre_depart(OrdreDepart ordre, quint32 numero_tirage = 0);

// The riders of `fichier` (the rows of the heat's entrants file, in file order) in their start
// order: the file's order for Aucun, Tirage and Points, its reverse for Inverse; for
// NouveauTirage, sorted by increasing bib (riders of one bib kept in file order) and then
// shuffled by melanger over GenerateurTirage(numero_tirage), so that the same riders and
// number give the same order whatever the file's order.
QList<Pilote> ordre_de_depart(const QList<Pilote>& fichier, OrdreDepart ordre, quint32 numero_tirage = 0);

// A heat line: the heat's name (empty means the race ends there), its entrants file and its
// start order (Aucun when the line gives none).
struct LigneManche {
    QString nom_manche;
    QString fichier_engages;
    OrdreDepart ordre_depart = OrdreDepart::Aucun;
    quint32 numero_tirage = 0;
};

// A computation line. Today's form, "type;label;output;ranking 1;ranking 2;count", takes
// `count` riders from the top of each of the two ranking files. When that form cannot be read
// (fewer than six fields, or a sixth field that is not an integer), the line is read in its
// extended form, "type;label;output;ranking 1;…;ranking k;counts", k from 1, the counts last:
//   counts   = blocks [" en " heats]
//   blocks   = block (" puis " block)*
//   block    = n ("+" n)*
// with n a whole number written in digits alone. A single n is taken from every file; otherwise
// there is one n per file, in file order. The riders of a block are taken rank by rank (the
// 1st of each of its files in order, then the 2nd, …, a file giving at most its n), block after
// block; " en m" deals them into m heats in a snake (1, 2, …, m, m, …, 2, 1, 1, 2, …). So every
// line valid in today's form keeps its meaning, and the new lines were refused before.
//
// fichier_perdants is not read from the line: the composition sets it for "Calcul Quart"
// (output name + " Perdants"), and then fichier_composition carries the " Gagnants" suffix.
struct LigneCalcul {
    QString type_calcul;
    QString libelle;
    QString fichier_composition;
    // The ranking files, their counts and blocks (one of each per file, blocks numbered from 0
    // in order), and the number of heats the riders taken are dealt into.
    QStringList fichiers_classement;
    QList<qint32> quotas;
    QList<int> blocs;
    int nbre_manches = 1;
    QString fichier_perdants;
};

// A computation line of today's form: `nbre` riders from the top of each of two files.
LigneCalcul calcul_deux_classements(const QString& type, const QString& libelle, const QString& sortie,
                                    const QString& classement_1, const QString& classement_2, qint32 nbre);

// The counts field of a computation line of the extended form for `ligne` (the inverse of its
// reading): "n" when every file gives the same n in one block, otherwise one n per file, "+"
// inside a block and " puis " between blocks, and " en m" when m is above 1.
QString texte_quotas(const LigneCalcul& ligne);

// The whole line of `ligne`: today's form when it has two files of one count in one heat,
// the extended form otherwise.
QString texte_ligne_calcul(const LigneCalcul& ligne);

// True when the first field of `ligne` is exactly "Calcul", "Calcul Quart" or "Calcul Repêchage".
bool est_ligne_calcul(const QString& ligne);

// The heats of planning lines as the organiser names them, in running order: the heat name (the
// first field) of every heat line, the computation lines and blank lines left out.
QStringList noms_manches_planning(const QStringList& lignes);

// Fields of a heat line, its start order read from the third field when there is one.
// Throws ErreurFormat when the line has fewer than two fields.
LigneManche lire_ligne_manche(const QString& ligne);

// Fields of a computation line, in today's form or the extended one. A line that is in neither
// is refused as today's form refuses it: ErreurFormat when it has fewer than six fields,
// ErreurConversion ("'%s' n'est pas une valeur entière correcte") for its sixth field
// otherwise; but a line that is meant in the extended form (more than six fields, or a counts
// field with "+", " puis " or " en ") and is wrong in it gets ErreurFormat saying what is wrong.
LigneCalcul lire_ligne_calcul(const QString& ligne);

// What the list of heats to come shows for a planning line: a heat's name ("Quad Junior B
// Manche 1" for "Quad Junior B Manche 1;Quad Junior B;Ordre du tirage"), "Composition de
// « <output> »" for a computation line; a line that is neither is shown as it is.
QString nom_ligne_planning(const QString& ligne);

// The planning lines to run, in file order, empty lines (or lines of spaces only) left out.
// A missing or empty file gives an empty list, without error. The whole file is checked
// first: a computation line that is last or followed by another computation line, a heat
// line without an entrants file, a computation line that is short or has a bad count, or a
// character that a race file cannot hold refuses the planning (ErreurFormat naming the file,
// the line number and its text). Any other read failure throws ErreurFichier.
QStringList lire_planning(const QString& repertoire_travail);

// The faults of a planning file's lines (`lignes_fichier`, blank lines included), in file
// order, each the message of its line error: what the race refuses when it is loaded. The
// steps (the lines that are not blank) go to `etapes` when it is given.
QStringList defauts_planning(const QStringList& lignes_fichier, QStringList* etapes = nullptr);

// Rewrites the planning file with `lignes`, atomically: on any failure (ErreurFichier,
// ErreurEncodage) the previous file stays whole. An empty list gives a zero-byte file.
void enregistrer_planning(const QString& repertoire_travail, const QStringList& lignes);

// The entrants file that every heat of an endurance race names, in the working directory.
inline const QString NOM_LISTE_ENGAGES_ENDURANCE = QStringLiteral("Liste des engagés");

// The largest heat count of an endurance race: a count typed wrong (99999999) must not make
// a planning of millions of lines.
inline constexpr qint32 NBRE_MANCHES_MAXI = 999;

// Throws ErreurFormat when `nbre_manches` is above NBRE_MANCHES_MAXI.
void verifier_nbre_manches(qint32 nbre_manches);

// The planning lines of an endurance race of `nbre_manches` heats over one entrants list:
// one heat gives "<race name>;Liste des engagés"; two or more give
// "<race name> Manche N°<k>;Liste des engagés" for k from 1; none or a negative count, no line.
// Throws ErreurFormat for a count above NBRE_MANCHES_MAXI.
QStringList lignes_planning_endurance(const QString& nom_course, qint32 nbre_manches);

// Rewrites the planning file of an endurance race from its name and heat count, atomically
// (see enregistrer_planning).
void listing_course_endurance(const QString& repertoire_travail, const QString& nom_course,
                              qint32 nbre_manches);
