#pragma once

// What every fuzz target shares: a private folder for the files it writes, and the checks that
// report a broken property. A property that fails stops the run (abort), so that libFuzzer
// keeps the input that shows it; the message says which property.

#include "noyau/erreurs.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace fuzz {

// The folder of this process's files, removed when the process ends.
inline const QString& dossier() {
    static QTemporaryDir temporaire;
    static const QString chemin = temporaire.path() + QLatin1Char('/');
    return chemin;
}

[[noreturn]] inline void echec(const char* propriete, const QString& detail = QString()) {
    std::fprintf(stderr, "PROPRIÉTÉ NON TENUE : %s\n%s\n", propriete, detail.left(2000).toLocal8Bit().constData());
    std::abort();
}

inline void exiger(bool tenue, const char* propriete, const QString& detail = QString()) {
    if (!tenue)
        echec(propriete, detail);
}

// Writes `taille` bytes at `donnees` as the file `nom` of the folder; returns its path.
inline QString ecrire(const QString& nom, const char* donnees, qsizetype taille) {
    const QString chemin = dossier() + nom;
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || fichier.write(donnees, taille) != taille)
        echec("le fichier d'essai s'écrit", chemin);
    return chemin;
}

// Runs `lecture`. Returns true when it went through, false when it refused with the program's
// own error, whose message must stay readable (the quoted texts are cut). Any other exception
// is a fault of the program.
template <typename Lecture>
bool accepte(Lecture lecture) {
    try {
        lecture();
        return true;
    } catch (const ErreurTrelvane& e) {
        exiger(e.message().size() <= 1000, "un refus tient en un message court", e.message());
        return false;
    } catch (const std::exception& e) {
        echec("tout refus est une erreur du programme (famille ErreurTrelvane)", QString::fromLocal8Bit(e.what()));
    } catch (...) {
        echec("tout refus est une erreur du programme (famille ErreurTrelvane)");
    }
}

// Runs `etape`, which must not fail at all.
template <typename Etape>
void sans_erreur(const char* propriete, Etape etape) {
    try {
        etape();
    } catch (const ErreurTrelvane& e) {
        echec(propriete, e.message());
    } catch (const std::exception& e) {
        echec(propriete, QString::fromLocal8Bit(e.what()));
    }
}

} // namespace fuzz
