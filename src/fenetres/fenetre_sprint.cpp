#include "fenetres/fenetre_sprint.h"

#include "fenetres/fenetre_configuration.h"
#include "fenetres/fenetre_logo.h"
#include "fenetres/fenetres.h"
#include "noyau/erreurs.h"
#include "plateforme/plateforme.h"

#include <QEvent>
#include <QMenu>
#include <QPalette>
#include <QTimer>

TFenetre_Sprint::TFenetre_Sprint(Plateforme& plateforme, Fenetres& fenetres, QWidget* parent)
    : QMainWindow(parent), plateforme_(plateforme), fenetres_(fenetres) {
    ui.setupUi(this);
    setObjectName(QStringLiteral("Fenetre_Sprint"));
    move(0, 0);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TFenetre_Sprint::Timer1Timer);

    creer_menus_contextuels();
    relier_regle_focus();

    // The rider panel is disabled (its labels take no input) but must stay readable from
    // afar: its disabled texts keep the colours of enabled ones.
    QPalette palette = ui.Groupe_affichage_info_pilote->palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    ui.Groupe_affichage_info_pilote->setPalette(palette);

    connect(ui.Information1, &QAction::triggered, this, &TFenetre_Sprint::Information1Click);
    connect(ui.Creer1, &QAction::triggered, this, &TFenetre_Sprint::Creer1Click);
    // "Cloturer une course" has no action.

    FormCreate();
}

TFenetre_Sprint::~TFenetre_Sprint() = default;

QString TFenetre_Sprint::nom_manche() const {
    return ui.Edit_en_course->text();
}

void TFenetre_Sprint::FormCreate() {
    ui.Label10->setText(QString::fromLatin1(TEXTE_CHRONO_ZERO));
    phase_repos();
}

void TFenetre_Sprint::creer_menus_contextuels() {
    menu_modif_passage = new QMenu(this);
    menu_modif_passage->setObjectName(QStringLiteral("menu_modif_passage"));
    Supprimer_passage = menu_modif_passage->addAction(QStringLiteral("Supprimer passage"));
    Supprimer_passage->setObjectName(QStringLiteral("Supprimer_passage"));
    Inserer_passage = menu_modif_passage->addAction(QStringLiteral("Inserer passage"));
    Inserer_passage->setObjectName(QStringLiteral("Inserer_passage"));
    Modifier_passage = menu_modif_passage->addAction(QStringLiteral("Modifier passage"));
    Modifier_passage->setObjectName(QStringLiteral("Modifier_passage"));

    menu_modif_classement = new QMenu(this);
    menu_modif_classement->setObjectName(QStringLiteral("menu_modif_classement"));
    M1 = menu_modif_classement->addAction(QStringLiteral("Pénalité"));
    M1->setObjectName(QStringLiteral("M1"));
    Dtaildestours1 = menu_modif_classement->addAction(QStringLiteral("Détail des tours"));
    Dtaildestours1->setObjectName(QStringLiteral("Dtaildestours1"));

    ui.chronologie_de_passage->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui.chronologie_de_passage, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        menu_modif_passage->popup(ui.chronologie_de_passage->viewport()->mapToGlobal(p));
    });
    ui.affichage_classement->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui.affichage_classement, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        menu_modif_classement->popup(ui.affichage_classement->viewport()->mapToGlobal(p));
    });
}

void TFenetre_Sprint::relier_regle_focus() {
    // A click on one of these controls while a heat is running gives the keyboard focus back
    // to the bib entry; the control still reacts to the click (selection, pop-up menu).
    const QList<QWidget*> controles{ui.List_detail_tours, ui.chronologie_de_passage,
                                    ui.Memo_listing_pilotes, ui.Groupe_en_course,
                                    ui.TList_courses_a_courrir, ui.Groupe_affichage_info_pilote};
    for (QWidget* controle : controles) {
        controle->installEventFilter(this);
        if (auto* zone = qobject_cast<QAbstractScrollArea*>(controle))
            zone->viewport()->installEventFilter(this);
    }
}

bool TFenetre_Sprint::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::MouseButtonPress)
        affichage_classementMouseDown();
    return QMainWindow::eventFilter(objet, evenement);
}

void TFenetre_Sprint::affichage_classementMouseDown() {
    if (etat.chrono_actif == 1)
        ui.saisie_dossard->setFocus(Qt::MouseFocusReason);
}

void TFenetre_Sprint::executer(const std::function<void()>& gestionnaire) {
    try {
        gestionnaire();
    } catch (const ErreurTrelvane& e) {
        plateforme_.erreur(this, e.message());
    }
}

