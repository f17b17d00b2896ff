#include "erreurs_systeme.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// What went wrong, as the operator needs to know it: each cause has its own words in
// message_erreur_fichier.
enum class Cause {
    introuvable,
    dossier_absent,
    dossier,
    acces_refuse,
    disque_plein,
    lecture_seule,
    // The device no longer answers (a failing disk, a USB stick pulled out while in use).
    entree_sortie,
    // The device itself is gone from the system.
    peripherique_absent,
    trop_grand,
    trop_de_fichiers,
    memoire,
    nom_trop_long,
    // A network share that went away under an open file.
    partage_perdu,
    occupe,
    boucle_de_liens,
    // The system gave up before the end; the same call may well work again.
    interrompu,
    // The program's handle on the file is no longer valid.
    ferme,
    // The file system refuses the name or the operation (a USB stick formatted FAT refuses
    // some characters in a name, for instance).
    refuse_par_le_disque,
    autre,
};

// The cause an errno number gives, if it gives one.
std::optional<Cause> cause_posix(int numero, bool lecture) {
    switch (numero) {
    case ENOENT:
    case ENOTDIR:
        return lecture ? Cause::introuvable : Cause::dossier_absent;
    case EISDIR:
        return Cause::dossier;
    case EACCES:
    case EPERM:
        return Cause::acces_refuse;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return lecture ? Cause::autre : Cause::disque_plein;
    case EROFS:
        return lecture ? Cause::autre : Cause::lecture_seule;
    case EIO:
#ifdef EREMOTEIO
    case EREMOTEIO:
#endif
        return Cause::entree_sortie;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
        return Cause::peripherique_absent;
    case EFBIG:
#ifdef EOVERFLOW
    case EOVERFLOW:
#endif
        return Cause::trop_grand;
    case EMFILE:
    case ENFILE:
        return Cause::trop_de_fichiers;
    case ENOMEM:
        return Cause::memoire;
    case ENAMETOOLONG:
        return Cause::nom_trop_long;
#ifdef ESTALE
    case ESTALE:
#endif
#ifdef ENOTCONN
    case ENOTCONN:
#endif
#ifdef ENETDOWN
    case ENETDOWN:
#endif
#ifdef ENETUNREACH
    case ENETUNREACH:
#endif
#ifdef EHOSTDOWN
    case EHOSTDOWN:
#endif
#ifdef EHOSTUNREACH
    case EHOSTUNREACH:
#endif
#ifdef ECONNRESET
    case ECONNRESET:
#endif
#ifdef ECONNABORTED
    case ECONNABORTED:
#endif
#ifdef ETIMEDOUT
    case ETIMEDOUT:
#endif
#ifdef ENOLINK
    case ENOLINK:
#endif
        return Cause::partage_perdu;
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return Cause::occupe;
#ifdef ELOOP
    case ELOOP:
        return Cause::boucle_de_liens;
#endif
    case EINTR:
    case EAGAIN:
#if defined(EWOULDBLOCK) && EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
        return Cause::interrompu;
    case EBADF:
        return Cause::ferme;
    case EINVAL:
#ifdef ENOTSUP
    case ENOTSUP:
#endif
#if defined(EOPNOTSUPP) && EOPNOTSUPP != ENOTSUP
    case EOPNOTSUPP:
#endif
        return Cause::refuse_par_le_disque;
    default:
        break;
    }
    return std::nullopt;
}

