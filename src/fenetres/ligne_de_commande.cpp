/*
 * Turns the program's arguments into one LigneDeCommande value and, later, acts on the race it
 * names. The analysis displays nothing and never exits: each outcome, errors included, is a mode
 * with its text, left to the caller. Once the window is shown, the race is opened from the event
 * loop, either through the window's own ouvrir_course or, when the file does not exist, as an
 * error message prepared beforehand.
 */
#include "fenetres/ligne_de_commande.h"

#include "fenetres/fenetre_sprint.h"
#include "plateforme/plateforme_qt.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

LigneDeCommande analyser_ligne_de_commande(const QStringList& arguments) {
    QCommandLineParser analyse;
    analyse.setApplicationDescription(
        QStringLiteral("Trelvane chronomètre les courses de motos disputées en manches : à la ligne, l'opérateur "
                       "tape le dossard de chaque pilote qui la franchit."));
    const QString aide = QStringLiteral("help");
    const QString version = QStringLiteral("version");
    const QCommandLineOption verifier(
        QStringLiteral("verifier"),
        QStringLiteral("Vérifie les fichiers de la course (configuration, planning, engagés) sans en changer "
                       "aucun et liste tous leurs défauts ; code de sortie 0 si la course peut être courue, "
                       "1 sinon."),
        QStringLiteral("course.cfg"));
    ajouter_aide_version(analyse);
    analyse.addOption(verifier);
    analyse.addPositionalArgument(
        QStringLiteral("course.cfg"),
        QStringLiteral("Le fichier de configuration de la course à charger (à confirmer dans la fenêtre)."),
        QStringLiteral("[course.cfg]"));

    LigneDeCommande ligne;
    // parse() only reports success or failure, whereas process() would print its own message and
    // end the program.
    if (!analyse.parse(arguments)) {
        // Said in French whatever the translations installed: --verifier is the only option
        // that takes a value, so a parse error is an unknown option or its missing file.
        ligne.mode = LigneDeCommande::Erreur;
        ligne.texte = options_inconnues(analyse);
        // An unknown option is reported first; the missing file is the message only when there is
        // none.
        if (ligne.texte.isEmpty())
            ligne.texte = QStringLiteral("Il manque le fichier de configuration de la course après --verifier.");
        ligne.texte += QStringLiteral(" (trelvane --help pour l'aide)");
        return ligne;
    }
    // Help is tested before the version and both before the rest, so "--help --verifier a.cfg"
    // gives the help and checks nothing.
    if (analyse.isSet(aide)) {
        ligne.mode = LigneDeCommande::Aide;
        ligne.texte = analyse.helpText();
        return ligne;
    }
    if (analyse.isSet(version)) {
        ligne.mode = LigneDeCommande::Version;
        ligne.texte = QStringLiteral("Trelvane %1").arg(QCoreApplication::applicationVersion());
        return ligne;
    }
    const QStringList positions = analyse.positionalArguments();
    if (analyse.isSet(verifier)) {
        ligne.mode = LigneDeCommande::Verification;
        ligne.course = analyse.value(verifier);
        // The option takes the argument that follows it: in "--verifier a.cfg b.cfg", a.cfg is its
        // value and b.cfg is left as a positional argument, which makes the line an error with no
        // race kept.
        if (!positions.isEmpty()) {
            ligne.mode = LigneDeCommande::Erreur;
            ligne.course.clear();
            ligne.texte = QStringLiteral("Une seule course à la fois : trelvane --verifier course.cfg");
        }
        return ligne;
    }
    if (positions.size() > 1) {
        ligne.mode = LigneDeCommande::Erreur;
        ligne.texte = QStringLiteral("Une seule course à la fois : trelvane [course.cfg] (trelvane --help pour l'aide)");
        return ligne;
    }
    // value(0) is an empty string when the list is empty: the mode stays Fenetres and no race is
    // chosen.
    ligne.course = positions.value(0);
    return ligne;
}

QString message_course_introuvable(const QString& chemin) {
    // absoluteFilePath starts from the current folder and cleanPath then resolves the dots: from
    // /courses/a, "../b.cfg" becomes /courses/b.cfg.
    const QString complet = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(chemin).absoluteFilePath()));
    return QStringLiteral("Fichier introuvable : « %1 ». Vérifiez le nom du fichier, ou lancez Trelvane sans argument "
                          "et choisissez la course par « Lancement Course ».")
        .arg(complet);
}

// The opening waits in a zero-delay timer tied to `course`, so it is dropped if the window is
// destroyed first. The path and the message are copied into it because `ligne` may be gone by
// then; `plateforme` is held by reference and must still exist when it runs.
void montrer_fenetre_course(TFenetre_Sprint& course, Plateforme& plateforme, const LigneDeCommande& ligne) {
    course.show();
    if (ligne.course.isEmpty())
        return;
    // The message is made now, while the folder the program was started from is the current one.
    QTimer::singleShot(0, &course, [&course, &plateforme, chemin = ligne.course,
                                    introuvable = message_course_introuvable(ligne.course)]() {
        // The race's own loading would only say "Fichier introuvable", without the file: the
        // operator who typed the command needs to see which name was read.
        if (!QFileInfo::exists(chemin)) {
            plateforme.erreur(&course, introuvable);
            return;
        }
        course.ouvrir_course(chemin);
    });
}
