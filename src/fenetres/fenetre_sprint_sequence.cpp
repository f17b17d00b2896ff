// The race window's heat sequence: loading a race, the planning and the heats it names, the
// run of a heat from Start to the end-of-heat sequence, and the printed sheets.
#include "fenetres/fenetre_sprint.h"

#include <QDir>

#include "fenetres/fenetre_fin_manche.h"
#include "fenetres/impression_feuilles.h"
#include "fenetres/fenetre_verification.h"
#include "fenetres/fenetre_logo.h"
#include "fenetres/fenetre_configuration.h"
#include "decodeur/source_decodeur.h"
#include "fenetres/fenetre_decodeur.h"
#include "fenetres/placement_ecran.h"
#include "fenetres/fenetre_tour_minimum.h"
#include "noyau/verification.h"
#include "fenetres/fenetres.h"
#include "noyau/composition.h"
#include "noyau/configuration_course.h"
#include "noyau/engages.h"
#include "noyau/erreurs.h"
#include "noyau/feuille_classement.h"
#include "noyau/fin_de_manche.h"
#include "noyau/planning.h"
#include "noyau/resultats.h"
#include "noyau/reprise.h"
#include "plateforme/plateforme.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTimer>

// ---------------------------------------------------------------------------------------
// Menus

void TFenetre_Sprint::montrer_a_propos() {
    fenetres_.Fenetre_Logo->exec();
}

void TFenetre_Sprint::regler_tour_minimum() {
    TFenetre_tour_minimum dialogue(plateforme_, this);
    if (dialogue.exec() == QDialog::Accepted)
        session_.regler_tour_minimum(TFenetre_tour_minimum::secondes(plateforme_) * CENTIEMES_PAR_SECONDE);
}

FenetreDecodeur* TFenetre_Sprint::fenetre_decodeur() {
    if (!decodeur_) {
        decodeur_ = std::make_unique<FenetreDecodeur>(plateforme_, session_, this);
        decodeur_->setWindowFlag(Qt::Window);
        // The window's settings and transponders go to the link at once; its try runs on a
        // connection of its own, the link in use untouched.
        connect(decodeur_.get(), &FenetreDecodeur::reglages_changes, source_decodeur_, &SourceDecodeur::regler);
        connect(decodeur_.get(), &FenetreDecodeur::transpondeurs_changes, source_decodeur_,
                [this]() { source_decodeur_->lire_transpondeurs_de_la_course(); });
        const auto montrer_etat = [this]() { decodeur_->montrer_etat(source_decodeur_->texte_etat()); };
        connect(source_decodeur_, &SourceDecodeur::etat_change, decodeur_.get(), montrer_etat);
        montrer_etat();
        connect(decodeur_.get(), &FenetreDecodeur::essai_demande, this, [this](const ReglagesDecodeur& reglages) {
            QPointer<FenetreDecodeur> fenetre = decodeur_.get();
            source_decodeur_->essayer(reglages, [fenetre](const QString& texte) {
                if (fenetre)
                    fenetre->montrer_essai(texte);
            });
        });
    }
    return decodeur_.get();
}

void TFenetre_Sprint::ouvrir_decodeur() {
    FenetreDecodeur* decodeur = fenetre_decodeur();
    // At the line the window comes up beside the race without taking the keys: the operator
    // clicks into it when he means to type there.
    const bool a_la_ligne = session_.manche_en_piste();
    decodeur->setAttribute(Qt::WA_ShowWithoutActivating, a_la_ligne);
    if (a_la_ligne && !decodeur->isVisible())
        placer_a_l_ecart(*decodeur, *this, {saisie_, commandes_});
    decodeur->show();
    decodeur->raise();
    if (a_la_ligne) {
        // A window system that activates a new window all the same gives the keys back here.
        activateWindow();
        clavier_->rendre_a_la_saisie();
    } else {
        decodeur->activateWindow();
    }
}

void TFenetre_Sprint::creer_course() {
    fenetres_.Fenetre_Configuration->exec();
}

// ---------------------------------------------------------------------------------------
// Race loading

void TFenetre_Sprint::charge_course() {
    afficher_groupes_chronometrage(false);
    montrer_page(nullptr);
    chrono_->meilleurs_tours()->setVisible(false);

    const QString chemin =
        plateforme_.ouvrir_fichier(this, QStringLiteral("Chargement fichier course "), FILTRE_CONFIGURATION);
    if (chemin.isEmpty())
        return;
    session_.choisir_course(chemin);
}

