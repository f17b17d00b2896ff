#include "fenetres/placement_ecran.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace {

// The screen `fenetre` is on, or will be on once shown at its position.
const QScreen* ecran_de(const QWidget& fenetre) {
    if (const QScreen* ecran = QGuiApplication::screenAt(fenetre.frameGeometry().center()))
        return ecran;
    if (const QScreen* ecran = fenetre.screen())
        return ecran;
    return QGuiApplication::primaryScreen();
}

// The size the window will have on screen: its layout applied (a window shown for the first
// time may still be at the size it was given before its layout grew it), frame included once
// the window system has given one.
QSize taille_cadre(QWidget& fenetre) {
    if (QLayout* disposition = fenetre.layout())
        disposition->activate();
    return fenetre.frameGeometry().size();
}

void ramener_dans_l_ecran(QWidget& fenetre) {
    const QScreen* ecran = ecran_de(fenetre);
    if (!ecran)
        return;
    const QRect zone = ecran->availableGeometry();
    const QSize taille = taille_cadre(fenetre);
    const QPoint coin = fenetre.frameGeometry().topLeft();
    // Right and bottom edges first: a window larger than the screen keeps its title bar and
    // its left edge on it.
    const QPoint place(qMax(zone.left(), qMin(coin.x(), zone.right() + 1 - taille.width())),
                       qMax(zone.top(), qMin(coin.y(), zone.bottom() + 1 - taille.height())));
    if (place != coin)
        fenetre.move(place);
}

// Pulls its window into the screen when it is about to be shown.
class GardeEcran : public QObject {
public:
    explicit GardeEcran(QWidget* fenetre) : QObject(fenetre) {}

    bool eventFilter(QObject* objet, QEvent* evenement) override {
        if (evenement->type() == QEvent::Show && objet == parent())
            ramener_dans_l_ecran(*static_cast<QWidget*>(objet));
        return false;
    }
};

} // namespace

void garder_dans_l_ecran(QWidget* fenetre) {
    fenetre->installEventFilter(new GardeEcran(fenetre));
}

void centrer_dans_l_ecran(QWidget& fenetre) {
    const QScreen* ecran = ecran_de(fenetre);
    if (!ecran)
        return;
    QRect cadre(QPoint(0, 0), taille_cadre(fenetre));
    cadre.moveCenter(ecran->availableGeometry().center());
    fenetre.move(cadre.topLeft());
}
