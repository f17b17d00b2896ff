// The race window's keyboard at the line. While a heat runs, every key typed must reach the bib
// entry, or a passage is lost: a menu that closes, however it closes, gives the keys back to
// it; the menu bar never keeps them; Escape in the comparison entry goes back to it. The
// windows opened meanwhile (the record edit, the viewer, the public display) appear without
// taking the keyboard. And an undo or a redo says on a line of the window what it did.
#include "fenetres/fenetre_sprint.h"

#include "fenetres/fenetre_modif_info_pilote.h"
#include "fenetres/fenetre_penalite.h"
#include "fenetres/fenetres.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

#include <functional>
#include <utility>

namespace {

// Shows every event of the object it watches to `reaction`, which stops the event by
// returning true.
class Observateur : public QObject {
public:
    Observateur(QObject* objet, std::function<bool(QEvent*)> reaction)
        : QObject(objet), reaction_(std::move(reaction)) {
        objet->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override {
        return reaction_(evenement) || QObject::eventFilter(objet, evenement);
    }

private:
    std::function<bool(QEvent*)> reaction_;
};

} // namespace

void TFenetre_Sprint::relier_clavier() {
    // A menu closes by Escape, by a click elsewhere or by one of its items. The keys come back
    // once the menu and the menu bar are done with the focus, hence the queued call: Escape
    // out of a menu of the bar leaves the bar in its keyboard navigation, holding the focus.
    for (QMenu* menu : findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToHide, this, &TFenetre_Sprint::rendre_clavier, Qt::QueuedConnection);

    // The menu bar takes the focus for its keyboard navigation (Escape out of one of its menus,
    // Alt pressed alone), where digits are lost and Enter opens a menu. While a heat runs it
    // hands the focus back at once, and a key that reaches it before is the bib entry's.
    observateurs_clavier_ << new Observateur(ui.MainMenu1, [this](QEvent* evenement) {
        if (!session_.en_course())
            return false;
        if (evenement->type() == QEvent::FocusIn) {
            QMetaObject::invokeMethod(this, &TFenetre_Sprint::rendre_clavier, Qt::QueuedConnection);
            return false;
        }
        if (evenement->type() != QEvent::KeyPress)
            return false;
        rendre_clavier();
        QCoreApplication::sendEvent(ui.saisie_dossard, evenement);
        return true;
    });

    // The comparison entry takes the keys only once clicked into; Escape gives them back.
    observateurs_clavier_ << new Observateur(ui.Edit_comparatif, [this](QEvent* evenement) {
        if (evenement->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(evenement)->key() != Qt::Key_Escape
            || !session_.en_course())
            return false;
        regle_focus();
        return true;
    });

    // The record edit and the penalty window belong to the ranking they were opened from: once
    // the ranking is disabled (end of the heat, false start) the records and the points are
    // final, and a window still open is closed without change.
    observateurs_clavier_ << new Observateur(ui.affichage_classement, [this](QEvent* evenement) {
        if (evenement->type() == QEvent::EnabledChange && !ui.affichage_classement->isEnabled()) {
            fiches_a_modifier_.clear();
            if (fenetres_.Fenetre_modif_info_pilote)
                fenetres_.Fenetre_modif_info_pilote->hide();
            if (Fenetre_penalite)
                Fenetre_penalite->hide();
        }
        return false;
    });

    // What an undo or a redo did, beside the chronometer, where the operator looks while timing.
    // The stack handles an item first (it was connected first): the command just undone is then
    // the next one to redo, the one just redone the last one to undo.
    Label_annulation = ligne_de_message(ui.Label_annulation, Qt::AlignVCenter,
                                        QStringLiteral("color: #003c78; background: #dceaff; padding: 2px;"));
    connect(Annuler1, &QAction::triggered, this, [this]() {
        annoncer_correction(QStringLiteral("Annulé : ") + pile_corrections->text(pile_corrections->index()));
    });
    connect(Retablir1, &QAction::triggered, this, [this]() {
        annoncer_correction(QStringLiteral("Rétabli : ") + pile_corrections->text(pile_corrections->index() - 1));
    });
    // Hidden at every move of the stack: a new correction or penalty makes what was said of
    // the last undo stale, and so does a heat that starts or ends and empties the stack. An
    // undo or a redo shows it again just after (the stack handles the action first).
    // (The line is the context: the window's children go before the stack, which is emptied
    // once more as it is destroyed.)
    connect(pile_corrections, &QUndoStack::indexChanged, Label_annulation, [this]() { Label_annulation->hide(); });
}

void TFenetre_Sprint::rendre_clavier() {
    // A menu opened meanwhile (the next one of the bar, reached by the mouse) keeps the keys;
    // outside timing the menu bar keeps its keyboard navigation, as in any program.
    if (session_.en_course() && QApplication::activePopupWidget() == nullptr)
        regle_focus();
}

void TFenetre_Sprint::annoncer_correction(const QString& annonce) {
    Label_annulation->setText(annonce);
    Label_annulation->show();
    regle_focus();
}
