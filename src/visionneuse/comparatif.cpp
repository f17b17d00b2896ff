#include "visionneuse/comparatif.h"

#include "noyau/decoupage.h"
#include "noyau/engages.h"
#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "noyau/temps.h"
#include "noyau/texte.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace {

// At most this many steps on the time axis and this many ticks on the lap axis: beyond
// them the labels crowd each other.
constexpr qint64 PAS_MAX_TEMPS = 8;
constexpr qint64 GRADUATIONS_MAX_TOURS = 20;

// 1, 2, 5, 10, 20, 50, ... for rang = 0, 1, 2, ...
qint64 serie_1_2_5(int rang) {
    qint64 puissance = 1;
    for (int i = 0; i < rang / 3; ++i)
        puissance *= 10;
    static constexpr qint64 facteurs[] = {1, 2, 5};
    return puissance * facteurs[rang % 3];
}

// Round durations for the time axis, in hundredths, smallest first: a lap time read off the
// axis is then a plain number of seconds or minutes.
qint64 pas_temps(int rang) {
    static constexpr qint64 pas[] = {
        CENTIEMES_PAR_SECONDE,       2 * CENTIEMES_PAR_SECONDE,  5 * CENTIEMES_PAR_SECONDE,
        10 * CENTIEMES_PAR_SECONDE,  15 * CENTIEMES_PAR_SECONDE, 30 * CENTIEMES_PAR_SECONDE,
        CENTIEMES_PAR_MINUTE,        2 * CENTIEMES_PAR_MINUTE,   5 * CENTIEMES_PAR_MINUTE,
        15 * CENTIEMES_PAR_MINUTE,   30 * CENTIEMES_PAR_MINUTE,
    };
    constexpr int nbre_pas = int(std::size(pas));
    if (rang < nbre_pas)
        return pas[rang];
    return CENTIEMES_PAR_HEURE * serie_1_2_5(rang - nbre_pas);
}

// The lap time of a cell of line `numero_ligne`: a decimal integer, 0 or more.
qint32 temps_cellule(const QString& nom, int numero_ligne, const QString& ligne, const QString& cellule) {
    const qint32 temps = entier_de_ligne(nom, numero_ligne, ligne, cellule);
    if (temps < 0)
        throw erreur_de_ligne(nom, numero_ligne, ligne,
                              QStringLiteral("le temps au tour %1 est négatif").arg(citation(cellule)));
    return temps;
}

} // namespace

QList<PointTour> PiloteComparatif::points() const {
    QList<PointTour> liste;
    for (int i = 0; i < temps_tours.size(); ++i)
        if (temps_tours.at(i) != 0)
            liste.append(PointTour{i + 1, temps_tours.at(i)});
    return liste;
}

PointTour PiloteComparatif::meilleur_tour() const {
    PointTour meilleur;
    for (const PointTour& point : points())
        if (meilleur.tour == 0 || point.temps < meilleur.temps)
            meilleur = point;
    return meilleur;
}

PointTour PiloteComparatif::tour_le_plus_proche(double x) const {
    PointTour proche;
    double ecart_proche = 0;
    for (const PointTour& point : points()) {
        const double ecart = std::abs(point.tour - x);
        if (proche.tour == 0 || ecart < ecart_proche) {
            proche = point;
            ecart_proche = ecart;
        }
    }
    return proche;
}

QList<qint64> Graduation::valeurs() const {
    QList<qint64> liste;
    for (qint64 v = debut; v <= fin; v += pas)
        liste.append(v);
    return liste;
}

bool Comparatif::sans_tour() const {
    for (const PiloteComparatif& pilote : pilotes)
        for (const qint32 temps : pilote.temps_tours)
            if (temps != 0)
                return false;
    return true;
}

Graduation Comparatif::axe_tours() const {
    const qint64 dernier = std::max(nbre_tours, 1);
    for (int rang = 0;; ++rang) {
        const qint64 pas = serie_1_2_5(rang);
        if ((dernier + pas - 1) / pas <= GRADUATIONS_MAX_TOURS)
            return Graduation{1, dernier, pas};
    }
}

Graduation Comparatif::axe_temps() const {
    if (sans_tour())
        return Graduation{0, CENTIEMES_PAR_MINUTE, 10 * CENTIEMES_PAR_SECONDE};
    qint64 plus_court = 0;
    qint64 plus_long = 0;
    for (const PiloteComparatif& pilote : pilotes) {
        for (const PointTour& point : pilote.points()) {
            if (plus_court == 0 || point.temps < plus_court)
                plus_court = point.temps;
            plus_long = std::max<qint64>(plus_long, point.temps);
        }
    }
    for (int rang = 0;; ++rang) {
        const qint64 pas = pas_temps(rang);
        // A quarter of a step between the points and the ends of the axis, so that the marks
        // drawn on the fastest and slowest laps are not cut by the frame; the axis starts at
        // 0 at the lowest.
        const qint64 marge = pas / 4;
        const qint64 bas = plus_court - marge;
        const qint64 debut = bas <= 0 ? 0 : bas / pas * pas;
        const qint64 fin = (plus_long + marge + pas - 1) / pas * pas;
        if ((fin - debut) / pas <= PAS_MAX_TEMPS)
            // Every tick must be a race time, which is a 32-bit count: only laps of hundreds
            // of hours, in a broken file, meet this bound.
            return Graduation{debut, std::min<qint64>(fin, std::numeric_limits<qint32>::max()), pas};
    }
}

Comparatif lire_comparatif(const QString& chemin) {
    // The viewer is started on a fixed path: its messages name the file by its whole path.
    const QString nom = QDir::toNativeSeparators(chemin);
    if (!QFileInfo::exists(chemin))
        throw ErreurFichier(QStringLiteral("Fichier « %1 » introuvable").arg(nom));
    QStringList lignes = lire_lignes(chemin, nom);
    // Editors often leave an empty line at the end; it is no lap.
    while (!lignes.isEmpty() && ligne_blanche(lignes.last()))
        lignes.removeLast();

    Comparatif comparatif;
    if (lignes.isEmpty())
        return comparatif;
    for (const QString& entete : decoupage_champs(lignes.first()))
        comparatif.pilotes.append(PiloteComparatif{entete, {}});
    const qsizetype nbre_pilotes = comparatif.pilotes.size();

    for (int i = 1; i < lignes.size(); ++i) {
        const int numero_ligne = i + 1;
        const QString& ligne = lignes.at(i);
        const Tmonarray cellules = decoupage_champs(ligne);
        if (cellules.size() != nbre_pilotes)
            throw erreur_de_ligne(nom, numero_ligne, ligne,
                                  QStringLiteral("%1 au lieu de %2 (une par pilote de la ligne 1)")
                                      .arg(pluriel(cellules.size(), QStringLiteral("valeur"), QStringLiteral("valeurs")), QString::number(nbre_pilotes)));
        for (qsizetype c = 0; c < nbre_pilotes; ++c)
            comparatif.pilotes[c].temps_tours.append(temps_cellule(nom, numero_ligne, ligne, cellules.at(c)));
    }
    comparatif.nbre_tours = int(lignes.size()) - 1;
    return comparatif;
}
