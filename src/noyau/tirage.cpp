/*
 * Deals the entrants of a race into groups from a numbered draw, then names, checks and writes one
 * entrants file per group. Typed counts pass through lire_options_tirage into the options that
 * tirer_groupes works from. It shuffles the riders of each key with a GenerateurTirage and deals
 * them round the key's groups. ecrire_fichiers_groupes takes those groups, has
 * noms_fichiers_groupes check the whole list, and only then writes. One generator serves all the
 * keys of a draw, so the order in which keys are shuffled is part of the result.
 */
#include "tirage.h"

#include "composition.h"
#include "encodage.h"
#include "engages.h"
#include "erreurs.h"
#include "fichiers_durables.h"
#include "historique.h"
#include "planning.h"
#include "recensement.h"

#include <QHash>

#include <algorithm>
#include <limits>

quint64 GenerateurTirage::suivant() {
    // SplitMix64 (Steele, Lea and Flood, 2014).
    etat_ += 0x9E3779B97F4A7C15ULL;
    // The mixing works on a copy: etat_ itself moves only by the fixed step, wrapping at 64 bits,
    // so the nth output depends on the seed and n alone.
    quint64 z = etat_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

quint32 GenerateurTirage::inferieur_a(quint32 borne) {
    // The largest multiple of `borne` that 32 bits hold: the draws above it are refused, so
    // that every remainder is equally likely.
    const quint64 etendue = quint64(std::numeric_limits<quint32>::max()) + 1;
    // With a borne of 10, etendue % borne is 6 and the limit 4294967290: the six highest values
    // are refused, as they would give 0 to 5 one more chance each. The limit needs 64 bits because
    // a power of two leaves it at 2^32 itself, and then no draw is refused.
    const quint64 limite = etendue - etendue % borne;
    for (;;) {
        const quint64 tire = suivant() >> 32;
        if (tire < limite)
            return quint32(tire % borne);
    }
}

QList<int> tailles_groupes(int nbre_pilotes, int maxi) {
    QList<int> tailles;
    if (nbre_pilotes <= 0)
        return tailles;
    maxi = std::max(maxi, 1);
    // Rounds up: 10 riders at 4 per group give 13 / 4 = 3 groups, then 10 / 3 = 3 riders each, and
    // the remainder of 1 goes to the first group: 4, 3, 3.
    const int groupes = (nbre_pilotes + maxi - 1) / maxi;
    for (int g = 0; g < groupes; ++g)
        tailles << nbre_pilotes / groupes + (g < nbre_pilotes % groupes ? 1 : 0);
    return tailles;
}

QString lettre_groupe(int i) {
    QString lettres;
    // The last letter comes out first, hence the prepend. No letter stands for zero, so 1 is taken
    // off at each step: i = 27 gives n = 28, so B, then 27 / 26 = 1, so A: AB.
    for (int n = i + 1; n > 0; n = (n - 1) / 26)
        lettres.prepend(QChar(u'A' + (n - 1) % 26));
    return lettres;
}

QList<GroupeTire> tirer_groupes(const QList<Pilote>& engages, const OptionsTirage& options, quint32 numero) {
    // Disciplines and, in each, keys in order of first appearance; the riders of a key by
    // increasing bib (a stable sort keeps the file order of a bib given twice).
    QList<Pilote> par_dossard = engages;
    std::stable_sort(par_dossard.begin(), par_dossard.end(),
                     [](const Pilote& a, const Pilote& b) { return a.dossard < b.dossard; });
    QStringList disciplines;
    // Read from engages rather than par_dossard, so that the file order ranks the disciplines, not
    // the bibs.
    for (const Pilote& pilote : engages)
        if (!disciplines.contains(pilote.discipline))
            disciplines << pilote.discipline;

    GenerateurTirage generateur(numero);
    QList<GroupeTire> groupes;
    for (const QString& discipline : std::as_const(disciplines)) {
        QStringList cles;
        QHash<QString, QList<Pilote>> par_cle;
        for (const Pilote& pilote : std::as_const(par_dossard)) {
            if (pilote.discipline != discipline)
                continue;
            const FicheEngage fiche{QString::number(pilote.dossard), pilote.discipline, pilote.categorie,
                                    pilote.genre, pilote.nom, pilote.machine};
            const QString cle = cle_categorie(fiche, options.melange_categories, options.melange_sexes);
            // A QHash keeps no order, so cles records it. The test must come before par_cle[cle],
            // which creates the entry.
            if (!par_cle.contains(cle))
                cles << cle;
            par_cle[cle] << pilote;
        }
        for (const QString& cle : std::as_const(cles)) {
            QList<Pilote> pilotes = par_cle.value(cle);
            // A key of n riders uses up at least n - 1 draws, so adding or removing a rider here
            // shifts the draws of the keys that follow.
            melanger(pilotes, generateur);
            const qsizetype nbre_groupes = tailles_groupes(int(pilotes.size()), options.pilotes_par_groupe).size();
            const qsizetype premier = groupes.size();
            for (qsizetype g = 0; g < nbre_groupes; ++g)
                groupes.append({discipline, cle, lettre_groupe(int(g)), {}});
            // premier is the index of this key's group A in the full list. With 7 riders and 3
            // groups, A gets riders 0, 3 and 6, B 1 and 4, C 2 and 5: sizes 3, 2, 2.
            for (qsizetype k = 0; k < pilotes.size(); ++k)
                groupes[premier + k % nbre_groupes].pilotes << pilotes.at(k);
        }
    }
    return groupes;
}

namespace {

// A count of the options: a whole number from `mini` to `maxi`, written with digits only (as a
// bib of the entrants file is), spaces around it allowed.
int lire_nombre(const QString& champ, const QString& texte, int mini, int maxi) {
    const QString nu = texte.trimmed();
    qint32 nombre = 0;
    bool lu = true;
    try {
        nombre = convertir_dossard(nu);
    } catch (const ErreurConversion&) {
        // Kept as a flag so that unreadable text and a number out of range end in the same
        // message, which names the field and its bounds.
        lu = false;
    }
    if (!lu || nombre < mini || nombre > maxi)
        throw ErreurFormat(QStringLiteral("« %1 » : %2 n'est pas un nombre entier de %3 à %4. Corrigez ce champ, "
                                          "puis validez à nouveau les options.")
                               .arg(champ, nu.isEmpty() ? QStringLiteral("le champ vide")
                                                        : QStringLiteral("« %1 »").arg(citation(nu)))
                               .arg(mini)
                               .arg(maxi));
    return nombre;
}

} // namespace

OptionsTirage lire_options_tirage(const TextesOptionsTirage& textes, OptionsTirage options) {
    // The counts go into a copy, which also carries over the options that have no text field, such
    // as the mixing ones. A throw part way leaves the caller's options as they were.
    OptionsTirage lues = options;
    lues.pilotes_par_groupe = lire_nombre(QStringLiteral("Nbre de pilotes par groupe"), textes.pilotes_par_groupe, 1, 999);
    lues.pilotes_quart = lire_nombre(QStringLiteral("Nbre de pilotes pour le 1/4 de finale"), textes.pilotes_quart, 1, 999);
    lues.pilotes_demi = lire_nombre(QStringLiteral("Nbre de pilotes pour la 1/2 de finale"), textes.pilotes_demi, 1, 999);
    lues.pilotes_finale = lire_nombre(QStringLiteral("Nbre de pilotes pour la finale"), textes.pilotes_finale, 1, 999);
    lues.manches_qualificatives =
        lire_nombre(QStringLiteral("Nbre de manches Qualificatives"), textes.manches_qualificatives, 1, 3);
    return lues;
}

QString nom_fichier_groupe(const GroupeTire& groupe) {
    return nom_sans_separateur((groupe.discipline + QLatin1Char(' ') + groupe.cle + QLatin1Char(' ') + groupe.lettre).simplified());
}

namespace {

// The entrants lines of a group's file: its riders in their drawn order, with no points.
QStringList lignes_groupe(const GroupeTire& groupe) {
    QStringList lignes;
    // Each rider is copied, so clearing the points for the file leaves those of the drawn group
    // alone.
    for (Pilote pilote : groupe.pilotes) {
        pilote.points = 0;
        lignes << ligne_engage(pilote);
    }
    return lignes;
}

} // namespace

QStringList noms_fichiers_groupes(const QString& repertoire, const QList<GroupeTire>& groupes) {
    QStringList noms;
    QHash<QString, int> deja_nommes; // file key → group index
    // A group as the organiser knows it: its letter, its discipline and key.
    const auto designation = [](const GroupeTire& g) {
        return QStringLiteral("%1 de « %2 »")
            .arg(g.lettre, citation((g.discipline + QLatin1Char(' ') + g.cle).simplified()))
            .simplified();
    };
    for (int i = 0; i < groupes.size(); ++i) {
        const GroupeTire& groupe = groupes.at(i);
        const QString nom = nom_fichier_groupe(groupe);
        // Names are compared through cle_fichier on the full path, not as plain text, so that two
        // spellings with the same key count as one file.
        const QString cle = cle_fichier(repertoire + nom);
        if (cle == cle_fichier(chemin_planning(repertoire)))
            throw ErreurFormat(QStringLiteral("Le groupe %1 prendrait le nom du planning de la course, « %2 ». Changez "
                                              "le nom de la discipline ou de la catégorie dans le fichier des engagés, "
                                              "puis refaites le tirage.")
                                   .arg(designation(groupe), NOM_FICHIER_PLANNING));
        if (const auto autre = deja_nommes.constFind(cle); autre != deja_nommes.cend()) {
            throw ErreurFormat(QStringLiteral("Les groupes %1 et %2 auraient le même fichier, « %3 » : leurs noms ne "
                                              "diffèrent que par des caractères qu'un nom de fichier ne peut pas porter "
                                              "ou par des majuscules. Changez le nom de la discipline ou de la catégorie "
                                              "dans le fichier des engagés, puis refaites le tirage.")
                                   .arg(designation(groupes.at(*autre)), designation(groupe), nom));
        }
        // Holds the index rather than the name, so that a later clash can name both groups in its
        // message.
        deja_nommes.insert(cle, i);
        // Checks the very lines that ecrire_fichiers_groupes will write, built by the same
        // function; keep both on lignes_groupe.
        verifier_caracteres(nom, lignes_groupe(groupe));
        noms << nom;
    }
    return noms;
}

QStringList ecrire_fichiers_groupes(const QString& repertoire, const QList<GroupeTire>& groupes) {
    // Must finish for every group before the loop starts: a throw here leaves the folder
    // untouched. The names match groupes index for index.
    const QStringList noms = noms_fichiers_groupes(repertoire, groupes);
    for (int i = 0; i < noms.size(); ++i)
        reecrire_fichier(repertoire + noms.at(i), lignes_groupe(groupes.at(i)));
    return noms;
}
