#include "corrections.h"

#include "engages.h"
#include "erreurs.h"
#include "passages.h"

#include <algorithm>
#include <utility>
#include <vector>

QString dossard_du_journal(const QString& dossard) {
    return QString::number(convertir_entier(dossard));
}

bool dossard_connu(const TableauPilotes& pilotes, const QString& texte) {
    try {
        return pilotes.rang_du_dossard(convertir_entier(texte)) != 0;
    } catch (const ErreurConversion&) {
        return false;
    }
}

QString supprimer_passage(JournalPassages& journal, int j) {
    const QString dossard = journal[j].dossard;
    journal.supprimer(j);
    return dossard;
}

Passage passage_insere(const JournalPassages& journal, int j, const QString& dossard) {
    // One hundredth before the passage it precedes; a passage at the very start gives 0, never
    // a race time before the start.
    const qint32 temps = std::max<qint64>(qint64(convertir_entier(journal[j].temps)) - 1, 0);
    return Passage{dossard_du_journal(dossard), QString::number(temps)};
}

QString inserer_passage(JournalPassages& journal, int j, const QString& dossard) {
    const Passage passage = passage_insere(journal, j, dossard);
    journal.inserer(j, passage);
    return passage.dossard;
}

QString modifier_passage(JournalPassages& journal, int j, const QString& dossard) {
    const QString texte = dossard_du_journal(dossard);
    journal.remplacer_dossard(j, texte);
    return texte;
}

void nouveau_classement(EtatCourse& etat) {
    // Every entry is converted before anything changes: a bad one leaves the heat as it was.
    std::vector<std::pair<qint32, qint32>> entrees;
    entrees.reserve(static_cast<std::size_t>(etat.chronologie.taille()));
    for (const Passage& passage : etat.chronologie)
        entrees.emplace_back(convertir_entier(passage.dossard), convertir_entier(passage.temps));

    for (Pilote& pilote : etat.pilotes) {
        pilote.nbre_tours = 0;
        pilote.temps_cumule = 0;
        pilote.meilleur_tour = TEMPS_SANS_TOUR;
    }
    etat.meilleur_tour_manche = TEMPS_SANS_TOUR;
    etat.texte_meilleur_tour.clear();

    // The rows do not move during the pass, so each entry finds its rider through the index.
    for (const auto& [dossard, temps] : entrees) {
        const int rang = etat.pilotes.rang_du_dossard(dossard);
        if (rang == 0)
            continue;
        etat.dossard_saisi = dossard;
        etat.temps_saisi = temps;
        compter_tour(etat, rang);
    }
    boucle_de_triage(etat);
}
