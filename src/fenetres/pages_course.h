#pragma once

#include <QStackedWidget>

// Pages that take turns in one place of a window (the race window's loading panel and its
// race summary): the place has the size of the page shown, not that of the largest page, so
// that a short page stands where it would stand alone.
class PagesCourse : public QStackedWidget {
public:
    using QStackedWidget::QStackedWidget;

    // The page `page` shown, the place measured again for it.
    void montrer(QWidget* page) {
        setCurrentWidget(page);
        updateGeometry();
    }

    QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override {
        return currentWidget() ? currentWidget()->minimumSizeHint() : QSize();
    }
    bool hasHeightForWidth() const override { return currentWidget() && currentWidget()->hasHeightForWidth(); }
    int heightForWidth(int largeur) const override {
        return currentWidget() ? currentWidget()->heightForWidth(largeur) : -1;
    }
};
