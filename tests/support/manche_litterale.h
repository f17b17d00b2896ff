#pragma once

#include "noyau/pilotes.h"
#include "noyau/temps.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The passage processing written out literally, as the textbook algorithm: a scan of the table
// for the bib, the unknown-bib row, the lap, then a whole-table exchange sort. It is the oracle
// of the passage tests and the baseline of the passage benchmark; the program itself finds the
// bib through an index and moves only the rider who passed.
struct MancheLitterale {
    std::vector<Pilote> lignes{Pilote{}}; // row 0 holds no rider
    QStringList chronologie_de_passage;
    QStringList chronologie_de_temps;
    qint32 meilleur_tour_manche = TEMPS_SANS_TOUR;
    QString texte_meilleur_tour;

    void passage(qint32 dossard, qint32 temps) {
        const std::size_t n = lignes.size() - 1;
        std::size_t i = 0;
        for (std::size_t r = 1; r <= n && i == 0; ++r)
            if (lignes[r].dossard == dossard)
                i = r;
        if (i == 0) {
            Pilote p;
            p.dossard = dossard;
            p.meilleur_tour = TEMPS_SANS_TOUR;
            p.nom = QStringLiteral("Inconnu");
            p.discipline = n >= 1 ? lignes[1].discipline : QString();
            p.categorie = QStringLiteral("Inconnue");
            p.genre = QStringLiteral("Inconnu");
            p.machine = QStringLiteral("Inconnue");
            lignes.push_back(p);
            i = n + 1;
        }
        compter(i, temps);
        chronologie_de_passage.append(QString::number(dossard));
        chronologie_de_temps.append(QString::number(temps));
        trier();
    }

    // The rebuild written out literally: every rider's laps reset, the history file created
    // anew with its header, then for each log entry a scan of the table for its bib, the lap
    // counted and the history line written and flushed, and at the end the exchange sort.
    // Entries of no known rider count for nobody. Returns false when the file cannot be written.
    bool reconstruire(const QString& chemin_historique, const QString& entete) {
        for (std::size_t r = 1; r < lignes.size(); ++r) {
            lignes[r].nbre_tours = 0;
            lignes[r].temps_cumule = 0;
            lignes[r].meilleur_tour = TEMPS_SANS_TOUR;
        }
        meilleur_tour_manche = TEMPS_SANS_TOUR;
        texte_meilleur_tour.clear();
        QFile historique(chemin_historique);
        if (!historique.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return false;
        historique.write(entete.toLatin1() + "\r\n");
        for (qsizetype j = 0; j < chronologie_de_passage.size(); ++j) {
            const qint32 dossard = chronologie_de_passage[j].toInt();
            const qint32 temps = chronologie_de_temps[j].toInt();
            for (std::size_t r = 1; r < lignes.size(); ++r) {
                if (lignes[r].dossard != dossard)
                    continue;
                compter(r, temps);
                break;
            }
            if (historique.write((chronologie_de_passage[j] + QLatin1Char(';') + chronologie_de_temps[j]).toLatin1() + "\r\n") < 0
                || !historique.flush())
                return false;
        }
        trier();
        return true;
    }

    // One lap of the rider in row i at race time `temps`.
    void compter(std::size_t i, qint32 temps) {
        Pilote& p = lignes[i];
        p.nbre_tours += 1;
        const qint32 tour = temps - p.temps_cumule;
        p.temps_cumule = temps;
        if (tour < p.meilleur_tour)
            p.meilleur_tour = tour;
        if (tour < meilleur_tour_manche) {
            meilleur_tour_manche = tour;
            texte_meilleur_tour = QStringLiteral("Dossard N° %1 en %2").arg(p.dossard).arg(conversion_temps(tour));
        }
    }

    // Exchange sort over rows 1 to n: more laps first, then the smaller cumulated time.
    void trier() {
        const std::size_t n = lignes.size() - 1;
        for (std::size_t passe = n > 0 ? n - 1 : 0; passe >= 1; --passe)
            for (std::size_t j = 1; j <= passe; ++j) {
                Pilote& a = lignes[j];
                Pilote& b = lignes[j + 1];
                if (a.nbre_tours < b.nbre_tours || (a.nbre_tours == b.nbre_tours && a.temps_cumule > b.temps_cumule))
                    std::swap(a, b);
            }
    }
};
