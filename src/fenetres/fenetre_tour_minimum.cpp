/*
 * Lets the operator set the minimum lap time, in seconds, that the double-entry warning uses. The
 * settings store holds the value: the dialog loads it at each showing and writes it back only on
 * "Valider". Callers read it through the static function, which needs no dialog.
 */
#include "fenetres/fenetre_tour_minimum.h"

#include "noyau/passages.h"
#include "plateforme/plateforme.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The same key serves reading and writing; changing it would leave a stored value unread and bring
// the default back.
const QString TFenetre_tour_minimum::cle = QStringLiteral("saisie/tour_minimum_secondes");

int TFenetre_tour_minimum::secondes(const Plateforme& plateforme) {
    bool lu = false;
    const int valeur = plateforme.reglage(cle, TOUR_MINIMUM_DEFAUT_SECONDES).toInt(&lu);
    // Text that is not a number, or a negative one such as -5, gives the default; 0 is kept, since
    // it turns the warning off.
    return lu && valeur >= 0 ? valeur : TOUR_MINIMUM_DEFAUT_SECONDES;
}

TFenetre_tour_minimum::TFenetre_tour_minimum(Plateforme& plateforme, QWidget* parent)
    : QDialog(parent), plateforme_(plateforme) {
    setObjectName(QStringLiteral("Fenetre_tour_minimum"));
    setWindowTitle(QStringLiteral("Double saisie"));
    auto* explication = new QLabel(
        QStringLiteral("Un dossard qui repasse moins de ce temps après son passage précédent est signalé "
                       "comme une double saisie possible (le passage compte quand même).\n"
                       "0 : aucun signalement."),
        this);
    explication->setWordWrap(true);
    auto* libelle = new QLabel(QStringLiteral("Tour minimum :"), this);
    Edit_tour_minimum = new QSpinBox(this);
    Edit_tour_minimum->setObjectName(QStringLiteral("Edit_tour_minimum"));
    Edit_tour_minimum->setRange(0, 3600);
    Edit_tour_minimum->setSuffix(QStringLiteral(" s"));
    libelle->setBuddy(Edit_tour_minimum);
    auto* boutons = new QDialogButtonBox(this);
    QPushButton* valider = boutons->addButton(QStringLiteral("Valider"), QDialogButtonBox::AcceptRole);
    valider->setObjectName(QStringLiteral("boutton_valider"));
    boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("boutton_annuler"));
    connect(boutons, &QDialogButtonBox::accepted, this, [this]() {
        // Stored before the dialog closes, so a caller that sees Accepted already reads the new
        // value through secondes().
        plateforme_.enregistrer_reglage(cle, Edit_tour_minimum->value());
        accept();
    });
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* ligne = new QHBoxLayout;
    ligne->addWidget(libelle);
    ligne->addWidget(Edit_tour_minimum);
    ligne->addStretch();
    auto* colonne = new QVBoxLayout(this);
    colonne->addWidget(explication);
    colonne->addLayout(ligne);
    colonne->addWidget(boutons);
    setFixedWidth(360);
}

// Reloading here drops a number typed and then cancelled if the same dialog is shown again.
void TFenetre_tour_minimum::showEvent(QShowEvent* evenement) {
    // Each showing starts from the setting.
    Edit_tour_minimum->setValue(secondes(plateforme_));
    // With the number selected, the first digit typed replaces it.
    Edit_tour_minimum->selectAll();
    QDialog::showEvent(evenement);
}
