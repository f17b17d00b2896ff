#pragma once

#include <QObject>

class QLineEdit;
class QMainWindow;
class QMenuBar;
class SessionCourse;

// The keyboard at the line. While a heat is at the line every key typed must reach the bib
// entry, or a passage is lost; nothing there is modal. So: a click anywhere in the window (a
// list, a panel, its scroll bar, a button) gives the keys back to the bib entry, the control
// still reacting to the click; only a field clicked into keeps them, the operator chose to type
// there. While a heat runs, a menu that closes, however it closes, gives the keys back; the
// menu bar never keeps them; Escape in the comparison entry goes back to the bib entry.
class ReglesClavierLigne : public QObject {
    Q_OBJECT

public:
    // The rules of `fenetre`: the controls of its central widget and the menus it holds now.
    ReglesClavierLigne(SessionCourse& session, QMainWindow& fenetre, QLineEdit& saisie_dossard,
                       QLineEdit& comparatif);

    // The keyboard to the bib entry while a heat is at the line (ready, timed or halted): a
    // bib typed while it is not timed is refused there, with a word, not lost elsewhere.
    void rendre_a_la_saisie();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // After a menu: the keys back to the bib entry while timing, unless a menu opened
    // meanwhile (the next one of the bar, reached by the mouse) holds them.
    void apres_menu();

    SessionCourse& session_;
    QMainWindow& fenetre_;
    QLineEdit& saisie_dossard_;
    QLineEdit& comparatif_;
    QMenuBar* barre_menus_ = nullptr;
};
