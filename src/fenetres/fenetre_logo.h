#pragma once

#include "ui_fenetre_logo.h"

#include <QDialog>

// About window: the maker's card (logo, name, town, telephone number and web site), and
// beside it the program's name and version; its OK button closes it. Opened centred on the
// screen.
class TFenetre_Logo : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_Logo(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // The logo drawn again for the room its label has and the screen's pixel density.
    void dessiner_logo();

    Ui::TFenetre_Logo ui;
    // The room and the density the logo was last drawn for.
    QSize cadre_logo_;
    qreal densite_logo_ = 0;
};
