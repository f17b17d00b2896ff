#include "fenetres/fenetre_sprint.h"
#include "fenetres/fenetres.h"
#include "noyau/session_course.h"
#include "fenetres/ligne_de_commande.h"
#include "noyau/verification.h"
#include "plateforme/plateforme_qt.h"

#include <QApplication>
#include <QTranslator>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

void ecrire(std::FILE* flux, QString texte) {
    if (!texte.endsWith(QLatin1Char('\n')))
        texte += QLatin1Char('\n');
#ifdef Q_OS_WIN
    // The program has no console of its own (it is a windowed program): it writes to the one it
    // was started from. A Windows console shows accented letters right only when given UTF-16;
    // a file or a pipe gets UTF-8.
    const DWORD quelle = flux == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    HANDLE sortie = GetStdHandle(quelle);
    if ((sortie == nullptr || sortie == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS))
        sortie = GetStdHandle(quelle);
    if (sortie != nullptr && sortie != INVALID_HANDLE_VALUE) {
        DWORD mode = 0;
        DWORD ecrits = 0;
        if (GetConsoleMode(sortie, &mode)) {
            WriteConsoleW(sortie, texte.utf16(), static_cast<DWORD>(texte.size()), &ecrits, nullptr);
        } else {
            const QByteArray octets = texte.toUtf8();
            WriteFile(sortie, octets.constData(), static_cast<DWORD>(octets.size()), &ecrits, nullptr);
        }
        return;
    }
#endif
    const QByteArray octets = texte.toLocal8Bit();
    std::fwrite(octets.constData(), 1, static_cast<std::size_t>(octets.size()), flux);
}

// Help, version, errors and the race checker: answered on the terminal, without a window
// (and without a display). Returns the exit code.
int repondre_au_terminal(int argc, char* argv[], const QStringList& arguments, const LigneDeCommande& ligne) {
    const QCoreApplication application(argc, argv);
    QTranslator traduction;
    parler_francais(traduction);
    switch (ligne.mode) {
    case LigneDeCommande::Aide:
        // Read again now that the application knows its name and speaks French.
        ecrire(stdout, analyser_ligne_de_commande(arguments).texte);
        return 0;
    case LigneDeCommande::Version:
        ecrire(stdout, ligne.texte);
        return 0;
    case LigneDeCommande::Verification: {
        const RapportVerification rapport = verifier_course(ligne.course);
        ecrire(stdout, rapport.texte());
        return rapport.course_possible() ? 0 : 1;
    }
    case LigneDeCommande::Erreur:
    case LigneDeCommande::Fenetres:
        break;
    }
    ecrire(stderr, ligne.texte);
    return 2;
}

} // namespace

// Trelvane: creates the race session and the ten windows in order, shows the race window (with the race given on
// the command line chosen) and runs the message loop until the race window is closed.
int main(int argc, char* argv[]) {
    const QStringList arguments = arguments_programme(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Trelvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRELVANE_VERSION));
    // Read before any application object exists: the terminal modes need no display.
    const LigneDeCommande ligne = analyser_ligne_de_commande(arguments);
    if (ligne.mode != LigneDeCommande::Fenetres)
        return repondre_au_terminal(argc, argv, arguments, ligne);

    QApplication application(argc, argv);
    QTranslator traduction;
    parler_francais(traduction);

    PlateformeQt plateforme;
    // The race being run, and the windows that show it.
    SessionCourse session(plateforme.dossier_donnees());
    auto fenetres = creer_fenetres(plateforme, session);
    montrer_fenetre_course(*fenetres->Fenetre_Sprint, plateforme, ligne);
    return QCoreApplication::exec();
}
