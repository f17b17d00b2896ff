#include "fenetres/fenetre_sprint.h"
#include "fenetres/fenetres.h"
#include "plateforme/plateforme_qt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Trelvane: creates the ten windows in order, shows the race window and runs the message
// loop until the race window is closed.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trelvane"));
    // The program speaks French: so do Qt's own dialogs (file choosers, message boxes).
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QTranslator traduction_qt;
    if (traduction_qt.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduction_qt);
    PlateformeQt plateforme;
    auto fenetres = creer_fenetres(plateforme);
    fenetres->Fenetre_Sprint->show();
    return QApplication::exec();
}
