/*
 * Builds the comparison table in two passes: first a column of lap times per typed bib, then the
 * text lines, as many as the longest column needs.
 */
#include "comparaison.h"

#include "decoupage.h"

#include <algorithm>
#include <vector>

QStringList lignes_comparatif(const JournalPassages& journal, const QString& entree) {
    const Tmonarray dossards = decoupage_champs(entree);
    // The lap times of each column, in hundredths.
    std::vector<std::vector<qint64>> tours;
    std::size_t nbre_tours = 0;
    for (const QString& dossard : dossards) {
        std::vector<qint64> temps_tours;
        qint64 precedent = 0;
        bool lu = false;
        const qint32 numero = dossard.toInt(&lu);
        // Writing the number back must give the typed text, which turns away "012" or "+12". The
        // column is still added, empty, so the others stay under their own bibs.
        if (lu && QString::number(numero) == dossard) {
            for (const int j : journal.entrees_du_dossard(numero)) {
                const qint64 temps = journal[j].temps;
                // Race times become laps by difference: passages at 6000 and 12500 give 6000, then
                // 6500.
                temps_tours.push_back(temps - precedent);
                precedent = temps;
            }
        }
        nbre_tours = std::max(nbre_tours, temps_tours.size());
        tours.push_back(std::move(temps_tours));
    }
    if (dossards.isEmpty())
        return {};

    QStringList lignes;
    QString entete;
    for (const QString& dossard : dossards)
        entete += (dossard.isEmpty() ? QStringLiteral("0") : dossard) + QLatin1Char(';');
    lignes.append(entete);
    for (std::size_t k = 0; k < nbre_tours; ++k) {
        QString ligne;
        // A column that has run out is filled with 0 to keep the line's width.
        for (const std::vector<qint64>& colonne : tours)
            ligne += QString::number(k < colonne.size() ? colonne[k] : 0) + QLatin1Char(';');
        lignes.append(ligne);
    }
    return lignes;
}
