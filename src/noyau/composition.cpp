#include "composition.h"

#include "decoupage.h"
#include "engages.h"
#include "erreurs.h"
#include "fichiers_durables.h"
#include "texte.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

// Only the first six fields of a ranking line are used: the points and anything after them
// are dropped, since a composition starts everybody at 0.
constexpr int nbre_champs_classement = 6;

// A ranking file as the list of its rider lines, best first, each with its line number in
// the file (counted from 1, blank lines included) for the error messages.
struct Classement {
    QString nom_fichier;
    QStringList lignes;
    std::vector<int> numeros;
    qsizetype suivant = 0;

    bool fini() const { return suivant >= lignes.size(); }
};

Classement lire_classement(const QString& repertoire_travail, const QString& nom_fichier) {
    Classement classement;
    classement.nom_fichier = nom_fichier;
    const QStringList lignes = lire_lignes(repertoire_travail + nom_fichier, nom_fichier);
    for (int i = 0; i < lignes.size(); ++i) {
        if (ligne_blanche(lignes.at(i)))
            continue;
        classement.lignes.append(lignes.at(i));
        classement.numeros.push_back(i + 1);
    }
    return classement;
}

// The next rider of `classement`, as a new entrant with 0 points. Call only when not fini().
Pilote prendre_pilote(Classement& classement) {
    const qsizetype k = classement.suivant++;
    const QString& ligne = classement.lignes.at(k);
    const int numero = classement.numeros.at(static_cast<std::size_t>(k));
    const Tmonarray champs = decoupage_champs(ligne);
    if (champs.size() < nbre_champs_classement)
        throw erreur_de_ligne(classement.nom_fichier, numero, ligne,
                              QStringLiteral("une ligne de classement doit avoir au moins six champs "
                                             "(dossard;discipline;catégorie;genre;nom;machine)"));
    return pilote_engage(entier_de_ligne(classement.nom_fichier, numero, ligne, champs.at(0)), champs.at(1),
                         champs.at(2), champs.at(3), champs.at(4), champs.at(5), 0);
}

// Takes the riders of a computation line from its ranking files: block after block, rank by
// rank within a block (the next rider of each of its files in order), each file giving at most
// its count; a file that runs out is skipped while the others go on.
std::vector<Pilote> prendre_qualifies(std::vector<Classement>& classements, const LigneCalcul& ligne) {
    std::vector<Pilote> resultat;
    const int nbre_blocs = ligne.blocs.isEmpty() ? 0 : *std::max_element(ligne.blocs.cbegin(), ligne.blocs.cend()) + 1;
    for (int bloc = 0; bloc < nbre_blocs; ++bloc) {
        for (bool pris = true; pris;) {
            pris = false;
            for (std::size_t i = 0; i < classements.size(); ++i) {
                const auto k = static_cast<qsizetype>(i);
                if (ligne.blocs.at(k) != bloc || classements[i].fini() || classements[i].suivant >= ligne.quotas.at(k))
                    continue;
                resultat.push_back(prendre_pilote(classements[i]));
                pris = true;
            }
        }
    }
    return resultat;
}

// The riders no count took, rank by rank again, first file first, until every file is
// exhausted.
std::vector<Pilote> prendre_restants(std::vector<Classement>& classements) {
    std::vector<Pilote> resultat;
    for (bool pris = true; pris;) {
        pris = false;
        for (Classement& classement : classements) {
            if (classement.fini())
                continue;
            resultat.push_back(prendre_pilote(classement));
            pris = true;
        }
    }
    return resultat;
}

// The riders dealt into `nbre` heats in a snake: 1, 2, …, nbre, nbre, …, 2, 1, 1, 2, …, so that
// the heats' sizes differ by one at most and no heat gets all the best.
std::vector<std::vector<Pilote>> repartir(const std::vector<Pilote>& pilotes, int nbre) {
    std::vector<std::vector<Pilote>> manches(static_cast<std::size_t>(std::max(nbre, 1)));
    const std::size_t m = manches.size();
    for (std::size_t p = 0; p < pilotes.size(); ++p) {
        const std::size_t tour = p / m;
        const std::size_t rang = p % m;
        manches[tour % 2 == 0 ? rang : m - 1 - rang].push_back(pilotes[p]);
    }
    return manches;
}

