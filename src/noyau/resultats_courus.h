#pragma once

#include "classement_journee.h"
#include "fichiers_resultats.h"

#include <QList>
#include <QString>

// The heats ended since the race was chosen, loaded or resumed, in the order they ended, with
// the results files written beside each one's final sheet (a file name is empty when the disk
// refused that file), and the day's standings after them, read from their entrants files. The
// list is kept in the working folder (NOM_LISTE_RESULTATS) so that a resume lists them again.
class ResultatsCourus {
public:
    const QList<ResultatsManche>& manches() const { return manches_; }
    const ClassementJournee& classement_journee() const { return classement_journee_; }

    // No heat ended any more (a race chosen, loaded or resumed). Returns false when there was
    // none already.
    bool vider();
    // The heat `manche` of the race of `repertoire_travail` just ended: listed last, the day's
    // standings renewed, the list kept.
    void ajouter(const QString& repertoire_travail, const ResultatsManche& manche);
    // Keeps the list in `repertoire_travail`, for a resume. A disk that refuses it costs nothing
    // of the race, whose results are in their own files: nothing is thrown.
    void garder(const QString& repertoire_travail) const;
    // The heats ended before a stop, read back from the list kept in `repertoire_travail` (an
    // unreadable list lists none), and the day's standings after them.
    void reprendre(const QString& repertoire_travail);

private:
    QList<ResultatsManche> manches_;
    ClassementJournee classement_journee_;
};
