#pragma once

#include "fenetres/fenetre_sprint.h"
#include "fenetres/fenetres.h"
#include "support/plateforme_factice.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// A test bench: the ten windows created as the program creates them, on the fake platform.
struct Banc {
    PlateformeFactice plateforme;
    std::unique_ptr<Fenetres> fenetres = creer_fenetres(plateforme);

    TFenetre_Sprint& sprint() { return *fenetres->Fenetre_Sprint; }

    // Shows the race window and makes it the active window, so that focus changes are real.
    void montrer() {
        sprint().show();
        QApplication::setActiveWindow(&sprint());
        (void)QTest::qWaitForWindowActive(&sprint());
    }
};

// Runs `action` on the next modal dialog once it is shown (the program's own dialogs are
// real; a test answers them as an operator would).
inline void quand_modal(std::function<void(QWidget*)> action) {
    QTimer::singleShot(0, [action]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) {
            action(modal);
        } else {
            quand_modal(action);
        }
    });
}
