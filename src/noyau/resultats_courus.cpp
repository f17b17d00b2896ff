#include "resultats_courus.h"

#include "erreurs.h"

bool ResultatsCourus::vider() {
    if (manches_.isEmpty())
        return false;
    manches_.clear();
    classement_journee_ = ClassementJournee{};
    return true;
}

void ResultatsCourus::ajouter(const QString& repertoire_travail, const ResultatsManche& manche) {
    manches_.append(manche);
    classement_journee_ = ::classement_journee(repertoire_travail, manches_);
    garder(repertoire_travail);
}

void ResultatsCourus::garder(const QString& repertoire_travail) const {
    // The list only lets a resume show the heats ended before it on the live page: a disk
    // that refuses it costs nothing of the race, whose results are in their own files.
    try {
        enregistrer_liste_resultats(repertoire_travail, manches_);
    } catch (const ErreurTrelvane&) {
    }
}

void ResultatsCourus::reprendre(const QString& repertoire_travail) {
    try {
        manches_ = lire_liste_resultats(repertoire_travail);
    } catch (const ErreurTrelvane&) {
        manches_.clear();
    }
    classement_journee_ = ::classement_journee(repertoire_travail, manches_);
}
