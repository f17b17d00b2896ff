/*
 * Turns the heats ended so far into one ranking per category. classement_journee gathers the
 * distinct entrants files, reads them, gives each a stage from the riders it shares with earlier
 * files, and keeps one row per bib before a single sort. Rows are held as file and line indexes
 * into its local list, so that list must keep its order once the places are recorded. podium and
 * pilotes_journee work on the finished result and read no file.
 */
#include "classement_journee.h"

#include "engages.h"
#include "erreurs.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// An entrants file of the heats ended, with its riders as its last end of heat left them.
struct FichierEngages {
    QString nom;
    QString derniere_manche;
    QList<Pilote> pilotes;
    int etape = 1;
};

// Where a rider stands: his row in the file of his latest stage.
struct Place {
    int fichier = 0;
    int ligne = 0;
};

} // namespace

ClassementJournee classement_journee(const QString& repertoire_travail, const QList<ResultatsManche>& manches) {
    // Each file once, in the order of its first heat ended, with the name of its last one.
    QList<FichierEngages> fichiers;
    QHash<QString, int> index_fichiers;
    for (const ResultatsManche& manche : manches) {
        if (manche.fichier_engages.isEmpty())
            continue;
        const auto trouve = index_fichiers.constFind(manche.fichier_engages);
        // A name not met yet gets the current size as its index, which is where the append below
        // puts it. Heats run over A, B, A give indexes 0, 1, 0, and A ends with the third heat's
        // name.
        const int i = trouve != index_fichiers.cend() ? *trouve : int(fichiers.size());
        if (i == fichiers.size()) {
            index_fichiers.insert(manche.fichier_engages, i);
            fichiers.append({manche.fichier_engages, QString(), {}, 1});
        }
        fichiers[i].derniere_manche = manche.nom_manche;
    }

    ClassementJournee classement;
    for (FichierEngages& fichier : fichiers) {
        try {
            // A file that fails to read keeps its slot with no riders, so the later files' indexes
            // hold and it raises no stage.
            fichier.pilotes = lire_fichier_engages(repertoire_travail + fichier.nom);
        } catch (const ErreurTrelvane& e) {
            classement.fichiers_illisibles << QStringLiteral("« %1 » : %2").arg(fichier.nom, e.message());
        }
    }

    // A file's stage follows the stages its riders reached before it; each rider stands with
    // the last file that holds him.
    QHash<qint32, Place> places;
    QStringList categories;
    for (int f = 0; f < fichiers.size(); ++f) {
        FichierEngages& fichier = fichiers[f];
        // The stage is settled before any row of this file enters `places`; otherwise a bib
        // repeated in the file would find its own file and push the stage up. With A at stage 1, a
        // file holding riders of A gets 2, and one holding riders of that file gets 3.
        for (const Pilote& pilote : fichier.pilotes)
            if (const auto avant = places.constFind(pilote.dossard); avant != places.cend())
                fichier.etape = std::max(fichier.etape, fichiers.at(avant->fichier).etape + 1);
        for (int l = 0; l < fichier.pilotes.size(); ++l) {
            // Inserting replaces the rider's earlier place, so the last file wins, and within one
            // file the last row of a repeated bib.
            places.insert(fichier.pilotes.at(l).dossard, {f, l});
            if (!categories.contains(fichier.pilotes.at(l).categorie))
                categories << fichier.pilotes.at(l).categorie;
        }
    }

    // The hash gives its values in no fixed order, so the comparison ends on file and line, which
    // no two places share, to make the result repeatable.
    std::vector<Place> ordre(places.cbegin(), places.cend());
    const auto pilote_de = [&fichiers](const Place& place) -> const Pilote& {
        return fichiers.at(place.fichier).pilotes.at(place.ligne);
    };
    std::sort(ordre.begin(), ordre.end(), [&](const Place& a, const Place& b) {
        const int etape_a = fichiers.at(a.fichier).etape;
        const int etape_b = fichiers.at(b.fichier).etape;
        // The stage outweighs the points: 9 points at stage 2 come before 2 points at stage 1.
        if (etape_a != etape_b)
            return etape_a > etape_b;
        if (pilote_de(a).points != pilote_de(b).points)
            return pilote_de(a).points < pilote_de(b).points;
        if (a.fichier != b.fichier)
            return a.fichier < b.fichier;
        return a.ligne < b.ligne;
    });

    for (const QString& nom_categorie : categories) {
        CategorieJournee categorie{nom_categorie, {}};
        for (const Place& place : ordre) {
            const Pilote& pilote = pilote_de(place);
            if (pilote.categorie == nom_categorie)
                categorie.lignes.append({int(categorie.lignes.size()) + 1, pilote.dossard, pilote.nom, pilote.categorie,
                                         pilote.points, fichiers.at(place.fichier).derniere_manche});
        }
        // A category can end up empty when its riders all stand in a later file under another
        // category.
        if (!categorie.lignes.isEmpty())
            classement.categories.append(categorie);
    }
    return classement;
}

QList<LigneJournee> podium(const CategorieJournee& categorie) {
    return categorie.lignes.mid(0, 3);
}

TableauPilotes pilotes_journee(const ClassementJournee& classement) {
    TableauPilotes pilotes;
    for (const CategorieJournee& categorie : classement.categories)
        for (const LigneJournee& ligne : categorie.lignes) {
            Pilote pilote = pilote_engage(ligne.dossard, QString(), ligne.categorie, QString(), ligne.nom, QString(),
                                          ligne.total);
            // Ranks restart at 1 in each category, so several rows of the table can hold the same
            // position.
            pilote.position = ligne.rang;
            pilotes.ajouter(pilote);
        }
    return pilotes;
}
