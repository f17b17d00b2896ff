#include "fenetres/fenetre_modif_info_pilote.h"

#include "noyau/engages.h"
#include "noyau/passages.h"
#include "plateforme/plateforme.h"

TFenetre_modif_info_pilote::TFenetre_modif_info_pilote(Plateforme& plateforme, QWidget* parent)
    : DialogueALaLigne(parent), plateforme_(plateforme) {
    ui.setupUi(this);
    connect(ui.boutton_valider, &QPushButton::clicked, this, &TFenetre_modif_info_pilote::boutton_validerClick);
    connect(ui.boutton_annuler, &QPushButton::clicked, this, &QDialog::reject);
    ui.boutton_valider->setDefault(true);
    Label_refus = ui.Label_refus;
    Label_refus->setWordWrap(true);
    Label_refus->setStyleSheet(QStringLiteral("color: #b40000;"));
    Label_refus->hide();
}

void TFenetre_modif_info_pilote::remplir(qint32 dossard, const QString& nom, const QString& categorie,
                                         const QString& genre, const QString& machine,
                                         const QStringList& liste_categories_genres) {
    Label_refus->hide();
    ui.Edit_dossard->setText(QString::number(dossard));
    ui.Edit_nom_pilote->setText(nom);
    nom_initial_ = nom;
    ui.Edit_machine->setText(machine);
    const QStringList choix = liste_categories_genres.mid(1);
    for (QComboBox* liste : {ui.ComboBox_categorie, ui.ComboBox_genre}) {
        liste->clear();
        liste->addItems(choix);
    }
    // The row's own texts, whether or not the lists offer them.
    ui.ComboBox_categorie->setEditText(categorie);
    ui.ComboBox_genre->setEditText(genre);
    // The field used last time is forgotten: the name comes first again.
    if (QWidget* champ = focusWidget())
        champ->clearFocus();
    nom_en_premier_ = true;
    if (isVisible() && isActiveWindow())
        FormActivate();
}

void TFenetre_modif_info_pilote::FormActivate() {
    if (nom_en_premier_ && focusWidget() == nullptr)
        ui.Edit_nom_pilote->setFocus(Qt::ActiveWindowFocusReason);
    nom_en_premier_ = false;
}

void TFenetre_modif_info_pilote::boutton_validerClick() {
    const QString refus = refus_fiche();
    if (!refus.isEmpty()) {
        // Said in the window, never in a box: a box would take the next Enter, typed at the line
        // for a rider's bib. The window stays open with what was typed, for correction.
        plateforme_.bip();
        Label_refus->setText(refus);
        Label_refus->show();
        return;
    }
    emit fiche_validee({ui.Edit_nom_pilote->text(), ui.ComboBox_categorie->currentText(),
                        ui.ComboBox_genre->currentText(), ui.Edit_machine->text()});
    accept();
}

QString TFenetre_modif_info_pilote::refus_fiche() const {
    if (ui.Edit_nom_pilote->text().trimmed().isEmpty())
        return QStringLiteral("Le champ « Nom » est vide : donnez un nom au pilote avant de valider.");
    const std::pair<QString, QString> champs[] = {
        {QStringLiteral("Nom"), ui.Edit_nom_pilote->text()},
        {QStringLiteral("Catégorie"), ui.ComboBox_categorie->currentText()},
        {QStringLiteral("Genre"), ui.ComboBox_genre->currentText()},
        {QStringLiteral("Machine"), ui.Edit_machine->text()},
    };
    for (const auto& [champ, texte] : champs) {
        const QString defaut = defaut_champ_engage(texte);
        if (!defaut.isEmpty())
            return QStringLiteral("Le champ « %1 » %2 : corrigez-le avant de valider.").arg(champ, defaut);
    }
    // "Inconnu" marks the rows of bibs missing from the entrants file: the end of the heat would
    // take a rider given that name for one, and drop him from the file if he has no lap.
    if (ui.Edit_nom_pilote->text() == nom_inconnu() && nom_initial_ != nom_inconnu())
        return QStringLiteral("Le nom « Inconnu » est réservé aux dossards absents de la liste des engagés : donnez "
                              "un autre nom avant de valider.");
    return {};
}
