#include "fenetres/fenetre_configuration.h"

#include "fenetres/execution.h"
#include "fenetres/fenetre_configuration_groupes.h"
#include "fenetres/fenetres.h"
#include "noyau/configuration_course.h"
#include "noyau/engages.h"
#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "noyau/historique.h"
#include "noyau/planning.h"
#include "noyau/reprise.h"
#include "noyau/texte.h"
#include "plateforme/plateforme.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QShowEvent>

namespace {

// The three file dialogs and the folder chooser; filters in Qt's form.
const QString titre_sauvegarde = QStringLiteral("Sauvegarde Fichier Configuration");
const QString filtre_sauvegarde = QStringLiteral("*.cfg (*.cfg)");
const QString titre_ouverture_configuration = QStringLiteral("Ouverture Fichier de Configuration");
const QString titre_ouverture_pilotes = QStringLiteral("Ouverture Fichier des Pilotes");
const QString filtre_ouverture_pilotes = QStringLiteral("Fichier Pilotes (*.csv);;Tous les fichiers (*.*)");
const QString titre_choix_repertoire = QStringLiteral("Choisir le répertoire de destination :");


// Clears a radio button of a group in which one is normally always selected, so that it can
// be chosen again (and its handler run again).
void deselectionner(QRadioButton* bouton) {
    bouton->setAutoExclusive(false);
    bouton->setChecked(false);
    bouton->setAutoExclusive(true);
}

} // namespace

TFenetre_Configuration::TFenetre_Configuration(Plateforme& plateforme, Fenetres& fenetres, QWidget* parent)
    : QDialog(parent), plateforme_(plateforme), fenetres_(fenetres) {
    ui.setupUi(this);
    // At the top-left corner of the screen, like the race window.
    move(0, 0);

    // Every handler runs under the error model of executer().
    const auto relier = [this](auto* emetteur, auto signal, void (TFenetre_Configuration::*gestionnaire)()) {
        connect(emetteur, signal, this, [this, gestionnaire]() { executer([this, gestionnaire]() { (this->*gestionnaire)(); }); });
    };
    // A radio button's handler runs when it becomes selected, by a click or by the program.
    const auto relier_selection = [this](QRadioButton* bouton, void (TFenetre_Configuration::*gestionnaire)()) {
        connect(bouton, &QRadioButton::toggled, this, [this, gestionnaire](bool selectionne) {
            if (selectionne)
                executer([this, gestionnaire]() { (this->*gestionnaire)(); });
        });
    };
    relier_selection(ui.boutton_creation_course, &TFenetre_Configuration::choisir_creation);
    relier_selection(ui.boutton_modification_course, &TFenetre_Configuration::choisir_modification);
    relier_selection(ui.boutton_sprint, &TFenetre_Configuration::choisir_sprint);
    relier_selection(ui.boutton_endurance, &TFenetre_Configuration::choisir_endurance);
    relier(ui.chercher_fichier_pilotes, &QPushButton::clicked, &TFenetre_Configuration::chercher_fichier_pilotesClick);
    relier(ui.chercher_rep_de_travail, &QPushButton::clicked, &TFenetre_Configuration::chercher_rep_de_travailClick);
    relier(ui.Edit_nbre_manche, &QLineEdit::textChanged, &TFenetre_Configuration::Edit_nbre_mancheChange);
    relier(ui.Boutton_enregistrer, &QPushButton::clicked, &TFenetre_Configuration::enregistrer);
    relier(ui.Boutton_enregistrer_sous, &QPushButton::clicked, &TFenetre_Configuration::enregistrer_sous);
    relier(ui.Boutton_Constitution_des_groupes, &QPushButton::clicked,
           &TFenetre_Configuration::constituer_groupes);
    // A click on the listing group itself (outside the listing) analyses the file again.
    ui.Groupe_listing_pilotes->installEventFilter(this);
}

void TFenetre_Configuration::executer(const std::function<void()>& gestionnaire) {
    executer_gestionnaire(plateforme_, this, gestionnaire);
}

void TFenetre_Configuration::showEvent(QShowEvent* evenement) {
    QDialog::showEvent(evenement);
    // Opened by the program (not shown again by the window system after a minimise).
    if (!evenement->spontaneous())
        executer([this]() { FormActivate(); });
}

void TFenetre_Configuration::done(int resultat) {
    if (!fermeture_acceptee())
        return;
    executer([this]() { FormClose(); });
    QDialog::done(resultat);
}

TFenetre_Configuration::Saisie TFenetre_Configuration::saisie() const {
    const bool sprint = ui.boutton_sprint->isChecked();
    return {ui.Edit_nom_de_course->text(), ui.Edit_fichier_pilotes->text(), ui.Edit_rep_de_travail->text(), sprint,
            sprint ? QString() : ui.Edit_nbre_manche->text()};
}

