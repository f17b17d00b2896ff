/*
 * Encodes a text with libqrencode and paints its dark modules one by one into an image; the pixmap
 * version asks for that image at a whole number of device pixels per module.
 */
#include "fenetres/code_qr.h"

#include <algorithm>

#include <qrencode.h>

#include <QPainter>

#include <memory>

QImage image_code_qr(const QString& texte, int taille_module) {
    const QByteArray octets = texte.toUtf8();
    // Medium error correction: readable on a screen seen at an angle, still a small code.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(QRcode_encodeString8bit(octets.constData(), 0, QR_ECLEVEL_M),
                                                    QRcode_free);
    if (!code)
        return {};
    constexpr int marge = 4;
    const int modules = code->width;
    // The quiet zone counts on both sides: 21 modules of 6 pixels give (21 + 8) * 6 = 174 pixels.
    const int cote = (modules + 2 * marge) * taille_module;
    QImage image(cote, cote, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter peintre(&image);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(Qt::black);
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            // Bit 0 of each byte is the module's colour (1: dark).
            if (code->data[y * modules + x] & 1)
                peintre.drawRect((x + marge) * taille_module, (y + marge) * taille_module, taille_module, taille_module);
    return image;
}

QPixmap pixmap_code_qr(const QString& texte, int taille_module, qreal densite) {
    const int module = std::max(1, qRound(taille_module * densite));
    QPixmap image = QPixmap::fromImage(image_code_qr(texte, module));
    // The ratio comes from the rounded module, not from `densite`: 3 units at 1.5 round to 5
    // pixels, and 5 / 3 keeps each module 3 units wide.
    image.setDevicePixelRatio(double(module) / taille_module);
    return image;
}