void TFenetre_Sprint::Information1Click() {
    fenetres_.Fenetre_Logo->exec();
}

void TFenetre_Sprint::Creer1Click() {
    fenetres_.Fenetre_Configuration->exec();
}

// ---------------------------------------------------------------------------------------
// Chronometer

void TFenetre_Sprint::Timer1Timer() {
    const qint64 ecart = etat.heure_depart.msecsTo(plateforme_.maintenant());
    etat.chrono = Chronometre::decoder(ecart);
    ui.Label10->setText(etat.chrono.texte());
}

// ---------------------------------------------------------------------------------------
// Phases

void TFenetre_Sprint::afficher_groupes_chronometrage(bool visibles) {
    ui.Groupe_Chono_passage->setVisible(visibles);
    ui.Groupe_Affichage_Classement->setVisible(visibles);
    ui.Groupe_listing_pilotes->setVisible(visibles);
    ui.Groupe_Chono->setVisible(visibles);
    ui.Groupe_affichage_info_pilote->setVisible(visibles);
    ui.Groupe_detail_tours->setVisible(visibles);
    ui.Groupe_en_course->setVisible(visibles);
    ui.TList_courses_a_courrir->setVisible(visibles);
}

void TFenetre_Sprint::afficher_labels_meilleur_tour(bool visibles) {
    ui.Label_meilleur_tour2->setVisible(visibles);
    ui.Label_meilleur_tour->setVisible(visibles);
    ui.Label_Meilleur_tour_absolu2->setVisible(visibles);
    ui.Label_meilleur_tour_absolu->setVisible(visibles);
}

void TFenetre_Sprint::activer_menus_course(bool actifs) {
    ui.Fichier1->menuAction()->setEnabled(actifs);
    ui.Lancement_course->menuAction()->setEnabled(actifs);
    ui.RepriseCourse1->menuAction()->setEnabled(actifs);
    ui.Archivage1->menuAction()->setEnabled(actifs);
}

void TFenetre_Sprint::phase_repos() {
    Timer1->stop();
    etat.chrono_actif = 0;
    afficher_groupes_chronometrage(false);
    ui.Groupe_chargement_course->hide();
    afficher_labels_meilleur_tour(false);
    ui.Boutton_faux_depart->hide();
    ui.Boutton_imprime->hide();
    ui.Boutton_histo_pilote->hide();
    ui.Edit_comparatif->hide();
    ui.Boutton_valider_comparatif->hide();
    ui.affichage_course_en_cours->clear();
    activer_menus_course(true);
    ui.Information1->setEnabled(true);
}

void TFenetre_Sprint::phase_course_choisie() {
    afficher_groupes_chronometrage(false);
    afficher_labels_meilleur_tour(false);
    ui.Label1->show();
    ui.Edit4->show();
    ui.Boutton_valider_chargement_course->show();
    ui.Groupe_chargement_course->show();
}

void TFenetre_Sprint::phase_manche_prete() {
    Timer1->stop();
    etat.chrono_actif = 0;
    ui.Groupe_chargement_course->hide();
    afficher_groupes_chronometrage(true);
    ui.chronologie_de_passage->show();
    ui.chronologie_de_temps->hide();
    ui.Label10->setText(QString::fromLatin1(TEXTE_CHRONO_ZERO));
    ui.Start->show();
    ui.Start->setEnabled(true);
    ui.Arrivee->show();
    ui.Arrivee->setEnabled(false);
    ui.Reprise->hide();
    ui.Reprise->setEnabled(false);
    ui.Stop->hide();
    ui.Stop->setEnabled(false);
    ui.saisie_dossard->setEnabled(false);
}

void TFenetre_Sprint::phase_manche_en_cours() {
    ui.Start->show();
    ui.Start->setEnabled(false);
    ui.Arrivee->show();
    ui.Arrivee->setEnabled(true);
    ui.Reprise->hide();
    ui.Reprise->setEnabled(false);
    ui.Stop->hide();
    ui.Stop->setEnabled(false);
    ui.saisie_dossard->setEnabled(true);
    Timer1->start();
    etat.chrono_actif = 1;
    ui.saisie_dossard->setFocus(Qt::OtherFocusReason);
}

void TFenetre_Sprint::phase_manche_arretee() {
    Timer1->stop();
    ui.Start->hide();
    ui.Start->setEnabled(false);
    ui.Arrivee->hide();
    ui.Arrivee->setEnabled(false);
    ui.Reprise->show();
    ui.Reprise->setEnabled(true);
    ui.Stop->show();
    ui.Stop->setEnabled(true);
    ui.saisie_dossard->setEnabled(false);
    etat.chrono_actif = 0;
}
