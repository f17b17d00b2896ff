#include "texte.h"

#include "erreurs.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const char* const nom_encodage = "windows-1252";
const QByteArray fin_de_ligne = QByteArrayLiteral("\r\n");

// The system's text for the last failed C library call.
QString message_systeme(int numero) {
    return QString::fromLocal8Bit(std::strerror(numero));
}

// Pushes what the system holds for the open descriptor `descripteur` to the disk.
// Returns 0, or the error number of the failure.
int synchroniser(int descripteur) {
#ifdef Q_OS_WIN
    const auto poignee = reinterpret_cast<HANDLE>(_get_osfhandle(descripteur));
    if (poignee == INVALID_HANDLE_VALUE)
        return EBADF;
    return FlushFileBuffers(poignee) ? 0 : EIO;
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

// Replaces the whole file `chemin` with `contenu`: the old content stays intact until the new
// one is complete and synced to disk.
void reecrire_octets(const QString& chemin, const QByteArray& contenu) {
    // Until commit() renames it over the target, the new content lives in a temporary file
    // beside it; leaving this scope without a commit removes that temporary file.
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        throw ErreurFichier(fichier.errorString());
    if (fichier.write(contenu) != contenu.size() || !fichier.flush())
        throw ErreurFichier(fichier.errorString());
    // commit() syncs the temporary file too but ignores a failure of the sync; syncing here
    // first lets such a failure stop the rewrite while the old file is still in place.
    if (const int numero = synchroniser(fichier.handle()); numero != 0)
        throw ErreurFichier(message_systeme(numero));
    if (!fichier.commit())
        throw ErreurFichier(fichier.errorString());
    synchroniser_repertoire(chemin);
}

} // namespace

QByteArray lire_octets(const QString& chemin) {
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(chemin))
            throw ErreurFichier::introuvable();
        throw ErreurFichier(fichier.errorString());
    }
    const QByteArray contenu = fichier.readAll();
    if (fichier.error() != QFileDevice::NoError)
        throw ErreurFichier(fichier.errorString());
    return contenu;
}

QByteArray encoder_windows1252(const QString& texte) {
    // ASCII is the same in Windows-1252: the common case (bibs, times) needs no converter.
    const auto ascii = [](QChar c) { return c.unicode() < 0x80; };
    if (std::all_of(texte.cbegin(), texte.cend(), ascii))
        return texte.toLatin1();
    QStringEncoder encodeur(nom_encodage);
    QByteArray octets = encodeur.encode(texte);
    // The converter substitutes a replacement byte for what it cannot encode and reports it
    // here; such a byte must never reach a race file.
    if (encodeur.hasError())
        throw ErreurEncodage(texte);
    return octets;
}

QString decoder_windows1252(const QByteArray& octets) {
    // Every one of the 256 byte values decodes (the five unassigned ones to the matching C1
    // control characters), so decoding then encoding gives the same bytes back.
    QStringDecoder decodeur(nom_encodage);
    return decodeur.decode(octets);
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

QStringList lire_lignes(const QString& chemin) {
    return decouper_lignes(decoder_windows1252(lire_octets(chemin)));
}

void reecrire_fichier(const QString& chemin, const QStringList& lignes) {
    // Encode everything first, in one go: a text the file cannot hold stops the rewrite before
    // the old file is touched in any way, and the message names the line that holds it.
    qsizetype taille = 0;
    for (const QString& ligne : lignes)
        taille += ligne.size() + 2;
    QString texte;
    texte.reserve(taille);
    for (const QString& ligne : lignes) {
        texte += ligne;
        texte += QLatin1String("\r\n");
    }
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
        if (!fichier.open(mode | QIODevice::Unbuffered))
            throw ErreurFichier(fichier.errorString());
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
        throw ErreurFichier(message_systeme(EBADF));
    // One write for the line and its end, so that a line is never left without its CR LF
    // by this program; then out of the system's cache onto the disk.
    if (fichier.write(octets) != octets.size() || !fichier.flush())
        throw ErreurFichier(fichier.errorString());
    if (const int numero = synchroniser(fichier.handle()); numero != 0)
        throw ErreurFichier(message_systeme(numero));
}

void FichierAjout::fermer() {
    QFile& fichier = impl_->fichier;
    if (!fichier.isOpen())
        return;
    // close() flushes, and leaves an error set only when that flush or the close failed.
    fichier.close();
    if (fichier.error() != QFileDevice::NoError)
        throw ErreurFichier(fichier.errorString());
}

bool FichierAjout::ouvert() const {
    return impl_->fichier.isOpen();
}

QString FichierAjout::chemin() const {
    return impl_->fichier.fileName();
}
