// The race window's rider commands on the scratch ranking ("Pénalité", the record edit of a
// double click) and the lap comparison of chosen riders for the lap-chart viewer.
#include "fenetres/fenetre_sprint.h"

#include "fenetres/fenetre_modif_info_pilote.h"
#include "fenetres/fenetre_penalite.h"
#include "fenetres/fenetres.h"
#include "noyau/comparaison.h"
#include "noyau/engages.h"
#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "plateforme/plateforme.h"

#include <QDir>
#include <QFileInfo>
#include <QScreen>

void TFenetre_Sprint::penaliser_selection() {
    const std::optional<qint32> dossard = dossard_classement_selectionne();
    if (!dossard)
        return;
    // The rider designated, with the beep; then the penalty window for him, beside the race
    // window, the keys staying at the line.
    session_.designer(*dossard);
    plateforme_.bip();
    if (!Fenetre_penalite) {
        Fenetre_penalite = new TFenetre_penalite(this);
        connect(Fenetre_penalite, &TFenetre_penalite::penalite_validee, this, &TFenetre_Sprint::penalite_validee);
        connect(Fenetre_penalite, &QDialog::finished, clavier_, &ReglesClavierLigne::rendre_a_la_saisie);
    }
    const TableauPilotes& pilotes = session_.pilotes();
    const int rang = pilotes.rang_du_dossard(*dossard);
    Fenetre_penalite->preparer(*dossard, rang != 0 ? pilotes[rang].nom : QString(), session_.penalites_de(*dossard));
    if (!Fenetre_penalite->isVisible())
        placer_a_cote(*Fenetre_penalite);
    Fenetre_penalite->show();
    clavier_->rendre_a_la_saisie();
}

void TFenetre_Sprint::penalite_validee(qint32 dossard, GenrePenalite genre, qint32 valeur) {
    // Given to what the rider has now: an undo or a redo may have changed it since the window
    // opened.
    executer([&]() {
        const Penalites avant = session_.penalites_de(dossard);
        const Penalites apres = avec_penalite(avant, genre, valeur);
        if (apres != avant)
            pile_corrections->push(new CommandePenalite(session_, dossard, avant, apres));
    });
    clavier_->rendre_a_la_saisie();
}

void TFenetre_Sprint::placer_a_cote(QWidget& fenetre) const {
    // Never over the bib entry and the passage log: beside the race window where the screen
    // leaves room, otherwise over its lap detail, in its bottom right corner.
    const QRect course = frameGeometry();
    const QSize taille = fenetre.frameGeometry().size();
    fenetre.move(course.right() + taille.width() < screen()->availableGeometry().right()
                     ? QPoint(course.right() + 1, course.top())
                     : QPoint(course.right() + 1 - taille.width(), course.bottom() + 1 - taille.height()));
}

void TFenetre_Sprint::modifier_fiche_selection() {
    const std::optional<qint32> dossard = dossard_classement_selectionne();
    if (!dossard)
        return;
    // Every row holding the bib, shown one after another; the bib itself is shown, not
    // changed. A double click while the window is open starts again with the rider it
    // designates.
    fiches_a_modifier_ = session_.fiches_du_dossard(*dossard);
    TFenetre_modif_info_pilote* dialogue = fenetres_.Fenetre_modif_info_pilote.get();
    connect(dialogue, &TFenetre_modif_info_pilote::fiche_validee, this, &TFenetre_Sprint::fiche_validee,
            Qt::UniqueConnection);
    connect(dialogue, &QDialog::finished, this, &TFenetre_Sprint::fiche_fermee, Qt::UniqueConnection);
    fiche_suivante();
}

void TFenetre_Sprint::fiche_suivante() {
    if (fiches_a_modifier_.isEmpty()) {
        clavier_->rendre_a_la_saisie();
        return;
    }
    const EditionFiche& fiche = fiches_a_modifier_.first();
    TFenetre_modif_info_pilote& dialogue = *fenetres_.Fenetre_modif_info_pilote;
    dialogue.remplir(fiche.dossard, fiche.avant.nom, fiche.avant.categorie, fiche.avant.genre, fiche.avant.machine,
                     session_.etat().liste_categories_genres);
    if (!dialogue.isVisible())
        placer_a_cote(dialogue);
    // Shown without taking the keyboard, which goes back to the bib entry from the ranking
    // that was double-clicked: the operator clicks into the window to type in it.
    dialogue.show();
    clavier_->rendre_a_la_saisie();
}

void TFenetre_Sprint::fiche_validee(const FichePilote& apres) {
    if (fiches_a_modifier_.isEmpty())
        return;
    EditionFiche edition = fiches_a_modifier_.first();
    edition.apres = apres;
    executer([this, &edition]() { pile_corrections->push(new CommandeFiche(session_, {edition})); });
}

void TFenetre_Sprint::fiche_fermee(int resultat) {
    if (fiches_a_modifier_.isEmpty())
        return;
    fiches_a_modifier_.removeFirst();
    executer([this, resultat]() {
        // The ranking shows the texts as they are at once: the heat is rebuilt whatever the
        // answer (a validated edit has just done it).
        if (resultat != QDialog::Accepted)
            session_.reconstruire();
        fiche_suivante();
    });
}

void TFenetre_Sprint::ouvrir_comparatif() {
    // The entry keeps the text of its previous use.
    ui.Edit_comparatif->show();
    ui.Boutton_valider_comparatif->show();
    ui.Edit_comparatif->raise();
    ui.Boutton_valider_comparatif->raise();
    // While a heat runs the keys stay with the bib entry: the operator clicks into the entry
    // to type the bibs to compare.
    if (session_.en_course())
        clavier_->rendre_a_la_saisie();
    else
        ui.Edit_comparatif->setFocus(Qt::OtherFocusReason);
}

void TFenetre_Sprint::valider_comparatif() {
    const QStringList lignes = lignes_comparatif(session_.journal(), ui.Edit_comparatif->text());
    const QString chemin = plateforme_.chemin_comparatif();
#ifndef Q_OS_WIN
    // The program's own folder in the home directory is made when it is missing.
    if (!QDir().mkpath(QFileInfo(chemin).absolutePath()))
        throw ErreurFichier(QStringLiteral("Le dossier « %1 » n'a pas pu être créé pour le fichier de comparaison.")
                                .arg(QDir::toNativeSeparators(QFileInfo(chemin).absolutePath())));
#endif
    reecrire_fichier(chemin, lignes);
    ui.Edit_comparatif->hide();
    ui.Boutton_valider_comparatif->hide();
    // An entry without any bib leaves an empty file and nothing to show.
    if (!lignes.isEmpty()) {
        // A viewer installed at the fixed path comes first; otherwise the one shipped beside
        // this program, told which file to show.
        const QString fixe = plateforme_.chemin_visionneuse();
        if (plateforme_.programme_present(fixe))
            plateforme_.lancer_visualiseur(fixe, {});
        else
            plateforme_.lancer_visualiseur(plateforme_.chemin_quessart(), {chemin});
    }
    clavier_->rendre_a_la_saisie();
}
