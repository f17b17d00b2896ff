#include "fenetres/regles_clavier_ligne.h"

#include "noyau/session_course.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

ReglesClavierLigne::ReglesClavierLigne(SessionCourse& session, QMainWindow& fenetre, QLineEdit& saisie_dossard,
                                       QLineEdit& comparatif)
    : QObject(&fenetre), session_(session), fenetre_(fenetre), saisie_dossard_(saisie_dossard), comparatif_(comparatif),
      barre_menus_(fenetre.menuBar()) {
    setObjectName(QStringLiteral("regles_clavier_ligne"));
    for (QWidget* controle : fenetre_.centralWidget()->findChildren<QWidget*>())
        if (!qobject_cast<QLineEdit*>(controle))
            controle->installEventFilter(this);
    comparatif_.installEventFilter(this);
    barre_menus_->installEventFilter(this);

    // A menu closes by Escape, by a click elsewhere or by one of its items. The keys come back
    // once the menu and the menu bar are done with the focus, hence the queued call: Escape
    // out of a menu of the bar leaves the bar in its keyboard navigation, holding the focus.
    for (QMenu* menu : fenetre_.findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToHide, this, &ReglesClavierLigne::apres_menu, Qt::QueuedConnection);
}

bool ReglesClavierLigne::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == barre_menus_) {
        // The menu bar takes the focus for its keyboard navigation (Escape out of one of its
        // menus, Alt pressed alone), where digits are lost and Enter opens a menu. While a heat
        // runs it hands the focus back at once, and a key that reaches it before is the bib
        // entry's.
        if (!session_.en_course())
            return false;
        if (evenement->type() == QEvent::FocusIn) {
            QMetaObject::invokeMethod(this, &ReglesClavierLigne::apres_menu, Qt::QueuedConnection);
            return false;
        }
        if (evenement->type() != QEvent::KeyPress)
            return false;
        apres_menu();
        QCoreApplication::sendEvent(&saisie_dossard_, evenement);
        return true;
    }
    if (objet == &comparatif_) {
        // The comparison entry takes the keys only once clicked into; Escape gives them back.
        if (evenement->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(evenement)->key() != Qt::Key_Escape
            || !session_.en_course())
            return false;
        rendre_a_la_saisie();
        return true;
    }
    if (evenement->type() == QEvent::MouseButtonPress)
        rendre_a_la_saisie();
    return false;
}

void ReglesClavierLigne::rendre_a_la_saisie() {
    if (saisie_dossard_.isEnabled() && saisie_dossard_.isVisibleTo(&fenetre_))
        saisie_dossard_.setFocus(Qt::OtherFocusReason);
}

void ReglesClavierLigne::apres_menu() {
    // Outside timing the menu bar keeps its keyboard navigation, as in any program.
    if (session_.en_course() && QApplication::activePopupWidget() == nullptr)
        rendre_a_la_saisie();
}
