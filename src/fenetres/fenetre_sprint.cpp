#include "fenetres/fenetre_sprint.h"

#include "fenetres/elements_nommes.h"
#include "fenetres/execution.h"
#include "fenetres/fenetre_configuration.h"
#include "decodeur/source_decodeur.h"
#include "fenetres/fenetre_decodeur.h"
#include "diffusion/serveur_resultats.h"
#include "fenetres/fenetre_affichage_public.h"
#include "fenetres/fenetre_resultats_direct.h"
#include "fenetres/fenetre_logo.h"
#include "fenetres/fenetre_tour_minimum.h"
#include "fenetres/fenetres.h"
#include "fenetres/placement_ecran.h"
#include "noyau/erreurs.h"
#include "noyau/planning.h"
#include "plateforme/plateforme.h"

#include <QEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>
#include <QUndoStack>
#include <QHBoxLayout>

TFenetre_Sprint::TFenetre_Sprint(Plateforme& plateforme, Fenetres& fenetres, SessionCourse& session, QWidget* parent)
    : QMainWindow(parent), plateforme_(plateforme), fenetres_(fenetres), session_(session) {
    ui.setupUi(this);
    setObjectName(QStringLiteral("Fenetre_Sprint"));
    bandeau_ = new PanneauBandeau(session_, plateforme_, ui.centralwidget);
    ui.disposition_course->addWidget(bandeau_);
    // The heat's controls at the top of the left column, "Imprime Classement" under them and
    // under "Historique Pilote".
    commandes_ = new PanneauCommandesManche(session_, ui.centralwidget);
    ui.colonne_gauche->insertWidget(0, commandes_);
    ui.colonne_gauche->insertWidget(2, commandes_->bouton_feuille(), 0, Qt::AlignLeft);
    chrono_ = new PanneauChrono(session_, plateforme_, ui.centralwidget);
    ui.ligne_chrono->insertWidget(0, chrono_, 1);
    ui.colonne_gauche->insertWidget(3, chrono_->meilleurs_tours());
    pilote_ = new PanneauPilote(session_, ui.centralwidget);
    ui.colonne_gauche->addWidget(pilote_);
    detail_tours_ = new PanneauDetailTours(session_, ui.centralwidget);
    ui.colonne_droite->addWidget(detail_tours_);
    connect(bandeau_, &PanneauBandeau::defaut_signale, this, [this]() { clavier_->rendre_a_la_saisie(); });
    source_decodeur_ =
        new SourceDecodeur(session_, [this]() { return plateforme_.maintenant().toMSecsSinceEpoch(); }, this);
    connect(source_decodeur_, &SourceDecodeur::etat_change, this,
            [this]() { bandeau_->signaler_decodeur(source_decodeur_->defaut()); });
    source_decodeur_->regler(lire_reglages_decodeur(plateforme_));
    // The heats to run under the double-entry warning.
    ui.colonne_gauche->insertWidget(ui.colonne_gauche->indexOf(ui.Label_impression), commandes_->liste_manches());
    // The loading panel and the race's summary take turns in the middle of the window.
    chargement_ = new PanneauChargement(session_, ui.pages_course);
    fin_course_ = new PanneauFinCourse(session_, plateforme_, ui.pages_course);
    for (QWidget* panneau : {static_cast<QWidget*>(chargement_), static_cast<QWidget*>(fin_course_)}) {
        // Each on a page of its own, at its own size in the middle of the page.
        auto* page = new QWidget(ui.pages_course);
        auto* disposition = new QHBoxLayout(page);
        disposition->setContentsMargins(0, 0, 0, 0);
        QSizePolicy place = panneau->sizePolicy();
        place.setHorizontalPolicy(QSizePolicy::Maximum);
        panneau->setSizePolicy(place);
        disposition->addStretch();
        disposition->addWidget(panneau, 0, Qt::AlignVCenter);
        disposition->addStretch();
        ui.pages_course->addWidget(page);
    }

    // "Édition": the corrections of the heat undone and redone, named in the items' texts.
    pile_corrections = new QUndoStack(this);
    pile_corrections->setObjectName(QStringLiteral("pile_corrections"));
    QMenu* edition = new QMenu(QStringLiteral("Édition"), ui.MainMenu1);
    edition->setObjectName(QStringLiteral("Edition1"));
    Annuler1 = pile_corrections->createUndoAction(edition, QStringLiteral("Annuler"));
    Annuler1->setObjectName(QStringLiteral("Annuler1"));
    Annuler1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Retablir1 = pile_corrections->createRedoAction(edition, QStringLiteral("Rétablir"));
    Retablir1->setObjectName(QStringLiteral("Retablir1"));
    Retablir1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    edition->addAction(Annuler1);
    edition->addAction(Retablir1);
    ui.MainMenu1->insertMenu(ui.Information1, edition);
    // The window's shortcuts work wherever its focus is (the bib entry while timing).
    addAction(Annuler1);
    addAction(Retablir1);
    Tour_minimum1 = action_nommee(ui.Fichier1, QStringLiteral("Tour minimum (double saisie)…"), QStringLiteral("Tour_minimum1"));
    Verifier1 = action_nommee(ui.Lancement_course, QStringLiteral("Vérifier une course…"), QStringLiteral("Verifier1"));
    Decodeur1 = action_nommee(ui.Fichier1, QStringLiteral("Décodeur…"), QStringLiteral("Decodeur1"));

    // Where the last sheet went, in the free space under the list of heats to run.
    Label_impression = ligne_de_message(ui.Label_impression, Qt::AlignTop);
    QFont police_impression = Label_impression->font();
    police_impression.setPointSize(7);
    Label_impression->setFont(police_impression);

    // The bib entry and the passage log in the middle column, over "Liste des pilotes", taking
    // its room while timing; the double-entry warning under the best laps.
    saisie_ = new PanneauSaisiePassages(session_, plateforme_, fenetres_, *pile_corrections, *bandeau_, ui.centralwidget);
    ui.colonne_centre->insertWidget(ui.colonne_centre->indexOf(ui.Groupe_listing_pilotes), saisie_, 3);
    ui.colonne_gauche->insertWidget(ui.colonne_gauche->indexOf(chrono_->meilleurs_tours()) + 1,
                                    saisie_->avertissement_double_saisie());
    connect(saisie_, &PanneauSaisiePassages::correction_abandonnee, this, [this]() { clavier_->rendre_a_la_saisie(); });
    // The ranking over the lap detail, taking the column's height; its penalties and record
    // edits go to the undo stack.
    classement_ = new PanneauClassement(session_, plateforme_, fenetres_, *pile_corrections, ui.centralwidget);
    ui.colonne_droite->insertWidget(0, classement_, 1);
    connect(classement_, &PanneauClassement::retour_a_la_saisie, this, [this]() { clavier_->rendre_a_la_saisie(); });
    ui.Memo_listing_pilotes->installEventFilter(this);

    // "Affichage", always enabled like "Information": the public display and its full screen.
    affichage_public = std::make_unique<TFenetre_affichage_public>(session_, plateforme_);
    QMenu* affichage = new QMenu(QStringLiteral("Affichage"), ui.MainMenu1);
    affichage->setObjectName(QStringLiteral("Affichage1"));
    Affichage_public1 = action_nommee(affichage, QStringLiteral("Affichage public"), QStringLiteral("Affichage_public1"));
    Affichage_public1->setCheckable(true);
    Plein_ecran1 = action_nommee(affichage, QStringLiteral("Affichage public en plein écran"), QStringLiteral("Plein_ecran1"));
    Plein_ecran1->setShortcut(QKeySequence(Qt::Key_F11));
    addAction(Plein_ecran1);
    ui.MainMenu1->insertMenu(ui.Information1, affichage);
    connect(Affichage_public1, &QAction::toggled, this, [this](bool visible) {
        if (visible && !affichage_public->isVisible()) {
            // Never over the bib entry, the passage log or the heat's controls.
            placer_a_l_ecart(*affichage_public, *this, {saisie_, commandes_});
            affichage_public->show();
        }
        else if (!visible && affichage_public->isVisible())
            affichage_public->hide();
        clavier_->rendre_a_la_saisie();
    });
    connect(affichage_public.get(), &TFenetre_affichage_public::cachee, this,
            [this]() { Affichage_public1->setChecked(false); });
    connect(Plein_ecran1, &QAction::triggered, this, [this]() {
        Affichage_public1->setChecked(true);
        affichage_public->basculer_plein_ecran();
        clavier_->rendre_a_la_saisie();
    });

    // "Résultats en direct…": a window that is not modal, the bib entry keeping its keys.
    serveur_resultats = std::make_unique<ServeurResultats>(session_, [this]() { return plateforme_.maintenant(); });
    // Its "/resultats" lists the heats of this race whose results files were written.
    serveur_resultats->definir_resultats([this]() {
        QList<ResultatPublie> publies;
        for (const ResultatsManche& resultats : session_.resultats_courus())
            if (!resultats.fichier_csv.isEmpty())
                publies << ResultatPublie{resultats.titre, resultats.fichier_csv};
        return publies;
    });
    connect(&session_, &SessionCourse::resultats_ecrits, serveur_resultats.get(), &ServeurResultats::resultats_changes);
    resultats_direct = std::make_unique<TFenetre_resultats_direct>(*serveur_resultats, plateforme_, this);
    resultats_direct->setWindowFlag(Qt::Window);
    Resultats_direct1 = action_nommee(affichage, QStringLiteral("Résultats en direct…"), QStringLiteral("Resultats_direct1"));
    connect(Resultats_direct1, &QAction::triggered, this, [this]() {
        resultats_direct->show();
        resultats_direct->raise();
    });
    connect(resultats_direct.get(), &TFenetre_resultats_direct::adresse_changee, affichage_public.get(),
            &TFenetre_affichage_public::afficher_adresse_directe);
    affichage->addSeparator();
    Contraste_eleve1 = action_nommee(affichage, QStringLiteral("Contraste élevé"), QStringLiteral("Contraste_eleve1"));
    Contraste_eleve1->setCheckable(true);
    Contraste_eleve1->setChecked(plateforme_.reglage(CLE_CONTRASTE, false).toBool());
    appliquer_contraste(Contraste_eleve1->isChecked());
    connect(Contraste_eleve1, &QAction::toggled, this, [this](bool eleve) {
        plateforme_.enregistrer_reglage(CLE_CONTRASTE, eleve);
        appliquer_contraste(eleve);
        clavier_->rendre_a_la_saisie();
    });

    // Every handler runs under the error model of executer().
    const auto relier = [this](auto* emetteur, auto signal, void (TFenetre_Sprint::*gestionnaire)()) {
        connect(emetteur, signal, this, [this, gestionnaire]() { executer([this, gestionnaire]() { (this->*gestionnaire)(); }); });
    };
    relier(ui.Information1, &QAction::triggered, &TFenetre_Sprint::montrer_a_propos);
    relier(ui.Creer1, &QAction::triggered, &TFenetre_Sprint::creer_course);
    relier(Tour_minimum1, &QAction::triggered, &TFenetre_Sprint::regler_tour_minimum);
    relier(Verifier1, &QAction::triggered, &TFenetre_Sprint::verifier_une_course);
    relier(Decodeur1, &QAction::triggered, &TFenetre_Sprint::ouvrir_decodeur);
    relier(ui.Course_a_lancer, &QAction::triggered, &TFenetre_Sprint::charge_course);
    // "Cloturer une course" has no action.
    relier(chargement_, &PanneauChargement::confirmation_demandee, &TFenetre_Sprint::valider_chargement);
    relier(chargement_, &PanneauChargement::annulation_demandee, &TFenetre_Sprint::annuler_chargement);
    relier(commandes_, &PanneauCommandesManche::start_demande, &TFenetre_Sprint::lancement_depart);
    relier(commandes_, &PanneauCommandesManche::arrivee_demandee, &TFenetre_Sprint::arreter_chronometrage);
    relier(commandes_, &PanneauCommandesManche::reprise_demandee, &TFenetre_Sprint::relancer_chronometrage);
    relier(commandes_, &PanneauCommandesManche::stop_demande, &TFenetre_Sprint::terminer_manche);
    relier(commandes_, &PanneauCommandesManche::faux_depart_demande, &TFenetre_Sprint::annuler_depart);
    relier(commandes_, &PanneauCommandesManche::feuille_demandee, &TFenetre_Sprint::imprimer_classement);
    relier(ui.Reprise1, &QAction::triggered, &TFenetre_Sprint::choisir_reprise);
    relier(ui.Boutton_histo_pilote, &QPushButton::clicked, &TFenetre_Sprint::ouvrir_comparatif);
    relier(ui.Boutton_valider_comparatif, &QPushButton::clicked, &TFenetre_Sprint::valider_comparatif);
    connect(fin_course_, &PanneauFinCourse::journee_demandee, this,
            [this]() { executer([this]() { session_.imprimer_classement_journee(); }); });

    clavier_ = new ReglesClavierLigne(session_, *this, saisie_->saisie_dossard(), *ui.Edit_comparatif);
    // What an undo or a redo did, beside the chronometer, where the operator looks while timing.
    // The stack handles an item first (it was connected first): the command just undone is then
    // the next one to redo, the one just redone the last one to undo.
    Label_annulation = ligne_de_message(ui.Label_annulation, Qt::AlignVCenter,
                                        QStringLiteral("color: #003c78; background: #dceaff; padding: 2px;"));
    connect(Annuler1, &QAction::triggered, this, [this]() {
        annoncer_correction(QStringLiteral("Annulé : ") + pile_corrections->text(pile_corrections->index()));
    });
    connect(Retablir1, &QAction::triggered, this, [this]() {
        annoncer_correction(QStringLiteral("Rétabli : ") + pile_corrections->text(pile_corrections->index() - 1));
    });
    // Hidden at every move of the stack: a new correction or penalty makes what was said of
    // the last undo stale, and so does a heat that starts or ends and empties the stack. An
    // undo or a redo shows it again just after (the stack handles the action first).
    // (The line is the context: the window's children go before the stack, which is emptied
    // once more as it is destroyed.)
    connect(pile_corrections, &QUndoStack::indexChanged, Label_annulation, [this]() { Label_annulation->hide(); });

    // The double-entry warning's setting, read now and again when its dialog changes it.
    session_.regler_tour_minimum(TFenetre_tour_minimum::secondes(plateforme_) * CENTIEMES_PAR_SECONDE);
    relier_session();
    phase_repos();
    placer_fenetre();
}

