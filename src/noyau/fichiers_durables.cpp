#include "fichiers_durables.h"

#include "encodage.h"
#include "erreurs.h"
#include "erreurs_systeme.h"
#include "texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const QByteArray fin_de_ligne = QByteArrayLiteral("\r\n");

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

} // namespace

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
