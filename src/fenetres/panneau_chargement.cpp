/*
 * Shows the name of the race the session has chosen and passes the clicks on its two buttons on as
 * signals, leaving the window to act on them.
 */
#include "fenetres/panneau_chargement.h"

#include "noyau/session_course.h"
#include "ui_panneau_chargement.h"

#include <QPushButton>

PanneauChargement::PanneauChargement(SessionCourse& session, QWidget* parent)
    : QGroupBox(parent), session_(session), ui_(std::make_unique<Ui::PanneauChargement>()) {
    ui_->setupUi(this);
    connect(ui_->Boutton_valider_chargement_course, &QPushButton::clicked, this,
            &PanneauChargement::confirmation_demandee);
    connect(ui_->Boutton_annuler_chargement_course, &QPushButton::clicked, this,
            &PanneauChargement::annulation_demandee);
    // nom_course is read when the signal arrives, so the session must have set it before emitting.
    connect(&session_, &SessionCourse::course_choisie, this, [this]() {
        ui_->Edit4->setText(session_.etat().nom_course);
        ui_->Label1->show();
        ui_->Edit4->show();
        ui_->Boutton_valider_chargement_course->show();
        // Measured again with its name shown, before the window places it.
        updateGeometry();
    });
}

// Defined here because unique_ptr needs the complete Ui type to delete it.
PanneauChargement::~PanneauChargement() = default;

void PanneauChargement::vider() {
    ui_->Edit4->clear();
}
