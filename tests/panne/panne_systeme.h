#pragma once

#include <QString>

// A failing disk for tests, on Linux: while a fault is on, the system calls that touch a file
// under a chosen folder fail with a chosen error number (errno), the way they fail on a USB
// stick that stops answering (EIO) or on a full disk (ENOSPC). The calls are refused below
// Qt, so QFile, QSaveFile and the program's own fdatasync meet the failure exactly as they
// would meet the real one, whatever the rights of the user (tests run as root, whom
// permission bits do not stop).
//
// How it works: panne_systeme.cpp defines the C library's own functions (open, write,
// fdatasync, rename, ...). Linked into a test executable whose symbols are exported
// (ENABLE_EXPORTS), these definitions come first for the whole process, Qt included. Each one
// calls the C library's function unless a fault is on and the call concerns a file under the
// folder (the folder itself included); then it sets errno and returns -1 without doing
// anything. A descriptor is matched by the path the system holds for it, so a file opened
// before the fault fails as well once the fault is on, and works again once it is off.
//
// Never refused: calls on the standard streams (descriptors 0 to 2), calls on anything
// outside the folder, close, unlink, mkdir and the stat family. Calls made inside the C
// library itself (stdio's fopen/fwrite, std::fstream) do not go through these functions and
// are not refused either: the program writes through Qt and the system calls.
//
// Do not choose EINTR: callers (Qt among them) retry an interrupted call, forever here.
//
// Thread-safe: a fault may be switched while other threads write.

// The kinds of calls a fault refuses; combine them with |.
enum OperationsEnPanne : unsigned {
    // open, openat, creat (and their 64-bit and fortified forms) for writing, creating,
    // truncating or appending, O_TMPFILE included.
    panne_ouverture_ecriture = 1u << 0,
    // write, pwrite, writev, ftruncate, and sendfile / copy_file_range into the file.
    panne_ecriture = 1u << 1,
    // fsync, fdatasync.
    panne_synchronisation = 1u << 2,
    // rename, renameat, renameat2, link, linkat, when either name is under the folder (the
    // commit of QSaveFile).
    panne_renommage = 1u << 3,
    // open for reading, read, pread, readv, and sendfile / copy_file_range out of the file.
    panne_lecture = 1u << 4,

    // A disk that can no longer write: every call that would change a file.
    panne_ecritures = panne_ouverture_ecriture | panne_ecriture | panne_synchronisation | panne_renommage,
    // A device gone: reading fails too.
    panne_totale = panne_ecritures | panne_lecture,
};

// From now on, the `operations` on files under `dossier` fail with `numero_erreur` (EIO,
// ENOSPC, ...). `dossier` may be relative; it is matched with its symbolic links resolved.
// Replaces any fault already on, and sets the count of refused calls back to 0.
void panne_systeme_activer(const QString& dossier, int numero_erreur, unsigned operations = panne_ecritures);

// Every call works again.
void panne_systeme_desactiver();

// How many calls were refused since the last panne_systeme_activer: a test can tell the
// failure it saw came from the fault, and that the fault was met at all.
int panne_systeme_refus();

// A fault for the life of a scope.
class PanneSysteme {
public:
    PanneSysteme(const QString& dossier, int numero_erreur, unsigned operations = panne_ecritures) {
        panne_systeme_activer(dossier, numero_erreur, operations);
    }
    ~PanneSysteme() { panne_systeme_desactiver(); }
    PanneSysteme(const PanneSysteme&) = delete;
    PanneSysteme& operator=(const PanneSysteme&) = delete;
};
