#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// Readable Qt texts in GoogleTest's failure messages.
inline void PrintTo(const QString& texte, std::ostream* flux) {
    *flux << '"' << texte.toStdString() << '"';
}
inline void PrintTo(const QByteArray& octets, std::ostream* flux) {
    *flux << '"' << QString::fromLatin1(octets).toStdString() << '"';
}
