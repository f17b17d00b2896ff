#include "recensement.h"

#include "decoupage.h"
#include "engages.h"
#include "erreurs.h"
#include "fichiers_durables.h"
#include "texte.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

const QString separateur_listing = QStringLiteral("  ");

// "1 Pilote", "0 Pilotes", "12 Pilotes".
QString nombre_de_pilotes(int nombre) {
    return QString::number(nombre) + (nombre == 1 ? QStringLiteral(" Pilote") : QStringLiteral(" Pilotes"));
}

} // namespace

qint32 convertir_dossard(const QString& texte) {
    // Digits only (no space, no sign), then the race's own conversion and its range check.
    if (texte.isEmpty() || !std::all_of(texte.cbegin(), texte.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        throw ErreurConversion(texte);
    return convertir_entier(texte);
}

QString ligne_listing_configuration(const FicheEngage& fiche) {
    return QStringList{fiche.dossard, fiche.discipline, fiche.categorie, fiche.genre, fiche.nom}
        .join(separateur_listing);
}

AnalyseEngages analyser_engages(const QString& chemin) {
    AnalyseEngages analyse;
    // A file that is not there (no entrants file chosen yet, a path typed wrong) simply has
    // no rider; a file that is there but cannot be read (a folder, access refused) is reported.
    if (chemin.isEmpty() || !QFileInfo::exists(chemin))
        return analyse;
    const QStringList lignes = lire_lignes(chemin);
    const QString nom = QFileInfo(chemin).fileName();

    // The fields of each line replace those of an earlier line of the same bib; every line is
    // listed. A bad bib refuses the whole file (the analysis is thrown away with the error).
    QSet<QString> disciplines_vues;
    for (int i = 0; i < lignes.size(); ++i) {
        const QString& ligne = lignes.at(i);
        if (ligne_blanche(ligne))
            continue;
        const Tmonarray champs = decoupage_champs(ligne);
        const qint32 dossard = convertir_champ(nom, i + 1, ligne, [&] { return convertir_dossard(champs.value(0)); });
        // value() gives an empty text for a field the line does not have.
        FicheEngage fiche{champs.value(0), champs.value(1), champs.value(2), champs.value(3), champs.value(4), champs.value(5)};
        analyse.listing.append(ligne_listing_configuration(fiche));
        if (!disciplines_vues.contains(fiche.discipline)) {
            disciplines_vues.insert(fiche.discipline);
            analyse.liste_disciplines.append(fiche.discipline);
        }
        analyse.fiches.insert_or_assign(dossard, std::move(fiche));
    }
    return analyse;
}

QString cle_categorie(const FicheEngage& fiche, bool melange_categories, bool melange_sexes) {
    if (melange_categories && melange_sexes)
        return QStringLiteral("Une seule catégorie ");
    if (melange_categories)
        return fiche.genre;
    if (melange_sexes)
        return fiche.categorie;
    return fiche.categorie + QLatin1Char(' ') + fiche.genre;
}

Recensement recherche_categorie(const AnalyseEngages& analyse, const QString& discipline,
                                bool melange_categories, bool melange_sexes) {
    Recensement r;
    r.discipline = discipline;
    QHash<QString, int> index_categorie;
    // Bib 0 is listed by the configuration window but never counted.
    for (auto it = analyse.fiches.lower_bound(1); it != analyse.fiches.end(); ++it) {
        const FicheEngage& fiche = it->second;
        if (fiche.discipline != discipline)
            continue;
        ++r.nbre_pilotes_discipline;
        const QString cle = cle_categorie(fiche, melange_categories, melange_sexes);
        int j = index_categorie.value(cle, 0);
        if (j == 0) {
            j = static_cast<int>(r.liste_categories.size());
            index_categorie.insert(cle, j);
            r.liste_categories.append(cle);
            r.nbre_pilotes_categorie.append(0);
            r.pilotes_par_categorie.append(QStringList());
        }
        ++r.nbre_pilotes_categorie[j];
        r.pilotes_par_categorie[j].append(fiche.dossard + separateur_listing + fiche.nom);
    }
    return r;
}

QStringList texte_recensement(const Recensement& recensement) {
    QStringList lignes{nombre_de_pilotes(recensement.nbre_pilotes_discipline)
                           + QStringLiteral(" dans la discipline dont:"),
                       QString()};
    for (int j = 1; j <= recensement.nbre_categories(); ++j)
        lignes.append(recensement.liste_categories.at(j) + separateur_listing
                      + nombre_de_pilotes(recensement.nbre_pilotes_categorie.at(j)));
    return lignes;
}

QStringList texte_categorie(const Recensement& recensement, int categorie) {
    const bool existe = categorie >= 1 && categorie <= recensement.nbre_categories();
    QStringList lignes{QStringLiteral("Catégorie: ") + (existe ? recensement.liste_categories.at(categorie) : QString()),
                       QString()};
    if (existe)
        lignes += recensement.pilotes_par_categorie.at(categorie);
    return lignes;
}
