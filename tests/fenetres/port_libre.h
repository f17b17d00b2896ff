#pragma once

#include "controles.h"

#include <QSpinBox>
#include <QTcpServer>

// A port that nothing listens on at this moment.
inline quint16 port_libre() {
    QTcpServer essai;
    EXPECT_TRUE(essai.listen(QHostAddress::Any, 0));
    return essai.serverPort();
}

// Starts the server of the live-results window `fenetre` on a port found free, and returns that
// port (0 when five were taken). Tests run side by side: another one may take a port found free
// before the window listens on it, and another port is tried then.
inline quint16 demarrer_sur_port_libre(QWidget* fenetre) {
    QSpinBox* port = controle<QSpinBox>(fenetre, "Edit_port");
    for (int essai = 0; essai < 5; ++essai) {
        const quint16 libre = port_libre();
        port->setValue(libre);
        cliquer(fenetre, "Boutton_demarrer");
        // The port cannot be changed while the server runs.
        if (!port->isEnabled())
            return libre;
    }
    return 0;
}
