/*
 * Turns the lines of a race's planning file into heats and computations, and writes such lines
 * back. The first field decides which kind a line is: a few fixed types mark a computation, and
 * whatever else is a heat. A computation line is tried in today's six-field form first, then in
 * the extended form with a variable number of rankings and counts. Loading checks the whole file
 * before giving out a line, and the lines stay raw text that the readers here split again when
 * asked. No state is kept between calls, so what was read last is always what the caller holds.
 */
#include "planning.h"

#include "decoupage.h"
#include "engages.h"
#include "erreurs.h"
#include "fichiers_durables.h"
#include "texte.h"
#include "tirage.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// The name and the entrants file; the start order that may follow them is optional, so it does not
// count here.
constexpr int nbre_champs_manche = 2;
// The field of a heat line that gives its start order (from 0).
constexpr int champ_ordre_manche = 2;
// In today's form the last of these six, at index 5, is the count shared by the two rankings.
constexpr int nbre_champs_calcul = 6;

// A fragment without its final full stop, because the callers set it inside a longer sentence. The
// reader of one heat line and the check of the whole planning share it, so both report the same
// fault in the same words.
QString defaut_manche_courte() {
    return QStringLiteral("une ligne de manche doit donner le nom de la manche puis son fichier "
                          "d'engagés (nom;fichier)");
}

QString defaut_calcul_court() {
    return QStringLiteral("une ligne de calcul doit avoir six champs "
                          "(type;libellé;fichier à créer;classement 1;classement 2;nombre)");
}

// A fault of planning line `numero` (counted from 1, blank lines included, as an editor shows it).
ErreurFormat erreur_planning(int numero, const QString& ligne, const QString& defaut) {
    return erreur_de_ligne(NOM_FICHIER_PLANNING, numero, ligne, defaut);
}

// `texte` without the spaces (only) around it.
QString sans_espaces_autour(const QString& texte) {
    // Text made of spaces alone brings the two bounds together and gives an empty result. Tabs and
    // other blanks are kept, so they make a start order unrecognised.
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    while (debut < fin && texte.at(debut) == QLatin1Char(' '))
        ++debut;
    while (fin > debut && texte.at(fin - 1) == QLatin1Char(' '))
        --fin;
    return texte.sliced(debut, fin - debut);
}

