#include "suivi_historique.h"

#include <QTimer>

namespace {

// While the working folder refuses the history, it is tried again at this pace even when no
// rider passes, so that the views can say as soon as the disk is back.
constexpr int DELAI_RATTRAPAGE_MS = 3000;

} // namespace

SuiviHistorique::SuiviHistorique(const JournalPassages& journal, QObject* parent)
    : SuiviHistorique(journal, HistoriqueManche::Ecriture(), parent) {}

SuiviHistorique::SuiviHistorique(const JournalPassages& journal, HistoriqueManche::Ecriture ecriture,
                                 QObject* parent)
    : QObject(parent), journal_(journal),
      historique_(ecriture ? HistoriqueAvecSecours(std::move(ecriture)) : HistoriqueAvecSecours()) {
    rattrapage_ = new QTimer(this);
    rattrapage_->setObjectName(QStringLiteral("Timer_rattrapage"));
    rattrapage_->setInterval(DELAI_RATTRAPAGE_MS);
    connect(rattrapage_, &QTimer::timeout, this, &SuiviHistorique::rattraper);
}

void SuiviHistorique::rattraper() {
    if (!actif_)
        return;
    historique_.rattraper(journal_);
    suivre();
}

void SuiviHistorique::suivre() {
    const bool en_retard = actif_ && historique_.en_retard();
    const QString erreurs = en_retard ? historique_.erreur() + QLatin1Char('\n')
                                            + (historique_.secours_a_jour() ? QString() : historique_.erreur_secours())
                                      : QString();
    // The retry goes on while the working folder is behind.
    if (en_retard && !rattrapage_->isActive())
        rattrapage_->start();
    else if (!en_retard)
        rattrapage_->stop();
    if (en_retard == en_retard_ && erreurs == erreurs_)
        return;
    en_retard_ = en_retard;
    erreurs_ = erreurs;
    emit etat_change();
}
