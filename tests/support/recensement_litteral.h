#pragma once

// The entrants analysis and the census of a discipline written as plain per-bib arrays: five
// text arrays indexed by the bib value itself (largest bib + 1 elements), a discipline list,
// and for the census a square table of (largest bib + 1)^2 rider lines with linear look-ups.
// Its memory grows with the bib values, not with the number of riders. It serves as the
// oracle of the census tests and as the baseline of bench/bench_recensement.cpp.
//
// Bibs are read with the program's own convertir_dossard; lines that are empty or spaces only
// are skipped, as the program does.

#include "noyau/decoupage.h"
#include "noyau/recensement.h"
#include "noyau/texte.h"

#include <QString>
#include <QStringList>

#include <vector>

struct RecensementLitteral {
    qint32 plus_grand_dossard = 0;
    std::vector<QString> tableau_dossard, tableau_discipline, tableau_categorie, tableau_genre, tableau_nom;
    std::vector<QString> liste_disciplines;
    int nbre_disciplines = 0;
    QStringList listing;

    // Both passes over the lines of an entrants file.
    void analyser(const QStringList& lignes) {
        plus_grand_dossard = 0;
        for (const QString& ligne : lignes) {
            if (ligne_blanche(ligne))
                continue;
            const qsizetype fin = ligne.indexOf(QLatin1Char(';'));
            const qint32 d = convertir_dossard(fin < 0 ? ligne : ligne.left(fin));
            if (d > plus_grand_dossard)
                plus_grand_dossard = d;
        }
        const std::size_t taille = static_cast<std::size_t>(plus_grand_dossard) + 1;
        for (auto* tableau : {&tableau_dossard, &tableau_discipline, &tableau_categorie, &tableau_genre, &tableau_nom})
            tableau->assign(taille, QString());
        liste_disciplines.assign(1, QString());
        nbre_disciplines = 0;
        listing.clear();
        for (const QString& ligne : lignes) {
            if (ligne_blanche(ligne))
                continue;
            const Tmonarray champs = decoupage_champs(ligne);
            const auto b = static_cast<std::size_t>(convertir_dossard(champs.value(0)));
            tableau_dossard[b] = champs.value(0);
            tableau_discipline[b] = champs.value(1);
            tableau_categorie[b] = champs.value(2);
            tableau_genre[b] = champs.value(3);
            tableau_nom[b] = champs.value(4);
            listing.append(tableau_dossard[b] + QStringLiteral("  ") + tableau_discipline[b] + QStringLiteral("  ")
                           + tableau_categorie[b] + QStringLiteral("  ") + tableau_genre[b] + QStringLiteral("  ")
                           + tableau_nom[b]);
            bool trouve = false;
            for (int i = 1; i <= nbre_disciplines; ++i)
                trouve = trouve || liste_disciplines[static_cast<std::size_t>(i)] == tableau_discipline[b];
            if (!trouve) {
                liste_disciplines.push_back(tableau_discipline[b]);
                ++nbre_disciplines;
            }
        }
    }

    // The census of `discipline`: Memo1's lines, then Memo2's lines of every category in
    // order (the composition panel shown on each category in turn).
    struct Textes {
        QStringList memo1;
        std::vector<QStringList> memo2;
    };
    Textes recenser(const QString& discipline, bool melange_categories, bool melange_sexes) const {
        const std::size_t taille = static_cast<std::size_t>(plus_grand_dossard) + 1;
        std::vector<QString> liste_categories(taille);
        std::vector<int> nbre_pilotes_categorie(taille, 0);
        std::vector<std::vector<QString>> pilotes_par_categorie(taille, std::vector<QString>(taille));
        int nbre_pilotes_discipline = 0;
        int nbre_categories = 0;
        for (std::size_t b = 1; b < taille; ++b) {
            if (tableau_dossard[b].isEmpty() || tableau_discipline[b] != discipline)
                continue;
            ++nbre_pilotes_discipline;
            QString cle;
            if (!melange_categories && !melange_sexes)
                cle = tableau_categorie[b] + QLatin1Char(' ') + tableau_genre[b];
            else if (melange_categories && !melange_sexes)
                cle = tableau_genre[b];
            else if (!melange_categories && melange_sexes)
                cle = tableau_categorie[b];
            else
                cle = QStringLiteral("Une seule catégorie ");
            int j = 1;
            while (j <= nbre_categories && liste_categories[static_cast<std::size_t>(j)] != cle)
                ++j;
            if (j > nbre_categories) {
                liste_categories[static_cast<std::size_t>(j)] = cle;
                ++nbre_categories;
            }
            const auto jj = static_cast<std::size_t>(j);
            ++nbre_pilotes_categorie[jj];
            pilotes_par_categorie[jj][static_cast<std::size_t>(nbre_pilotes_categorie[jj])] =
                tableau_dossard[b] + QStringLiteral("  ") + tableau_nom[b];
        }
        const auto mot = [](int n) { return n == 1 ? QStringLiteral(" Pilote") : QStringLiteral(" Pilotes"); };
        Textes t;
        t.memo1 << QString::number(nbre_pilotes_discipline) + mot(nbre_pilotes_discipline)
                       + QStringLiteral(" dans la discipline dont:")
                << QString();
        for (int j = 1; j <= nbre_categories; ++j) {
            const auto jj = static_cast<std::size_t>(j);
            t.memo1 << liste_categories[jj] + QStringLiteral("  ") + QString::number(nbre_pilotes_categorie[jj])
                           + mot(nbre_pilotes_categorie[jj]);
            QStringList memo2{QStringLiteral("Catégorie: ") + liste_categories[jj], QString()};
            for (int k = 1; k <= nbre_pilotes_categorie[jj]; ++k)
                memo2 << pilotes_par_categorie[jj][static_cast<std::size_t>(k)];
            t.memo2.push_back(memo2);
        }
        return t;
    }
};
