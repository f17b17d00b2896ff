#pragma once

class QWidget;

// Dialogs opened at a fixed place on the desktop (the place they have always had) must not
// end up partly off a small screen, a laptop's 1366 x 768 or a screen at 200 %.

// Each time `fenetre` is shown, its frame is pulled back into the available area of its
// screen (the task bar left out); a window where it fits is left where it is.
void garder_dans_l_ecran(QWidget* fenetre);

// `fenetre`, at its present size, centred in the available area of its screen.
void centrer_dans_l_ecran(QWidget& fenetre);
