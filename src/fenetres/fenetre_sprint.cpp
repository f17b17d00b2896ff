#include "fenetres/fenetre_sprint.h"

#include "fenetres/fenetre_configuration.h"
#include "fenetres/fenetre_fin_manche.h"
#include "fenetres/fenetre_logo.h"
#include "fenetres/fenetres.h"
#include "noyau/composition.h"
#include "noyau/configuration_course.h"
#include "noyau/engages.h"
#include "noyau/erreurs.h"
#include "noyau/feuille_classement.h"
#include "noyau/planning.h"
#include "noyau/resultats.h"
#include "plateforme/plateforme.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QFileInfo>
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

    // Where the last sheet went, in the free space under the list of heats to run.
    Label_impression = new QLabel(ui.centralwidget);
    Label_impression->setObjectName(QStringLiteral("Label_impression"));
    Label_impression->setGeometry(18, 454, 324, 28);
    Label_impression->setWordWrap(true);
    Label_impression->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont police_impression = Label_impression->font();
    police_impression.setPointSize(7);
    Label_impression->setFont(police_impression);

    // The rider panel is disabled (its labels take no input) but must stay readable from
    // afar: its disabled texts keep the colours of enabled ones.
    QPalette palette = ui.Groupe_affichage_info_pilote->palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    ui.Groupe_affichage_info_pilote->setPalette(palette);

    // Every handler runs under the error model of executer().
    const auto relier = [this](auto* emetteur, auto signal, void (TFenetre_Sprint::*gestionnaire)()) {
        connect(emetteur, signal, this, [this, gestionnaire]() { executer([this, gestionnaire]() { (this->*gestionnaire)(); }); });
    };
    relier(ui.Information1, &QAction::triggered, &TFenetre_Sprint::Information1Click);
    relier(ui.Creer1, &QAction::triggered, &TFenetre_Sprint::Creer1Click);
    relier(ui.Course_a_lancer, &QAction::triggered, &TFenetre_Sprint::charge_course);
    // "Cloturer une course" has no action.
    relier(ui.Boutton_valider_chargement_course, &QPushButton::clicked,
           &TFenetre_Sprint::Boutton_valider_chargement_courseClick);
    relier(ui.Boutton_annuler_chargement_course, &QPushButton::clicked,
           &TFenetre_Sprint::Boutton_annuler_chargement_courseClick);
    relier(ui.Start, &QPushButton::clicked, &TFenetre_Sprint::lancement_depart);
    relier(ui.Arrivee, &QPushButton::clicked, &TFenetre_Sprint::ArriveeClick);
    relier(ui.Reprise, &QPushButton::clicked, &TFenetre_Sprint::RepriseClick);
    relier(ui.Stop, &QPushButton::clicked, &TFenetre_Sprint::StopClick);
    relier(ui.Boutton_faux_depart, &QPushButton::clicked, &TFenetre_Sprint::Boutton_faux_departClick);
    relier(ui.Boutton_imprime, &QPushButton::clicked, &TFenetre_Sprint::Boutton_imprimeClick);
    relier(Dtaildestours1, &QAction::triggered, &TFenetre_Sprint::Dtaildestours1Click);

    // The bib entry takes digits only; Enter confirms the bib (see filtrer_touche_saisie).
    ui.saisie_dossard->installEventFilter(this);
    ui.saisie_dossard->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui.saisie_dossard));
    // The two underlined best-lap captions are clickable.
    ui.Label_meilleur_tour2->installEventFilter(this);
    ui.Label_Meilleur_tour_absolu2->installEventFilter(this);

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
    if (objet == ui.saisie_dossard) {
        if (evenement->type() == QEvent::KeyPress)
            return filtrer_touche_saisie(static_cast<QKeyEvent*>(evenement));
        return QMainWindow::eventFilter(objet, evenement);
    }
    if (evenement->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
        if (objet == ui.Label_meilleur_tour2) {
            executer([this]() { Label_meilleur_tour2Click(); });
            return true;
        }
        if (objet == ui.Label_Meilleur_tour_absolu2) {
            executer([this]() { Label_Meilleur_tour_absolu2Click(); });
            return true;
        }
    }
    if (evenement->type() == QEvent::MouseButtonPress)
        affichage_classementMouseDown();
    return QMainWindow::eventFilter(objet, evenement);
}

