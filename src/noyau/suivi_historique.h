#pragma once

#include "historique.h"
#include "passages.h"

#include <QObject>
#include <QString>

class QTimer;

// The history of the running heat as the views follow it. While a heat runs, a write of the
// history that the working folder refuses goes to the fallback copy (see HistoriqueAvecSecours):
// the working folder is then behind the log, and it is tried again every few seconds even when
// no rider passes, so that the views can say as soon as the disk is back. etat_change() tells
// the views when the history falls behind, catches up, or its fault changes words.
class SuiviHistorique : public QObject {
    Q_OBJECT

public:
    // `journal`: the log the history holds, kept by the owner for as long as this object lives
    // (a retry rewrites the history from it). `ecriture` writes the lines of the working
    // folder's history (tests make it fail).
    explicit SuiviHistorique(const JournalPassages& journal, QObject* parent = nullptr);
    SuiviHistorique(const JournalPassages& journal, HistoriqueManche::Ecriture ecriture, QObject* parent = nullptr);

    // The history file of the running heat and its fallback copy.
    HistoriqueAvecSecours& historique() { return historique_; }
    const HistoriqueAvecSecours& historique() const { return historique_; }

    // The history is the running heat's (from its start or resume to its end or false start).
    bool actif() const { return actif_; }
    void regler_actif(bool actif) { actif_ = actif; }

    // The working folder's history of the running heat is behind its log, as the views were
    // last told (suivre).
    bool en_retard() const { return en_retard_; }

    // After every write of the history: etat_change() when its state changed, and the retry
    // timer on while it is behind.
    void suivre();
    // One more try of the working folder's history while it is behind (done by itself every
    // few seconds).
    void rattraper();

signals:
    void etat_change();

private:
    const JournalPassages& journal_;
    HistoriqueAvecSecours historique_;
    bool actif_ = false;
    // What the views were last told of the history.
    bool en_retard_ = false;
    QString erreurs_;
    QTimer* rattrapage_ = nullptr;
};
