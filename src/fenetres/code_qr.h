#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// The QR code of `texte` (an address to scan with a phone): black modules on white, a quiet
// zone of four modules around them, each module `taille_module` pixels square. A null image
// when the text cannot be encoded (too long for a QR code).
QImage image_code_qr(const QString& texte, int taille_module = 6);

// The same code for a label on a screen of pixel density `densite`: each module `taille_module`
// pixels of the program's units square, drawn with whole device pixels so that it stays sharp
// at 150 % and 200 %.
QPixmap pixmap_code_qr(const QString& texte, int taille_module, qreal densite);
