#include "fenetres/fenetre_logo.h"

#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSvgRenderer>

namespace {

// Renders the vector logo to fit `cadre`, keeping its proportions, at the screen's pixel
// density. An unreadable picture gives a null pixmap (the image stays empty).
QPixmap image_logo(const QString& chemin, const QSize& cadre, qreal densite) {
    QSvgRenderer rendu(chemin);
    if (!rendu.isValid() || rendu.defaultSize().isEmpty()) {
        return {};
    }
    const QSize taille = rendu.defaultSize().scaled(cadre, Qt::KeepAspectRatio);
    QPixmap image(taille * densite);
    image.setDevicePixelRatio(densite);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    rendu.render(&peintre, QRectF(QPointF(0, 0), QSizeF(taille)));
    return image;
}

}  // namespace

TFenetre_Logo::TFenetre_Logo(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    ui.Image1->setPixmap(
        image_logo(QStringLiteral(":/logo.svg"), ui.Image1->size(), devicePixelRatioF()));
    connect(ui.Button1, &QPushButton::clicked, this, &QDialog::accept);

    // Centred on the desktop.
    if (const QScreen* ecran = screen()) {
        QRect cadre = rect();
        cadre.moveCenter(ecran->availableGeometry().center());
        move(cadre.topLeft());
    }
}