QStringList lignes_engages(const std::vector<Pilote>& composition) {
    QStringList lignes;
    lignes.reserve(static_cast<qsizetype>(composition.size()));
    for (const Pilote& pilote : composition)
        lignes.append(ligne_engage(pilote));
    return lignes;
}

// Writes one output file, then shows its riders in the table and has its sheet printed.
void ecrire_et_imprimer(const QString& repertoire_travail, const QString& nom_fichier,
                        const std::vector<Pilote>& composition, TableauPilotes& pilotes,
                        const std::function<void(const QString&)>& imprimer) {
    reecrire_fichier(repertoire_travail + nom_fichier, lignes_engages(composition));
    pilotes.vider();
    for (const Pilote& pilote : composition)
        pilotes.ajouter(pilote);
    if (imprimer)
        imprimer(nom_fichier);
}

} // namespace

QString cle_fichier(const QString& chemin) {
    const QString propre = QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
#ifdef Q_OS_WIN
    return propre.toLower();
#else
    return propre;
#endif
}

bool meme_fichier(const QString& chemin_a, const QString& chemin_b) {
    // The same absolute path, or, for existing files, the same file behind links.
    if (cle_fichier(chemin_a) == cle_fichier(chemin_b))
        return true;
    const QFileInfo a(chemin_a);
    const QFileInfo b(chemin_b);
    return a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath();
}

void verifier_sortie(const QString& repertoire_travail, const QString& sortie,
                     const LigneCalcul& ligne) {
    for (const QString& classement : ligne.fichiers_classement) {
        if (meme_fichier(repertoire_travail + sortie, repertoire_travail + classement))
            throw ErreurFormat(
                QStringLiteral("Le calcul « %1 » écrirait sa composition « %2 » à la place du "
                               "fichier de classement « %3 » qu'il lit : rien n'a été écrit, "
                               "donnez un autre nom de fichier dans le planning.")
                    .arg(citation(ligne.libelle), citation(sortie), citation(classement)));
    }
}

QStringList fichiers_produits(const LigneCalcul& ligne) {
    const bool quart = ligne.type_calcul == TYPE_CALCUL_QUART;
    const QString base = ligne.fichier_composition + (quart ? SUFFIXE_GAGNANTS : QString());
    QStringList produits;
    if (ligne.nbre_manches <= 1)
        produits << base;
    else
        for (int m = 1; m <= ligne.nbre_manches; ++m)
            produits << base + QLatin1Char(' ') + QString::number(m);
    if (quart)
        produits << ligne.fichier_composition + SUFFIXE_PERDANTS;
    return produits;
}

void calcul(const QString& repertoire_travail, LigneCalcul& ligne, TableauPilotes& pilotes,
            const std::function<void(const QString& nom_fichier)>& imprimer) {
    pilotes.vider();

    const bool quart = ligne.type_calcul == TYPE_CALCUL_QUART;
    const QStringList produits = fichiers_produits(ligne);
    for (const QString& sortie : produits)
        verifier_sortie(repertoire_travail, sortie, ligne);

    // Everything is read and converted first, so that a missing file or a bad line stops the
    // computation before any output exists.
    std::vector<Classement> classements;
    for (const QString& fichier : std::as_const(ligne.fichiers_classement))
        classements.push_back(lire_classement(repertoire_travail, fichier));
    std::vector<Pilote> pris = prendre_qualifies(classements, ligne);
    // A last-chance composition runs the riders the counts left out.
    if (ligne.type_calcul == TYPE_CALCUL_REPECHAGE)
        pris = prendre_restants(classements);
    const std::vector<std::vector<Pilote>> manches = repartir(pris, ligne.nbre_manches);
    std::vector<Pilote> perdants;
    if (quart)
        perdants = prendre_restants(classements);

    ligne.fichier_composition = produits.first();
    ligne.fichier_perdants = quart ? produits.last() : QString();
    for (std::size_t m = 0; m < manches.size(); ++m)
        ecrire_et_imprimer(repertoire_travail, produits.at(static_cast<qsizetype>(m)), manches[m], pilotes, imprimer);
    if (quart)
        ecrire_et_imprimer(repertoire_travail, ligne.fichier_perdants, perdants, pilotes, imprimer);
}
