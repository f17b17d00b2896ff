#include "texte.h"

#include "erreurs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// Qt built without ICU knows Windows-1252 by no name: the system's own code page serves.
constexpr UINT page_windows1252 = 1252;

// The code page 1252 bytes of `texte`. `perdu` is set when a character has no byte there: the
// system then puts its default character, and never a look-alike ("Ł" is not written "L").
QByteArray octets_page_1252(QStringView texte, bool& perdu) {
    perdu = false;
    if (texte.isEmpty())
        return {};
    const auto unites = reinterpret_cast<const wchar_t*>(texte.utf16());
    const int n = int(texte.size());
    BOOL defaut = FALSE;
    const int taille = WideCharToMultiByte(page_windows1252, WC_NO_BEST_FIT_CHARS, unites, n, nullptr, 0, nullptr,
                                           &defaut);
    QByteArray octets(taille, Qt::Uninitialized);
    defaut = FALSE;
    const int ecrits = taille > 0 ? WideCharToMultiByte(page_windows1252, WC_NO_BEST_FIT_CHARS, unites, n,
                                                        octets.data(), taille, nullptr, &defaut)
                                  : 0;
    // One byte per character, none of them the default one.
    perdu = defaut != FALSE || ecrits != n;
    return octets;
}

// The text of code page 1252 bytes: each of the 256 values has a character there.
QString texte_page_1252(QByteArrayView octets) {
    if (octets.isEmpty())
        return {};
    const int n = int(octets.size());
    QString texte(n, Qt::Uninitialized);
    const int ecrits = MultiByteToWideChar(page_windows1252, 0, octets.data(), n,
                                           reinterpret_cast<wchar_t*>(texte.data()), n);
    texte.truncate(ecrits);
    return texte;
}
#else
const char* const nom_encodage = "windows-1252";
#endif
const QByteArray fin_de_ligne = QByteArrayLiteral("\r\n");
const QByteArray marque_utf8 = QByteArrayLiteral("\xEF\xBB\xBF");

// ---------------------------------------------------------------------------------------
// Characters

bool ascii(QByteArrayView octets) {
    return std::all_of(octets.begin(), octets.end(), [](char o) { return uchar(o) < 0x80; });
}

// The characters of the bytes 0x80 to 0x9F, the only bytes whose Windows-1252 character is
// not the code point of the same number (0xA0 to 0xFF are Latin-1), as the converter has them.
const std::array<char16_t, 32>& caracteres_80_9f() {
    static const std::array<char16_t, 32> table = [] {
        QByteArray octets;
        for (int o = 0x80; o <= 0x9F; ++o)
            octets += char(o);
        const QString texte = decoder_windows1252(octets);
        std::array<char16_t, 32> t{};
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = texte.at(qsizetype(i)).unicode();
        return t;
    }();
    return table;
}

