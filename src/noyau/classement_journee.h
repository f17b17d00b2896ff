#pragma once

#include "fichiers_resultats.h"
#include "pilotes.h"

#include <QList>
#include <QString>
#include <QStringList>

// The day's standings: where every rider of the race stands after the heats ended so far,
// category by category, read from the entrants files as each heat's end rewrote them with the
// running totals. Points are a low-score table: the fewest points stand first.
//
// A rider may have run over several entrants files (his group's, then a composed semi-final or
// final, whose totals start again from 0). He stands with his last one: the file of the latest
// stage he reached. A file's stage is one more than the stage of the files its riders came
// from (a group's file, or an endurance race's one file, is stage 1; a final composed from the
// semi-finals' riders is one more than the semi-finals). Riders of a later stage stand before
// those of an earlier one, so that a final's riders stand before the riders it left out; within
// a stage, the fewest points first, then in the order of the files (the file's own order for
// equal totals: by points, then finishing position).

struct LigneJournee {
    // 1, 2, 3… within the category.
    int rang = 0;
    qint32 dossard = 0;
    QString nom;
    QString categorie;
    // His running total in the file of his latest stage, and the last heat run over that file.
    qint32 total = 0;
    QString manche;

    bool operator==(const LigneJournee&) const = default;
};

struct CategorieJournee {
    QString categorie;
    QList<LigneJournee> lignes;

    bool operator==(const CategorieJournee&) const = default;
};

struct ClassementJournee {
    // Categories in the order their first rider comes in the files.
    QList<CategorieJournee> categories;
    // The entrants files that could not be read ("« file » : why"): their riders are left out.
    QStringList fichiers_illisibles;

    bool vide() const { return categories.isEmpty(); }
    bool operator==(const ClassementJournee&) const = default;
};

// The standings after the heats `manches` (in the order they ended) of the race whose files are
// in `repertoire_travail`. A heat without an entrants file (a list kept by an older version)
// counts for nothing. Reads the files; never throws.
ClassementJournee classement_journee(const QString& repertoire_travail, const QList<ResultatsManche>& manches);

// The first three of the category (fewer when it has fewer riders).
QList<LigneJournee> podium(const CategorieJournee& categorie);

// The standings as the rows of the sheet "Classement de la journée" (NatureFeuille::Journee):
// category after category, `position` the rank within the category and
// `points` the total.
TableauPilotes pilotes_journee(const ClassementJournee& classement);
