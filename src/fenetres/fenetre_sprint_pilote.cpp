// The race window's rider commands on the scratch ranking ("Pénalité", the record edit of a
// double click) and the lap comparison of chosen riders for the lap-chart viewer.
#include "fenetres/fenetre_sprint.h"

#include "fenetres/fenetre_modif_info_pilote.h"
#include "fenetres/fenetres.h"
#include "noyau/comparaison.h"
#include "noyau/engages.h"
#include "noyau/erreurs.h"
#include "noyau/texte.h"
#include "plateforme/plateforme.h"

#include <QDir>
#include <QFileInfo>

void TFenetre_Sprint::M1Click() {
    const QString dossard = dossard_classement_selectionne();
    if (dossard.isEmpty())
        return;
    // No penalty is applied: the rider is only designated, with the beep.
    etat.texte_dossard_courant = dossard;
    plateforme_.bip();
    regle_focus();
}

void TFenetre_Sprint::affichage_classementDblClick() {
    const QString dossard_selectionne = dossard_classement_selectionne();
    if (dossard_selectionne.isEmpty())
        return;
    bool lu = false;
    const qint32 dossard = dossard_selectionne.toInt(&lu);
    TFenetre_modif_info_pilote& dialogue = *fenetres_.Fenetre_modif_info_pilote;
    // Every row holding the bib, in table order (bibs are meant to be unique); the bib itself
    // is shown, not changed.
    QList<EditionFiche> editions;
    for (int rang = 1; lu && rang <= etat.pilotes.nbre_pilotes(); ++rang) {
        const Pilote& pilote = std::as_const(etat.pilotes)[rang];
        if (pilote.dossard != dossard)
            continue;
        dialogue.remplir(pilote.dossard, pilote.nom, pilote.categorie, pilote.genre, pilote.machine,
                         etat.liste_categories_genres);
        dialogue.exec();
        if (dialogue.modification_validee != 1)
            continue;
        const FichePilote apres{dialogue.ui.Edit_nom_pilote->text(), dialogue.ui.ComboBox_categorie->currentText(),
                                dialogue.ui.ComboBox_genre->currentText(), dialogue.ui.Edit_machine->text()};
        editions.append({pilote.dossard, {pilote.nom, pilote.categorie, pilote.genre, pilote.machine}, apres});
    }
    // The ranking shows the corrected texts at once: the heat is rebuilt whatever the answer.
    if (!editions.isEmpty()) {
        pile_corrections->push(new CommandeFiche(*this, editions));
        return;
    }
    nouveau_classement(false);
    regle_focus();
}

void TFenetre_Sprint::Boutton_histo_piloteClick() {
    // The entry keeps the text of its previous use.
    ui.Edit_comparatif->show();
    ui.Boutton_valider_comparatif->show();
    ui.Edit_comparatif->raise();
    ui.Boutton_valider_comparatif->raise();
    ui.Edit_comparatif->setFocus(Qt::OtherFocusReason);
}

void TFenetre_Sprint::Boutton_valider_comparatifClick() {
    const QStringList lignes = lignes_comparatif(etat.chronologie, ui.Edit_comparatif->text());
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
    regle_focus();
}