TFenetre_Sprint::~TFenetre_Sprint() {
    // The keyboard rules read the window's controls: they go before the controls are hidden
    // and destroyed.
    delete clavier_;
}

// ---------------------------------------------------------------------------------------
// The session rendered

void TFenetre_Sprint::relier_session() {
    SessionCourse* s = &session_;
    connect(s, &SessionCourse::phase_changee, this, &TFenetre_Sprint::afficher_phase);
    connect(s, &SessionCourse::course_choisie, this, &TFenetre_Sprint::phase_course_choisie);
    connect(s, &SessionCourse::manche_chargee, this, &TFenetre_Sprint::afficher_manche);
    connect(s, &SessionCourse::listing_change, this, &TFenetre_Sprint::afficher_listing);
    // The rider panel, the lap detail and the ranking follow the session themselves.
    connect(s, &SessionCourse::pilote_courant_change, this, [this]() { clavier_->rendre_a_la_saisie(); });
    connect(s, &SessionCourse::corrections_perimees, pile_corrections, &QUndoStack::clear);
    connect(s, &SessionCourse::impression_demandee, this, &TFenetre_Sprint::imprimer);
    connect(s, &SessionCourse::avis, this, [this](const QString& message) { plateforme_.information(this, message); });
}

void TFenetre_Sprint::afficher_phase() {
    switch (session_.phase()) {
    case SessionCourse::Phase::Repos:
        phase_repos();
        break;
    case SessionCourse::Phase::Finie:
        // The handler that ended the race says so first, over the race display (terminer_manche).
        break;
    case SessionCourse::Phase::Prete:
        phase_manche_prete();
        break;
    case SessionCourse::Phase::EnCours:
        phase_manche_en_cours();
        break;
    case SessionCourse::Phase::Arretee:
        phase_manche_arretee();
        break;
    }
    activer_menus_course(!session_.course_engagee());
    chrono_->afficher_meilleurs_tours();
    afficher_titre_manche();
}

