// The functions defined here must keep the C library's plain names: fortified builds would
// turn open() into an inline wrapper, and 64-bit file offsets on a 32-bit system would rename
// open() to open64(). Neither may apply to this file, whatever the build asks for.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS

#include "panne_systeme.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/sendfile.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// The fault in force. Constant-initialised, so that it is ready before any constructor of the
// process runs (Qt may open files before main).
struct Etat {
    std::atomic<bool> active{false};
    std::atomic<int> numero{0};
    std::atomic<unsigned> operations{0};
    std::atomic<int> refus{0};
    // The folder, absolute, its symbolic links resolved, without a final '/'. Guarded by the
    // mutex: it may change while another thread is checking a path against it.
    std::mutex verrou;
    char dossier[PATH_MAX] = {};
    std::size_t longueur = 0;
};

constinit Etat etat;

// The address of the C library's own `nom`, the next definition after this executable's.
// Looked up once per function; a race between two first calls only looks it up twice.
#define FONCTION_REELLE(nom)                                                                   \
    ([] {                                                                                      \
        static std::atomic<void*> adresse{nullptr};                                            \
        void* f = adresse.load(std::memory_order_acquire);                                     \
        if (f == nullptr) {                                                                    \
            f = dlsym(RTLD_NEXT, #nom);                                                        \
            /* Without the C library's function nothing can go on: a broken test build. */     \
            if (f == nullptr)                                                                  \
                std::abort();                                                                  \
            adresse.store(f, std::memory_order_release);                                       \
        }                                                                                      \
        return reinterpret_cast<decltype(&nom)>(f);                                            \
    }())

bool en_panne(unsigned operation) {
    return etat.active.load(std::memory_order_acquire) &&
           (etat.operations.load(std::memory_order_relaxed) & operation) != 0;
}

// Is the absolute path `chemin` the folder or under it?
bool sous_le_dossier(const char* chemin) {
    const std::lock_guard<std::mutex> garde(etat.verrou);
    const std::size_t n = etat.longueur;
    // The root folder ("/") is the one kept with its final '/'.
    return n > 0 && std::strncmp(chemin, etat.dossier, n) == 0 &&
           (chemin[n] == '\0' || chemin[n] == '/' || etat.dossier[n - 1] == '/');
}

// The path the system holds for the descriptor `descripteur` (readlink is not one of the
// functions defined here, so this never comes back through them). False when there is none.
bool chemin_du_descripteur(int descripteur, char (&chemin)[PATH_MAX]) {
    char lien[64];
    std::snprintf(lien, sizeof lien, "/proc/self/fd/%d", descripteur);
    const ssize_t n = ::readlink(lien, chemin, sizeof chemin - 1);
    if (n <= 0)
        return false;
    chemin[n] = '\0';
    return true;
}

// Does the fault concern the open file `descripteur`? The standard streams never: the test's
// own output must get through. A deleted file reads "<path> (deleted)", which still starts
// with its folder.
bool descripteur_concerne(int descripteur) {
    if (descripteur <= STDERR_FILENO)
        return false;
    char chemin[PATH_MAX];
    return chemin_du_descripteur(descripteur, chemin) && sous_le_dossier(chemin);
}

// Does the fault concern `chemin`, relative to the folder open as `repertoire` (AT_FDCWD:
// the current folder)? The path is made absolute, then its symbolic links resolved as far as
// it exists (a file about to be created: its folder), to compare it with the folder's.
bool chemin_concerne(int repertoire, const char* chemin) {
    if (chemin == nullptr)
        return false;
    char absolu[2 * PATH_MAX];
    if (chemin[0] == '/') {
        std::snprintf(absolu, sizeof absolu, "%s", chemin);
    } else {
        char base[PATH_MAX];
        if (repertoire == AT_FDCWD) {
            if (::getcwd(base, sizeof base) == nullptr)
                return false;
        } else if (!chemin_du_descripteur(repertoire, base)) {
            return false;
        }
        // An empty name (AT_EMPTY_PATH) is the descriptor itself.
        std::snprintf(absolu, sizeof absolu, chemin[0] == '\0' ? "%s" : "%s/%s", base, chemin);
    }
    char resolu[PATH_MAX];
    if (::realpath(absolu, resolu) != nullptr)
        return sous_le_dossier(resolu);
    char* barre = std::strrchr(absolu, '/');
    if (barre != nullptr && barre != absolu) {
        *barre = '\0';
        if (::realpath(absolu, resolu) != nullptr) {
            char complet[2 * PATH_MAX];
            std::snprintf(complet, sizeof complet, "%s/%s", resolu, barre + 1);
            return sous_le_dossier(complet);
        }
        *barre = '/';
    }
    return sous_le_dossier(absolu);
}

int refuser() {
    etat.refus.fetch_add(1, std::memory_order_relaxed);
    errno = etat.numero.load(std::memory_order_relaxed);
    return -1;
}

// Opening with `options` refused?
bool ouverture_refusee(int repertoire, const char* chemin, int options) {
    const bool ecriture = (options & O_ACCMODE) != O_RDONLY || (options & (O_CREAT | O_TRUNC | O_APPEND)) != 0;
    return en_panne(ecriture ? panne_ouverture_ecriture : panne_lecture) && chemin_concerne(repertoire, chemin);
}

bool descripteur_refuse(int descripteur, unsigned operation) {
    return en_panne(operation) && descripteur_concerne(descripteur);
}

bool renommage_refuse(int repertoire_ancien, const char* ancien, int repertoire_nouveau, const char* nouveau) {
    return en_panne(panne_renommage) &&
           (chemin_concerne(repertoire_ancien, ancien) || chemin_concerne(repertoire_nouveau, nouveau));
}

// The mode argument of an open call, present when the file may be created.
bool avec_mode(int options) {
    return (options & O_CREAT) != 0 || (options & O_TMPFILE) == O_TMPFILE;
}

} // namespace

