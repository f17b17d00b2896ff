// The failing disk itself: the calls it refuses, the ones it lets through, and Qt meeting it.

#include "panne/panne_systeme.h"
#include "support/fichiers_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <stdio.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// A folder that fails and its neighbour whose name starts the same ("Clé" and "Clé-voisine"),
// each holding a file "f" with a few bytes.
class PanneDuSysteme : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(racine_.isValid());
        ASSERT_TRUE(QDir(racine_.path()).mkdir(QStringLiteral("Clé")));
        ASSERT_TRUE(QDir(racine_.path()).mkdir(QStringLiteral("Clé-voisine")));
        ecrire_octets(fichier(cle()), "avant\r\n");
        ecrire_octets(fichier(voisin()), "avant\r\n");
    }
    void TearDown() override { panne_systeme_desactiver(); }

    QString cle() const { return racine_.filePath(QStringLiteral("Clé")); }
    QString voisin() const { return racine_.filePath(QStringLiteral("Clé-voisine")); }
    static QString fichier(const QString& dossier) { return dossier + QStringLiteral("/f"); }

    QTemporaryDir racine_;
};

// One system call in `dossier` (a native path), which holds the file "f", open for reading
// and writing as `descripteur`. Returns the call's result: -1 with errno set on failure.
// A call that succeeds leaves the folder as it found it.
using Appel = std::function<long(const QByteArray& dossier, int descripteur)>;

long ouvrir_puis_fermer(int descripteur) {
    if (descripteur >= 0)
        ::close(descripteur);
    return descripteur;
}

TEST_F(PanneDuSysteme, ChaqueAppelEchoueDansLeDossierEtSeulementLa) {
    char tampon[16];
    const struct {
        const char* nom;
        unsigned operation;
        Appel appel;
    } cas[] = {
        {"open pour écrire", panne_ouverture_ecriture,
         [](const QByteArray& d, int) { return ouvrir_puis_fermer(::open((d + "/f").constData(), O_WRONLY | O_APPEND)); }},
        {"open pour créer", panne_ouverture_ecriture,
         [](const QByteArray& d, int) {
             const long r = ouvrir_puis_fermer(::open((d + "/neuf").constData(), O_WRONLY | O_CREAT, 0644));
             const int numero = errno;
             ::unlink((d + "/neuf").constData());
             errno = numero;
             return r;
         }},
        {"openat relatif à un autre dossier", panne_ouverture_ecriture,
         [](const QByteArray& d, int) {
             // The parent folder, outside the fault, and the file named from there.
             const qsizetype barre = d.lastIndexOf('/');
             const int repertoire = ::open(d.left(barre).constData(), O_RDONLY | O_DIRECTORY);
             const long r = ouvrir_puis_fermer(::openat(repertoire, (d.mid(barre + 1) + "/f").constData(), O_RDWR));
             const int numero = errno;
             ::close(repertoire);
             errno = numero;
             return r;
         }},
        {"fichier temporaire sans nom (O_TMPFILE)", panne_ouverture_ecriture,
         [](const QByteArray& d, int) { return ouvrir_puis_fermer(::open(d.constData(), O_TMPFILE | O_RDWR, 0600)); }},
        {"write", panne_ecriture, [](const QByteArray&, int f) { return long(::write(f, "", 0)); }},
        {"pwrite", panne_ecriture, [](const QByteArray&, int f) { return long(::pwrite(f, "a", 1, 0)); }},
        {"writev", panne_ecriture,
         [](const QByteArray&, int f) {
             iovec morceau{const_cast<char*>("a"), 1};
             ::lseek(f, 0, SEEK_SET);
             return long(::writev(f, &morceau, 1));
         }},
        {"ftruncate", panne_ecriture, [](const QByteArray&, int f) { return long(::ftruncate(f, 7)); }},
        {"fsync", panne_synchronisation, [](const QByteArray&, int f) { return long(::fsync(f)); }},
        {"fdatasync", panne_synchronisation, [](const QByteArray&, int f) { return long(::fdatasync(f)); }},
        {"rename", panne_renommage,
         [](const QByteArray& d, int) { return long(::rename((d + "/f").constData(), (d + "/f").constData())); }},
        {"linkat", panne_renommage,
         [](const QByteArray& d, int) {
             const long r = ::linkat(AT_FDCWD, (d + "/f").constData(), AT_FDCWD, (d + "/lien").constData(), 0);
             const int numero = errno;
             ::unlink((d + "/lien").constData());
             errno = numero;
             return r;
         }},
        {"open pour lire", panne_lecture,
         [](const QByteArray& d, int) { return ouvrir_puis_fermer(::open((d + "/f").constData(), O_RDONLY)); }},
        {"read", panne_lecture, [&tampon](const QByteArray&, int f) { return long(::read(f, tampon, 1)); }},
        {"pread", panne_lecture, [&tampon](const QByteArray&, int f) { return long(::pread(f, tampon, 1, 0)); }},
    };
    const QByteArray en_panne = QFile::encodeName(cle());
    const QByteArray a_cote = QFile::encodeName(voisin());
    const int descripteur_en_panne = ::open((en_panne + "/f").constData(), O_RDWR);
    const int descripteur_a_cote = ::open((a_cote + "/f").constData(), O_RDWR);
    ASSERT_GE(descripteur_en_panne, 0);
    ASSERT_GE(descripteur_a_cote, 0);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // The fault on this kind of call: refused in the folder, done beside it.
        panne_systeme_activer(cle(), EIO, c.operation);
        errno = 0;
        EXPECT_EQ(c.appel(en_panne, descripteur_en_panne), -1);
        EXPECT_EQ(errno, EIO);
        EXPECT_EQ(panne_systeme_refus(), 1);
        EXPECT_GE(c.appel(a_cote, descripteur_a_cote), 0) << std::strerror(errno);
        // A fault on every other kind of call lets this one through.
        panne_systeme_activer(cle(), EIO, panne_totale & ~c.operation);
        EXPECT_GE(c.appel(en_panne, descripteur_en_panne), 0) << std::strerror(errno);
        EXPECT_EQ(panne_systeme_refus(), 0);
        // No fault: done.
        panne_systeme_desactiver();
        EXPECT_GE(c.appel(en_panne, descripteur_en_panne), 0) << std::strerror(errno);
    }
    ::close(descripteur_en_panne);
    ::close(descripteur_a_cote);
}

