#include "fenetres/panneau_pilote.h"

#include "fenetres/rafraichissement.h"
#include "noyau/passages.h"
#include "noyau/session_course.h"
#include "ui_panneau_pilote.h"

#include <QLabel>
#include <QPalette>

PanneauPilote::PanneauPilote(SessionCourse& session, QWidget* parent)
    : QGroupBox(parent), session_(session), ui_(std::make_unique<Ui::PanneauPilote>()) {
    ui_->setupUi(this);
    labels_ = {ui_->info_dossard, ui_->info_nom,         ui_->info_categorie,    ui_->info_genre,
               ui_->info_machine, ui_->info_nbre_tours,  ui_->info_temps_cumule, ui_->info_meilleur_tour};
    lisible_de_loin();
    rafraichissement_ = new Rafraichissement(this, [this]() { montrer_fiche(); });
    connect(&session_, &SessionCourse::pilote_courant_change, this, [this](bool panneau) {
        if (panneau)
            montrer_pilote_courant();
    });
    // A rebuild (a correction, an undo, a record edited) moves the riders: the panel follows.
    connect(&session_, &SessionCourse::classement_recharge, this, &PanneauPilote::rafraichir);
}

PanneauPilote::~PanneauPilote() = default;

void PanneauPilote::montrer_pilote_courant() {
    const int rang = session_.rang_courant();
    if (rang >= 1 && rang <= session_.pilotes().nbre_pilotes()) {
        dossard_ = session_.pilotes()[rang].dossard;
        rafraichir();
    }
}

void PanneauPilote::rafraichir() {
    rafraichissement_->demander();
}

void PanneauPilote::montrer_fiche() {
    if (!dossard_)
        return;
    const qint32 dossard = *dossard_;
    const int rang = session_.pilotes().rang_du_dossard(dossard);
    // A rider whose passages were all taken out of the log has nothing left to show.
    if (rang < 1 || session_.journal().entrees_du_dossard(dossard).empty()) {
        vider();
        return;
    }
    const QStringList textes = textes_info_pilote(session_.pilotes()[rang]);
    for (std::size_t i = 0; i < labels_.size(); ++i)
        if (labels_[i]->text() != textes.at(qsizetype(i)))
            labels_[i]->setText(textes.at(qsizetype(i)));
}

void PanneauPilote::vider() {
    dossard_.reset();
    for (QLabel* label : labels_)
        label->clear();
}

void PanneauPilote::retrouver_couleurs() {
    setPalette(QPalette());
    lisible_de_loin();
}

void PanneauPilote::lisible_de_loin() {
    // The panel is disabled (its labels take no input) but must stay readable from afar: its
    // disabled texts keep the colours of enabled ones.
    QPalette couleurs = palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text})
        couleurs.setColor(QPalette::Disabled, role, couleurs.color(QPalette::Active, role));
    setPalette(couleurs);
}
