#pragma once

#include <QFileDevice>
#include <QString>

// What the program was doing with a file when the system refused.
enum class AccesFichier { lecture, ecriture };

// The systems whose error numbers message_erreur_fichier knows: errno's, and those of Windows's
// GetLastError() (Qt's file calls there are the system's own, and leave errno alone). A build
// reads its own system's numbers; the other's serve the tests.
enum class SystemeErreurs { posix, windows };
#ifdef Q_OS_WIN
inline constexpr SystemeErreurs SYSTEME_ERREURS = SystemeErreurs::windows;
#else
inline constexpr SystemeErreurs SYSTEME_ERREURS = SystemeErreurs::posix;
#endif
// The number of this thread's last system failure; and its reset, before the call to watch.
int erreur_systeme();
void effacer_erreur_systeme();

// The operator's message for a failure of the system on the file `chemin`: "Fichier
// introuvable" for reading a file that does not exist; otherwise a French sentence that names
// the file by its native path, says in words what happened and what to do: "Le fichier « … »
// ne peut pas être enregistré (or lu) : <what happened>. <what to do>, puis recommencez."
// Every failure a read or a write can meet has its words: access refused, a folder where a
// file is expected, a folder that does not exist, disk full, read-only disk, a disk or USB
// stick that no longer answers (input/output error) or that was unplugged, a file grown to
// the largest size allowed, too many open files, memory exhausted, a name too long, a network
// share gone, a file in use, a loop of symbolic links, an interrupted call, a file closed
// under the program, a name or operation the file system refuses. A number the program has no
// words for is said to be a refusal without a known reason, the number given last as
// "(code système N)". `numero` is the system's error number (erreur_systeme()) when the failed
// call set one, 0 otherwise, read as `systeme`'s; `erreur` is Qt's kind of failure. The file system is looked at too, where
// neither says enough.
QString message_erreur_fichier(const QString& chemin, AccesFichier acces, int numero,
                               QFileDevice::FileError erreur = QFileDevice::UnspecifiedError,
                               SystemeErreurs systeme = SYSTEME_ERREURS);
