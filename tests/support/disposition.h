#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <QWidget>

// What an operator would call a badly laid out window: a control outside the window or the
// screen, two controls over each other, a text cut off. Used by the tests of every window on
// small and large screens.

// The controls of `fenetre` an operator sees: visible named widgets (Qt's own parts of a
// control, named "qt_…", and unnamed helpers are left out).
inline QList<QWidget*> controles_visibles(QWidget* fenetre) {
    QList<QWidget*> controles;
    for (QWidget* enfant : fenetre->findChildren<QWidget*>()) {
        const QString nom = enfant->objectName();
        if (nom.isEmpty() || nom.startsWith(QLatin1String("qt_")) || !enfant->isVisibleTo(fenetre))
            continue;
        if (enfant->isWindow())
            continue;
        controles << enfant;
    }
    return controles;
}

inline QRect rect_global(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Everything wrong with the window's layout as it stands, one line per fault naming the
// controls (for the test's report); empty when the window is right.
inline QStringList defauts_disposition(QWidget* fenetre) {
    QStringList defauts;
    const QList<QWidget*> controles = controles_visibles(fenetre);
    const QRect dedans = rect_global(fenetre);
    for (QWidget* c : controles) {
        const QRect r = rect_global(c);
        if (!dedans.contains(r))
            defauts << QStringLiteral("%1 outside its window").arg(c->objectName());
        if (r.width() <= 0 || r.height() <= 0)
            defauts << QStringLiteral("%1 squeezed to nothing").arg(c->objectName());
        // A label's or a button's text cut off.
        if (auto* label = qobject_cast<QLabel*>(c); label && !label->text().isEmpty() && label->pixmap().isNull()) {
            const bool coupe = label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                                 : label->sizeHint().width() > label->width() + 1
                                                       || label->minimumSizeHint().height() > label->height() + 1;
            if (coupe)
                defauts << QStringLiteral("%1 text cut off (%2 x %3 for %4 x %5)")
                               .arg(c->objectName())
                               .arg(label->width())
                               .arg(label->height())
                               .arg(label->sizeHint().width())
                               .arg(label->wordWrap() ? label->heightForWidth(label->width()) : label->minimumSizeHint().height());
        }
        if (auto* bouton = qobject_cast<QAbstractButton*>(c); bouton && !bouton->text().isEmpty()
                                                               && bouton->minimumSizeHint().width() > bouton->width() + 1)
            defauts << QStringLiteral("%1 text cut off").arg(c->objectName());
        if (auto* groupe = qobject_cast<QGroupBox*>(c); groupe && !groupe->title().isEmpty()
                                                          && groupe->fontMetrics().horizontalAdvance(groupe->title()) + 12 > groupe->width())
            defauts << QStringLiteral("%1 title cut off").arg(c->objectName());
    }
    // Two controls over each other, neither inside the other.
    for (int i = 0; i < controles.size(); ++i)
        for (int j = i + 1; j < controles.size(); ++j) {
            QWidget* a = controles[i];
            QWidget* b = controles[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            if (rect_global(a).intersects(rect_global(b)))
                defauts << QStringLiteral("%1 over %2").arg(a->objectName(), b->objectName());
        }
    return defauts;
}

// A window fits the screen it is on: its frame inside the screen's available area.
inline bool dans_l_ecran(const QWidget* fenetre) {
    const QScreen* ecran = fenetre->screen();
    return ecran && ecran->availableGeometry().contains(fenetre->frameGeometry());
}
