/*
 * Keeps a rider's penalties as one plain value and carries it between three forms: the value
 * itself, the short text of the rankings and the lines of the history. Changes go through
 * avec_penalite, which works on its own copy and returns it, so the caller must keep the result.
 * Reading a history goes from est_ligne_penalite, which picks the lines, to lire_ligne_penalite,
 * which checks and parses one, to appliquer_ligne_penalite, which must be called in file order
 * since "Aucune" wipes what came before.
 */
#include "penalites.h"

#include "erreurs.h"

#include <stdexcept>

namespace {

const QString MOT_PENALITE = QStringLiteral("Pénalité");

struct NomGenre {
    GenrePenalite genre;
    QString nom;
};
// Serves both directions, writing through nom_genre and reading in lire_ligne_penalite. Changing a
// spelling makes lines already written with the old one unreadable.
const NomGenre NOMS_GENRES[] = {
    {GenrePenalite::Temps, QStringLiteral("Temps")},
    {GenrePenalite::Tours, QStringLiteral("Tours")},
    {GenrePenalite::Abandon, QStringLiteral("Abandon")},
    {GenrePenalite::NonPartant, QStringLiteral("Non partant")},
    {GenrePenalite::Disqualifie, QStringLiteral("Disqualifié")},
    {GenrePenalite::Aucune, QStringLiteral("Aucune")},
};

QString nom_genre(GenrePenalite genre) {
    for (const NomGenre& n : NOMS_GENRES)
        if (n.genre == genre)
            return n.nom;
    return QString();
}

// Any kind but "Temps" gets the lap limit, so the callers test avec_nombre first.
qint32 maximum(GenrePenalite genre) {
    return genre == GenrePenalite::Temps ? SECONDES_PENALITE_MAX : TOURS_PENALITE_MAX;
}

bool avec_nombre(GenrePenalite genre) {
    return genre == GenrePenalite::Temps || genre == GenrePenalite::Tours;
}

} // namespace

Penalites avec_penalite(Penalites penalites, GenrePenalite genre, qint32 valeur) {
    // The number is checked only for the kinds that use one: "Abandon" passes with the default 0,
    // while "Temps" with 0 throws. A single kind is therefore not cleared by giving it 0.
    if (avec_nombre(genre) && (valeur < 1 || valeur > maximum(genre)))
        throw std::out_of_range("penalty value out of range");
    switch (genre) {
    case GenrePenalite::Temps: penalites.secondes = valeur; break;
    case GenrePenalite::Tours: penalites.tours = valeur; break;
    case GenrePenalite::Abandon: penalites.abandon = true; break;
    case GenrePenalite::NonPartant: penalites.non_partant = true; break;
    case GenrePenalite::Disqualifie: penalites.disqualifie = true; break;
    case GenrePenalite::Aucune: penalites = Penalites{}; break;
    }
    return penalites;
}

QString texte_penalites(const Penalites& penalites) {
    QStringList textes;
    if (penalites.secondes > 0)
        textes << QStringLiteral("+%1 s").arg(penalites.secondes);
    if (penalites.tours > 0)
        textes << (penalites.tours == 1 ? QStringLiteral("-1 tour") : QStringLiteral("-%1 tours").arg(penalites.tours));
    if (penalites.abandon)
        textes << QStringLiteral("Abandon");
    if (penalites.non_partant)
        textes << QStringLiteral("NP");
    if (penalites.disqualifie)
        textes << QStringLiteral("DSQ");
    return textes.join(QLatin1Char(' '));
}

QStringList lignes_penalites(qint32 dossard, const Penalites& penalites) {
    const QString debut = MOT_PENALITE + QLatin1Char(';') + QString::number(dossard) + QLatin1Char(';');
    // The leading "Aucune" line makes the replay independent of earlier penalties: 10 s and an
    // abandon for bib 12 give "Pénalité;12;Aucune", "Pénalité;12;Temps;10", "Pénalité;12;Abandon".
    QStringList lignes{debut + nom_genre(GenrePenalite::Aucune)};
    if (penalites.secondes > 0)
        lignes << debut + nom_genre(GenrePenalite::Temps) + QLatin1Char(';') + QString::number(penalites.secondes);
    if (penalites.tours > 0)
        lignes << debut + nom_genre(GenrePenalite::Tours) + QLatin1Char(';') + QString::number(penalites.tours);
    if (penalites.abandon)
        lignes << debut + nom_genre(GenrePenalite::Abandon);
    if (penalites.non_partant)
        lignes << debut + nom_genre(GenrePenalite::NonPartant);
    if (penalites.disqualifie)
        lignes << debut + nom_genre(GenrePenalite::Disqualifie);
    return lignes;
}

bool est_ligne_penalite(const QString& ligne) {
    return ligne.startsWith(MOT_PENALITE + QLatin1Char(';'));
}

LignePenalite lire_ligne_penalite(const QString& ligne) {
    const QStringList champs = ligne.split(QLatin1Char(';'));
    // Only a minimum is asked: fields beyond those used are ignored.
    if (champs.size() < 3 || champs.at(0) != MOT_PENALITE)
        throw ErreurFormat(QStringLiteral("une ligne de pénalité donne « Pénalité », le dossard puis la pénalité"));
    LignePenalite lue;
    bool entier = false;
    lue.dossard = champs.at(1).toInt(&entier);
    if (!entier)
        throw ErreurFormat(QStringLiteral("le dossard « %1 » n'est pas un nombre entier").arg(champs.at(1)));
    bool connu = false;
    for (const NomGenre& n : NOMS_GENRES)
        if (n.nom == champs.at(2)) {
            lue.genre = n.genre;
            connu = true;
        }
    if (!connu)
        throw ErreurFormat(QStringLiteral("« %1 » n'est pas une pénalité connue (Temps, Tours, Abandon, Non partant, "
                                          "Disqualifié, Aucune)")
                               .arg(champs.at(2)));
    if (avec_nombre(lue.genre)) {
        // value(3) gives an empty string when the field is missing, which toInt refuses, so a
        // missing number and a bad one end in the same message. Kinds without a number leave
        // valeur at 0.
        lue.valeur = champs.value(3).toInt(&entier);
        if (!entier || lue.valeur < 1 || lue.valeur > maximum(lue.genre))
            throw ErreurFormat(QStringLiteral("une pénalité « %1 » demande un nombre de 1 à %2")
                                   .arg(champs.at(2))
                                   .arg(maximum(lue.genre)));
    }
    return lue;
}

Penalites appliquer_ligne_penalite(const Penalites& penalites, const LignePenalite& ligne) {
    return avec_penalite(penalites, ligne.genre, ligne.valeur);
}
