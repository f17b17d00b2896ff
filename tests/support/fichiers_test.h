#pragma once

#include "noyau/encodage.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

// The message of the `Erreur` that `action` throws; empty, and the test failed, when it throws
// none.
template <typename Erreur, typename Action>
QString message_de(Action action) {
    try {
        action();
    } catch (const Erreur& e) {
        return e.message();
    }
    ADD_FAILURE() << "aucune exception";
    return {};
}

// The bytes of a file, or "<absent>" when it cannot be read.
inline QByteArray octets_du_fichier(const QString& chemin) {
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<absent>");
    return fichier.readAll();
}

// The bytes of a race file holding `lines` as the program writes them: Windows-1252, each line
// ended by CR LF.
inline QByteArray octets_crlf(const QStringList& lignes) {
    QByteArray octets;
    for (const QString& ligne : lignes)
        octets += encoder_windows1252(ligne) + QByteArrayLiteral("\r\n");
    return octets;
}

// Writes exact bytes (a fixture made in the test).
inline void ecrire_octets(const QString& chemin, const QByteArray& octets) {
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(fichier.write(octets), octets.size());
}

#ifdef Q_OS_UNIX
// While it lives, the system refuses to let this process grow any file past `octets` (the
// limit applies to root too). SIGXFSZ is ignored so that the write fails with an error
// instead of ending the test: a real disk refusal, for the failure paths of writers.
class LimiteTailleFichiers {
public:
    explicit LimiteTailleFichiers(rlim_t octets) {
        getrlimit(RLIMIT_FSIZE, &avant_);
        signal_avant_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = avant_;
        limite.rlim_cur = octets;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteTailleFichiers() {
        setrlimit(RLIMIT_FSIZE, &avant_);
        std::signal(SIGXFSZ, signal_avant_);
    }
    LimiteTailleFichiers(const LimiteTailleFichiers&) = delete;
    LimiteTailleFichiers& operator=(const LimiteTailleFichiers&) = delete;

private:
    rlimit avant_{};
    void (*signal_avant_)(int) = SIG_DFL;
};
#endif
