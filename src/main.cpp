#include "fenetres/fenetre_sprint.h"
#include "fenetres/fenetres.h"
#include "plateforme/plateforme_qt.h"

#include <QApplication>

// Trelvane: creates the ten windows in order, shows the race window and runs the message
// loop until the race window is closed.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trelvane"));
    PlateformeQt plateforme;
    auto fenetres = creer_fenetres(plateforme);
    fenetres->Fenetre_Sprint->show();
    return QApplication::exec();
}