void TFenetre_Sprint::afficher_titre_manche() {
    // The heat's name and where it stands, over the chronometer.
    QString etat;
    switch (session_.phase()) {
    case SessionCourse::Phase::Prete:
        etat = QStringLiteral("Prête au départ");
        break;
    case SessionCourse::Phase::EnCours:
        etat = QStringLiteral("En course");
        break;
    case SessionCourse::Phase::Arretee:
        etat = session_.resultats_en_attente() ? QStringLiteral("Terminée") : QStringLiteral("Arrêtée");
        break;
    case SessionCourse::Phase::Repos:
    case SessionCourse::Phase::Finie:
        break;
    }
    if (etat.isEmpty() || session_.nom_manche().isEmpty())
        ui.affichage_course_en_cours->clear();
    else
        ui.affichage_course_en_cours->setText(session_.nom_manche() + QStringLiteral("  ") + etat);
}

void TFenetre_Sprint::afficher_manche() {
    if (!session_.nom_manche().isEmpty()) {
        // Empty ranking, ready for the heat's passages (the passage panel empties its entry and
        // its log itself).
        classement_->activer(true);
    }
    ajuster_listing();
    afficher_listing();
    if (!session_.listing().isEmpty())
        ui.Memo_listing_pilotes->setEnabled(true);
    afficher_titre_manche();
    // Nothing of a rider of the heat before.
    afficher_detail_tours();
}