void TFenetre_Sprint::affichage_classementMouseDown() {
    regle_focus();
}

void TFenetre_Sprint::regle_focus() {
    // While passages may be entered, the keyboard belongs to the bib entry.
    if (etat.chrono_actif == 1)
        ui.saisie_dossard->setFocus(Qt::OtherFocusReason);
}

void TFenetre_Sprint::executer(const std::function<void()>& gestionnaire) {
    try {
        gestionnaire();
    } catch (const ErreurTrelvane& e) {
        plateforme_.erreur(this, e.message());
    } catch (const std::exception& e) {
        // A fault of the program itself: reported, and the operator can go on timing.
        plateforme_.erreur(this, QStringLiteral("Erreur interne : %1").arg(QString::fromLocal8Bit(e.what())));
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

void TFenetre_Sprint::boutons_course(bool start_actif, bool arrivee_actif) {
    // Start and Arrivée shown, Reprise and Stop (which share their places) hidden.
    ui.Start->show();
    ui.Start->setEnabled(start_actif);
    ui.Arrivee->show();
    ui.Arrivee->setEnabled(arrivee_actif);
    ui.Reprise->hide();
    ui.Reprise->setEnabled(false);
    ui.Stop->hide();
    ui.Stop->setEnabled(false);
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
    Label_impression->hide();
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
    boutons_course(true, false);
    ui.saisie_dossard->setEnabled(false);
}

void TFenetre_Sprint::phase_manche_en_cours() {
    boutons_course(false, true);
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

// ---------------------------------------------------------------------------------------
// Entrants loading

void TFenetre_Sprint::analyse_fichier_pilotes() {
    ui.Memo_listing_pilotes->clear();
    QStringList listing;
    bool trouve = false;
    try {
        trouve = ::analyse_fichier_pilotes(etat.repertoire_travail + etat.fichier_engages, etat.pilotes,
                                           etat.liste_categories_genres, listing);
    } catch (const ErreurTrelvane&) {
        // The riders of the lines before the bad one stay loaded, and listed.
        ui.Memo_listing_pilotes->setPlainText(listing.join(QLatin1Char('\n')));
        throw;
    }
    if (!trouve) {
        // The heat is set up all the same, with no known rider.
        plateforme_.information(this, QStringLiteral("Fichier pilote introuvable"));
        return;
    }
    ui.Memo_listing_pilotes->setPlainText(listing.join(QLatin1Char('\n')));
    ui.Memo_listing_pilotes->setEnabled(true);
}

// ---------------------------------------------------------------------------------------
// Race loading and heat sequence

void TFenetre_Sprint::charge_course() {
    afficher_groupes_chronometrage(false);
    ui.Groupe_chargement_course->hide();
    afficher_labels_meilleur_tour(false);

    const QString chemin = plateforme_.ouvrir_fichier(
        this, QStringLiteral("Chargement fichier course "),
        QStringLiteral("Configuration (*.cfg);;Tous les fichiers (*.*)"));
    if (chemin.isEmpty())
        return;
    const ConfigurationCourse configuration = lire_configuration(chemin);
    etat.nom_course = configuration.nom_course;
    etat.fichier_pilotes = configuration.fichier_pilotes;
    etat.repertoire_travail = configuration.repertoire_travail;
    etat.type_course = configuration.type_course;

    ui.Edit4->setText(etat.nom_course);
    phase_course_choisie();
}

void TFenetre_Sprint::Boutton_annuler_chargement_courseClick() {
    ui.Edit4->clear();
    ui.Groupe_chargement_course->hide();
}

void TFenetre_Sprint::vider_journal_passages() {
    ui.chronologie_de_passage->clear();
    ui.chronologie_de_temps->clear();
    etat.chronologie.vider();
}

void TFenetre_Sprint::preparer_listes_manche() {
    // Empty ranking, entry and passage log, ready for a heat's passages.
    ui.affichage_classement->clear();
    ui.affichage_classement->setEnabled(true);
    ui.saisie_dossard->clear();
    vider_journal_passages();
    ui.chronologie_de_passage->setEnabled(true);
}

void TFenetre_Sprint::Boutton_valider_chargement_courseClick() {
    phase_manche_prete();
    preparer_listes_manche();
    // A new race starts with no absolute best lap (neither value nor holder).
    effacer_meilleur_tour_absolu(etat);
    ui.Label_meilleur_tour_absolu->clear();
    ui.Edit_en_course->clear();
    ui.TList_courses_a_courrir->clear();
    lecture_planning_courses();
}

void TFenetre_Sprint::lecture_planning_courses() {
    // A missing or empty planning loads no heat, without a message.
    ui.TList_courses_a_courrir->addItems(lire_planning(etat.repertoire_travail));
    manche_suivante();
}

void TFenetre_Sprint::manche_suivante() {
    QListWidget* liste = ui.TList_courses_a_courrir;
    if (liste->count() == 0)
        return;
    if (est_ligne_calcul(liste->item(0)->text())) {
        LigneCalcul ligne = lire_ligne_calcul(liste->item(0)->text());
        calcul(etat.repertoire_travail, ligne, etat.pilotes, [this](const QString& nom_fichier) {
            etat.impression_composition = true;
            ui.Edit_en_course->setText(nom_fichier);
            Imprime_classement_manche();
        });
        delete liste->takeItem(0);
        if (liste->count() == 0)
            return; // cannot happen with a planning that was checked when read
    }
    const LigneManche manche = lire_ligne_manche(liste->item(0)->text());
    ui.Edit_en_course->setText(manche.nom_manche);
    etat.fichier_engages = manche.fichier_engages;

    preparer_listes_manche();
    analyse_fichier_pilotes();
    delete liste->takeItem(0);
    liste->setCurrentItem(nullptr); // the list shows what is to come; nothing is chosen in it
}

void TFenetre_Sprint::enregristrement_fichier_course() {
    QStringList lignes;
    for (int i = 0; i < ui.TList_courses_a_courrir->count(); ++i)
        lignes << ui.TList_courses_a_courrir->item(i)->text();
    enregistrer_planning(etat.repertoire_travail, lignes);
}

// ---------------------------------------------------------------------------------------
// Printed sheets

void TFenetre_Sprint::Imprime_classement_manche() {
    DonneesFeuille donnees;
    donnees.nom_course = etat.nom_course;
    donnees.nom_manche = nom_manche();
    donnees.type_course = etat.type_course;
    donnees.texte_meilleur_tour = etat.texte_meilleur_tour;
    donnees.texte_meilleur_tour_absolu = etat.texte_meilleur_tour_absolu;
    donnees.heure = plateforme_.maintenant().time().toString(QStringLiteral("HH:mm:ss"));
    donnees.impression_composition = etat.impression_composition;
    donnees.impression_provisoire = etat.impression_provisoire;
    donnees.pilotes = &etat.pilotes;
    donnees.liste_categories_genres = etat.liste_categories_genres;

    // A printer failure must never cost the results: each output reports its own error and
    // whoever asked for the print goes on.
    const auto imprimer = [&](CanevasImpression& canevas) {
        try {
            imprimer_feuille(canevas, donnees);
            return true;
        } catch (const ErreurTrelvane& e) {
            plateforme_.erreur(this, e.message());
            return false;
        }
    };

    // Every sheet is also kept as a PDF in the working directory.
    const QString chemin_pdf = etat.repertoire_travail + nom_fichier_pdf(titre_feuille(donnees));
    bool pdf_ecrit = false;
    if (auto pdf = plateforme_.document_pdf(chemin_pdf))
        pdf_ecrit = imprimer(*pdf);
    auto imprimante = plateforme_.imprimante_par_defaut();
    if (imprimante)
        imprimer(*imprimante);
    if (pdf_ecrit) {
        // No modal box: a provisional print happens while riders are being timed.
        const QString fichier = QFileInfo(chemin_pdf).fileName();
        Label_impression->setText(imprimante ? QStringLiteral("Classement imprimé, copie « %1 » dans le répertoire de la course.").arg(fichier)
                                             : QStringLiteral("Aucune imprimante : classement « %1 » enregistré dans le répertoire de la course.").arg(fichier));
        Label_impression->setToolTip(chemin_pdf);
        Label_impression->show();
    }
    etat.impression_composition = false;
    etat.impression_provisoire = false;
}

void TFenetre_Sprint::Boutton_imprimeClick() {
    etat.impression_provisoire = true;
    position_arrivee(etat.pilotes);
    Imprime_classement_manche();
    regle_focus();
}

// ---------------------------------------------------------------------------------------
// Passage entry and scratch ranking

bool TFenetre_Sprint::filtrer_touche_saisie(QKeyEvent* evenement) {
    const int touche = evenement->key();
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
        const quint64 horodatage = evenement->timestamp();
        executer([this, horodatage]() { saisie_dossard_entree(horodatage); });
        return true; // Enter never reaches the field
    }
    const QString texte = evenement->text();
    if (touche == Qt::Key_Backspace || texte.isEmpty())
        return false; // backspace, and keys that type nothing (arrows, Delete...)
    // Only the digits are typed; anything else is dropped.
    return !(texte.size() == 1 && texte.at(0) >= QLatin1Char('0') && texte.at(0) <= QLatin1Char('9'));
}

void TFenetre_Sprint::saisie_dossard_entree(quint64 horodatage) {
    const QString texte = ui.saisie_dossard->text();
    if (texte.isEmpty()) {
        ui.saisie_dossard->clear();
        plateforme_.bip();
        return;
    }
    // A bib too long for an integer stops here: nothing is recorded, the field keeps its text.
    const qint32 dossard = convertir_entier(texte);
    etat.dossard_saisi = dossard;
    // The passage carries the moment its Enter key was pressed, not the moment the program got
    // round to it (the chronometer's display is only a view of the race time).
    const qint64 anciennete = anciennete_evenement(plateforme_.horloge_evenements(), horodatage);
    const QDateTime maintenant = plateforme_.maintenant();
    const QDateTime instant = anciennete < 0 ? maintenant : maintenant.addMSecs(-anciennete);
    etat.temps_saisi = temps_apres_dernier_passage(etat.chronologie, temps_de_course(etat.heure_depart, instant));
    if (etat.pilotes.rang_du_dossard(dossard) == 0)
        saisie_dossard_inconnu(etat);
    calcul_classement();
    ui.saisie_dossard->clear();
}

void TFenetre_Sprint::calcul_classement() {
    ui.Boutton_faux_depart->hide();
    const int rang = ::calcul_classement(etat);
    const Passage& passage = etat.chronologie[etat.chronologie.taille() - 1];
    ui.chronologie_de_passage->addItem(passage.dossard);
    ui.chronologie_de_temps->addItem(passage.temps);
    ui.chronologie_de_passage->scrollToBottom();
    ui.Label_meilleur_tour->setText(etat.texte_meilleur_tour);

    affichage_info_pilote();
    affichage_detail_tours();

    // The passage is on disk before it counts as recorded. If the disk refuses it, it stays
    // in memory and on screen, and the next passage rewrites the whole history.
    QString erreur_historique;
    try {
        historique_.ajouter_passage(etat.chronologie);
    } catch (const ErreurTrelvane& e) {
        erreur_historique = e.message();
    }

    affichage_classement_apres_triage(replacer_pilote(etat, rang));

    if (!erreur_historique.isEmpty())
        plateforme_.erreur(this, QStringLiteral("Le passage du dossard %1 n'a pas pu être écrit dans l'historique "
                                                "de la manche : %2\nIl est gardé en mémoire ; l'historique sera "
                                                "réécrit en entier au prochain passage.")
                                     .arg(passage.dossard, erreur_historique));
}

void TFenetre_Sprint::affichage_classement_apres_triage(const DeplacementClassement& deplacement) {
    // Only the rows between the rider's old and new places changed; the riders without a lap,
    // who are not listed, come after every listed rider.
    QListWidget* liste = ui.affichage_classement;
    const int premier = std::max(1, std::min(deplacement.de, deplacement.vers));
    const int dernier = std::max(deplacement.de, deplacement.vers);
    for (int rang = premier; rang <= dernier; ++rang) {
        const Pilote& pilote = etat.pilotes[rang];
        if (pilote.nbre_tours < 1)
            break;
        const QString ligne = ligne_classement(rang, pilote);
        if (rang - 1 < liste->count())
            liste->item(rang - 1)->setText(ligne);
        else
            liste->addItem(ligne);
    }
}

void TFenetre_Sprint::affichage_info_pilote() {
    const int rang = etat.ligne_pilote_courant;
    if (rang >= 1 && rang <= etat.pilotes.nbre_pilotes()) {
        const QStringList textes = textes_info_pilote(etat.pilotes[rang]);
        QLabel* const labels[] = {ui.info_dossard, ui.info_nom, ui.info_categorie, ui.info_genre,
                                  ui.info_machine, ui.info_nbre_tours, ui.info_temps_cumule,
                                  ui.info_meilleur_tour};
        for (int i = 0; i < 8; ++i)
            labels[i]->setText(textes.at(i));
    }
    ui.affichage_classement->clearSelection();
    regle_focus();
}

void TFenetre_Sprint::affichage_detail_tours() {
    ui.List_detail_tours->clear();
    ui.Groupe_detail_tours->setTitle(QStringLiteral("Détail des tours du dossard N° ") + etat.texte_dossard_courant);
    ui.List_detail_tours->addItems(detail_tours(etat.chronologie, etat.texte_dossard_courant));
    regle_focus();
}

void TFenetre_Sprint::Dtaildestours1Click() {
    QListWidgetItem* ligne = ui.affichage_classement->currentItem();
    if (ligne == nullptr || !ligne->isSelected())
        return;
    etat.texte_dossard_courant = dossard_de_ligne_classement(ligne->text());
    affichage_detail_tours();
    ui.affichage_classement->clearSelection();
    regle_focus();
}

void TFenetre_Sprint::Label_meilleur_tour2Click() {
    effacer_meilleur_tour_manche(etat);
    ui.Label_meilleur_tour->clear();
}

void TFenetre_Sprint::Label_Meilleur_tour_absolu2Click() {
    effacer_meilleur_tour_absolu(etat);
    ui.Label_meilleur_tour_absolu->clear();
}

// ---------------------------------------------------------------------------------------
// Heat run control

void TFenetre_Sprint::lancement_depart() {
    // The heat never runs without its history file: it is created first, and if the disk
    // refuses it nothing is started (the error box says why, the heat stays ready).
    const QDateTime depart = plateforme_.maintenant();
    historique_.creer(chemin_fichier_historique(etat.repertoire_travail, nom_manche()), depart);

    etat.heure_depart = depart;
    etat.chrono = Chronometre{};
    preparer_listes_manche();
    phase_manche_en_cours();
    ui.affichage_course_en_cours->setText(nom_manche() + QStringLiteral("  En course"));
    etat.meilleur_tour_manche = TEMPS_SANS_TOUR;
    etat.texte_meilleur_tour.clear();
    etat.temps_saisi = 0;
    activer_menus_course(false);
    ui.Boutton_faux_depart->show();
    ui.Boutton_imprime->show();
    ui.Boutton_histo_pilote->show();
    afficher_labels_meilleur_tour(true);
    regle_focus();
}

void TFenetre_Sprint::ArriveeClick() {
    phase_manche_arretee();
}

void TFenetre_Sprint::RepriseClick() {
    // The start time is unchanged: the halted interval counts as race time.
    phase_manche_en_cours();
}

void TFenetre_Sprint::Boutton_faux_departClick() {
    phase_manche_prete();
    ui.Boutton_faux_depart->hide();
    ui.Boutton_imprime->hide();
    ui.affichage_classement->clear();
    vider_journal_passages();
    ui.affichage_classement->setEnabled(false);
    ui.chronologie_de_passage->setEnabled(false);
    // The file keeps its header only; the next Start replaces it.
    executer([this]() { historique_.fermer(); });
}

void TFenetre_Sprint::StopClick() {
    // Unknown bibs: one box per unknown rider with laps; the rows without a lap go.
    for (const QString& message : test_si_dossard_inconnu(etat))
        plateforme_.information(this, message);

    TFenetre_fin_manche& dialogue = *fenetres_.Fenetre_fin_manche;
    dialogue.confirmation_fin_manche = 0;
    dialogue.exec();
    if (dialogue.confirmation_fin_manche != 1)
        return; // the heat stays halted

    boutons_course(true, false);
    ui.Boutton_faux_depart->hide();
    ui.Boutton_imprime->hide();
    ui.Boutton_histo_pilote->hide();

    ui.List_detail_tours->clear();
    for (QLabel* label : {ui.info_dossard, ui.info_genre, ui.info_categorie, ui.info_machine,
                          ui.info_meilleur_tour, ui.info_nbre_tours, ui.info_nom, ui.info_temps_cumule})
        label->clear();
    ui.Memo_listing_pilotes->setEnabled(false);
    ui.affichage_classement->setEnabled(false);
    ui.chronologie_de_passage->setEnabled(false);
    ui.Label10->setText(QString::fromLatin1(TEXTE_CHRONO_ZERO));
    ui.Label_meilleur_tour->clear(); // texte_meilleur_tour itself stays for the printed sheet

    if (maj_meilleur_tour_absolu(etat, nom_manche()))
        ui.Label_meilleur_tour_absolu->setText(etat.texte_meilleur_tour_absolu);

    // The history gets every passage before it is closed, if the disk allows it now.
    executer([this]() { historique_.rattraper(etat.chronologie); });
    executer([this]() { historique_.fermer(); });

    // End of the heat, in this order. A file that cannot be written is reported and the
    // sequence goes on: the heat's results are never lost to a disk or printer problem.
    executer([this]() { enregristrement_fichier_course(); });
    position_arrivee(etat.pilotes);
    attribution_points(etat.pilotes);
    Imprime_classement_manche();
    classement_par_points(etat.pilotes);
    try {
        generation_classement(etat.repertoire_travail + etat.fichier_engages, etat.pilotes);
    } catch (const ErreurTrelvane&) {
        plateforme_.information(this, QStringLiteral("Problème d'enregistrement"));
    }

    ui.Edit_en_course->clear();
    ui.affichage_course_en_cours->clear();
    try {
        manche_suivante();
    } catch (const ErreurTrelvane&) {
        // The next heat cannot be prepared: the menus come back so that the race can be
        // loaded or resumed once its files are put right.
        activer_menus_course(true);
        throw;
    }
    if (nom_manche().isEmpty())
        fin_de_course();
}

void TFenetre_Sprint::fin_de_course() {
    ui.Start->setEnabled(false);
    activer_menus_course(true);
    plateforme_.information(this, QStringLiteral("La course est finie."));
    phase_repos();
    etat.heure_depart = QDateTime();
    etat.temps_saisi = 0;
    etat.pilotes.vider();
}
