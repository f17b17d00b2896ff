#include "fenetres/fenetre_logo.h"

#include "fenetres/placement_ecran.h"

#include <QCoreApplication>
#include <QEvent>
#include <QShowEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// Renders the vector logo to fit `cadre`, keeping its proportions, at the screen's pixel
// density. An unreadable picture gives a null pixmap (the image stays empty).
QPixmap image_logo(const QString& chemin, const QSize& cadre, qreal densite) {
    QSvgRenderer rendu(chemin);
    if (!rendu.isValid() || rendu.defaultSize().isEmpty() || cadre.isEmpty()) {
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
    ui.Label_version->setText(QStringLiteral("Version %1").arg(QCoreApplication::applicationVersion()));
    connect(ui.Button1, &QPushButton::clicked, this, &QDialog::accept);
    // The layout gives the logo its room, and a screen of another density may take the
    // window: the picture follows both.
    ui.Image1->installEventFilter(this);
    dessiner_logo();
}

void TFenetre_Logo::showEvent(QShowEvent* evenement) {
    // Centred on the desktop, at the size the layout gives it.
    if (!evenement->spontaneous())
        centrer_dans_l_ecran(*this);
    dessiner_logo();
    QDialog::showEvent(evenement);
}

bool TFenetre_Logo::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == ui.Image1
        && (evenement->type() == QEvent::Resize || evenement->type() == QEvent::ScreenChangeInternal))
        dessiner_logo();
    return QDialog::eventFilter(objet, evenement);
}

void TFenetre_Logo::dessiner_logo() {
    const QSize cadre = ui.Image1->contentsRect().size();
    const qreal densite = ui.Image1->devicePixelRatioF();
    if (cadre == cadre_logo_ && densite == densite_logo_)
        return;
    cadre_logo_ = cadre;
    densite_logo_ = densite;
    ui.Image1->setPixmap(image_logo(QStringLiteral(":/logo.svg"), cadre, densite));
}