void TFenetre_Sprint::afficher_detail_tours() {
    detail_tours_->montrer_dossard_courant();
    clavier_->rendre_a_la_saisie();
}

void TFenetre_Sprint::afficher_listing() {
    ui.Memo_listing_pilotes->setPlainText(session_.listing().join(QLatin1Char('\n')));
}

void TFenetre_Sprint::annoncer_feuille(const QString& annonce, const QString& chemin) {
    // Three sheets at most: the end of a heat prints its ranking, may print the composition of
    // a later heat, and the next heat's start order.
    constexpr qsizetype FEUILLES_ANNONCEES = 3;
    feuilles_annoncees_.append({annonce, chemin});
    if (feuilles_annoncees_.size() > FEUILLES_ANNONCEES)
        feuilles_annoncees_.removeFirst();
    QStringList annonces;
    QStringList chemins;
    for (const auto& [dite, pdf] : std::as_const(feuilles_annoncees_)) {
        annonces << dite;
        chemins << pdf;
    }
    Label_impression->setText(annonces.join(QLatin1Char('\n')));
    Label_impression->setToolTip(chemins.join(QLatin1Char('\n')));
    Label_impression->show();
}

bool TFenetre_Sprint::eventFilter(QObject* objet, QEvent* evenement) {
    // The lists' type follows the high contrast once its style reaches them.
    if (evenement->type() == QEvent::FontChange && objet == ui.Memo_listing_pilotes)
        ajuster_listing();
    return QMainWindow::eventFilter(objet, evenement);
}

