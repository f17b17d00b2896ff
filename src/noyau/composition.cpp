#include "composition.h"

#include "decoupage.h"
#include "engages.h"
#include "erreurs.h"
#include "texte.h"

#include <QDir>
#include <QFileInfo>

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

// Takes riders alternately from both files, first file first, `tours` times at most; a file
// that runs out is skipped while the other goes on.
void prendre_alternativement(Classement& premier, Classement& second, qint64 tours,
                             std::vector<Pilote>& resultat) {
    for (qint64 t = 0; t < tours && !(premier.fini() && second.fini()); ++t) {
        if (!premier.fini())
            resultat.push_back(prendre_pilote(premier));
        if (!second.fini())
            resultat.push_back(prendre_pilote(second));
    }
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
    for (const QString& classement : {ligne.fichier_classement_1, ligne.fichier_classement_2}) {
        if (meme_fichier(repertoire_travail + sortie, repertoire_travail + classement))
            throw ErreurFormat(
                QStringLiteral("Le calcul « %1 » écrirait sa composition « %2 » à la place du "
                               "fichier de classement « %3 » qu'il lit : rien n'a été écrit, "
                               "donnez un autre nom de fichier dans le planning.")
                    .arg(citation(ligne.libelle), citation(sortie), citation(classement)));
    }
}

QStringList fichiers_produits(const LigneCalcul& ligne) {
    if (ligne.type_calcul == TYPE_CALCUL_QUART)
        return {ligne.fichier_composition + SUFFIXE_GAGNANTS, ligne.fichier_composition + SUFFIXE_PERDANTS};
    return {ligne.fichier_composition};
}

void calcul(const QString& repertoire_travail, LigneCalcul& ligne, TableauPilotes& pilotes,
            const std::function<void(const QString& nom_fichier)>& imprimer) {
    pilotes.vider();

    const bool quart = ligne.type_calcul == TYPE_CALCUL_QUART;
    const QStringList produits = fichiers_produits(ligne);
    const QString fichier_composition = produits.first();
    const QString fichier_perdants = produits.value(1);
    for (const QString& sortie : produits)
        verifier_sortie(repertoire_travail, sortie, ligne);

    // Everything is read and converted first, so that a missing file or a bad line stops the
    // computation before any output exists.
    Classement premier = lire_classement(repertoire_travail, ligne.fichier_classement_1);
    Classement second = lire_classement(repertoire_travail, ligne.fichier_classement_2);
    std::vector<Pilote> qualifies;
    prendre_alternativement(premier, second, ligne.nbre_qualifies, qualifies);
    std::vector<Pilote> perdants;
    if (quart)
        prendre_alternativement(premier, second, premier.lignes.size() + second.lignes.size(),
                                perdants);

    ligne.fichier_composition = fichier_composition;
    ligne.fichier_perdants = fichier_perdants;
    ecrire_et_imprimer(repertoire_travail, fichier_composition, qualifies, pilotes, imprimer);
    if (quart)
        ecrire_et_imprimer(repertoire_travail, fichier_perdants, perdants, pilotes, imprimer);
}
