#include "fenetres/panneau_saisie_passages.h"

#include "fenetres/commandes_corrections.h"
#include "fenetres/elements_nommes.h"
#include "fenetres/execution.h"
#include "fenetres/fenetre_insere_dossard.h"
#include "fenetres/fenetre_modif_dossard.h"
#include "fenetres/fenetres.h"
#include "fenetres/panneau_bandeau.h"
#include "fenetres/vues_course.h"
#include "noyau/corrections.h"
#include "noyau/engages.h"
#include "noyau/passages.h"
#include "noyau/session_course.h"
#include "noyau/temps.h"
#include "plateforme/plateforme.h"
#include "ui_panneau_saisie_passages.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPalette>
#include <QUndoStack>

PanneauSaisiePassages::PanneauSaisiePassages(SessionCourse& session, Plateforme& plateforme, Fenetres& fenetres,
                                             QUndoStack& corrections, PanneauBandeau& bandeau, QWidget* parent)
    : QGroupBox(parent), session_(session), plateforme_(plateforme), fenetres_(fenetres), corrections_(corrections),
      bandeau_(bandeau), ui_(std::make_unique<Ui::PanneauSaisiePassages>()) {
    ui_->setupUi(this);
    saisie_ = ui_->saisie_dossard;
    journal_ = ui_->chronologie_de_passage;
    journal_temps_ = ui_->chronologie_de_temps;

    modele_journal_ = new ModeleJournal(session_, this);
    // Each passage's race time beside its bib, on the same line.
    journal_->afficher(modele_journal_, ModeleJournal::Dossard, ModeleJournal::TempsCourse);
    journal_temps_->afficher(modele_journal_, ModeleJournal::Temps);
    creer_menu_corrections();

    // The warning is read, never clicked into, and hidden until a passage looks doubled.
    double_saisie_ = ligne_de_message(new QLabel(parent), Qt::AlignVCenter,
                                      QStringLiteral("color: #960000; background: #ffbe96; padding: 2px;"));
    double_saisie_->setObjectName(QStringLiteral("Label_double_saisie"));

    // The bib entry takes digits only; Enter confirms the bib with the moment of its key press.
    // A digit too many is said in the banner. Its editing menu, in the entry's huge type, would
    // cover the window: a right click there does nothing.
    saisie_->setContextMenuPolicy(Qt::NoContextMenu);
    new FiltreDossard(
        saisie_,
        [this](const QKeyEvent& touche) {
            const quint64 horodatage = touche.timestamp();
            executer([this, horodatage]() { enregistrer_dossard(horodatage); });
        },
        [this]() { bandeau_.refuser(texte_dossard_trop_long()); });

    SessionCourse* s = &session_;
    // A heat loaded: an empty entry and log, ready for its passages.
    connect(s, &SessionCourse::manche_chargee, this, [this]() {
        if (!session_.nom_manche().isEmpty()) {
            journal_->setEnabled(true);
            saisie_->clear();
        }
    });
    connect(s, &SessionCourse::passage_ajoute, this, &PanneauSaisiePassages::suivre_passage);
    // A correction leaves no passage selected in the log.
    for (auto signal : {&SessionCourse::passage_insere, &SessionCourse::passage_supprime, &SessionCourse::passage_modifie})
        connect(s, signal, journal_, [this]() { journal_->clearSelection(); });
    connect(s, &SessionCourse::marques_changees, this,
            [this]() { afficher_double_saisie(session_.derniere_double_saisie()); });
}

PanneauSaisiePassages::~PanneauSaisiePassages() = default;

// ---------------------------------------------------------------------------------------
// The entry at each phase

void PanneauSaisiePassages::attendre_depart() {
    journal_->show();
    journal_temps_->hide();
    ouvrir_saisie();
}

void PanneauSaisiePassages::ouvrir_chronometrage() {
    saisie_->clear();
    bandeau_.oublier_refus();
    ouvrir_saisie();
}

void PanneauSaisiePassages::ouvrir_saisie() {
    saisie_->setEnabled(true);
    saisie_->setFocus(Qt::OtherFocusReason);
}

void PanneauSaisiePassages::activer_journal(bool actif) {
    journal_->setEnabled(actif);
}

