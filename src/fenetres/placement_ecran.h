#pragma once

#include <QList>

class QWidget;

// Dialogs opened at a fixed place on the desktop (the place they have always had) must not
// end up partly off a small screen, a laptop's 1366 x 768 or a screen at 200 %.

// Each time `fenetre` is shown, its frame is pulled back into the available area of its
// screen (the task bar left out); a window where it fits is left where it is.
void garder_dans_l_ecran(QWidget* fenetre);

// `fenetre`, at its present size, centred in the available area of its screen.
void centrer_dans_l_ecran(QWidget& fenetre);

// `fenetre`, a window of its own that stays open beside the main window `principale` (the
// public display), placed where it hides nothing the operator works with: on another screen than
// `principale`'s when there is one, over its whole available area; otherwise beside `principale`
// where the screen leaves it room, and failing that over another part of `principale`, smaller if
// need be, but never over the controls `a_laisser_voir` (children of `principale`).
void placer_a_l_ecart(QWidget& fenetre, const QWidget& principale, const QList<const QWidget*>& a_laisser_voir);