// Where the first character of two bytes or more of valid UTF-8 starts in `octets`, and how
// many bytes it takes; {-1, 0} when there is none. A file whose non-ASCII bytes hold no such
// character is not valid UTF-8, so it is read as Windows-1252.
std::pair<qsizetype, int> premier_caractere_utf8(QByteArrayView octets) {
    const qsizetype n = octets.size();
    for (qsizetype i = 0; i < n; ++i) {
        const uchar tete = uchar(octets[i]);
        const int longueur = tete >= 0xC2 && tete <= 0xDF ? 2
            : tete >= 0xE0 && tete <= 0xEF                ? 3
            : tete >= 0xF0 && tete <= 0xF4                ? 4
                                                          : 0;
        if (longueur == 0 || i + longueur > n)
            continue;
        bool suite = true;
        for (int k = 1; k < longueur && suite; ++k)
            suite = (uchar(octets[i + k]) & 0xC0) == 0x80;
        if (!suite)
            continue;
        // The finer rules (no overlong form, no surrogate, nothing past U+10FFFF) are those of
        // the decoder that decides how a file is read.
        QStringDecoder decodeur(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        decodeur.decode(octets.sliced(i, longueur));
        if (!decodeur.hasError())
            return {i, longueur};
    }
    return {-1, 0};
}

QString defaut_controle(char16_t c) {
    return QStringLiteral("contient un caractère de contrôle (0x%1), qui n'est pas du texte : le fichier est "
                          "abîmé ou n'est pas un fichier texte ; enregistrez-le en texte CSV, puis recommencez")
        .arg(QString::number(c, 16).toUpper().rightJustified(2, QLatin1Char('0')));
}

// ---------------------------------------------------------------------------------------
// System errors

// The system's number for a file the program no longer holds open.
#ifdef Q_OS_WIN
constexpr int ERREUR_FICHIER_FERME = ERROR_INVALID_HANDLE;
#else
constexpr int ERREUR_FICHIER_FERME = EBADF;
#endif

// Windows refuses to open a file that another program holds open without sharing it (the
// entrants file open in a spreadsheet, an antivirus scanning a file just written), often for a
// moment only. After such a refusal, at try `essai`, waits a little and says to try again, for
// half a second in all; false for any other failure, or once the time is spent (the refusal is
// then reported: the file is named, and the program that holds it is to be closed).
bool attendre_le_partage(int numero, int essai) {
#ifdef Q_OS_WIN
    constexpr int essais = 6;
    if ((numero != ERROR_SHARING_VIOLATION && numero != ERROR_LOCK_VIOLATION) || essai >= essais)
        return false;
    QThread::msleep(100);
    return true;
#else
    Q_UNUSED(numero);
    Q_UNUSED(essai);
    return false;
#endif
}

// Why the new content could not replace the file `chemin` (the system said `numero`). Windows
// answers "access denied" to the replacement of a file that another program holds open without
// sharing it: that is told apart by opening the file, which then meets the sharing violation.
int refus_du_remplacement([[maybe_unused]] const QString& chemin, int numero) {
#ifdef Q_OS_WIN
    if (numero != ERROR_ACCESS_DENIED)
        return numero;
    const HANDLE essai = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(chemin).utf16()),
                                     GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (essai != INVALID_HANDLE_VALUE) {
        CloseHandle(essai);
        return numero;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION ? static_cast<int>(ERROR_SHARING_VIOLATION) : numero;
#else
    return numero;
#endif
}

// Pushes what the system holds for the open descriptor `descripteur` to the disk.
// Returns 0, or the error number of the failure.
int synchroniser(int descripteur) {
#ifdef Q_OS_WIN
    const auto poignee = reinterpret_cast<HANDLE>(_get_osfhandle(descripteur));
    if (poignee == INVALID_HANDLE_VALUE)
        return ERROR_INVALID_HANDLE;
    return FlushFileBuffers(poignee) ? 0 : static_cast<int>(GetLastError());
#elif defined(Q_OS_LINUX)
    return ::fdatasync(descripteur) == 0 ? 0 : errno;
#else
    return ::fsync(descripteur) == 0 ? 0 : errno;
#endif
}

// After a rename, the directory entry itself must reach the disk for the new file to survive
// a power cut. Best effort: some file systems cannot sync a directory, and the file content
// is already safe at this point.
void synchroniser_repertoire([[maybe_unused]] const QString& chemin_fichier) {
#ifndef Q_OS_WIN
    const QByteArray repertoire = QFile::encodeName(QFileInfo(chemin_fichier).absolutePath());
    const int descripteur = ::open(repertoire.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descripteur < 0)
        return;
    ::fsync(descripteur);
    ::close(descripteur);
#endif
}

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

// ---------------------------------------------------------------------------------------
// Writing

// The old content stays intact until the new one is complete and synced to disk.
namespace {

// One try at putting `contenu` in place of the file of `fichier`: true once it is there;
// otherwise false, with the system's number of the failure in `numero`.
bool essayer_reecriture(QSaveFile& fichier, const QByteArray& contenu, int& numero) {
    effacer_erreur_systeme();
    if (!fichier.open(QIODevice::WriteOnly)) {
        numero = erreur_systeme();
        return false;
    }
    effacer_erreur_systeme();
    if (fichier.write(contenu) != contenu.size() || !fichier.flush()) {
        numero = erreur_systeme();
        return false;
    }
    // commit() syncs the temporary file too but ignores a failure of the sync; syncing here
    // first lets such a failure stop the rewrite while the old file is still in place.
    if (numero = synchroniser(fichier.handle()); numero != 0)
        return false;
    effacer_erreur_systeme();
    if (!fichier.commit()) {
        numero = refus_du_remplacement(fichier.fileName(), erreur_systeme());
        return false;
    }
    synchroniser_repertoire(fichier.fileName());
    return true;
}

// Opens `fichier` in `mode`, waiting a moment while another program holds it (see
// attendre_le_partage): true once open; otherwise false, with the system's number of the
// failure in `numero`.
bool ouvrir_en_attendant(QFile& fichier, QIODevice::OpenMode mode, int& numero) {
    for (int essai = 1;; ++essai) {
        effacer_erreur_systeme();
        if (fichier.open(mode))
            return true;
        numero = erreur_systeme();
        if (!attendre_le_partage(numero, essai))
            return false;
    }
}

} // namespace

void reecrire_octets(const QString& chemin, const QByteArray& contenu) {
    for (int essai = 1;; ++essai) {
        // Until commit() renames it over the target, the new content lives in a temporary file
        // beside it; leaving this scope without a commit removes that temporary file.
        QSaveFile fichier(chemin);
        int numero = 0;
        if (essayer_reecriture(fichier, contenu, numero))
            return;
        if (!attendre_le_partage(numero, essai))
            throw ErreurFichier(message_erreur_fichier(chemin, AccesFichier::ecriture, numero, fichier.error()));
    }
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

QByteArray lire_octets(const QString& chemin) {
    QFile fichier(chemin);
    if (int numero = 0; !ouvrir_en_attendant(fichier, QIODevice::ReadOnly, numero))
        throw ErreurOuverture(message_erreur_fichier(chemin, AccesFichier::lecture, numero, fichier.error()));
    effacer_erreur_systeme();
    const QByteArray contenu = fichier.readAll();
    if (fichier.error() != QFileDevice::NoError) {
        const int numero = erreur_systeme();
        throw ErreurFichier(message_erreur_fichier(chemin, AccesFichier::lecture, numero, fichier.error()));
    }
    return contenu;
}

int octet_windows1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    const std::array<char16_t, 32>& table = caracteres_80_9f();
    const auto it = std::find(table.begin(), table.end(), c);
    return it == table.end() ? -1 : 0x80 + int(it - table.begin());
}

QByteArray encoder_windows1252(const QString& texte) {
    // ASCII is the same in Windows-1252: the common case (bibs, times) needs no converter.
    const auto en_ascii = [](QChar c) { return c.unicode() < 0x80; };
    if (std::all_of(texte.cbegin(), texte.cend(), en_ascii))
        return texte.toLatin1();
    // The converter substitutes a replacement byte for what it cannot encode and reports it;
    // such a byte must never reach a race file. Bytes that form a UTF-8 character would make
    // the file read back as UTF-8 once they are its only non-ASCII bytes.
#ifdef Q_OS_WIN
    bool perdu = false;
    const QByteArray octets = octets_page_1252(texte, perdu);
#else
    QStringEncoder encodeur(nom_encodage);
    const QByteArray octets = encodeur.encode(texte);
    const bool perdu = encodeur.hasError();
#endif
    if (perdu || premier_caractere_utf8(octets).first >= 0)
        throw ErreurEncodage(texte);
    return octets;
}

QString decoder_windows1252(const QByteArray& octets) {
    // Every one of the 256 byte values decodes (the five unassigned ones to the matching C1
    // control characters), so decoding then encoding gives the same bytes back.
#ifdef Q_OS_WIN
    return texte_page_1252(octets);
#else
    QStringDecoder decodeur(nom_encodage);
    return decodeur.decode(octets);
#endif
}

QString decoder_fichier(const QByteArray& octets, const QString& nom_fichier) {
    // The UTF-16 mark is also "ÿþ" in Windows-1252, a text the program may write: the file is
    // taken for UTF-16 when it holds zero bytes too, as UTF-16 text does (and as no text file
    // that the program could read does).
    const bool marque_utf16 = octets.startsWith("\xFF\xFE") || octets.startsWith("\xFE\xFF");
    if (marque_utf16 && octets.contains('\0'))
        throw ErreurFormat(QStringLiteral("Fichier « %1 » : il est enregistré en Unicode UTF-16, qu'un fichier de "
                                          "course ne peut pas être. Enregistrez-le en texte CSV (UTF-8 ou "
                                          "Windows-1252), puis recommencez.")
                               .arg(nom_fichier));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    if (octets.startsWith(marque_utf8)) {
        const QString texte = utf8.decode(QByteArrayView(octets).sliced(marque_utf8.size()));
        if (!utf8.hasError())
            return texte;
        // The decoder put U+FFFD in place of the bytes that are not UTF-8: name their line.
        const QStringList lignes = decouper_lignes(texte);
        for (qsizetype i = 0; i < lignes.size(); ++i)
            if (lignes.at(i).contains(QChar(0xFFFD)))
                throw erreur_de_ligne(nom_fichier, int(i + 1), lignes.at(i),
                                      QStringLiteral("contient des octets qui ne sont pas de l'UTF-8, alors que le "
                                                     "fichier commence par la marque de l'UTF-8 : enregistrez-le à "
                                                     "nouveau en UTF-8, puis recommencez"));
    }
    if (ascii(octets))
        return QString::fromLatin1(octets);
    const QString texte = utf8.decode(octets);
    return utf8.hasError() ? decoder_windows1252(octets) : texte;
}

QString defaut_caracteres(const QString& ligne) {
    bool que_de_l_ascii = true;
    for (const QChar c : ligne) {
        if (caractere_de_controle(c.unicode()))
            return defaut_controle(c.unicode());
        que_de_l_ascii = que_de_l_ascii && c.unicode() < 0x80;
    }
    if (que_de_l_ascii)
        return {};
    // The line's Windows-1252 bytes, one per character.
    QByteArray octets(ligne.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < ligne.size(); ++i) {
        const int octet = octet_windows1252(ligne.at(i).unicode());
        if (octet < 0) {
            // A character beyond the 16-bit range takes two units: quote it whole.
            const bool paire = ligne.at(i).isHighSurrogate() && i + 1 < ligne.size() && ligne.at(i + 1).isLowSurrogate();
            return QStringLiteral("contient le caractère « %1 », qu'un fichier de course (Windows-1252) ne peut "
                                  "pas enregistrer : remplacez-le, puis recommencez")
                .arg(ligne.mid(i, paire ? 2 : 1));
        }
        octets[i] = char(octet);
    }
    const auto [debut, longueur] = premier_caractere_utf8(octets);
    if (debut >= 0)
        return QStringLiteral("contient « %1 », que le programme relirait comme « %2 » après avoir réécrit le "
                              "fichier : séparez ces caractères ou remplacez-en un, puis recommencez")
            .arg(ligne.mid(debut, longueur), QString::fromUtf8(octets.mid(debut, longueur)));
    return {};
}

void verifier_caracteres(const QString& nom_fichier, const QStringList& lignes) {
    for (qsizetype i = 0; i < lignes.size(); ++i)
        if (const QString defaut = defaut_caracteres(lignes.at(i)); !defaut.isEmpty())
            throw erreur_de_ligne(nom_fichier, int(i + 1), lignes.at(i), defaut);
}

QString pluriel(qsizetype n, const QString& singulier, const QString& pluriel) {
    return QString::number(n) + QLatin1Char(' ') + (n > 1 ? pluriel : singulier);
}

QStringList decouper_lignes(const QString& contenu) {
    QStringList lignes;
    const qsizetype n = contenu.size();
    qsizetype debut = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = contenu.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lignes.append(contenu.mid(debut, i - debut));
        // CR LF is one line end.
        if (c == QLatin1Char('\r') && i + 1 < n && contenu.at(i + 1) == QLatin1Char('\n'))
            ++i;
        debut = i + 1;
    }
    // A last line without a line end.
    if (debut < n)
        lignes.append(contenu.mid(debut));
    return lignes;
}