// The cause a number of Windows's GetLastError() gives, if it gives one (the numbers of
// winerror.h, written out so that every build knows them).
std::optional<Cause> cause_windows(int numero, bool lecture) {
    switch (numero) {
    case 2:    // ERROR_FILE_NOT_FOUND
    case 3:    // ERROR_PATH_NOT_FOUND
    case 161:  // ERROR_BAD_PATHNAME
        return lecture ? Cause::introuvable : Cause::dossier_absent;
    case 5:    // ERROR_ACCESS_DENIED
    case 1920: // ERROR_CANT_ACCESS_FILE
        return Cause::acces_refuse;
    case 32:   // ERROR_SHARING_VIOLATION: another program opened it without sharing
    case 33:   // ERROR_LOCK_VIOLATION
    case 170:  // ERROR_BUSY
        return Cause::occupe;
    case 39:   // ERROR_HANDLE_DISK_FULL
    case 112:  // ERROR_DISK_FULL
    case 1295: // ERROR_DISK_QUOTA_EXCEEDED
        return lecture ? Cause::autre : Cause::disque_plein;
    case 19:   // ERROR_WRITE_PROTECT
        return lecture ? Cause::autre : Cause::lecture_seule;
    case 23:   // ERROR_CRC
    case 25:   // ERROR_SEEK
    case 29:   // ERROR_WRITE_FAULT
    case 30:   // ERROR_READ_FAULT
    case 31:   // ERROR_GEN_FAILURE
    case 1117: // ERROR_IO_DEVICE
        return Cause::entree_sortie;
    case 15:   // ERROR_INVALID_DRIVE
    case 21:   // ERROR_NOT_READY: the drive of a USB stick pulled out
    case 55:   // ERROR_DEV_NOT_EXIST
    case 1112: // ERROR_NO_MEDIA_IN_DRIVE
    case 1167: // ERROR_DEVICE_NOT_CONNECTED
        return Cause::peripherique_absent;
    case 223:  // ERROR_FILE_TOO_LARGE
        return Cause::trop_grand;
    case 4:    // ERROR_TOO_MANY_OPEN_FILES
        return Cause::trop_de_fichiers;
    case 8:    // ERROR_NOT_ENOUGH_MEMORY
    case 14:   // ERROR_OUTOFMEMORY
        return Cause::memoire;
    case 111:  // ERROR_BUFFER_OVERFLOW
    case 206:  // ERROR_FILENAME_EXCED_RANGE
        return Cause::nom_trop_long;
    case 51:   // ERROR_REM_NOT_LIST
    case 53:   // ERROR_BAD_NETPATH
    case 59:   // ERROR_UNEXP_NET_ERR
    case 64:   // ERROR_NETNAME_DELETED
    case 67:   // ERROR_BAD_NET_NAME
    case 1231: // ERROR_NETWORK_UNREACHABLE
    case 1222: // ERROR_NO_NETWORK
        return Cause::partage_perdu;
    case 1921: // ERROR_CANT_RESOLVE_FILENAME
        return Cause::boucle_de_liens;
    case 995:  // ERROR_OPERATION_ABORTED
        return Cause::interrompu;
    case 6:    // ERROR_INVALID_HANDLE
        return Cause::ferme;
    case 123:  // ERROR_INVALID_NAME
    case 50:   // ERROR_NOT_SUPPORTED
    case 87:   // ERROR_INVALID_PARAMETER
        return Cause::refuse_par_le_disque;
    default:
        return std::nullopt;
    }
}

Cause cause_erreur(const QString& chemin, AccesFichier acces, int numero, QFileDevice::FileError erreur,
                   SystemeErreurs systeme) {
    const bool lecture = acces == AccesFichier::lecture;
    const QFileInfo info(chemin);
    if (const std::optional<Cause> cause = systeme == SystemeErreurs::windows ? cause_windows(numero, lecture)
                                                                             : cause_posix(numero, lecture)) {
        // Windows refuses a folder opened as a file with the number of a refused access.
        if (*cause == Cause::acces_refuse && info.isDir())
            return Cause::dossier;
        return *cause;
    }
    // Qt does not always leave the system's number behind (a folder is refused before any
    // system call): the file system says the rest.
    if (info.isDir())
        return Cause::dossier;
    if (lecture && !info.exists())
        return Cause::introuvable;
    if (!lecture && !info.absoluteDir().exists())
        return Cause::dossier_absent;
    if (erreur == QFileDevice::PermissionsError)
        return Cause::acces_refuse;
    if (!lecture && numero == 0 && erreur == QFileDevice::ResourceError)
        return Cause::disque_plein;
    return Cause::autre;
}

// The two halves of a message: what happened, and what the operator can do about it (each
// completed by ", puis recommencez").
struct Explication {
    QString cause;
    QString conseil;
};

