#include "fenetres/fenetre_sprint.h"
#include "fenetres/fenetres.h"
#include "noyau/session_course.h"
#include "fenetres/ligne_de_commande.h"
#include "noyau/verification.h"
#include "plateforme/plateforme_qt.h"

#include <QApplication>
#include <QTranslator>

#include <cstdio>

namespace {

void ecrire(std::FILE* flux, const QString& texte) {
    const QByteArray octets = texte.toLocal8Bit();
    std::fwrite(octets.constData(), 1, static_cast<std::size_t>(octets.size()), flux);
    if (!texte.endsWith(QLatin1Char('\n')))
        std::fputc('\n', flux);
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
