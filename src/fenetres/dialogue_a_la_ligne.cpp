/*
 * Calls quand_active() from two events, as the window may be active once shown or become so later.
 */
#include "fenetres/dialogue_a_la_ligne.h"

#include <QEvent>

DialogueALaLigne::DialogueALaLigne(QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void DialogueALaLigne::showEvent(QShowEvent* evenement) {
    QDialog::showEvent(evenement);
    if (isActiveWindow())
        quand_active();
}

void DialogueALaLigne::changeEvent(QEvent* evenement) {
    QDialog::changeEvent(evenement);
    // ActivationChange also comes when the window stops being active, hence the second test.
    if (evenement->type() == QEvent::ActivationChange && isActiveWindow())
        quand_active();
}
