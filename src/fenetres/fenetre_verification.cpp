/*
 * Shows the outcome of a race check as a modal-ready dialog: a coloured verdict above the full
 * report text. Everything is built in the constructor and nothing is updated afterwards, so a new
 * check needs a new dialog.
 */
#include "fenetres/fenetre_verification.h"

#include "noyau/verification.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The report is only read during construction and no reference to it is kept, so a caller may pass
// a temporary and run exec() after it is gone.
TFenetre_verification::TFenetre_verification(const RapportVerification& rapport, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Fenetre_verification"));
    setWindowTitle(QStringLiteral("Vérification d'une course"));
    auto* verdict = new QLabel(rapport.course_possible()
                                   ? QStringLiteral("La course peut être courue.")
                                   : QStringLiteral("La course ne peut pas être courue telle quelle : corrigez les "
                                                    "défauts ci-dessous, puis vérifiez-la de nouveau."),
                               this);
    verdict->setObjectName(QStringLiteral("Label_verdict"));
    verdict->setWordWrap(true);
    // The same test picks wording and colour, so the two must change together: green when the race
    // can be run, red otherwise.
    verdict->setStyleSheet(rapport.course_possible() ? QStringLiteral("color: #006400; font-weight: bold;")
                                                     : QStringLiteral("color: #960000; font-weight: bold;"));
    auto* Memo_rapport = new QPlainTextEdit(this);
    Memo_rapport->setObjectName(QStringLiteral("Memo_rapport"));
    Memo_rapport->setReadOnly(true);
    Memo_rapport->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo_rapport->setPlainText(rapport.texte());
    auto* boutons = new QDialogButtonBox(this);
    QPushButton* fermer = boutons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::AcceptRole);
    fermer->setObjectName(QStringLiteral("boutton_fermer"));
    // The single button has the accept role, so its click arrives as accepted.
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* colonne = new QVBoxLayout(this);
    colonne->addWidget(verdict);
    // The stretch of 1 gives the report the extra height when the window is enlarged.
    colonne->addWidget(Memo_rapport, 1);
    colonne->addWidget(boutons);
    resize(760, 420);
}