// Qt's own calls meet the fault: a file open before it stops writing, a new file cannot be
// made, and both work again once the fault is lifted. Files elsewhere are never touched.
TEST_F(PanneDuSysteme, QtRencontreLaPanneEtToutRefonctionneApres) {
    QFile dans(fichier(cle()));
    QFile ailleurs(fichier(voisin()));
    ASSERT_TRUE(dans.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
    ASSERT_TRUE(ailleurs.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
    {
        const PanneSysteme panne(cle(), EIO);
        errno = 0;
        EXPECT_EQ(dans.write("pendant\r\n"), -1);
        EXPECT_EQ(errno, EIO);
        EXPECT_EQ(dans.error(), QFileDevice::WriteError);
        EXPECT_EQ(ailleurs.write("pendant\r\n"), 9);

        QFile nouveau(cle() + QStringLiteral("/nouveau"));
        EXPECT_FALSE(nouveau.open(QIODevice::WriteOnly));
        // Reading is not part of this fault.
        EXPECT_EQ(octets_du_fichier(fichier(cle())), QByteArray("avant\r\n"));
        EXPECT_GE(panne_systeme_refus(), 2);
    }
    dans.unsetError();
    EXPECT_EQ(dans.write("après\r\n"), 8);
    EXPECT_EQ(octets_du_fichier(fichier(cle())), QByteArray("avant\r\napr\xC3\xA8s\r\n"));
    EXPECT_EQ(octets_du_fichier(fichier(voisin())), QByteArray("avant\r\npendant\r\n"));
    QFile nouveau(cle() + QStringLiteral("/nouveau"));
    EXPECT_TRUE(nouveau.open(QIODevice::WriteOnly));
}

// The folder may be given relative to the current folder, and a file named relative to it
// is found as well; a symbolic link to the folder leads into the fault too.
TEST_F(PanneDuSysteme, CheminsRelatifsEtLiensSymboliques) {
    // The current folder is the process's: given back whatever happens below.
    struct DossierCourant {
        QString avant = QDir::currentPath();
        ~DossierCourant() { QDir::setCurrent(avant); }
    } dossier_courant;
    ASSERT_TRUE(QDir::setCurrent(racine_.path()));
    ASSERT_TRUE(QFile::link(cle(), racine_.filePath(QStringLiteral("raccourci"))));
    {
        const PanneSysteme panne(QStringLiteral("Clé"), ENOSPC);
        QFile relatif(QStringLiteral("Clé/f"));
        EXPECT_FALSE(relatif.open(QIODevice::WriteOnly | QIODevice::Append));
        QFile par_le_lien(racine_.filePath(QStringLiteral("raccourci/f")));
        errno = 0;
        EXPECT_FALSE(par_le_lien.open(QIODevice::WriteOnly | QIODevice::Append));
        EXPECT_EQ(errno, ENOSPC);
        QFile voisin_relatif(QStringLiteral("Clé-voisine/f"));
        EXPECT_TRUE(voisin_relatif.open(QIODevice::WriteOnly | QIODevice::Append));
        EXPECT_EQ(panne_systeme_refus(), 2);
    }
}

// The standard error stream is never refused, even when it is a file under the folder: the
// test's own output must get through.
TEST_F(PanneDuSysteme, LaSortieDErreurNEstJamaisRefusee) {
    const int fichier_en_panne = ::open(QFile::encodeName(fichier(cle())).constData(), O_WRONLY | O_APPEND);
    ASSERT_GE(fichier_en_panne, 0);
    const int sortie_erreur = ::dup(STDERR_FILENO);
    ASSERT_GE(sortie_erreur, 0);
    ::dup2(fichier_en_panne, STDERR_FILENO);
    long ecrit = 0;
    long ecrit_ailleurs = 0;
    {
        const PanneSysteme panne(cle(), EIO, panne_totale);
        ecrit = ::write(STDERR_FILENO, "x\r\n", 3);
        ecrit_ailleurs = ::write(fichier_en_panne, "y\r\n", 3);
    }
    ::dup2(sortie_erreur, STDERR_FILENO);
    ::close(sortie_erreur);
    ::close(fichier_en_panne);
    EXPECT_EQ(ecrit, 3);
    EXPECT_EQ(ecrit_ailleurs, -1);
    EXPECT_EQ(octets_du_fichier(fichier(cle())), QByteArray("avant\r\nx\r\n"));
}

} // namespace