bool ligne_blanche(const QString& ligne) {
    for (QChar c : ligne)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

LignesFichier lire_lignes_brutes(const QString& chemin, const QString& nom) {
    LignesFichier fichier;
    fichier.nom = nom.isEmpty() ? QFileInfo(chemin).fileName() : nom;
    const QString texte = decoder_fichier(lire_octets(chemin), fichier.nom);
    fichier.lignes = decouper_lignes(texte);
    fichier.fin_de_ligne_finale =
        texte.isEmpty() || texte.endsWith(QLatin1Char('\n')) || texte.endsWith(QLatin1Char('\r'));
    return fichier;
}

QStringList lire_lignes(const QString& chemin, const QString& nom) {
    LignesFichier fichier = lire_lignes_brutes(chemin, nom);
    verifier_caracteres(fichier.nom, fichier.lignes);
    return std::move(fichier.lignes);
}

void reecrire_fichier(const QString& chemin, const QStringList& lignes) {
    // Encode everything first, in one go: a text the file cannot hold stops the rewrite before
    // the old file is touched in any way, and the message names the line that holds it.
    QString texte = lignes.join(QLatin1String("\r\n"));
    if (!lignes.isEmpty())
        texte += QLatin1String("\r\n");
    QByteArray contenu;
    try {
        contenu = encoder_windows1252(texte);
    } catch (const ErreurEncodage&) {
        for (const QString& ligne : lignes)
            encoder_windows1252(ligne);
        throw;
    }
    reecrire_octets(chemin, contenu);
}

void copier_fichier(const QString& source, const QString& destination) {
    reecrire_octets(destination, lire_octets(source));
}

struct FichierAjout::Impl {
    QFile fichier;

    void ouvrir(const QString& chemin, QIODevice::OpenMode mode) {
        fichier.setFileName(chemin);
        // Unbuffered: a line goes straight to the system in ajouter_ligne, and a line whose
        // write failed cannot linger in a buffer and reach the file later.
        if (int numero = 0; !ouvrir_en_attendant(fichier, mode | QIODevice::Unbuffered, numero))
            throw echec(numero);
    }

    ErreurFichier echec(int numero) const {
        return ErreurFichier(message_erreur_fichier(fichier.fileName(), AccesFichier::ecriture, numero, fichier.error()));
    }
};

FichierAjout::FichierAjout() : impl_(std::make_unique<Impl>()) {}

FichierAjout::~FichierAjout() {
    // Every line is already on disk; a failure of the final close has nobody to report to.
    impl_->fichier.close();
}

void FichierAjout::creer(const QString& chemin) {
    fermer();
    impl_->ouvrir(chemin, QIODevice::WriteOnly | QIODevice::Truncate);
}

void FichierAjout::ouvrir_en_ajout(const QString& chemin) {
    fermer();
    impl_->ouvrir(chemin, QIODevice::WriteOnly | QIODevice::Append);
}

void FichierAjout::ajouter_ligne(const QString& ligne) {
    QFile& fichier = impl_->fichier;
    const QByteArray octets = encoder_windows1252(ligne) + fin_de_ligne;
    if (!fichier.isOpen())
        throw impl_->echec(ERREUR_FICHIER_FERME);
    // One write for the line and its end, so that a line is never left without its CR LF
    // by this program; then out of the system's cache onto the disk.
    effacer_erreur_systeme();
    if (fichier.write(octets) != octets.size() || !fichier.flush())
        throw impl_->echec(erreur_systeme());
    if (const int numero = synchroniser(fichier.handle()); numero != 0)
        throw impl_->echec(numero);
}

void FichierAjout::fermer() {
    QFile& fichier = impl_->fichier;
    if (!fichier.isOpen())
        return;
    // close() flushes, and leaves an error set only when that flush or the close failed.
    effacer_erreur_systeme();
    fichier.close();
    if (fichier.error() != QFileDevice::NoError)
        throw impl_->echec(erreur_systeme());
}

bool FichierAjout::ouvert() const {
    return impl_->fichier.isOpen();
}

QString FichierAjout::chemin() const {
    return impl_->fichier.fileName();
}
