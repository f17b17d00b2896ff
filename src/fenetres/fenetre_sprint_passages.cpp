// The race window's passages: the bib entry, the scratch ranking, and the corrections of the
// passage log with the rebuild of the heat.
#include "fenetres/fenetre_sprint.h"

#include "fenetres/fenetre_insere_dossard.h"
#include "fenetres/fenetre_modif_dossard.h"
#include "noyau/engages.h"
#include "fenetres/fenetres.h"
#include "noyau/corrections.h"
#include "noyau/engages.h"
#include "noyau/erreurs.h"
#include "plateforme/plateforme.h"

#include <QDir>
#include <QKeyEvent>
#include <QTimer>
#include <QLabel>
#include <QLocale>

#include <algorithm>

// ---------------------------------------------------------------------------------------
// Passage entry and scratch ranking

void TFenetre_Sprint::saisie_dossard_entree(quint64 horodatage) {
    const QString texte = ui.saisie_dossard->text();
    if (texte.isEmpty()) {
        ui.saisie_dossard->clear();
        plateforme_.bip();
        return;
    }
    // Outside timing (before Start, after Arrivée) the bib is not counted, and the banner says
    // so; the field is emptied, so that its digits are not taken for a later passage.
    if (!session_.en_course()) {
        ui.saisie_dossard->clear();
        bandeau_->refuser(QStringLiteral("Dossard %1 non compté : %2").arg(texte, raison_hors_chronometrage()));
        return;
    }
    // The field holds no more digits than a bib has: the bib fits an integer.
    const qint32 dossard = convertir_entier(texte);
    // The passage carries the moment its Enter key was pressed, not the moment the program got
    // round to it (the chronometer's display is only a view of the race time).
    const qint64 anciennete = anciennete_evenement(plateforme_.horloge_evenements(), horodatage);
    const QDateTime maintenant = plateforme_.maintenant();
    const QDateTime instant = anciennete < 0 ? maintenant : maintenant.addMSecs(-anciennete);
    session_.enregistrer_passage(dossard, session_.temps_de_course_a(instant));
    ui.saisie_dossard->clear();
}

QString TFenetre_Sprint::raison_hors_chronometrage() const {
    if (session_.phase() == SessionCourse::Phase::Prete)
        return QStringLiteral("la manche n'est pas lancée. « Start » pour la lancer.");
    if (session_.resultats_en_attente())
        return QStringLiteral("la manche est terminée, ses résultats sont écrits.");
    return QStringLiteral("le chronométrage est arrêté. « Reprise » pour reprendre.");
}

void TFenetre_Sprint::apres_passage(int j) {
    ui.chronologie_de_passage->scrollToBottom();
    if (session_.marque(j)) {
        plateforme_.bip_double_saisie();
        afficher_double_saisie(j);
    }
}

void TFenetre_Sprint::afficher_detail_tours() {
    detail_tours_->montrer_dossard_courant();
    clavier_->rendre_a_la_saisie();
}

// ---------------------------------------------------------------------------------------
// Corrections of the passage log

int TFenetre_Sprint::passage_selectionne() const {
    return ui.chronologie_de_passage->ligne_selectionnee();
}

void TFenetre_Sprint::supprimer_passage_selectionne() {
    const int j = passage_selectionne();
    if (j < 0)
        return;
    // No confirmation is asked: "Annuler" puts the passage back.
    pile_corrections->push(new CommandePassage(session_, CommandePassage::Suppression, j, session_.journal()[j]));
}

void TFenetre_Sprint::inserer_un_passage() {
    const int j = passage_selectionne();
    if (j < 0)
        return;
    Tfenetre_insere_dossard& dialogue = *fenetres_.fenetre_insere_dossard;
    const std::optional<qint32> dossard =
        demander_dossard_connu([&dialogue](const RefusDossard& refus) { return dialogue.demander(refus); });
    if (dossard) {
        pile_corrections->push(new CommandePassage(session_, CommandePassage::Insertion, j,
                                                   passage_insere(session_.journal(), j, *dossard)));
        return;
    }
    correction_abandonnee();
}

void TFenetre_Sprint::modifier_passage_selectionne() {
    const int j = passage_selectionne();
    if (j < 0)
        return;
    const qint32 ancien = session_.journal()[j].dossard;
    TFenetre_modif_dossard& dialogue = *fenetres_.Fenetre_modif_dossard;
    const std::optional<qint32> dossard = demander_dossard_connu(
        [&dialogue, ancien](const RefusDossard& refus) { return dialogue.demander(QString::number(ancien), refus); });
    if (dossard) {
        pile_corrections->push(new CommandeModification(session_, j, ancien, *dossard));
        return;
    }
    correction_abandonnee();
}

void TFenetre_Sprint::correction_abandonnee() {
    // Given up: the log unchanged, the heat rebuilt all the same.
    session_.abandonner_correction();
    ui.chronologie_de_passage->clearSelection();
    clavier_->rendre_a_la_saisie();
}

std::optional<qint32> TFenetre_Sprint::demander_dossard_connu(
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

void TFenetre_Sprint::afficher_double_saisie(int j) {
    if (j < 0) {
        Label_double_saisie->hide();
        return;
    }
    const JournalPassages& journal = session_.journal();
    const double secondes = double(ecart_avec_passage_precedent(journal, j)) / CENTIEMES_PAR_SECONDE;
    Label_double_saisie->setText(QStringLiteral("Dossard %1 repassé %2 s après son passage précédent : double saisie ? "
                                                "« Supprimer passage » (clic droit sur ce passage) l'enlève.")
                                     .arg(QString::number(journal[j].dossard),
                                          QLocale(QLocale::French).toString(secondes, 'f', 2)));
    Label_double_saisie->show();
}

// ---------------------------------------------------------------------------------------
// The banner of a fault at the line