void PanneauSaisiePassages::appliquer_contraste(bool eleve) {
    for (ListeJournal* journal : {journal_, journal_temps_}) {
        journal->regler_selection_epaisse(eleve);
        // The log paints its own lines: back to the window's type and colours, which the style
        // sheet leaves set on it when it goes.
        if (!eleve) {
            for (QWidget* partie : {static_cast<QWidget*>(journal), journal->viewport()}) {
                partie->setFont(window()->font());
                partie->setPalette(QPalette());
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Passage entry

void PanneauSaisiePassages::enregistrer_dossard(quint64 horodatage) {
    const QString texte = saisie_->text();
    if (texte.isEmpty()) {
        saisie_->clear();
        plateforme_.bip();
        return;
    }
    // Outside timing (before Start, after Arrivée) the bib is not counted, and the banner says
    // so; the field is emptied, so that its digits are not taken for a later passage.
    if (!session_.en_course()) {
        saisie_->clear();
        bandeau_.refuser(QStringLiteral("Dossard %1 non compté : %2").arg(texte, raison_hors_chronometrage()));
        return;
    }
    // The field holds no more digits than a bib has: the bib fits an integer.
    const qint32 dossard = convertir_entier(texte);
    // The passage carries the moment its Enter key was pressed, not the moment the program got
    // round to it (the chronometer's display is only a view of the race time).
    const qint64 anciennete = anciennete_evenement(plateforme_.horloge_evenements(), horodatage);
    const QDateTime maintenant = plateforme_.maintenant();
    const QDateTime instant = anciennete < 0 ? maintenant : maintenant.addMSecs(-anciennete);
    // A bib the decoder gave a moment ago is the same crossing: the session marks it as agreed
    // instead of counting it twice (the log shows the mark).
    session_.saisir_dossard(dossard, session_.temps_de_course_a(instant));
    saisie_->clear();
}

QString PanneauSaisiePassages::raison_hors_chronometrage() const {
    if (session_.phase() == SessionCourse::Phase::Prete)
        return QStringLiteral("la manche n'est pas lancée. « Start » pour la lancer.");
    if (session_.resultats_en_attente())
        return QStringLiteral("la manche est terminée, ses résultats sont écrits.");
    return QStringLiteral("le chronométrage est arrêté. « Reprise » pour reprendre.");
}

void PanneauSaisiePassages::suivre_passage(int j) {
    journal_->scrollToBottom();
    if (session_.marque(j)) {
        plateforme_.bip_double_saisie();
        afficher_double_saisie(j);
    }
}

void PanneauSaisiePassages::afficher_double_saisie(int j) {
    if (j < 0) {
        double_saisie_->hide();
        return;
    }
    const JournalPassages& journal = session_.journal();
    const double secondes = double(ecart_avec_passage_precedent(journal, j)) / CENTIEMES_PAR_SECONDE;
    double_saisie_->setText(QStringLiteral("Dossard %1 repassé %2 s après son passage précédent : double saisie ? "
                                           "« Supprimer passage » (clic droit sur ce passage) l'enlève.")
                                .arg(QString::number(journal[j].dossard),
                                     QLocale(QLocale::French).toString(secondes, 'f', 2)));
    double_saisie_->show();
}

// ---------------------------------------------------------------------------------------
// Corrections of the passage log

void PanneauSaisiePassages::creer_menu_corrections() {
    // The menu belongs to the window, as its other pop-up menus: it takes none of the style of
    // the window's central part (the high contrast).
    menu_corrections_ = new QMenu(window());
    menu_corrections_->setObjectName(QStringLiteral("menu_modif_passage"));
    supprimer_ = action_nommee(menu_corrections_, QStringLiteral("Supprimer passage"), QStringLiteral("Supprimer_passage"));
    inserer_ = action_nommee(menu_corrections_, QStringLiteral("Insérer passage"), QStringLiteral("Inserer_passage"));
    modifier_ = action_nommee(menu_corrections_, QStringLiteral("Modifier passage"), QStringLiteral("Modifier_passage"));
    journal_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(journal_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menu_corrections_->popup(journal_->viewport()->mapToGlobal(p)); });
    // Each correction runs under the error model of executer().
    const auto relier = [this](QAction* action, void (PanneauSaisiePassages::*gestionnaire)()) {
        connect(action, &QAction::triggered, this,
                [this, gestionnaire]() { executer([this, gestionnaire]() { (this->*gestionnaire)(); }); });
    };
    relier(supprimer_, &PanneauSaisiePassages::supprimer_passage_selectionne);
    relier(inserer_, &PanneauSaisiePassages::inserer_passage);
    relier(modifier_, &PanneauSaisiePassages::modifier_passage_selectionne);
}

void PanneauSaisiePassages::supprimer_passage_selectionne() {
    const int j = journal_->ligne_selectionnee();
    if (j < 0)
        return;
    // No confirmation is asked: "Annuler" puts the passage back.
    corrections_.push(new CommandePassage(session_, CommandePassage::Suppression, j, session_.journal()[j]));
}

void PanneauSaisiePassages::inserer_passage() {
    const int j = journal_->ligne_selectionnee();
    if (j < 0)
        return;
    Tfenetre_insere_dossard& dialogue = *fenetres_.fenetre_insere_dossard;
    const std::optional<qint32> dossard =
        demander_dossard_connu([&dialogue](const RefusDossard& refus) { return dialogue.demander(refus); });
    if (dossard) {
        corrections_.push(new CommandePassage(session_, CommandePassage::Insertion, j,
                                              passage_insere(session_.journal(), j, *dossard)));
        return;
    }
    abandonner_correction();
}

void PanneauSaisiePassages::modifier_passage_selectionne() {
    const int j = journal_->ligne_selectionnee();
    if (j < 0)
        return;
    const qint32 ancien = session_.journal()[j].dossard;
    TFenetre_modif_dossard& dialogue = *fenetres_.Fenetre_modif_dossard;
    const std::optional<qint32> dossard = demander_dossard_connu(
        [&dialogue, ancien](const RefusDossard& refus) { return dialogue.demander(QString::number(ancien), refus); });
    if (dossard) {
        corrections_.push(new CommandeModification(session_, j, ancien, *dossard));
        return;
    }
    abandonner_correction();
}

void PanneauSaisiePassages::abandonner_correction() {
    // Given up: the log unchanged, the heat rebuilt all the same.
    session_.abandonner_correction();
    journal_->clearSelection();
    emit correction_abandonnee();
}

std::optional<qint32> PanneauSaisiePassages::demander_dossard_connu(
    const std::function<QString(const RefusDossard&)>& demander) {
    // The dialog takes only a bib of the heat; it says why another one is refused and stays.
    const QString dossard = demander([this](const QString& texte) {
        return dossard_connu(session_.pilotes(), texte)
                   ? QString()
                   : QStringLiteral("Le dossard %1 n'est pas dans la manche.").arg(texte);
    });
    if (dossard.isEmpty())
        return std::nullopt;
    return convertir_entier(dossard);
}

void PanneauSaisiePassages::executer(const std::function<void()>& gestionnaire) {
    // A fault of the program itself is reported too, and the operator can go on timing.
    executer_gestionnaire(plateforme_, window(), gestionnaire);
}