Explication expliquer(Cause cause, bool lecture) {
    switch (cause) {
    case Cause::dossier_absent:
        return {QStringLiteral("son dossier n'existe pas"),
                QStringLiteral("Vérifiez le répertoire de travail de la course")};
    case Cause::dossier:
        return {QStringLiteral("un dossier porte ce nom"), QStringLiteral("Renommez ou déplacez ce dossier")};
    case Cause::acces_refuse:
        return lecture ? Explication{QStringLiteral("l'accès en est refusé"),
                                     QStringLiteral("Donnez à votre compte le droit de le lire, ou fermez le "
                                                    "programme qui le bloque")}
                       : Explication{QStringLiteral("l'accès au fichier ou à son dossier est refusé"),
                                     QStringLiteral("Donnez à votre compte le droit d'y écrire, ou fermez le "
                                                    "programme qui le bloque")};
    case Cause::disque_plein:
        return {QStringLiteral("le disque est plein"), QStringLiteral("Libérez de la place sur ce disque")};
    case Cause::lecture_seule:
        return {QStringLiteral("le disque ou le dossier est en lecture seule"),
                QStringLiteral("Choisissez un répertoire de travail où l'on peut écrire")};
    case Cause::entree_sortie:
        return {QStringLiteral("le disque ou la clé USB qui le porte ne répond plus (erreur d'entrée-sortie) ; "
                               "il est peut-être défaillant, ou il a été retiré"),
                QStringLiteral("Vérifiez ce disque ou rebranchez cette clé")};
    case Cause::peripherique_absent:
        return {QStringLiteral("le disque ou la clé USB qui le porte n'est plus branché sur l'ordinateur"),
                QStringLiteral("Rebranchez ce disque ou cette clé")};
    case Cause::trop_grand:
        return lecture ? Explication{QStringLiteral("il est trop grand pour que le système le lise"),
                                     QStringLiteral("Vérifiez que c'est bien le fichier attendu")}
                       : Explication{QStringLiteral("il a atteint la plus grande taille que le disque ou le "
                                                    "système permet"),
                                     QStringLiteral("Choisissez un répertoire de travail sur un autre disque")};
    case Cause::trop_de_fichiers:
        return {QStringLiteral("trop de fichiers sont ouverts sur cet ordinateur"),
                QStringLiteral("Fermez d'autres programmes")};
    case Cause::memoire:
        return {QStringLiteral("la mémoire de l'ordinateur est épuisée"), QStringLiteral("Fermez d'autres programmes")};
    case Cause::nom_trop_long:
        return {QStringLiteral("son nom ou son chemin est trop long pour le système"),
                QStringLiteral("Choisissez un répertoire de travail plus proche de la racine du disque, ou un "
                               "nom plus court")};
    case Cause::partage_perdu:
        return {QStringLiteral("le dossier partagé en réseau qui le porte n'est plus accessible"),
                QStringLiteral("Vérifiez la connexion au réseau et au dossier partagé")};
    case Cause::occupe:
        return {QStringLiteral("il est utilisé par un autre programme"), QStringLiteral("Fermez ce programme")};
    case Cause::boucle_de_liens:
        return {QStringLiteral("son chemin passe par des liens symboliques qui tournent en rond"),
                QStringLiteral("Corrigez ces liens ou choisissez un autre répertoire de travail")};
    case Cause::interrompu:
        return {QStringLiteral("le système a interrompu l'opération avant la fin"),
                QStringLiteral("Attendez un instant")};
    case Cause::ferme:
        return {QStringLiteral("le fichier n'est plus ouvert pour le programme ; le disque ou la clé qui le "
                               "porte a peut-être été retiré"),
                QStringLiteral("Vérifiez ce disque ou rebranchez cette clé")};
    case Cause::refuse_par_le_disque:
        return {QStringLiteral("le disque qui le porte refuse ce nom ou cette opération (une clé USB refuse "
                               "par exemple certains caractères dans un nom)"),
                QStringLiteral("Choisissez un répertoire de travail sur un autre disque")};
    case Cause::autre:
        return {QStringLiteral("le système l'a refusé sans donner de raison que le programme connaisse"),
                QStringLiteral("Vérifiez le disque ou la clé qui le porte")};
    case Cause::introuvable:
        break;
    }
    return {};
}

} // namespace

int erreur_systeme() {
#ifdef Q_OS_WIN
    return static_cast<int>(GetLastError());
#else
    return errno;
#endif
}

void effacer_erreur_systeme() {
#ifdef Q_OS_WIN
    SetLastError(0);
#else
    errno = 0;
#endif
}

QString message_erreur_fichier(const QString& chemin, AccesFichier acces, int numero, QFileDevice::FileError erreur,
                               SystemeErreurs systeme) {
    const QString nom = QDir::toNativeSeparators(chemin);
    const bool lecture = acces == AccesFichier::lecture;
    const QString verbe = lecture ? QStringLiteral("lu") : QStringLiteral("enregistré");
    const Cause cause = cause_erreur(chemin, acces, numero, erreur, systeme);
    if (cause == Cause::introuvable)
        return QStringLiteral("Fichier introuvable");
    if (cause == Cause::dossier && lecture)
        return QStringLiteral("« %1 » est un dossier, pas un fichier : indiquez le fichier lui-même, "
                              "puis recommencez.").arg(nom);
    if (cause == Cause::autre && numero == 0)
        // Neither the system nor Qt gave a reason.
        return QStringLiteral("Le fichier « %1 » ne peut pas être %2. Vérifiez le disque ou la clé qui le porte, "
                              "puis recommencez.").arg(nom, verbe);
    const Explication explication = expliquer(cause, lecture);
    // A number the program has no words for is still worth giving to whoever helps the
    // operator, after the sentence.
    const QString code = cause == Cause::autre ? QStringLiteral(" (code système %1)").arg(numero) : QString();
    // One arg() call: a '%' in the path must not be taken for a placeholder.
    return QStringLiteral("Le fichier « %1 » ne peut pas être %2 : %3. %4, puis recommencez.%5")
        .arg(nom, verbe, explication.cause, explication.conseil, code);
}