void TFenetre_Sprint::verifier_une_course() {
    const QString chemin =
        plateforme_.ouvrir_fichier(this, QStringLiteral("Vérification d'une course"), FILTRE_CONFIGURATION);
    if (chemin.isEmpty())
        return;
    // Nothing is changed: neither the race's files nor the race loaded in the window.
    TFenetre_verification rapport(verifier_course(chemin), this);
    rapport.exec();
}

void TFenetre_Sprint::ouvrir_course(const QString& chemin) {
    executer([this, &chemin]() { session_.choisir_course(chemin); });
}

void TFenetre_Sprint::annuler_chargement() {
    chargement_->vider();
    montrer_page(nullptr);
}

void TFenetre_Sprint::valider_chargement() {
    bandeau_->effacer();
    session_.valider_course();
    proposer_reprise();
}

void TFenetre_Sprint::proposer_reprise() {
    const std::optional<HistoriqueEnPlace> en_place = session_.historique_en_place();
    if (!en_place)
        return;
    const QString avis = avis_manche_interrompue(session_.nom_manche(), *en_place);
    if (en_place->passages == 0 && !en_place->penalites) {
        // Nothing can resume it; "Start" will set it aside rather than replace it.
        plateforme_.information(this, avis + QStringLiteral("\n\nLe fichier est gardé : « Start » le mettra de côté sous "
                                                            "un autre nom avant le départ de la manche."));
        return;
    }
    const QString texte =
        avis
        + QStringLiteral("\n\nSes passages sont dans « %1 ». « Reprendre la manche » la reprend maintenant, avec ses "
                         "passages et son heure de départ. « Plus tard » la laisse prête : « Start » demandera alors "
                         "s'il faut la reprendre ou la recommencer.")
              .arg(QDir::toNativeSeparators(en_place->fichiers.first()));
    if (plateforme_.choix(this, texte, {QStringLiteral("Reprendre la manche"), QStringLiteral("Plus tard")}) == 0)
        reprendre_course(session_.chemin_configuration());
}

// ---------------------------------------------------------------------------------------
// Printed sheets

void TFenetre_Sprint::imprimer(const DonneesFeuille& donnees_session) {
    DonneesFeuille donnees = donnees_session;
    donnees.heure = plateforme_.maintenant().time().toString(QStringLiteral("HH:mm:ss"));

    // A printer failure must never cost the results: each output reports its own error and
    // whoever asked for the print goes on. While a heat runs (a provisional sheet) the error
    // goes to the banner, never to a box that would take the keys typed at the line. Every
    // sheet is also kept as a PDF in the working directory.
    const bool a_la_ligne = donnees.nature == NatureFeuille::Provisoire;
    QStringList echecs;
    const QString chemin_pdf = session_.etat().repertoire_travail + nom_fichier_pdf(titre_feuille(donnees));
    const Impressions faites = imprimer_partout(
        plateforme_, this, chemin_pdf, [&donnees](CanevasImpression& canevas) { imprimer_feuille(canevas, donnees); },
        a_la_ligne ? std::function<void(const QString&)>([&echecs](const QString& message) { echecs << message; })
                   : std::function<void(const QString&)>());
    const QString& fichier = faites.fichier_pdf;
    if (!fichier.isEmpty()) {
        // No modal box: a provisional print happens while riders are being timed.
        const QString quoi = donnees.nature == NatureFeuille::OrdreDeDepart ? QStringLiteral("ordre de départ") : QStringLiteral("classement");
        // The folder is named: the operator has to find the sheet there.
        const QString dossier = QDir::toNativeSeparators(session_.etat().repertoire_travail);
        // Printed, or why not: no printer, or the printer's refusal as the print system gave it.
        QString annonce;
        if (!faites.imprimante)
            annonce = QStringLiteral("Aucune imprimante : %1 « %2 » enregistré dans le répertoire de la course « %3 ».")
                          .arg(quoi, fichier, dossier);
        else if (!faites.echec_imprimante.isEmpty())
            annonce = QStringLiteral("%1 Copie « %2 » enregistrée dans le répertoire de la course « %3 » : imprimez-la "
                                     "depuis ce fichier une fois l'imprimante remise en état.")
                          .arg(faites.echec_imprimante, fichier, dossier);
        else
            annonce = QStringLiteral("%1%2 imprimé, copie « %3 » dans le répertoire de la course « %4 ».")
                          .arg(quoi.left(1).toUpper(), quoi.mid(1), fichier, dossier);
        annoncer_feuille(annonce, chemin_pdf);
    }
    if (a_la_ligne) {
        bandeau_->signaler_impression(
            echecs.isEmpty() ? QString()
                             : QStringLiteral("Le classement provisoire n'a pas pu être imprimé : %1\n%2Vérifiez "
                                              "l'imprimante ou le disque, puis cliquez à nouveau sur « Imprime "
                                              "Classement ». Le chronométrage continue.")
                                   .arg(echecs.join(QLatin1Char(' ')),
                                        !fichier.isEmpty() ? QStringLiteral("Sa copie « %1 » est dans le répertoire de la course. ").arg(fichier)
                                                           : QString()));
    }
}

