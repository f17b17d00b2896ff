// The planning reader, with the checks made when a race is loaded. Every line of a planning it
// accepts passes the reads made while the race runs (a computation line, then the heat line
// that must follow it; a heat line whose history file stays in the working directory), and the
// rewrite at the end of every heat, read again, gives the lines still to run. Every refusal is
// the program's own error.

#include "fuzz_commun.h"

#include "noyau/historique.h"
#include "noyau/planning.h"
#include "noyau/texte.h"

#include <QDir>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const QString repertoire = fuzz::dossier();
    fuzz::ecrire(NOM_FICHIER_PLANNING, reinterpret_cast<const char*>(donnees), qsizetype(taille));
    QStringList planning;
    if (!fuzz::accepte([&] { planning = lire_planning(repertoire); }))
        return 0;

    // The heat sequence: each step consumes a computation line and the heat line after it, or
    // a heat line alone, then the planning file is rewritten with the lines still to run.
    QStringList a_courir = planning;
    while (!a_courir.isEmpty()) {
        fuzz::exiger(!ligne_blanche(a_courir.first()), "aucune ligne blanche n'est à courir");
        if (est_ligne_calcul(a_courir.first())) {
            LigneCalcul calcul;
            fuzz::sans_erreur("une ligne de calcul acceptée se lit", [&] { calcul = lire_ligne_calcul(a_courir.first()); });
            // Written back (today's form when it is one, the extended form otherwise), it reads
            // the same: the two forms never take each other's lines.
            LigneCalcul relu;
            fuzz::sans_erreur("une ligne de calcul réécrite se lit",
                              [&] { relu = lire_ligne_calcul(texte_ligne_calcul(calcul)); });
            fuzz::exiger(relu.type_calcul == calcul.type_calcul && relu.fichier_composition == calcul.fichier_composition
                             && relu.fichiers_classement == calcul.fichiers_classement && relu.quotas == calcul.quotas
                             && relu.blocs == calcul.blocs && relu.nbre_manches == calcul.nbre_manches
                             && relu.fichiers_classement.size() == relu.quotas.size(),
                         "une ligne de calcul réécrite se relit à l'identique", a_courir.first());
            a_courir.removeFirst();
            fuzz::exiger(!a_courir.isEmpty() && !est_ligne_calcul(a_courir.first()),
                         "une ligne de manche suit chaque ligne de calcul", planning.join(QLatin1Char('\n')));
        }
        LigneManche manche;
        fuzz::sans_erreur("une ligne de manche acceptée se lit", [&] { manche = lire_ligne_manche(a_courir.first()); });
        const QFileInfo historique(chemin_fichier_historique(repertoire, manche.nom_manche));
        fuzz::exiger(historique.absolutePath() == QDir(repertoire).absolutePath(),
                     "l'historique de la manche reste dans le répertoire de travail", manche.nom_manche);
        a_courir.removeFirst();

        fuzz::sans_erreur("le planning restant se réécrit", [&] { enregistrer_planning(repertoire, a_courir); });
        QStringList relu;
        fuzz::sans_erreur("le planning réécrit se relit", [&] { relu = lire_planning(repertoire); });
        fuzz::exiger(relu == a_courir, "le planning relu est le planning restant", a_courir.join(QLatin1Char('\n')));
    }
    return 0;
}