void panne_systeme_activer(const QString& dossier, int numero_erreur, unsigned operations) {
    const QFileInfo info(dossier);
    const QString canonique = info.canonicalFilePath();
    QByteArray chemin = QFile::encodeName(canonique.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonique);
    while (chemin.size() > 1 && chemin.endsWith('/'))
        chemin.chop(1);
    if (chemin.size() >= PATH_MAX)
        std::abort();
    etat.active.store(false, std::memory_order_release);
    {
        const std::lock_guard<std::mutex> garde(etat.verrou);
        std::memcpy(etat.dossier, chemin.constData(), std::size_t(chemin.size()) + 1);
        etat.longueur = std::size_t(chemin.size());
    }
    etat.numero.store(numero_erreur, std::memory_order_relaxed);
    etat.operations.store(operations, std::memory_order_relaxed);
    etat.refus.store(0, std::memory_order_relaxed);
    etat.active.store(true, std::memory_order_release);
}

void panne_systeme_desactiver() {
    etat.active.store(false, std::memory_order_release);
}

int panne_systeme_refus() {
    return etat.refus.load(std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------------------
// The C library's functions, as this process sees them

// The mode that the variadic open calls take after their options, only when the options say
// one follows (reading an argument that was not passed is undefined).
#define LIRE_MODE(mode, options)                                                                   \
    mode_t mode = 0;                                                                               \
    if (avec_mode(options)) {                                                                      \
        va_list arguments;                                                                         \
        va_start(arguments, options);                                                              \
        mode = va_arg(arguments, mode_t);                                                          \
        va_end(arguments);                                                                         \
    }

extern "C" {

int open(const char* chemin, int options, ...) {
    LIRE_MODE(mode, options);
    if (ouverture_refusee(AT_FDCWD, chemin, options))
        return refuser();
    return FONCTION_REELLE(open)(chemin, options, mode);
}

int open64(const char* chemin, int options, ...) {
    LIRE_MODE(mode, options);
    if (ouverture_refusee(AT_FDCWD, chemin, options))
        return refuser();
    return FONCTION_REELLE(open64)(chemin, options, mode);
}

int openat(int repertoire, const char* chemin, int options, ...) {
    LIRE_MODE(mode, options);
    if (ouverture_refusee(repertoire, chemin, options))
        return refuser();
    return FONCTION_REELLE(openat)(repertoire, chemin, options, mode);
}

int openat64(int repertoire, const char* chemin, int options, ...) {
    LIRE_MODE(mode, options);
    if (ouverture_refusee(repertoire, chemin, options))
        return refuser();
    return FONCTION_REELLE(openat64)(repertoire, chemin, options, mode);
}

// The forms a fortified build calls when the options are not known at compile time (never
// with O_CREAT, so never with a mode).
int __open_2(const char* chemin, int options);
int __open64_2(const char* chemin, int options);
int __openat_2(int repertoire, const char* chemin, int options);
int __openat64_2(int repertoire, const char* chemin, int options);

int __open_2(const char* chemin, int options) {
    if (ouverture_refusee(AT_FDCWD, chemin, options))
        return refuser();
    return FONCTION_REELLE(__open_2)(chemin, options);
}

int __open64_2(const char* chemin, int options) {
    if (ouverture_refusee(AT_FDCWD, chemin, options))
        return refuser();
    return FONCTION_REELLE(__open64_2)(chemin, options);
}

int __openat_2(int repertoire, const char* chemin, int options) {
    if (ouverture_refusee(repertoire, chemin, options))
        return refuser();
    return FONCTION_REELLE(__openat_2)(repertoire, chemin, options);
}

int __openat64_2(int repertoire, const char* chemin, int options) {
    if (ouverture_refusee(repertoire, chemin, options))
        return refuser();
    return FONCTION_REELLE(__openat64_2)(repertoire, chemin, options);
}

int creat(const char* chemin, mode_t mode) {
    if (ouverture_refusee(AT_FDCWD, chemin, O_CREAT | O_WRONLY | O_TRUNC))
        return refuser();
    return FONCTION_REELLE(creat)(chemin, mode);
}

int creat64(const char* chemin, mode_t mode) {
    if (ouverture_refusee(AT_FDCWD, chemin, O_CREAT | O_WRONLY | O_TRUNC))
        return refuser();
    return FONCTION_REELLE(creat64)(chemin, mode);
}

ssize_t write(int descripteur, const void* octets, size_t taille) {
    if (descripteur_refuse(descripteur, panne_ecriture))
        return refuser();
    return FONCTION_REELLE(write)(descripteur, octets, taille);
}

ssize_t pwrite(int descripteur, const void* octets, size_t taille, off_t position) {
    if (descripteur_refuse(descripteur, panne_ecriture))
        return refuser();
    return FONCTION_REELLE(pwrite)(descripteur, octets, taille, position);
}

ssize_t pwrite64(int descripteur, const void* octets, size_t taille, off64_t position) {
    if (descripteur_refuse(descripteur, panne_ecriture))
        return refuser();
    return FONCTION_REELLE(pwrite64)(descripteur, octets, taille, position);
}

ssize_t writev(int descripteur, const struct iovec* morceaux, int nombre) {
    if (descripteur_refuse(descripteur, panne_ecriture))
        return refuser();
    return FONCTION_REELLE(writev)(descripteur, morceaux, nombre);
}

int ftruncate(int descripteur, off_t taille) noexcept {
    if (descripteur_refuse(descripteur, panne_ecriture))
        return refuser();
    return FONCTION_REELLE(ftruncate)(descripteur, taille);
}

int ftruncate64(int descripteur, off64_t taille) noexcept {
    if (descripteur_refuse(descripteur, panne_ecriture))
        return refuser();
    return FONCTION_REELLE(ftruncate64)(descripteur, taille);
}

int fsync(int descripteur) {
    if (descripteur_refuse(descripteur, panne_synchronisation))
        return refuser();
    return FONCTION_REELLE(fsync)(descripteur);
}

int fdatasync(int descripteur) {
    if (descripteur_refuse(descripteur, panne_synchronisation))
        return refuser();
    return FONCTION_REELLE(fdatasync)(descripteur);
}

int rename(const char* ancien, const char* nouveau) noexcept {
    if (renommage_refuse(AT_FDCWD, ancien, AT_FDCWD, nouveau))
        return refuser();
    return FONCTION_REELLE(rename)(ancien, nouveau);
}

int renameat(int repertoire_ancien, const char* ancien, int repertoire_nouveau, const char* nouveau) noexcept {
    if (renommage_refuse(repertoire_ancien, ancien, repertoire_nouveau, nouveau))
        return refuser();
    return FONCTION_REELLE(renameat)(repertoire_ancien, ancien, repertoire_nouveau, nouveau);
}

int renameat2(int repertoire_ancien, const char* ancien, int repertoire_nouveau, const char* nouveau,
              unsigned int options) noexcept {
    if (renommage_refuse(repertoire_ancien, ancien, repertoire_nouveau, nouveau))
        return refuser();
    return FONCTION_REELLE(renameat2)(repertoire_ancien, ancien, repertoire_nouveau, nouveau, options);
}

int link(const char* ancien, const char* nouveau) noexcept {
    if (renommage_refuse(AT_FDCWD, ancien, AT_FDCWD, nouveau))
        return refuser();
    return FONCTION_REELLE(link)(ancien, nouveau);
}

// QSaveFile gives its unnamed temporary file (O_TMPFILE) its name by linking
// "/proc/self/fd/N": the new name says where it lands.
int linkat(int repertoire_ancien, const char* ancien, int repertoire_nouveau, const char* nouveau,
           int options) noexcept {
    if (renommage_refuse(repertoire_ancien, ancien, repertoire_nouveau, nouveau))
        return refuser();
    return FONCTION_REELLE(linkat)(repertoire_ancien, ancien, repertoire_nouveau, nouveau, options);
}

ssize_t read(int descripteur, void* octets, size_t taille) {
    if (descripteur_refuse(descripteur, panne_lecture))
        return refuser();
    return FONCTION_REELLE(read)(descripteur, octets, taille);
}

ssize_t pread(int descripteur, void* octets, size_t taille, off_t position) {
    if (descripteur_refuse(descripteur, panne_lecture))
        return refuser();
    return FONCTION_REELLE(pread)(descripteur, octets, taille, position);
}

ssize_t pread64(int descripteur, void* octets, size_t taille, off64_t position) {
    if (descripteur_refuse(descripteur, panne_lecture))
        return refuser();
    return FONCTION_REELLE(pread64)(descripteur, octets, taille, position);
}

ssize_t readv(int descripteur, const struct iovec* morceaux, int nombre) {
    if (descripteur_refuse(descripteur, panne_lecture))
        return refuser();
    return FONCTION_REELLE(readv)(descripteur, morceaux, nombre);
}

ssize_t sendfile(int sortie, int entree, off_t* position, size_t taille) noexcept {
    if (descripteur_refuse(sortie, panne_ecriture) || descripteur_refuse(entree, panne_lecture))
        return refuser();
    return FONCTION_REELLE(sendfile)(sortie, entree, position, taille);
}

ssize_t sendfile64(int sortie, int entree, off64_t* position, size_t taille) noexcept {
    if (descripteur_refuse(sortie, panne_ecriture) || descripteur_refuse(entree, panne_lecture))
        return refuser();
    return FONCTION_REELLE(sendfile64)(sortie, entree, position, taille);
}

ssize_t copy_file_range(int entree, off64_t* position_entree, int sortie, off64_t* position_sortie, size_t taille,
                        unsigned int options) {
    if (descripteur_refuse(sortie, panne_ecriture) || descripteur_refuse(entree, panne_lecture))
        return refuser();
    return FONCTION_REELLE(copy_file_range)(entree, position_entree, sortie, position_sortie, taille, options);
}

} // extern "C"
