#include "fenetres/fenetre_configuration_groupes.h"

#include "fenetres/execution.h"
#include "plateforme/plateforme.h"

#include <QShowEvent>

TFenetre_configuration_groupes::TFenetre_configuration_groupes(Plateforme& plateforme, QWidget* parent)
    : QDialog(parent), plateforme_(plateforme) {
    ui.setupUi(this);
    // As wide as the screen the program is designed for: top-left corner, like the race window.
    move(0, 0);

    const auto relier = [this](QPushButton* bouton, void (TFenetre_configuration_groupes::*gestionnaire)()) {
        connect(bouton, &QPushButton::clicked, this, [this, gestionnaire]() { executer([this, gestionnaire]() { (this->*gestionnaire)(); }); });
    };
    relier(ui.categorie_suivante, &TFenetre_configuration_groupes::categorie_suivanteClick);
    relier(ui.categorie_precedante, &TFenetre_configuration_groupes::categorie_precedanteClick);
    relier(ui.Button8, &TFenetre_configuration_groupes::Button8Click);
    relier(ui.Button9, &TFenetre_configuration_groupes::Button9Click);
    relier(ui.Button1, &TFenetre_configuration_groupes::Button1Click);
    // A mixing option that becomes selected redoes the census. "Groupe Suivant" and "Groupe
    // Précédant" have no action: no group is ever drawn.
    for (QRadioButton* option : {ui.RadioButton11, ui.RadioButton10, ui.RadioButton4, ui.RadioButton3}) {
        connect(option, &QRadioButton::toggled, this, [this](bool selectionne) {
            if (selectionne)
                executer([this]() { melangeClick(); });
        });
    }
}

void TFenetre_configuration_groupes::executer(const std::function<void()>& gestionnaire) {
    executer_gestionnaire(plateforme_, this, gestionnaire);
}

void TFenetre_configuration_groupes::showEvent(QShowEvent* evenement) {
    QDialog::showEvent(evenement);
    if (!evenement->spontaneous())
        executer([this]() { FormActivate(); });
}

void TFenetre_configuration_groupes::done(int resultat) {
    executer([this]() { FormClose(); });
    QDialog::done(resultat);
}

void TFenetre_configuration_groupes::remplir(const AnalyseEngages& analyse, qint32 discipline) {
    analyse_ = analyse;
    discipline_courante_ = discipline;
}

QString TFenetre_configuration_groupes::discipline() const {
    return analyse_.liste_disciplines.value(discipline_courante_);
}

void TFenetre_configuration_groupes::FormActivate() {
    ui.Groupe_course_sprint->setTitle(QStringLiteral("Configuration de la discipline ") + discipline());
    ui.GroupBox1->hide();
    ui.Groupe_composition_categories->show();
    recherche_categorie();
}

void TFenetre_configuration_groupes::recherche_categorie() {
    recensement = ::recherche_categorie(analyse_, discipline(), ui.RadioButton11->isChecked(), ui.RadioButton4->isChecked());
    categorie_courante = 1;
    ui.Memo1->setPlainText(texte_recensement(recensement).join(QLatin1Char('\n')));
    affichage_memo();
}

void TFenetre_configuration_groupes::affichage_memo() {
    ui.Groupe_composition_categories->show();
    ui.Memo2->setPlainText(texte_categorie(recensement, categorie_courante).join(QLatin1Char('\n')));
}

void TFenetre_configuration_groupes::categorie_suivanteClick() {
    if (categorie_courante >= recensement.nbre_categories()) {
        plateforme_.bip();
        return;
    }
    ++categorie_courante;
    affichage_memo();
}

void TFenetre_configuration_groupes::categorie_precedanteClick() {
    if (categorie_courante <= 1) {
        plateforme_.bip();
        return;
    }
    --categorie_courante;
    affichage_memo();
}

void TFenetre_configuration_groupes::Button8Click() {
    if (discipline_courante_ >= analyse_.nbre_disciplines()) {
        plateforme_.bip();
        return;
    }
    ++discipline_courante_;
    FormActivate();
}

void TFenetre_configuration_groupes::Button9Click() {
    // On the first discipline the census is redone all the same, back on its first category.
    if (discipline_courante_ > 1)
        --discipline_courante_;
    else
        plateforme_.bip();
    FormActivate();
}

void TFenetre_configuration_groupes::melangeClick() {
    ui.GroupBox1->hide();
    recherche_categorie();
}

void TFenetre_configuration_groupes::Button1Click() {
    ui.GroupBox1->show();
    ui.Groupe_composition_categories->hide();
}

void TFenetre_configuration_groupes::FormClose() {
    // Nothing of this opening stays: the next one is given its analysis again.
    analyse_ = AnalyseEngages{};
    discipline_courante_ = 0;
    categorie_courante = 1;
    ui.GroupBox1->hide();
    recensement = Recensement{};
}
