#include "planning.h"

#include "decoupage.h"
#include "engages.h"
#include "erreurs.h"
#include "texte.h"
#include "tirage.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

constexpr int nbre_champs_manche = 2;
// The field of a heat line that gives its start order (from 0).
constexpr int champ_ordre_manche = 2;
constexpr int nbre_champs_calcul = 6;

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

bool tirage_mal_numerote(const QString& champ) {
    const QString texte = sans_espaces_autour(champ);
    return texte.startsWith(PREFIXE_NOUVEAU_TIRAGE) && !numero_nouveau_tirage(texte);
}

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
        GenerateurTirage generateur(numero_tirage);
        melanger(depart, generateur);
        break;
    }
    case OrdreDepart::Aucun:
    case OrdreDepart::Tirage:
    case OrdreDepart::Points:
        break;
    }
    return depart;
}

QString chemin_planning(const QString& repertoire_travail) {
    return repertoire_travail + NOM_FICHIER_PLANNING;
}

bool est_ligne_calcul(const QString& ligne) {
    const Tmonarray champs = decoupage_champs(ligne);
    return !champs.isEmpty()
        && (champs.at(0) == TYPE_CALCUL || champs.at(0) == TYPE_CALCUL_QUART);
}

LigneManche lire_ligne_manche(const QString& ligne) {
    const Tmonarray champs = decoupage_champs(ligne);
    if (champs.size() < nbre_champs_manche)
        throw ErreurFormat(QStringLiteral("Ligne « %1 » : %2.").arg(citation(ligne), defaut_manche_courte()));
    LigneManche manche{champs.at(0), champs.at(1)};
    if (champs.size() > champ_ordre_manche) {
        const OrdreDepartLu ordre = lire_ordre_depart(champs.at(champ_ordre_manche));
        manche.ordre_depart = ordre.ordre;
        manche.numero_tirage = ordre.numero_tirage;
    }
    return manche;
}

LigneCalcul lire_ligne_calcul(const QString& ligne) {
    const Tmonarray champs = decoupage_champs(ligne);
    if (champs.size() < nbre_champs_calcul)
        throw ErreurFormat(QStringLiteral("Ligne « %1 » : %2.").arg(citation(ligne), defaut_calcul_court()));
    LigneCalcul calcul;
    calcul.type_calcul = champs.at(0);
    calcul.libelle = champs.at(1);
    calcul.fichier_composition = champs.at(2);
    calcul.fichier_classement_1 = champs.at(3);
    calcul.fichier_classement_2 = champs.at(4);
    calcul.nbre_qualifies = convertir_entier(champs.at(5));
    return calcul;
}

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
            if (decoupage_champs(ligne).size() < nbre_champs_calcul) {
                defaut(numero, ligne, defaut_calcul_court());
            } else {
                // The count is checked here too, so that a race never stops halfway for a typo
                // in a later computation line; its fault is the usual integer message.
                try {
                    convertir_champ(NOM_FICHIER_PLANNING, numero, ligne, [&] { return lire_ligne_calcul(ligne); });
                } catch (const ErreurTrelvane& e) {
                    defauts << e.message();
                }
            }
            numero_calcul_precedent = numero;
            calcul_precedent = ligne;
        } else {
            if (decoupage_champs(ligne).size() < nbre_champs_manche)
                defaut(numero, ligne, defaut_manche_courte());
            numero_calcul_precedent = 0;
        }
    }
    if (numero_calcul_precedent != 0)
        defaut(numero_calcul_precedent, calcul_precedent,
               QStringLiteral("une ligne de calcul ne peut pas être la dernière ligne du planning, la ligne "
                              "de la manche qui utilise son résultat doit la suivre"));
    return defauts;
}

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

void enregistrer_planning(const QString& repertoire_travail, const QStringList& lignes) {
    reecrire_fichier(chemin_planning(repertoire_travail), lignes);
}

void verifier_nbre_manches(qint32 nbre_manches) {
    if (nbre_manches > NBRE_MANCHES_MAXI)
        throw ErreurFormat(QStringLiteral("Le nombre de manches %1 est trop grand : une course d'endurance "
                                          "compte au plus %2 manches. Corrigez le nombre de manches, "
                                          "puis enregistrez à nouveau.")
                               .arg(nbre_manches)
                               .arg(NBRE_MANCHES_MAXI));
}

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
    enregistrer_planning(repertoire_travail, lignes_planning_endurance(nom_course, nbre_manches));
}
