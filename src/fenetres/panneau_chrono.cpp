/*
 * Displays the running time of the heat and, in a separate widget, the best laps. The session's
 * phase starts and stops a 10 ms timer, and each tick asks the session for its chronometer at the
 * platform's current time, so nothing is counted here and a late tick causes no drift. An event
 * filter serves two purposes: it fits the chronometer's type to its label and turns clicks on two
 * captions into resets of the best laps.
 */
#include "fenetres/panneau_chrono.h"

#include "fenetres/execution.h"
#include "fenetres/rafraichissement.h"
#include "noyau/session_course.h"
#include "noyau/temps.h"
#include "plateforme/plateforme.h"
#include "ui_meilleurs_tours.h"
#include "ui_panneau_chrono.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace {

// The chronometer's designed type, its smallest.
constexpr int TYPE_CHRONO_PREVU = 43;

} // namespace

PanneauChrono::PanneauChrono(SessionCourse& session, Plateforme& plateforme, QWidget* parent)
    : QGroupBox(parent), session_(session), plateforme_(plateforme), ui_(std::make_unique<Ui::PanneauChrono>()),
      ui_meilleurs_tours_(std::make_unique<Ui::MeilleursTours>()) {
    ui_->setupUi(this);
    // Created as a child of `parent`, beside this group box and not inside it, so the layout of
    // `parent` can place it apart.
    meilleurs_tours_ = new QWidget(parent);
    ui_meilleurs_tours_->setupUi(meilleurs_tours_);
    // The two underlined captions are clickable.
    ui_meilleurs_tours_->Label_meilleur_tour2->installEventFilter(this);
    ui_meilleurs_tours_->Label_Meilleur_tour_absolu2->installEventFilter(this);
    // The best laps of a burst of passages are shown once, at the next turn of the event loop.
    auto* meilleurs_tours = new Rafraichissement(this, [this]() { afficher_meilleurs_tours(); });
    connect(&session_, &SessionCourse::meilleurs_tours_changes, meilleurs_tours, &Rafraichissement::demander);
    minuterie_ = new QTimer(this);
    minuterie_->setObjectName(QStringLiteral("Timer1"));
    minuterie_->setInterval(10);
    minuterie_->setTimerType(Qt::PreciseTimer);
    connect(minuterie_, &QTimer::timeout, this, &PanneauChrono::afficher);
    connect(&session_, &SessionCourse::phase_changee, this, &PanneauChrono::suivre_phase);
    // The zero text is set before the filter is installed, so the first size computed on a resize
    // has it to measure.
    ui_->Label10->setText(QString::fromLatin1(TEXTE_CHRONO_ZERO));
    // The type follows the label's size.
    ui_->Label10->installEventFilter(this);
}

PanneauChrono::~PanneauChrono() = default;

void PanneauChrono::suivre_phase() {
    switch (session_.phase()) {
    case SessionCourse::Phase::Repos:
    case SessionCourse::Phase::Finie:
        // The display is left as it stands: the time of a finished heat stays readable until the
        // next one is ready.
        minuterie_->stop();
        break;
    case SessionCourse::Phase::Prete:
        minuterie_->stop();
        ui_->Label10->setText(QString::fromLatin1(TEXTE_CHRONO_ZERO));
        break;
    case SessionCourse::Phase::EnCours:
        minuterie_->start();
        // Shown at once, without waiting for the first tick.
        afficher();
        break;
    case SessionCourse::Phase::Arretee:
        minuterie_->stop();
        // The last tick may be some milliseconds old, so the time is read once more after the
        // timer has stopped.
        afficher();
        break;
    }
}

void PanneauChrono::afficher() {
    ui_->Label10->setText(session_.chronometre(plateforme_.maintenant()).texte());
}

// The heat's best lap is blank unless a heat is running or stopped; the absolute one is written in
// every phase.
void PanneauChrono::afficher_meilleurs_tours() {
    const bool manche = session_.phase() == SessionCourse::Phase::EnCours
                     || session_.phase() == SessionCourse::Phase::Arretee;
    ui_meilleurs_tours_->Label_meilleur_tour->setText(manche ? session_.etat().texte_meilleur_tour : QString());
    ui_meilleurs_tours_->Label_meilleur_tour_absolu->setText(session_.etat().texte_meilleur_tour_absolu);
}

bool PanneauChrono::eventFilter(QObject* objet, QEvent* evenement) {
    // The label already has its new geometry when this event arrives, so it can be measured here;
    // the event then goes on to the label.
    if (objet == ui_->Label10 && evenement->type() == QEvent::Resize)
        ajuster_taille();
    if (evenement->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
        // Only a left button's release counts, and returning true keeps it from the caption.
        if (objet == ui_meilleurs_tours_->Label_meilleur_tour2) {
            executer([this]() { session_.effacer_meilleur_tour_manche(); });
            return true;
        }
        if (objet == ui_meilleurs_tours_->Label_Meilleur_tour_absolu2) {
            executer([this]() { session_.effacer_meilleur_tour_absolu(); });
            return true;
        }
    }
    return QGroupBox::eventFilter(objet, evenement);
}

// Measures the text at 100 pixels to get its width and height per pixel of type, then takes the
// larger type that fits both ways. With 4.8 and 1.2 per pixel, a 968 by 184 label gives min(960 /
// 4.8, 180 / 1.2) = 150; a label 208 wide would give 41, raised to 43.
void PanneauChrono::ajuster_taille() {
    // Read from afar: the type fills the room the layout gives the chronometer, never less than
    // its designed type. (The label's own size is not asked of the layout, so the type never
    // pushes the other panels.)
    QLabel* chrono = ui_->Label10;
    QFont police = chrono->font();
    police.setPixelSize(100);
    const QFontMetricsF mesure(police);
    const QRect place = chrono->contentsRect();
    const double largeur_par_pixel = mesure.horizontalAdvance(chrono->text()) / 100.0;
    const double hauteur_par_pixel = mesure.height() / 100.0;
    const int taille = std::max(TYPE_CHRONO_PREVU, int(std::min((place.width() - 8) / largeur_par_pixel,
                                                                 (place.height() - 4) / hauteur_par_pixel)));
    // The style sheet is applied again only when the size changes, as resizes come in long series
    // while a window is dragged.
    if (taille == taille_)
        return;
    taille_ = taille;
    chrono->setStyleSheet(QStringLiteral("font-family: \"Terminal\"; font-size: %1px; color: #ff0000;").arg(taille));
}

// Both clicks on the captions run through here, with the top-level window as parent and not this
// panel.
void PanneauChrono::executer(const std::function<void()>& gestionnaire) {
    executer_gestionnaire(plateforme_, window(), gestionnaire);
}