bool TFenetre_Configuration::modifications_non_enregistrees() const {
    const Saisie s = saisie();
    const bool en_cours = ui.boutton_creation_course->isChecked() || ui.boutton_modification_course->isChecked();
    const bool saisi = !s.nom_course.isEmpty() || !s.fichier_pilotes.isEmpty() || !s.repertoire_travail.isEmpty();
    return en_cours && saisi && s != saisie_enregistree_;
}

bool TFenetre_Configuration::fermeture_acceptee() {
    if (!modifications_non_enregistrees())
        return true;
    const QString nom = ui.Edit_nom_de_course->text();
    QString texte = nom.isEmpty() ? QStringLiteral("Les modifications de cette course ne sont pas enregistrées.")
                                  : QStringLiteral("Les modifications de la course « %1 » ne sont pas enregistrées.").arg(nom);
    texte += chemin_configuration_.isEmpty()
        ? QStringLiteral("\n\n« Enregistrer » demande où enregistrer son fichier de configuration, puis ferme la fenêtre ; ")
        : QStringLiteral("\n\n« Enregistrer » les enregistre dans « %1 », puis ferme la fenêtre ; ")
              .arg(QDir::toNativeSeparators(chemin_configuration_));
    texte += QStringLiteral("« Ne pas enregistrer » ferme la fenêtre sans les garder ; « Annuler » revient à la fenêtre.");
    const ReponseFermeture reponse = demander_enregistrement(plateforme_, this, texte);
    if (reponse == ReponseFermeture::NePasEnregistrer)
        return true;
    if (reponse == ReponseFermeture::Annuler)
        return false;
    // Saved when nothing is left to save: a cancelled file dialog, a field left empty or a
    // refused write keep the window open.
    enregistrement_a_la_fermeture_ = true;
    executer([this]() { enregistrer(); });
    enregistrement_a_la_fermeture_ = false;
    return !modifications_non_enregistrees();
}

