#pragma once

#include <QString>
#include <QStringList>

class Plateforme;
class TFenetre_Sprint;

// The program's command line:
//   trelvane [course.cfg]          the race window, with that race chosen (to be confirmed)
//   trelvane --verifier course.cfg checks a race's files without changing any, prints the report
//   trelvane --help | --version
struct LigneDeCommande {
    enum Mode { Fenetres, Aide, Version, Verification, Erreur };
    Mode mode = Fenetres;
    // The race configuration file given (Fenetres, Verification), or empty.
    QString course;
    // The help text (Aide), the version line (Version) or what is wrong (Erreur).
    QString texte;
};

// Reads the arguments (the program's name first, as in argv). Needs no application object:
// help, version and errors are answered before any window (or display) exists.
LigneDeCommande analyser_ligne_de_commande(const QStringList& arguments);

// Shows the race window; a race given on the command line (Fenetres mode) is then chosen as
// "Lancement" and its file chooser would choose it, once the message loop runs: the loading
// panel shows its name for the operator to confirm, or the error box says what is wrong (for a
// file that does not exist, message_course_introuvable).
void montrer_fenetre_course(TFenetre_Sprint& course, Plateforme& plateforme, const LigneDeCommande& ligne);

// What the error box says of a race file named on the command line that does not exist: the
// file with its full path (a name given relative to the folder the program was started from
// made absolute), and what to do.
QString message_course_introuvable(const QString& chemin);