void TFenetre_Sprint::annoncer_correction(const QString& annonce) {
    Label_annulation->setText(annonce);
    Label_annulation->show();
    clavier_->rendre_a_la_saisie();
}

void TFenetre_Sprint::executer(const std::function<void()>& gestionnaire) {
    // A fault of the program itself is reported too, and the operator can go on timing.
    executer_gestionnaire(plateforme_, this, gestionnaire);
}

// ---------------------------------------------------------------------------------------
// Phases

void TFenetre_Sprint::afficher_groupes_chronometrage(bool visibles) {
    saisie_->setVisible(visibles);
    classement_->setVisible(visibles);
    ui.Groupe_listing_pilotes->setVisible(visibles);
    chrono_->setVisible(visibles);
    pilote_->setVisible(visibles);
    detail_tours_->setVisible(visibles);
    commandes_->setVisible(visibles);
    commandes_->liste_manches()->setVisible(visibles);
    // While timing, the room goes to the chronometer and the lists, the ranking's columns
    // taking twice the width of the log (whose lines are short: in a narrow window the
    // chronometer keeps its least width and the riders' names in the ranking get the rest);
    // otherwise the panel shown alone (the loading panel, the race's summary) stands in the
    // middle of the window.
    ui.colonnes->setStretch(1, 1);
    ui.colonnes->setStretch(2, visibles ? 2 : 0);
    ui.colonne_centre->setStretch(ui.colonne_centre->indexOf(ui.ligne_chrono), visibles ? 1 : 0);
    for (QSpacerItem* espace : {ui.avant_chargement, ui.apres_chargement})
        ui.colonne_centre->setStretch(ui.colonne_centre->indexOf(espace), visibles ? 0 : 1);
}

