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

namespace {

// Below this size a window of its own beside the main one shows too little to be of use: the
// part of the main window left free is taken instead.
constexpr int LARGEUR_UTILE = 400;
constexpr int HAUTEUR_UTILE = 250;

bool utile(const QRect& place) {
    return place.width() >= LARGEUR_UTILE && place.height() >= HAUTEUR_UTILE;
}

qint64 aire(const QRect& place) {
    return place.isValid() ? qint64(place.width()) * place.height() : 0;
}

// The four parts of `zone` left free around `milieu`: on its right, on its left, under it and
// above it (each as high or as wide as the zone).
QList<QRect> autour(const QRect& zone, const QRect& milieu) {
    return {QRect(QPoint(milieu.right() + 1, zone.top()), zone.bottomRight()),
            QRect(zone.topLeft(), QPoint(milieu.left() - 1, zone.bottom())),
            QRect(QPoint(zone.left(), milieu.bottom() + 1), zone.bottomRight()),
            QRect(zone.topLeft(), QPoint(zone.right(), milieu.top() - 1))};
}

// The largest of `places`, if one is of use.
QRect la_plus_grande(const QList<QRect>& places) {
    QRect choisie;
    for (const QRect& place : places)
        if (utile(place) && aire(place) > aire(choisie))
            choisie = place;
    return choisie;
}

} // namespace

void placer_a_l_ecart(QWidget& fenetre, const QWidget& principale, const QList<const QWidget*>& a_laisser_voir) {
    const QRect cadre_principal = principale.frameGeometry();
    const QScreen* ecran_principal = QGuiApplication::screenAt(cadre_principal.center());
    if (!ecran_principal)
        ecran_principal = principale.screen();
    // The frame that the window system puts around the window: as it put it once the window was
    // shown, or, before its first showing, as it put it around the main window.
    const auto marges = [](const QWidget& f) {
        return QMargins(f.geometry().left() - f.frameGeometry().left(), f.geometry().top() - f.frameGeometry().top(),
                        f.frameGeometry().right() - f.geometry().right(),
                        f.frameGeometry().bottom() - f.geometry().bottom());
    };
    const QMargins cadre = fenetre.testAttribute(Qt::WA_WState_Created) ? marges(fenetre) : marges(principale);

    for (QScreen* ecran : QGuiApplication::screens()) {
        if (ecran != ecran_principal) {
            fenetre.setScreen(ecran);
            fenetre.setGeometry(ecran->availableGeometry() - cadre);
            return;
        }
    }
    if (!ecran_principal)
        return;

    // One screen: beside the main window where the screen leaves room; otherwise over the part
    // of it away from the controls to leave in sight.
    const QRect zone = ecran_principal->availableGeometry();
    QRect place = la_plus_grande(autour(zone, cadre_principal & zone));
    if (!place.isValid()) {
        QRect a_voir;
        for (const QWidget* controle : a_laisser_voir)
            a_voir |= QRect(controle->mapToGlobal(QPoint(0, 0)), controle->size());
        place = la_plus_grande(autour(zone, a_voir & zone));
        if (!place.isValid())
            return;
    }
    // At most its own size, against the main window's top or left edge where the place allows.
    const QSize taille_cadre = (fenetre.geometry() + cadre).size().boundedTo(place.size());
    const QPoint coin(qBound(place.left(), cadre_principal.left(), place.right() + 1 - taille_cadre.width()),
                      qBound(place.top(), cadre_principal.top(), place.bottom() + 1 - taille_cadre.height()));
    fenetre.setGeometry(QRect(coin, taille_cadre) - cadre);
}
