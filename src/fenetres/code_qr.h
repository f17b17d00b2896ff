#pragma once

#include <QImage>
#include <QString>

// The QR code of `texte` (an address to scan with a phone): black modules on white, a quiet
// zone of four modules around them, each module `taille_module` pixels square. A null image
// when the text cannot be encoded (too long for a QR code).
QImage image_code_qr(const QString& texte, int taille_module = 6);
