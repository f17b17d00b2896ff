/*
 * Builds a dialog that picks one penalty for one rider and reports it by a signal. Each radio
 * button's id in the group is its penalty kind, so the checked id converts straight back to a
 * GenrePenalite. preparer() must run before each use: it stores the rider and his current
 * penalties, from which suivre_choix() sets up the single number field again at every change of
 * choice.
 */
#include "fenetres/fenetre_penalite.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

struct Choix {
    GenrePenalite genre;
    const char* nom;
    const char* texte;
};
const Choix CHOIX[] = {
    {GenrePenalite::Temps, "Radio_temps", "Temps"},
    {GenrePenalite::Tours, "Radio_tours", "Tours"},
    {GenrePenalite::Abandon, "Radio_abandon", "Abandon"},
    {GenrePenalite::NonPartant, "Radio_non_partant", "Non partant"},
    {GenrePenalite::Disqualifie, "Radio_disqualifie", "Disqualifié"},
    {GenrePenalite::Aucune, "Radio_aucune", "Aucune"},
};

} // namespace

TFenetre_penalite::TFenetre_penalite(QWidget* parent) : DialogueALaLigne(parent) {
    setObjectName(QStringLiteral("Fenetre_penalite"));
    // The rider in large type: the title bar alone is easily overlooked at the line.
    Label_pilote_penalise = new QLabel(this);
    Label_pilote_penalise->setObjectName(QStringLiteral("Label_pilote_penalise"));
    QFont grand = Label_pilote_penalise->font();
    grand.setPointSizeF(grand.pointSizeF() * 1.4);
    grand.setBold(true);
    Label_pilote_penalise->setFont(grand);
    Label_penalites_actuelles = new QLabel(this);
    Label_penalites_actuelles->setObjectName(QStringLiteral("Label_penalites_actuelles"));
    Label_penalites_actuelles->setWordWrap(true);

    choix_ = new QButtonGroup(this);
    auto* grille = new QGridLayout;
    for (const Choix& c : CHOIX) {
        auto* bouton = new QRadioButton(QString::fromUtf8(c.texte), this);
        bouton->setObjectName(QString::fromLatin1(c.nom));
        choix_->addButton(bouton, static_cast<int>(c.genre));
        // The position in the table gives the cell, three rows to a column: Abandon, at index 3,
        // goes to row 0 of column 1. The subtraction needs `c` to be a reference into CHOIX, not a
        // copy.
        const int i = static_cast<int>(&c - CHOIX);
        grille->addWidget(bouton, i % 3, i / 3);
    }
    Edit_valeur_penalite = new QSpinBox(this);
    Edit_valeur_penalite->setObjectName(QStringLiteral("Edit_valeur_penalite"));
    auto* libelle = new QLabel(QStringLiteral("Nombre :"), this);
    libelle->setBuddy(Edit_valeur_penalite);
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(libelle);
    ligne->addWidget(Edit_valeur_penalite);
    ligne->addStretch();

    auto* boutons = new QDialogButtonBox(this);
    QPushButton* valider = boutons->addButton(QStringLiteral("Valider"), QDialogButtonBox::AcceptRole);
    valider->setObjectName(QStringLiteral("boutton_valider"));
    valider->setDefault(true);
    connect(boutons, &QDialogButtonBox::accepted, this, [this]() {
        // The choice and the number are read before accept(), and the signal goes out last, so its
        // receivers find the dialog already closed.
        const auto genre = static_cast<GenrePenalite>(choix_->checkedId());
        const qint32 valeur = Edit_valeur_penalite->value();
        accept();
        emit penalite_validee(dossard_, genre, valeur);
    });

    auto* colonne = new QVBoxLayout(this);
    colonne->addWidget(Label_pilote_penalise);
    colonne->addWidget(Label_penalites_actuelles);
    colonne->addLayout(grille);
    colonne->addLayout(ligne);
    colonne->addWidget(boutons);
    // One change toggles two buttons, the old one off and the new one on; only the second sets up
    // the number field.
    connect(choix_, &QButtonGroup::idToggled, this, [this](int, bool coche) {
        if (coche)
            suivre_choix();
    });
}

void TFenetre_penalite::preparer(qint32 dossard, const QString& nom, const Penalites& actuelles) {
    dossard_ = dossard;
    actuelles_ = actuelles;
    setWindowTitle(QStringLiteral("Pénalité du dossard N° %1").arg(dossard));
    Label_pilote_penalise->setText(nom.isEmpty() ? QStringLiteral("N° %1").arg(dossard)
                                                 : QStringLiteral("N° %1  %2").arg(QString::number(dossard), nom));
    Label_penalites_actuelles->setText(actuelles.aucune()
                                           ? QStringLiteral("Aucune pénalité pour l'instant.")
                                           : QStringLiteral("Pénalités actuelles : %1").arg(texte_penalites(actuelles)));
    choix_->button(static_cast<int>(GenrePenalite::Temps))->setChecked(true);
    // Checking a button that is already checked emits nothing, so without this call a second rider
    // with "Temps" still selected would be offered the first one's number.
    suivre_choix();
    // Its size for this rider's name, known before the race window places it.
    if (!isVisible())
        adjustSize();
    // The field used last time is forgotten.
    if (QWidget* champ = focusWidget())
        champ->clearFocus();
    // An already active window gets no further activation, so the focus is placed here;
    // quand_active() acts only because the focus was cleared just above.
    if (isVisible() && isActiveWindow())
        quand_active();
}

void TFenetre_penalite::suivre_choix() {
    // One number field: seconds for "Temps", laps for "Tours", nothing to give otherwise.
    const auto genre = static_cast<GenrePenalite>(choix_->checkedId());
    const bool secondes = genre == GenrePenalite::Temps;
    const bool tours = genre == GenrePenalite::Tours;
    Edit_valeur_penalite->setEnabled(secondes || tours);
    // The range comes before the value because setValue() clamps to the range in force, which may
    // still be that of the previous choice.
    Edit_valeur_penalite->setRange(1, secondes ? SECONDES_PENALITE_MAX : TOURS_PENALITE_MAX);
    Edit_valeur_penalite->setSuffix(secondes ? QStringLiteral(" s") : tours ? QStringLiteral(" tour(s)") : QString());
    // A penalty already held is offered first, otherwise a default: 0 seconds held gives 10, 2
    // laps held gives 2, and the choices without a number give 1. A number typed before the choice
    // changed is lost.
    Edit_valeur_penalite->setValue(secondes ? (actuelles_.secondes > 0 ? actuelles_.secondes : 10)
                                            : tours ? (actuelles_.tours > 0 ? actuelles_.tours : 1) : 1);
}

void TFenetre_penalite::quand_active() {
    if (focusWidget() == nullptr)
        choix_->checkedButton()->setFocus(Qt::ActiveWindowFocusReason);
}
