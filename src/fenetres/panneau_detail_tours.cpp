#include "fenetres/panneau_detail_tours.h"

#include "fenetres/rafraichissement.h"
#include "fenetres/vues_course.h"
#include "noyau/session_course.h"
#include "ui_panneau_detail_tours.h"

PanneauDetailTours::PanneauDetailTours(SessionCourse& session, QWidget* parent)
    : QGroupBox(parent), session_(session), ui_(std::make_unique<Ui::PanneauDetailTours>()) {
    ui_->setupUi(this);
    modele_ = new ModeleDetailTours(session_.journal(), this);
    ui_->List_detail_tours->setModel(modele_);
    ui_->List_detail_tours->setUniformItemSizes(true);
    ui_->List_detail_tours->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A log replaced leaves no lap detail of the passages that were in it.
    connect(&session_, &SessionCourse::journal_recharge, modele_, &ModeleDetailTours::vider);
    rafraichissement_ = new Rafraichissement(this, [this]() { montrer_dossard_courant(); });
    connect(&session_, &SessionCourse::pilote_courant_change, rafraichissement_, &Rafraichissement::demander);
    // A correction moves the log's lines under the laps shown: they are read again at once, so
    // that no line of the detail points past the log or at a passage that moved, whatever is
    // painted or read before the next turn of the event loop. (A passage typed only adds a
    // line at the end of the log.)
    for (auto signal : {&SessionCourse::passage_insere, &SessionCourse::passage_supprime, &SessionCourse::passage_modifie})
        connect(&session_, signal, this, &PanneauDetailTours::montrer_dossard_courant);
    // A passage confirmed by the other source changes its mark only.
    connect(&session_, &SessionCourse::passage_confirme, rafraichissement_, &Rafraichissement::demander);
}

PanneauDetailTours::~PanneauDetailTours() = default;

void PanneauDetailTours::montrer_dossard_courant() {
    const std::optional<qint32> dossard = session_.dossard_courant();
    setTitle(dossard ? QStringLiteral("Détail des tours du dossard N° ") + QString::number(*dossard)
                     : QStringLiteral("Détail des tours du dossard N°"));
    if (dossard)
        modele_->afficher(*dossard);
    else
        modele_->vider();
}
