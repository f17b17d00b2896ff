/*
 * Lets the operator name a race's configuration file, with help from the platform's file chooser.
 * The result is the text field itself, so what matters in each way of closing the dialog is what
 * it leaves there.
 */
#include "fenetres/fenetre_reprise_course.h"

#include "fenetres/placement_ecran.h"
#include "plateforme/plateforme.h"

TFenetre_reprise_course::TFenetre_reprise_course(Plateforme& plateforme, QWidget* parent)
    : QDialog(parent), plateforme_(plateforme) {
    ui.setupUi(this);
    move(300, 300);
    garder_dans_l_ecran(this);
    connect(ui.Button_cherche_course1, &QPushButton::clicked, this, &TFenetre_reprise_course::Button_cherche_course1Click);
    connect(ui.Button_annuler, &QPushButton::clicked, this, &TFenetre_reprise_course::Button_annulerClick);
    connect(ui.Button_confirmer, &QPushButton::clicked, this, &TFenetre_reprise_course::Button_confirmerClick);
    ui.Button_confirmer->setDefault(true);
}

QString TFenetre_reprise_course::fichier_configuration() const {
    return ui.Edit_fichier_config->text();
}

void TFenetre_reprise_course::showEvent(QShowEvent* evenement) {
    FormActivate();
    QDialog::showEvent(evenement);
}

void TFenetre_reprise_course::FormActivate() {
    // Each showing starts empty.
    ui.Edit_fichier_config->clear();
}

void TFenetre_reprise_course::Button_cherche_course1Click() {
    const QString chemin = plateforme_.ouvrir_fichier(this, QString(), QStringLiteral("Fichier Configuration (*.cfg)"));
    // An empty path, with nothing chosen, keeps the file already named.
    if (!chemin.isEmpty())
        ui.Edit_fichier_config->setText(chemin);
}

void TFenetre_reprise_course::Button_annulerClick() {
    // reject() alone would leave the path in the field, and fichier_configuration() would still
    // return it.
    ui.Edit_fichier_config->clear();
    reject();
}

void TFenetre_reprise_course::Button_confirmerClick() {
    // Only emptiness is checked here, not whether the file exists; the dialog stays open for
    // another try.
    if (ui.Edit_fichier_config->text().isEmpty()) {
        plateforme_.information(this, QStringLiteral("Renseigner le fichier de configuration de la course"));
        return;
    }
    accept();
}