// The draw number of "Tirage N": one space, then digits only, within 32 bits unsigned.
std::optional<quint32> numero_nouveau_tirage(const QString& champ) {
    const QString prefixe = PREFIXE_NOUVEAU_TIRAGE + QLatin1Char(' ');
    if (!champ.startsWith(prefixe))
        return std::nullopt;
    const QStringView chiffres = QStringView(champ).sliced(prefixe.size());
    // The digits are tested one by one because toUInt alone would also let through blanks around
    // the number or a plus sign. Leading zeros pass: "007" is read as 7.
    if (chiffres.isEmpty()
        || !std::all_of(chiffres.begin(), chiffres.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool lu = false;
    const quint32 numero = chiffres.toUInt(&lu);
    if (!lu)
        return std::nullopt; // beyond 4294967295
    return numero;
}

} // namespace

// The whole text must match, case included, once the spaces around it are gone. An unknown text is
// no error here: it gives the default result, and tirage_mal_numerote tells a badly numbered draw
// apart from the rest.
OrdreDepartLu lire_ordre_depart(const QString& champ) {
    const QString texte = sans_espaces_autour(champ);
    if (texte == ORDRE_DU_TIRAGE)
        return {OrdreDepart::Tirage, 0};
    if (texte == ORDRE_INVERSE)
        return {OrdreDepart::Inverse, 0};
    if (texte == ORDRE_DES_POINTS)
        return {OrdreDepart::Points, 0};
    if (const std::optional<quint32> numero = numero_nouveau_tirage(texte))
        return {OrdreDepart::NouveauTirage, *numero};
    return {};
}

// True when the text starts as a new draw but its number cannot be read: no number, a sign, two
// spaces, or a value such as 4294967296, one past the 32-bit limit.
bool tirage_mal_numerote(const QString& champ) {
    const QString texte = sans_espaces_autour(champ);
    return texte.startsWith(PREFIXE_NOUVEAU_TIRAGE) && !numero_nouveau_tirage(texte);
}

// The reverse of lire_ordre_depart: the text given here is read back as the same order and number.
// The number matters for a new draw alone, and no order at all gives an empty field.
QString champ_ordre_depart(OrdreDepart ordre, quint32 numero_tirage) {
    switch (ordre) {
    case OrdreDepart::Tirage:
        return ORDRE_DU_TIRAGE;
    case OrdreDepart::Inverse:
        return ORDRE_INVERSE;
    case OrdreDepart::Points:
        return ORDRE_DES_POINTS;
    case OrdreDepart::NouveauTirage:
        return PREFIXE_NOUVEAU_TIRAGE + QLatin1Char(' ') + QString::number(numero_tirage);
    case OrdreDepart::Aucun:
        break;
    }
    return {};
}

// Works on a copy, so the order of the entrants as read from their file is left alone.
QList<Pilote> ordre_de_depart(const QList<Pilote>& fichier, OrdreDepart ordre, quint32 numero_tirage) {
    QList<Pilote> depart = fichier;
    switch (ordre) {
    case OrdreDepart::Inverse:
        std::reverse(depart.begin(), depart.end());
        break;
    case OrdreDepart::NouveauTirage: {
        // The draw starts from the bib order, so that it does not depend on how the file
        // happens to be ordered (by an earlier heat's finish or points).
        std::stable_sort(depart.begin(), depart.end(),
                         [](const Pilote& a, const Pilote& b) { return a.dossard < b.dossard; });
        // The generator starts afresh from the number at each call, so the same riders and the
        // same number give the same start order each time it is asked for.
        GenerateurTirage generateur(numero_tirage);
        melanger(depart, generateur);
        break;
    }
    // The riders keep the order of the file; no sorting by points is done here.
    case OrdreDepart::Aucun:
    case OrdreDepart::Tirage:
    case OrdreDepart::Points:
        break;
    }
    return depart;
}

// The two parts are simply joined, so the directory must already end with its separator.
QString chemin_planning(const QString& repertoire_travail) {
    return repertoire_travail + NOM_FICHIER_PLANNING;
}

// The type must match exactly. A mistyped one is not reported as such: the line is then taken for
// a heat line, with its second field as the entrants file.
bool est_ligne_calcul(const QString& ligne) {
    const Tmonarray champs = decoupage_champs(ligne);
    return !champs.isEmpty()
        && (champs.at(0) == TYPE_CALCUL || champs.at(0) == TYPE_CALCUL_QUART || champs.at(0) == TYPE_CALCUL_REPECHAGE);
}

// The names come in planning order and a name used twice appears twice. Heat lines too short to be
// read are kept as their whole text, see nom_ligne_planning.
QStringList noms_manches_planning(const QStringList& lignes) {
    QStringList noms;
    for (const QString& ligne : lignes)
        if (!ligne_blanche(ligne) && !est_ligne_calcul(ligne))
            noms << nom_ligne_planning(ligne);
    return noms;
}

LigneManche lire_ligne_manche(const QString& ligne) {
    const Tmonarray champs = decoupage_champs(ligne);
    if (champs.size() < nbre_champs_manche)
        throw ErreurFormat(QStringLiteral("Ligne « %1 » : %2.").arg(citation(ligne), defaut_manche_courte()));
    LigneManche manche{champs.at(0), champs.at(1)};
    // Without a third field the start order keeps the defaults of LigneManche. An unreadable one
    // raises no error here, and fields after the third are ignored.
    if (champs.size() > champ_ordre_manche) {
        const OrdreDepartLu ordre = lire_ordre_depart(champs.at(champ_ordre_manche));
        manche.ordre_depart = ordre.ordre;
        manche.numero_tirage = ordre.numero_tirage;
    }
    return manche;
}

namespace {

// A count of the extended form: digits alone, at most six of them.
std::optional<qint32> quota_etendu(const QString& texte) {
    // Six digits at most keep the value at 999999 or less, so the conversion below cannot
    // overflow. Zero is accepted here; the number of heats, which must be at least 1, is tested by
    // its caller.
    if (texte.isEmpty() || texte.size() > 6)
        return std::nullopt;
    for (const QChar c : texte)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return texte.toInt();
}

// Reads the extended form of a computation line from its fields; returns what is wrong with
// it (empty when it was read).
QString lire_calcul_etendu(const Tmonarray& champs, LigneCalcul& calcul) {
    // The counts are the last field; the ranking files are those between the output and it.
    const qsizetype dernier = champs.size() - 1;
    // The shortest extended line has five fields: type, label, output, one ranking and the counts.
    if (dernier < 4)
        return defaut_calcul_court();
    QString comptes = champs.at(dernier);
    // With seven fields the counts are at index 6 and the rankings at 3, 4 and 5.
    const QStringList fichiers = champs.mid(3, dernier - 3);

    int nbre_manches = 1;
    static const QString en = QStringLiteral(" en ");
    // The number of heats is cut off before the counts are split: "8+7 en 2" gives 2 heats and
    // leaves "8+7". If " en " appears twice, the last one is taken and the other stays in the
    // counts, where it is refused as not being digits.
    if (const qsizetype position = comptes.lastIndexOf(en); position >= 0) {
        const std::optional<qint32> m = quota_etendu(comptes.mid(position + en.size()));
        if (!m || *m < 1)
            return QStringLiteral("« %1 » : après « en » vient le nombre de manches entre lesquelles les pilotes "
                                  "sont répartis, un nombre entier d'au moins 1")
                .arg(citation(comptes));
        nbre_manches = *m;
        comptes.truncate(position);
    }
    QList<qint32> quotas;
    QList<int> blocs;
    // Each " puis " opens a new block and each "+" adds a count to the current one: "4+4 puis 2"
    // gives the counts 4, 4, 2 and the blocks 0, 0, 1. An empty piece, as in "4+", or a space
    // beside the "+" is refused.
    const QStringList textes_blocs = comptes.split(QStringLiteral(" puis "));
    for (int b = 0; b < textes_blocs.size(); ++b) {
        for (const QString& texte : textes_blocs.at(b).split(QLatin1Char('+'))) {
            const std::optional<qint32> n = quota_etendu(texte);
            if (!n)
                return QStringLiteral("« %1 » : le nombre de pilotes pris dans un classement s'écrit en chiffres "
                                      "(au plus 999999), les nombres liés par « + » ou « puis », sans autre espace")
                    .arg(citation(texte));
            quotas << *n;
            blocs << b;
        }
    }
    // A single count stands for each ranking: "5" with three files becomes 5, 5, 5, all in block
    // 0.
    if (quotas.size() == 1 && fichiers.size() > 1) {
        quotas = QList<qint32>(fichiers.size(), quotas.first());
        blocs = QList<int>(fichiers.size(), 0);
    }
    if (quotas.size() != fichiers.size())
        return QStringLiteral("%1 pour %2 : donnez un seul nombre pour tous les classements, ou un nombre par "
                              "classement")
            .arg(pluriel(static_cast<int>(quotas.size()), QStringLiteral("nombre"), QStringLiteral("nombres")),
                 pluriel(static_cast<int>(fichiers.size()), QStringLiteral("fichier de classement"),
                         QStringLiteral("fichiers de classement")));
    // The result is filled once nothing more can fail, so a refused line leaves these members
    // untouched. From here on, files, counts and blocks have the same length and go together by
    // index.
    calcul.fichiers_classement = fichiers;
    calcul.quotas = quotas;
    calcul.blocs = blocs;
    calcul.nbre_manches = nbre_manches;
    return {};
}

// Whether a computation line that today's form refuses was meant in the extended form.
bool forme_etendue_voulue(const Tmonarray& champs) {
    // This choice only decides which message the user gets. The last field is read without a size
    // test, so the caller must make sure there is one.
    if (champs.size() > nbre_champs_calcul)
        return true;
    const QString& comptes = champs.constLast();
    return comptes.contains(QLatin1Char('+')) || comptes.contains(QStringLiteral(" puis "))
        || comptes.contains(QStringLiteral(" en "));
}

// A computation line read from its fields. What is wrong with it goes to `defaut` (the
// motif of the line error); a count of today's form that is not an integer throws
// ErreurConversion, as it always has.
LigneCalcul lire_calcul(const Tmonarray& champs, QString& defaut) {
    // An integer in the sixth field settles the matter, and fields after it are then ignored. With
    // three rankings the sixth field is normally a file name, so the conversion fails and the
    // extended form is tried.
    if (champs.size() >= nbre_champs_calcul) {
        // Today's form first: whatever it reads keeps its meaning.
        bool entier = true;
        qint32 nbre = 0;
        try {
            nbre = convertir_entier(champs.at(5));
        } catch (const ErreurConversion&) {
            entier = false;
        }
        if (entier)
            return calcul_deux_classements(champs.at(0), champs.at(1), champs.at(2), champs.at(3), champs.at(4), nbre);
    }
    // value() gives an empty text for a field that is absent, so even a very short line reaches
    // the extended reader, which says what is wrong.
    LigneCalcul calcul;
    calcul.type_calcul = champs.value(0);
    calcul.libelle = champs.value(1);
    calcul.fichier_composition = champs.value(2);
    defaut = lire_calcul_etendu(champs, calcul);
    if (defaut.isEmpty())
        return calcul;
    // Both forms have failed, and the message should fit the one meant. Five fields ending in
    // "abc" get the short-line message, while five ending in "4+x" keep the extended one. Exactly
    // six fields without an extended mark are converted again, to throw the same error as the
    // first attempt.
    const bool etendue = champs.size() > 4 && forme_etendue_voulue(champs);
    if (champs.size() < nbre_champs_calcul && !etendue)
        defaut = defaut_calcul_court();
    else if (!etendue)
        convertir_entier(champs.at(5)); // today's refusal of the count
    return calcul;
}

} // namespace

// Puts today's form into the general structure: two rankings giving the same count, in one block.
// The rest of the code therefore handles a single representation.
LigneCalcul calcul_deux_classements(const QString& type, const QString& libelle, const QString& sortie,
                                    const QString& classement_1, const QString& classement_2, qint32 nbre) {
    LigneCalcul calcul;
    calcul.type_calcul = type;
    calcul.libelle = libelle;
    calcul.fichier_composition = sortie;
    calcul.fichiers_classement = {classement_1, classement_2};
    calcul.quotas = {nbre, nbre};
    calcul.blocs = {0, 0};
    return calcul;
}

// A badly formed line throws ErreurFormat quoting the line, but a count of today's form that is
// not an integer lets ErreurConversion through, so callers must expect both.
LigneCalcul lire_ligne_calcul(const QString& ligne) {
    QString defaut;
    LigneCalcul calcul = lire_calcul(decoupage_champs(ligne), defaut);
    if (!defaut.isEmpty())
        throw ErreurFormat(QStringLiteral("Ligne « %1 » : %2.").arg(citation(ligne), defaut));
    return calcul;
}

// A name to show for a step: the heat's own, or the file a computation creates. A line that cannot
// be read is given back whole, except that the ErreurConversion of a non-integer count passes
// through.
QString nom_ligne_planning(const QString& ligne) {
    const Tmonarray champs = decoupage_champs(ligne);
    if (est_ligne_calcul(ligne)) {
        QString defaut;
        const LigneCalcul calcul = lire_calcul(champs, defaut);
        return defaut.isEmpty() ? QStringLiteral("Composition de « %1 »").arg(calcul.fichier_composition) : ligne;
    }
    return champs.size() >= nbre_champs_manche ? champs.at(0) : ligne;
}

// The reverse of the counts part of lire_calcul_etendu: counts 8 and 7 in one block over 2 heats
// give "8+7 en 2". A single heat is the default and is not written.
QString texte_quotas(const LigneCalcul& ligne) {
    QString texte;
    // One number is enough when all counts are equal and all blocks are 0. Counts 4 and 4 in
    // blocks 0 and 1 must stay "4 puis 4", since a lone "4" would be read back as a single block.
    const bool uniforme = !ligne.quotas.isEmpty() && ligne.quotas.count(ligne.quotas.first()) == ligne.quotas.size()
        && ligne.blocs.count(0) == ligne.blocs.size();
    if (uniforme) {
        texte = QString::number(ligne.quotas.first());
    } else {
        for (qsizetype i = 0; i < ligne.quotas.size(); ++i) {
            // A change of block between neighbours gives " puis ", otherwise "+". value() reads a
            // missing block as 0, so a shorter list of blocks is tolerated.
            if (i > 0)
                texte += ligne.blocs.value(i) != ligne.blocs.value(i - 1) ? QStringLiteral(" puis ") : QStringLiteral("+");
            texte += QString::number(ligne.quotas.at(i));
        }
    }
    if (ligne.nbre_manches > 1)
        texte += QStringLiteral(" en ") + QString::number(ligne.nbre_manches);
    return texte;
}

QString texte_ligne_calcul(const LigneCalcul& ligne) {
    QStringList champs{ligne.type_calcul, ligne.libelle, ligne.fichier_composition};
    champs << ligne.fichiers_classement;
    // Two rankings with one equal count, one block and one heat fit today's six fields, and are
    // written so that lire_calcul reads them back through that form. The fields are joined as they
    // are, so none may contain a semicolon.
    const bool aujourdhui = ligne.fichiers_classement.size() == 2 && ligne.nbre_manches == 1
        && ligne.quotas.size() == 2 && ligne.quotas.at(0) == ligne.quotas.at(1) && ligne.blocs.value(1) == 0;
    champs << (aujourdhui ? QString::number(ligne.quotas.first()) : texte_quotas(ligne));
    return champs.join(QLatin1Char(';'));
}

// Gathers the faults of the whole planning instead of stopping at the first. When `etapes` is
// given, the lines that are not blank are appended to it, faulty ones included, so it is usable
// only if the returned list is empty.
QStringList defauts_planning(const QStringList& lignes_fichier, QStringList* etapes) {
    QStringList defauts;
    const auto defaut = [&defauts](int numero, const QString& ligne, const QString& texte) {
        defauts << erreur_planning(numero, ligne, texte).message();
    };
    // Number and text of the previous step when it was a computation line (0 otherwise):
    // a computation line must be followed by the heat line that uses its output.
    int numero_calcul_precedent = 0;
    QString calcul_precedent;
    for (int i = 0; i < lignes_fichier.size(); ++i) {
        const QString& ligne = lignes_fichier.at(i);
        if (ligne_blanche(ligne))
            continue;
        const int numero = i + 1;
        if (etapes != nullptr)
            etapes->append(ligne);
        if (est_ligne_calcul(ligne)) {
            if (numero_calcul_precedent != 0)
                defaut(numero, ligne,
                       QStringLiteral("une ligne de calcul ne peut pas suivre la ligne de calcul %1, une ligne "
                                      "de manche doit les séparer")
                           .arg(numero_calcul_precedent));
            // The counts are checked here too, so that a race never stops halfway for a typo
            // in a later computation line; a count of today's form gets the usual integer
            // message.
            try {
                // A fault arrives in one of two ways, as a text in `motif` or as an exception.
                // Both end in the list, so the lines below are still checked. The computation read
                // is dropped, since only its faults matter here.
                QString motif;
                convertir_champ(NOM_FICHIER_PLANNING, numero, ligne, [&] { return lire_calcul(decoupage_champs(ligne), motif); });
                if (!motif.isEmpty())
                    defaut(numero, ligne, motif);
            } catch (const ErreurTrelvane& e) {
                defauts << e.message();
            }
            // Recorded even when the line was faulty, so that the rule on what must follow it is
            // still applied.
            numero_calcul_precedent = numero;
            calcul_precedent = ligne;
        } else {
            // The number of fields is all that is checked on a heat line; a start order that
            // cannot be read adds nothing to the list.
            if (decoupage_champs(ligne).size() < nbre_champs_manche)
                defaut(numero, ligne, defaut_manche_courte());
            numero_calcul_precedent = 0;
        }
    }
    // Known only after the loop, because blank lines may still follow. The fault is therefore
    // given with the remembered number and text of the computation line, not those of the end of
    // the file.
    if (numero_calcul_precedent != 0)
        defaut(numero_calcul_precedent, calcul_precedent,
               QStringLiteral("une ligne de calcul ne peut pas être la dernière ligne du planning, la ligne "
                              "de la manche qui utilise son résultat doit la suivre"));
    return defauts;
}

// Returns the steps as raw lines, without the blank ones, so a position in this list is not a line
// number of the file.
QStringList lire_planning(const QString& repertoire_travail) {
    const QString chemin = chemin_planning(repertoire_travail);
    // No planning file is no heat to run (a race prepared without one); that is not an error.
    if (!QFileInfo::exists(chemin))
        return {};
    // The whole file is checked before a line is taken: the first fault refuses the planning.
    QStringList etapes;
    const QStringList defauts = defauts_planning(lire_lignes(chemin), &etapes);
    if (!defauts.isEmpty())
        throw ErreurFormat(defauts.first());
    return etapes;
}

// Replaces the whole planning with the lines as given. They are not checked here; faults would
// show at the next lire_planning.
void enregistrer_planning(const QString& repertoire_travail, const QStringList& lignes) {
    reecrire_fichier(chemin_planning(repertoire_travail), lignes);
}

// Guards the upper limit alone: zero or a negative number passes.
void verifier_nbre_manches(qint32 nbre_manches) {
    if (nbre_manches > NBRE_MANCHES_MAXI)
        throw ErreurFormat(QStringLiteral("Le nombre de manches %1 est trop grand : une course d'endurance "
                                          "compte au plus %2 manches. Corrigez le nombre de manches, "
                                          "puis enregistrez à nouveau.")
                               .arg(nbre_manches)
                               .arg(NBRE_MANCHES_MAXI));
}

// A single heat takes the race's name as it is. With 2, the names end in " Manche N°1" and "
// Manche N°2", and all heats share the same entrants file. Zero or less gives an empty list.
QStringList lignes_planning_endurance(const QString& nom_course, qint32 nbre_manches) {
    verifier_nbre_manches(nbre_manches);
    const QString fin_de_ligne = QLatin1Char(';') + NOM_LISTE_ENGAGES_ENDURANCE;
    if (nbre_manches == 1)
        return {nom_course + fin_de_ligne};
    QStringList lignes;
    for (qint32 k = 1; k <= nbre_manches; ++k)
        lignes.append(nom_course + QStringLiteral(" Manche N°") + QString::number(k) + fin_de_ligne);
    return lignes;
}

void listing_course_endurance(const QString& repertoire_travail, const QString& nom_course,
                              qint32 nbre_manches) {
    // The lines are built before the file is touched, so a refused number of heats throws and
    // leaves the existing planning as it was.
    enregistrer_planning(repertoire_travail, lignes_planning_endurance(nom_course, nbre_manches));
}
