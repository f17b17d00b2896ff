/*
 * Parses the command line before any application object exists, then takes one of two exits.
 * Requests answered in text get a QCoreApplication and end the process inside that branch;
 * otherwise a QApplication is built and the window runs on the given or default path until the
 * event loop returns its exit code.
 */
#include "plateforme/plateforme_qt.h"
#include "visionneuse/fenetre_quessart.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTranslator>

#include <cstdio>

// Quessart, the lap-chart viewer shipped with Trelvane: `quessart [fichier]` shows a lap
// comparison file (by default the one the race window writes) and follows its changes.
// Help, version and a wrong command line (exit code 2) are answered on the terminal, without a
// display.
int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("Quessart"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRELVANE_VERSION));
    const QStringList arguments = arguments_programme(argc, argv);

    const QString chemin_par_defaut = PlateformeQt().chemin_comparatif();
    QCommandLineParser analyse;
    analyse.setApplicationDescription(QStringLiteral(
        "Quessart affiche les temps au tour des pilotes comparés par Trelvane (bouton "
        "« Historique Pilote » de la fenêtre de course) : un graphique et un tableau, "
        "mis à jour à chaque nouvelle comparaison."));
    ajouter_aide_version(analyse);
    const QString aide = QStringLiteral("help");
    const QString version = QStringLiteral("version");
    analyse.addPositionalArgument(
        QStringLiteral("fichier"),
        QStringLiteral("Le fichier de comparaison à afficher (par défaut %1).").arg(chemin_par_defaut),
        QStringLiteral("[fichier]"));
    // parse() only reports failure through its result, whereas process() would itself print and
    // exit, and needs an application object.
    const bool lu = analyse.parse(arguments);
    const QStringList fichiers = analyse.positionalArguments();
    if (!lu || analyse.isSet(aide) || analyse.isSet(version) || fichiers.size() > 1) {
        // Qt allows one application object at a time: every path through this block leaves the
        // process, so the QApplication below never coexists with this one.
        const QCoreApplication application(argc, argv);
        QTranslator traduction;
        parler_francais(traduction);
        if (!lu) {
            std::fprintf(stderr, "%s\n",
                         qPrintable(options_inconnues(analyse) + QStringLiteral(" (quessart --help pour l'aide)")));
            return 2;
        }
        // showHelp() and showVersion() exit with code 0 and do not return, so help wins over
        // version, and only surplus files reach the last message.
        if (analyse.isSet(aide))
            analyse.showHelp(0);
        if (analyse.isSet(version))
            analyse.showVersion();
        std::fprintf(stderr, "%s\n",
                     qPrintable(QStringLiteral("Un seul fichier à la fois : quessart [fichier] "
                                               "(quessart --help pour l'aide).")));
        return 2;
    }

    QApplication application(argc, argv);
    QTranslator traduction;
    parler_francais(traduction);
    // Declared after the application, so destroyed before it, as Qt requires of widgets.
    TFenetre_Quessart fenetre(fichiers.isEmpty() ? chemin_par_defaut : fichiers.first());
    fenetre.show();
    return QApplication::exec();
}
