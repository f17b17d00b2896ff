/*
 * Edits the passage log, rebuilds the heat from it, and carries record edits into the rider table
 * and the listing. The log functions change entries only, so laps and ranks stay stale until
 * nouveau_classement replays the whole log. The record edits work in both directions by matching
 * the texts they start from, and need no replay.
 */
#include "corrections.h"

#include "engages.h"
#include "erreurs.h"
#include "passages.h"

#include <algorithm>

bool dossard_connu(const TableauPilotes& pilotes, const QString& texte) {
    try {
        // Ranks start at 1, and 0 means that no row has this bib.
        return pilotes.rang_du_dossard(convertir_entier(texte)) != 0;
    } catch (const ErreurConversion&) {
        return false;
    }
}

qint32 supprimer_passage(JournalPassages& journal, int j) {
    // The bib is read first, because after the deletion index `j` no longer designates this entry.
    const qint32 dossard = journal[j].dossard;
    journal.supprimer(j);
    return dossard;
}

Passage passage_insere(const JournalPassages& journal, int j, qint32 dossard) {
    // One hundredth before the passage it precedes; a passage at the very start gives 0, never
    // a race time before the start.
    const qint32 temps = static_cast<qint32>(std::max<qint64>(qint64(journal[j].temps) - 1, 0));
    // The subtraction is done in 64 bits and then held at 0: 5000 gives 4999, while 1 and 0 both
    // give 0.
    return Passage{dossard, temps};
}

qint32 inserer_passage(JournalPassages& journal, int j, qint32 dossard) {
    const Passage passage = passage_insere(journal, j, dossard);
    journal.inserer(j, passage);
    return passage.dossard;
}

qint32 modifier_passage(JournalPassages& journal, int j, qint32 dossard) {
    journal.remplacer_dossard(j, dossard);
    return dossard;
}

void nouveau_classement(EtatCourse& etat) {
    // The replay counts every entry again, so it has to start from riders without laps, and from a
    // heat without a best lap.
    for (Pilote& pilote : etat.pilotes) {
        pilote.nbre_tours = 0;
        pilote.temps_cumule = 0;
        pilote.meilleur_tour = TEMPS_SANS_TOUR;
    }
    etat.meilleur_tour_manche = TEMPS_SANS_TOUR;
    etat.texte_meilleur_tour.clear();

    // The rows do not move during the pass, so each entry finds its rider through the index.
    for (const Passage& passage : etat.chronologie) {
        const int rang = etat.pilotes.rang_du_dossard(passage.dossard);
        if (rang != 0)
            compter_tour(etat, rang, passage.temps);
    }
    boucle_de_triage(etat);
}

void appliquer_editions_fiches(TableauPilotes& pilotes, const QList<EditionFiche>& editions, bool nouvelles) {
    for (const EditionFiche& edition : editions) {
        // Taking an edit back is the same search and replacement with the two records swapped.
        const FichePilote& de = nouvelles ? edition.avant : edition.apres;
        const FichePilote& vers = nouvelles ? edition.apres : edition.avant;
        for (int rang = 1; rang <= pilotes.nbre_pilotes(); ++rang) {
            Pilote& pilote = pilotes[rang];
            // The bib alone does not settle the row: the four texts must match too, so a row
            // sharing the bib but not the texts is passed over.
            if (pilote.dossard != edition.dossard
                || FichePilote{pilote.nom, pilote.categorie, pilote.genre, pilote.machine} != de)
                continue;
            pilote.nom = vers.nom;
            pilote.categorie = vers.categorie;
            pilote.genre = vers.genre;
            pilote.machine = vers.machine;
            // One edit changes one row; without this stop, a second identical row would change as
            // well.
            break;
        }
    }
}

void appliquer_editions_listing(QStringList& listing, const QList<EditionFiche>& editions, bool nouvelles) {
    // Both the line sought and its replacement come from ligne_listing with just a bib and a name,
    // so the search compares whole lines.
    const auto ligne = [](qint32 dossard, const FichePilote& fiche) {
        Pilote pilote;
        pilote.dossard = dossard;
        pilote.nom = fiche.nom;
        return ligne_listing(pilote);
    };
    for (const EditionFiche& edition : editions) {
        const QString de = ligne(edition.dossard, nouvelles ? edition.avant : edition.apres);
        const qsizetype i = listing.indexOf(de);
        // A negative index means no such line, and the edit is skipped. An edit that leaves the
        // name alone rewrites the same text.
        if (i >= 0)
            listing[i] = ligne(edition.dossard, nouvelles ? edition.apres : edition.avant);
    }
}
