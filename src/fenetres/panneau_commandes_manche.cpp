#include "fenetres/panneau_commandes_manche.h"

#include "noyau/planning.h"
#include "noyau/session_course.h"
#include "ui_panneau_commandes_manche.h"

#include <QEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>

namespace {

// The list of heats shows its first three heats whole.
constexpr int MANCHES_VISIBLES = 3;

} // namespace

PanneauCommandesManche::PanneauCommandesManche(SessionCourse& session, QWidget* parent)
    : QGroupBox(parent), session_(session), ui_(std::make_unique<Ui::PanneauCommandesManche>()) {
    ui_->setupUi(this);
    start_ = ui_->Start;
    arrivee_ = ui_->Arrivee;
    reprise_ = ui_->Reprise;
    stop_ = ui_->Stop;
    faux_depart_ = ui_->Boutton_faux_depart;
    // "Faux départ" keeps its room under Start when it goes: nothing moves at the line.
    QSizePolicy place_faux_depart = faux_depart_->sizePolicy();
    place_faux_depart.setRetainSizeWhenHidden(true);
    faux_depart_->setSizePolicy(place_faux_depart);

    bouton_feuille_ = new QPushButton(QStringLiteral("Imprime Classement"), parent);
    bouton_feuille_->setObjectName(QStringLiteral("Boutton_imprime"));
    bouton_feuille_->setStyleSheet(QStringLiteral("font-family: \"Comic Sans MS\"; font-size: 11px;"));
    bouton_feuille_->setMinimumSize(113, 25);
    bouton_feuille_->hide();

    liste_manches_ = new QListWidget(parent);
    liste_manches_->setObjectName(QStringLiteral("TList_courses_a_courrir"));
    liste_manches_->hide();
    // A heat's name too long for the list wraps instead of being cut.
    liste_manches_->setWordWrap(true);
    liste_manches_->setTextElideMode(Qt::ElideNone);
    liste_manches_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    liste_manches_->setResizeMode(QListView::Adjust);
    // Its type follows the high contrast once the style reaches it.
    liste_manches_->installEventFilter(this);

    connect(start_, &QPushButton::clicked, this, &PanneauCommandesManche::start_demande);
    connect(arrivee_, &QPushButton::clicked, this, &PanneauCommandesManche::arrivee_demandee);
    connect(reprise_, &QPushButton::clicked, this, &PanneauCommandesManche::reprise_demandee);
    connect(stop_, &QPushButton::clicked, this, &PanneauCommandesManche::stop_demande);
    connect(faux_depart_, &QPushButton::clicked, this, &PanneauCommandesManche::faux_depart_demande);
    connect(bouton_feuille_, &QPushButton::clicked, this, &PanneauCommandesManche::feuille_demandee);

    SessionCourse* s = &session_;
    connect(s, &SessionCourse::manche_chargee, this, [this]() {
        ui_->Edit_en_course->setText(session_.nom_manche());
        afficher_manches();
    });
    connect(s, &SessionCourse::phase_changee, this, &PanneauCommandesManche::suivre_session);
    for (auto signal : {&SessionCourse::resultats_ecrits, &SessionCourse::journal_recharge})
        connect(s, signal, this, &PanneauCommandesManche::suivre_session);
    // "Faux départ" goes with the first passage.
    for (auto signal : {&SessionCourse::passage_ajoute, &SessionCourse::passage_insere, &SessionCourse::passage_supprime})
        connect(s, signal, this, &PanneauCommandesManche::suivre_session);
    suivre_session();
}

PanneauCommandesManche::~PanneauCommandesManche() = default;

void PanneauCommandesManche::suivre_session() {
    const SessionCourse::Phase phase = session_.phase();
    const bool prete = phase == SessionCourse::Phase::Prete;
    const bool arretee = phase == SessionCourse::Phase::Arretee;
    start_->setVisible(!arretee);
    start_->setEnabled(prete);
    arrivee_->setVisible(!arretee);
    arrivee_->setEnabled(phase == SessionCourse::Phase::EnCours);
    reprise_->setVisible(arretee);
    // A heat whose results are written cannot be timed again.
    reprise_->setEnabled(arretee && !session_.resultats_en_attente());
    stop_->setVisible(arretee);
    stop_->setEnabled(arretee);
    // A start is cancelled only before the first passage.
    faux_depart_->setVisible(session_.manche_en_piste() && session_.journal().vide());
    // Between heats; once the race is over its summary has a button of its own, so that the
    // summary stands alone in the middle of the window.
    const bool journee = !session_.manche_en_piste() && !session_.resultats_courus().isEmpty() && prete;
    bouton_feuille_->setVisible(session_.manche_en_piste() || journee);
    bouton_feuille_->setToolTip(
        journee ? QStringLiteral("Imprime le classement de la journée par catégorie : les totaux de points des manches "
                                 "courues, le moins de points en tête.")
                : QStringLiteral("Imprime le classement provisoire de la manche, avec l'heure."));
}

void PanneauCommandesManche::afficher_manches() {
    liste_manches_->clear();
    for (const QString& ligne : session_.planning())
        liste_manches_->addItem(nom_ligne_planning(ligne));
    liste_manches_->setCurrentItem(nullptr);
    ajuster_liste_manches();
}

void PanneauCommandesManche::ajuster_liste_manches() {
    liste_manches_->ensurePolished();
    liste_manches_->doItemsLayout();
    int hauteur = 0;
    for (int i = 0; i < MANCHES_VISIBLES; ++i)
        hauteur += i < liste_manches_->count() ? liste_manches_->sizeHintForRow(i)
                                               : QFontMetrics(liste_manches_->font()).height();
    liste_manches_->setFixedHeight(hauteur + liste_manches_->height() - liste_manches_->viewport()->height());
}

bool PanneauCommandesManche::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == liste_manches_ && evenement->type() == QEvent::FontChange)
        ajuster_liste_manches();
    return QGroupBox::eventFilter(objet, evenement);
}