void TFenetre_Sprint::montrer_page(QWidget* panneau) {
    for (int i = 0; panneau && i < ui.pages_course->count(); ++i)
        if (ui.pages_course->widget(i)->isAncestorOf(panneau))
            ui.pages_course->montrer(ui.pages_course->widget(i));
    ui.pages_course->setVisible(panneau != nullptr);
}

void TFenetre_Sprint::afficher_fin_course() {
    fin_course_->afficher();
    montrer_page(fin_course_);
    commandes_->suivre_session();
}

void TFenetre_Sprint::activer_menus_course(bool actifs) {
    // What would change or replace the race is out of reach while it runs; the race checker and
    // the double-entry setting are not, so their menus stay open with only those items.
    ui.Creer1->setEnabled(actifs);
    ui.Course_a_lancer->setEnabled(actifs);
    ui.RepriseCourse1->menuAction()->setEnabled(actifs);
    ui.Archivage1->menuAction()->setEnabled(actifs);
}

void TFenetre_Sprint::phase_repos() {
    afficher_groupes_chronometrage(false);
    montrer_page(nullptr);
    chrono_->meilleurs_tours()->setVisible(false);
    ui.Boutton_histo_pilote->hide();
    ui.Edit_comparatif->hide();
    ui.Boutton_valider_comparatif->hide();
    Label_impression->hide();
    feuilles_annoncees_.clear();
    saisie_->avertissement_double_saisie()->hide();
    ui.affichage_course_en_cours->clear();
    activer_menus_course(true);
    ui.Information1->setEnabled(true);
}

void TFenetre_Sprint::phase_course_choisie() {
    afficher_groupes_chronometrage(false);
    chrono_->meilleurs_tours()->setVisible(false);
    montrer_page(chargement_);
}

void TFenetre_Sprint::phase_manche_prete() {
    montrer_page(nullptr);
    afficher_groupes_chronometrage(true);
    saisie_->attendre_depart();
}

void TFenetre_Sprint::phase_manche_en_cours() {
    saisie_->ouvrir_chronometrage();
}

void TFenetre_Sprint::phase_manche_arretee() {
    saisie_->ouvrir_saisie();
}
