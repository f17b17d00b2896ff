// A heat that never ends, for the power-cut test: it takes the history file up again if it
// exists (as the resume does: read back, rewritten whole, appended to), then records passages
// one after the other through the program's own history code, printing the number of each
// passage once it is on disk. Every so often it rewrites the whole file, as a correction does.
// The test kills it at random moments.
//
// Usage: ecrivain_historique <history file>
#include "manche_sans_fin.h"
#include "noyau/historique.h"
#include "noyau/reprise.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const QString chemin = QString::fromLocal8Bit(argv[1]);
    const QDateTime& depart = DEPART_MANCHE_SANS_FIN;
    HistoriqueManche historique;
    JournalPassages journal;
    if (QFileInfo::exists(chemin)) {
        journal = lire_historique(chemin).passages;
        historique.reprendre(chemin, depart);
        historique.reecrire(depart, journal);
    } else {
        historique.creer(chemin, depart);
    }
    for (int k = journal.taille() + 1;; ++k) {
        journal.ajouter(passage_numero(k));
        historique.ajouter_passage(journal);
        std::printf("%d\n", k);
        std::fflush(stdout);
        if (k % 37 == 0)
            historique.reecrire(depart, journal);
    }
}