void TFenetre_Sprint::imprimer_classement() {
    if (session_.manche_en_piste())
        session_.imprimer_provisoire();
    else
        session_.imprimer_classement_journee();
    clavier_->rendre_a_la_saisie();
}

// ---------------------------------------------------------------------------------------
// Heat run control

void TFenetre_Sprint::lancement_depart() {
    // A history that already holds passages (a run of this heat cut by a crash) is never
    // replaced without asking: before the start nothing is at the line, so a box is fine.
    if (const std::optional<HistoriqueEnPlace> en_place = session_.historique_en_place()) {
        const QDateTime instant = plateforme_.maintenant();
        QStringList noms;
        for (const QString& fichier : en_place->fichiers)
            noms << QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(chemin_mis_de_cote(fichier, instant)));
        const bool lisible = en_place->passages > 0 || en_place->penalites;
        const QString recommencer = QStringLiteral("« Recommencer la manche » lui donne un nouveau départ, sans ses "
                                                   "passages : son historique actuel est gardé sous le nom %1.")
                                        .arg(noms.join(QStringLiteral(" et ")));
        const QString texte =
            avis_manche_interrompue(session_.nom_manche(), *en_place) + QStringLiteral("\n\n")
            + (lisible ? QStringLiteral("« Reprendre la manche » la reprend avec ses passages et son heure de départ.\n")
                       : QString())
            + recommencer + QStringLiteral("\n« Annuler » ne change rien.");
        QStringList boutons;
        if (lisible)
            boutons << QStringLiteral("Reprendre la manche");
        boutons << QStringLiteral("Recommencer la manche") << QStringLiteral("Annuler");
        const int reponse = plateforme_.choix(this, texte, boutons);
        const QString choisi = reponse >= 0 ? boutons.at(reponse) : QString();
        if (choisi == QStringLiteral("Reprendre la manche")) {
            reprendre_course(session_.chemin_configuration());
            return;
        }
        if (choisi != QStringLiteral("Recommencer la manche"))
            return;
        session_.mettre_historique_de_cote(instant);
    }

    // The heat never runs without its history file: if the disk refuses it nothing is started
    // (the error box says why, the heat stays ready).
    session_.demarrer(plateforme_.maintenant());
    bandeau_->effacer();
    classement_->activer(true);
    saisie_->activer_journal(true);
    ui.Boutton_histo_pilote->show();
    chrono_->meilleurs_tours()->setVisible(true);
    clavier_->rendre_a_la_saisie();
}

void TFenetre_Sprint::arreter_chronometrage() {
    session_.arreter(plateforme_.maintenant());
}

void TFenetre_Sprint::relancer_chronometrage() {
    // The start time is unchanged: the halted interval counts as race time.
    session_.relancer();
}

void TFenetre_Sprint::annuler_depart() {
    classement_->activer(false);
    saisie_->activer_journal(false);
    bandeau_->effacer();
    session_.faux_depart();
}

void TFenetre_Sprint::terminer_manche() {
    // Unknown bibs: one box per unknown rider with laps; the rows without a lap go.
    for (const QString& message : session_.verifier_dossards_inconnus())
        plateforme_.information(this, message);

    if (fenetres_.Fenetre_fin_manche->exec() != QDialog::Accepted)
        return; // the heat stays halted

    // The heat's results reach the disk first; until they are written the heat is not ended
    // (it stays halted as it was, and "Stop" then "Confirmer" tries again).
    try {
        session_.terminer_manche();
    } catch (const ErreurTrelvane&) {
        // The results written but the next heat not loaded: the heat is over all the same.
        if (session_.phase() != SessionCourse::Phase::Arretee)
            fin_de_manche_affichee();
        throw;
    }
    fin_de_manche_affichee();
    if (session_.phase() == SessionCourse::Phase::Finie) {
        plateforme_.information(this, QStringLiteral("La course est finie."));
        phase_repos();
        afficher_fin_course();
    }
}

void TFenetre_Sprint::fin_de_manche_affichee() {
    bandeau_->effacer();
    commandes_->suivre_session();
    ui.Boutton_histo_pilote->hide();
    pilote_->vider();
    if (session_.listing().isEmpty())
        ui.Memo_listing_pilotes->setEnabled(false);
    if (session_.nom_manche().isEmpty()) {
        classement_->activer(false);
        saisie_->activer_journal(false);
    }
    afficher_titre_manche();
}