bool TFenetre_Configuration::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == ui.Groupe_listing_pilotes && evenement->type() == QEvent::MouseButtonRelease) {
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        if (souris->button() == Qt::LeftButton && ui.Groupe_listing_pilotes->rect().contains(souris->position().toPoint())) {
            executer([this]() { Groupe_listing_pilotesClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

void TFenetre_Configuration::FormActivate() {
    analyse_ = AnalyseEngages{};
    // Through the change handler, which sets nbre_manches_ to 1.
    ui.Edit_nbre_manche->setText(QStringLiteral("1"));
    saisie_enregistree_ = saisie();
}

void TFenetre_Configuration::afficher_groupes_course(bool visibles) {
    const QList<QWidget*> controles{ui.groupe_nom_course,       ui.groupe_type_de_course,
                                    ui.Groupe_fichier_pilotes,  ui.Groupe_rep_travail,
                                    ui.Boutton_enregistrer_sous, ui.Boutton_enregistrer};
    for (QWidget* w : controles)
        w->setVisible(visibles);
}

void TFenetre_Configuration::choisir_creation() {
    afficher_groupes_course(true);
    ui.Groupe_listing_pilotes->hide();
    ui.Memo_listing_pilotes->clear();
    ui.Edit_nom_de_course->clear();
    ui.Edit_fichier_pilotes->clear();
    ui.Edit_rep_de_travail->clear();
    chemin_configuration_.clear();
    afficher_bouton_groupes();
    ui.Label_enregistrement->clear();
    saisie_enregistree_ = saisie();
}

void TFenetre_Configuration::choisir_modification() {
    chemin_configuration_.clear();
    const QString chemin = plateforme_.ouvrir_fichier(this, titre_ouverture_configuration, FILTRE_CONFIGURATION);
    if (chemin.isEmpty()) {
        plateforme_.bip();
        deselectionner(ui.boutton_modification_course);
        return;
    }
    chemin_configuration_ = chemin;
    const ConfigurationCourse configuration = lire_configuration(chemin);
    ui.Edit_nom_de_course->setText(configuration.nom_course);
    ui.Edit_fichier_pilotes->setText(configuration.fichier_pilotes);
    ui.Edit_rep_de_travail->setText(configuration.repertoire_travail);
    // Only "Sprint" exactly is a sprint race; any other type text opens as an endurance race.
    const bool sprint = configuration.type_course == TYPE_SPRINT;
    (sprint ? ui.boutton_sprint : ui.boutton_endurance)->setChecked(true);
    afficher_bouton_groupes();
    ui.groupe_nbre_manche_endurance->setVisible(!sprint);
    ui.groupe_type_de_course->show();
    ui.Groupe_listing_pilotes->show();
    ui.Label_enregistrement->clear();
    saisie_enregistree_ = saisie();
    analyse_fichier_pilotes();
    afficher_groupes_course(true);
}

void TFenetre_Configuration::chercher_fichier_pilotesClick() {
    const QString chemin = plateforme_.ouvrir_fichier(this, titre_ouverture_pilotes, filtre_ouverture_pilotes);
    if (chemin.isEmpty())
        return;
    ui.Edit_fichier_pilotes->setText(chemin);
    ui.Groupe_listing_pilotes->show();
    afficher_bouton_groupes();
    analyse_fichier_pilotes();
}

void TFenetre_Configuration::chercher_rep_de_travailClick() {
    const QString dossier = plateforme_.choisir_dossier(this, titre_choix_repertoire);
    if (dossier.isEmpty())
        return;
    // Race files are named by appending their name to the working directory.
    ui.Edit_rep_de_travail->setText(QDir::toNativeSeparators(dossier) + QDir::separator());
}

void TFenetre_Configuration::Groupe_listing_pilotesClick() {
    analyse_fichier_pilotes();
}

void TFenetre_Configuration::analyse_fichier_pilotes() {
    // Nothing of the previous file stays, even when this one is refused.
    ui.Memo_listing_pilotes->clear();
    analyse_ = AnalyseEngages{};
    analyse_ = analyser_engages(ui.Edit_fichier_pilotes->text());
    ui.Memo_listing_pilotes->setPlainText(analyse_.listing.join(QLatin1Char('\n')));
}

void TFenetre_Configuration::choisir_sprint() {
    afficher_bouton_groupes();
    ui.groupe_nbre_manche_endurance->hide();
}

void TFenetre_Configuration::choisir_endurance() {
    afficher_bouton_groupes();
    ui.groupe_nbre_manche_endurance->show();
}

void TFenetre_Configuration::afficher_bouton_groupes() {
    // The groups are a sprint race's, drawn from its entrants file: the button is offered once
    // both are chosen, in whichever order, and whether "Sprint" was ticked now or kept ticked.
    ui.Boutton_Constitution_des_groupes->setVisible(ui.boutton_sprint->isChecked()
                                                    && !ui.Edit_fichier_pilotes->text().isEmpty());
}

void TFenetre_Configuration::Edit_nbre_mancheChange() {
    const QString texte = ui.Edit_nbre_manche->text();
    if (texte == QStringLiteral("0")) {
        plateforme_.bip();
        // Runs this handler again with "1".
        ui.Edit_nbre_manche->setText(QStringLiteral("1"));
        return;
    }
    // A text that is not an integer (an empty one included) is reported and the count kept.
    nbre_manches_ = convertir_entier(texte);
}

bool TFenetre_Configuration::champs_renseignes() const {
    return !ui.Edit_nom_de_course->text().isEmpty() && !ui.Edit_fichier_pilotes->text().isEmpty()
        && !ui.Edit_rep_de_travail->text().isEmpty();
}

void TFenetre_Configuration::enregistrer() {
    if (chemin_configuration_.isEmpty() || !champs_renseignes()) {
        enregistrer_sous();
        return;
    }
    enregistrer_configuration();
}

void TFenetre_Configuration::enregistrer_sous() {
    if (!champs_renseignes()) {
        plateforme_.information(this, QStringLiteral("Tous les champs ne sont pas renseignés"));
        return;
    }
    verifier_nom_course();
    const QString chemin = plateforme_.enregistrer_fichier(this, titre_sauvegarde, filtre_sauvegarde,
                                                           ui.Edit_nom_de_course->text() + QStringLiteral(".cfg"));
    if (chemin.isEmpty())
        return;
    chemin_configuration_ = chemin;
    enregistrer_configuration();
}

void TFenetre_Configuration::verifier_nom_course() const {
    // The race's name names its configuration file and, in endurance, its heats and their
    // histories: a race prepared here may be run on Windows.
    if (const QString motif = defaut_nom_windows(ui.Edit_nom_de_course->text()); !motif.isEmpty())
        throw ErreurFormat(QStringLiteral("Le nom de la course ne convient pas : %1.\n\nRien n'a été enregistré : changez le "
                                          "nom de la course, puis enregistrez de nouveau.")
                               .arg(motif));
}

void TFenetre_Configuration::enregistrer_configuration() {
    const bool sprint = ui.boutton_sprint->isChecked();
    const QString nom_course = ui.Edit_nom_de_course->text();
    const QString repertoire = ui.Edit_rep_de_travail->text();
    verifier_nom_course();
    // A heat count that cannot be planned is refused before anything is written.
    if (!sprint)
        verifier_nbre_manches(nbre_manches_);
    ecrire_configuration(chemin_configuration_, ConfigurationCourse{nom_course, ui.Edit_fichier_pilotes->text(),
                                                                   repertoire, sprint ? TYPE_SPRINT : TYPE_ENDURANCE});
    QString enregistre = QStringLiteral("Configuration enregistrée à %1 dans « %2 ».")
                             .arg(plateforme_.maintenant().toString(QStringLiteral("HH:mm")),
                                  QDir::toNativeSeparators(chemin_configuration_));
    if (!sprint)
        enregistre += ecrire_planning_endurance(repertoire, nom_course);
    saisie_enregistree_ = saisie();
    ui.Label_enregistrement->setText(enregistre);
    if (enregistrement_a_la_fermeture_)
        plateforme_.information(this, enregistre);
    if (!sprint)
        proposer_liste_engages();
}

QString TFenetre_Configuration::ecrire_planning_endurance(const QString& repertoire, const QString& nom_course) {
    const QString chemin = chemin_planning(repertoire);
    const QString ou = QDir::toNativeSeparators(chemin);
    const QStringList lignes = lignes_planning_endurance(nom_course, nbre_manches_);
    // A race under way keeps its planning (the heats still to run) unless the operator asks:
    // rewriting it would put every heat back to run, from the first.
    QStringList en_place;
    try {
        en_place = lire_planning(repertoire);
    } catch (const ErreurTrelvane&) {
        // Unreadable: asked about like a planning under way (it is set aside, not lost).
        en_place = QStringList{QString()};
    }
    const QStringList commencees = manches_commencees(repertoire, lignes);
    if (QFileInfo::exists(chemin) && en_place != lignes && !commencees.isEmpty()) {
        const QDateTime instant = plateforme_.maintenant();
        const QString de_cote = chemin_mis_de_cote(chemin, instant);
        const QString texte =
            QStringLiteral("La course a déjà commencé : %1 un historique de passages, et son planning « %2 » ne garde "
                           "que les manches qui restent à courir. Le réécrire remettrait les %3 à courir, depuis la "
                           "première.\n\n« Garder le planning » enregistre la configuration sans toucher au planning ; "
                           "« Réécrire le planning » le réécrit, l'ancien étant gardé sous le nom « %4 ».")
                .arg(commencees.size() == 1
                         ? QStringLiteral("la manche « %1 » a").arg(commencees.first())
                         : QStringLiteral("les manches « %1 » ont").arg(commencees.join(QStringLiteral(" », « "))),
                     ou, pluriel(lignes.size(), QStringLiteral("manche"), QStringLiteral("manches")),
                     QDir::toNativeSeparators(de_cote));
        if (plateforme_.choix(this, texte, {QStringLiteral("Garder le planning"), QStringLiteral("Réécrire le planning")})
            != 1)
            return QStringLiteral(" Planning « %1 » gardé tel quel.").arg(ou);
        mettre_de_cote({chemin}, instant);
    }
    listing_course_endurance(repertoire, nom_course, nbre_manches_);
    return QStringLiteral(" Planning écrit dans « %1 ».").arg(ou);
}

void TFenetre_Configuration::proposer_liste_engages() {
    const QString source = ui.Edit_fichier_pilotes->text();
    const QString liste = ui.Edit_rep_de_travail->text() + NOM_LISTE_ENGAGES_ENDURANCE;
    if (QFileInfo::exists(liste) || !QFileInfo(source).isFile())
        return;
    const QString question =
        QStringLiteral("Le répertoire de travail ne contient pas le fichier « %1 », que chaque manche de "
                       "cette course d'endurance charge.\n\nCopier le fichier pilotes « %2 » sous ce nom "
                       "dans le répertoire de travail ?")
            .arg(NOM_LISTE_ENGAGES_ENDURANCE, source);
    if (plateforme_.question(this, question))
        copier_fichier(source, liste);
}

void TFenetre_Configuration::constituer_groupes() {
    if (analyse_.nbre_disciplines() < 1)
        return;
    // The categories window opens on the first discipline.
    TFenetre_configuration_groupes& groupes = *fenetres_.Fenetre_configuration_groupes;
    groupes.remplir(analyse_, 1, {ui.Edit_nom_de_course->text(), ui.Edit_rep_de_travail->text()});
    groupes.exec();
}

void TFenetre_Configuration::FormClose() {
    deselectionner(ui.boutton_creation_course);
    deselectionner(ui.boutton_modification_course);
    ui.Memo_listing_pilotes->clear();
    ui.Edit_nom_de_course->clear();
    ui.Edit_fichier_pilotes->clear();
    ui.Edit_rep_de_travail->clear();
    afficher_groupes_course(false);
    ui.groupe_nbre_manche_endurance->hide();
    ui.Groupe_listing_pilotes->hide();
    ui.Boutton_Constitution_des_groupes->hide();
    ui.Edit_nbre_manche->setText(QStringLiteral("1"));
    chemin_configuration_.clear();
    ui.Label_enregistrement->clear();
    // The type radio buttons keep their state for the next opening.
    analyse_ = AnalyseEngages{};
    saisie_enregistree_ = saisie();
}
