#include "plateforme/plateforme_qt.h"
#include "visionneuse/fenetre_quessart.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

// Quessart, the lap-chart viewer shipped with Trelvane: `quessart [fichier]` shows a lap
// comparison file (by default the one the race window writes) and follows its changes.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quessart"));
    QApplication::setApplicationVersion(QStringLiteral(TRELVANE_VERSION));
    // French throughout, Qt's own texts (the headings of the help) included.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QTranslator traduction_qt;
    if (traduction_qt.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduction_qt);

    const QString chemin_par_defaut = PlateformeQt().chemin_comparatif();
    QCommandLineParser analyse;
    analyse.setApplicationDescription(QStringLiteral(
        "Quessart affiche les temps au tour des pilotes comparés par Trelvane (bouton "
        "« Historique Pilote » de la fenêtre de course) : un graphique et un tableau, "
        "mis à jour à chaque nouvelle comparaison."));
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Affiche la version."));
    analyse.addOption(aide);
    analyse.addOption(version);
    analyse.addPositionalArgument(
        QStringLiteral("fichier"),
        QStringLiteral("Le fichier de comparaison à afficher (par défaut %1).").arg(chemin_par_defaut),
        QStringLiteral("[fichier]"));
    analyse.process(application);
    if (analyse.isSet(aide))
        analyse.showHelp(0);
    if (analyse.isSet(version))
        analyse.showVersion();

    const QStringList arguments = analyse.positionalArguments();
    if (arguments.size() > 1) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QStringLiteral("Un seul fichier à la fois : quessart [fichier] "
                                               "(quessart --help pour l'aide).")));
        return 1;
    }
    TFenetre_Quessart fenetre(arguments.isEmpty() ? chemin_par_defaut : arguments.first());
    fenetre.show();
    return QApplication::exec();
}
