#include "resultats.h"

#include "engages.h"
#include "fichiers_durables.h"
#include "passages.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <utility>

void position_arrivee(TableauPilotes& pilotes) {
    // The riders without a lap share the place after the last rider with one; a disqualified
    // rider comes after them all.
    int dernier_avec_tour = 1;
    int derniere_position = 0;
    for (int rang = 1; rang <= pilotes.nbre_pilotes(); ++rang) {
        Pilote& pilote = pilotes[rang];
        if (pilote.penalites.disqualifie) {
            pilote.position = derniere_position + 1;
            continue;
        }
        if (tours_retenus(pilote) != 0) {
            pilote.position = rang;
            dernier_avec_tour = rang;
        } else {
            pilote.position = dernier_avec_tour + 1;
        }
        derniere_position = pilote.position;
    }
}

qint32 points_de_la_manche(const TableauPilotes& pilotes, int rang) {
    const Pilote& pilote = pilotes[rang];
    const int nbre = pilotes.nbre_pilotes();
    // A rider without a lap that counts gets the number of riders; a disqualified one, one more.
    return pilote.penalites.disqualifie ? nbre + 1 : tours_retenus(pilote) != 0 ? rang : nbre;
}

void attribution_points(TableauPilotes& pilotes) {
    for (int rang = 1; rang <= pilotes.nbre_pilotes(); ++rang) {
        const qint64 gain = points_de_la_manche(std::as_const(pilotes), rang);
        Pilote& pilote = pilotes[rang];
        // A total read from a hand-edited file may sit near the top of the 32-bit range; it
        // stays at the maximum (the worst total) rather than wrapping round to the best one.
        const qint64 total = std::min<qint64>(qint64(pilote.points) + gain,
                                              std::numeric_limits<qint32>::max());
        pilote.points = static_cast<qint32>(total);
    }
}

void classement_par_points(TableauPilotes& pilotes) {
    // Rows move through lignes() so that whatever the table keeps beside its rows follows them.
    // A stable sort on (points, position), both descending, gives exactly the order of an
    // adjacent-exchange sort that only swaps rows strictly out of order.
    std::vector<Pilote>& lignes = pilotes.lignes();
    std::stable_sort(lignes.begin() + 1, lignes.end(), [](const Pilote& a, const Pilote& b) {
        if (a.points != b.points)
            return a.points > b.points;
        return a.position > b.position;
    });
}

void generation_classement(const QString& chemin, const TableauPilotes& pilotes) {
    QStringList lignes;
    lignes.reserve(pilotes.nbre_pilotes());
    for (int rang = pilotes.nbre_pilotes(); rang >= 1; --rang)
        lignes.append(ligne_engage(pilotes[rang]));
    reecrire_fichier(chemin, lignes);
}
