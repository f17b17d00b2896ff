// The race window on the operator's screen: its size and place kept from one run to the next,
// the lists' heights, the high-contrast display for daylight.
#include "fenetres/fenetre_sprint.h"

#include "noyau/feuille_classement.h"
#include "noyau/passages.h"
#include "noyau/texte.h"
#include "plateforme/plateforme.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontMetricsF>
#include <QScreen>
#include <QStyle>

#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace {

// "Liste des pilotes" shows whole lines: as many as its designed room holds, never fewer than
// six.
constexpr int HAUTEUR_LISTING_PREVUE = 104;
constexpr int LIGNES_LISTING_MINI = 6;

// High contrast: dark text on white, larger bold type in the lists (a little smaller in the
// ranking, whose five columns share its width) and a thick selection. The
// chronometer, the banner and the messages keep their own colours (their own style sheets
// come first).
const QString STYLE_CONTRASTE_ELEVE = QStringLiteral(
    "QWidget#centralwidget { background: white; }"
    "QWidget#centralwidget QLabel, QWidget#centralwidget QGroupBox { color: black; }"
    "QWidget#centralwidget QGroupBox { font-weight: bold; }"
    "QWidget#centralwidget QLabel:disabled, QWidget#centralwidget QGroupBox:disabled { color: black; }"
    "QListView, QListWidget, QTableView, QPlainTextEdit, QAbstractScrollArea#chronologie_de_passage,"
    "QAbstractScrollArea#chronologie_de_temps {"
    "  background: white; color: black; font-size: 16px; font-weight: bold;"
    "  selection-background-color: black; selection-color: white; }"
    "QTableView { font-size: 12px; }"
    "QTableView QHeaderView::section { background: white; color: black; font-size: 12px; font-weight: bold;"
    "  border: none; border-bottom: 2px solid black; padding: 2px 4px; }"
    "QListView:disabled, QListWidget:disabled, QTableView:disabled, QPlainTextEdit:disabled { color: #202020; }"
    "QListView::item:selected, QListWidget::item:selected { border: 3px solid #ffd000; }"
    "QTableView::item:selected { border-top: 3px solid #ffd000; border-bottom: 3px solid #ffd000; }"
    "QLineEdit { background: white; color: black; }");

} // namespace

// ---------------------------------------------------------------------------------------
// Size and place

void TFenetre_Sprint::placer_fenetre() {
    const QByteArray gardee = plateforme_.reglage(CLE_GEOMETRIE, QByteArray()).toByteArray();
    // Qt puts a kept place back on a screen that is still there (a screen unplugged since
    // moves the window onto one that is).
    if (!gardee.isEmpty() && restoreGeometry(gardee))
        return;
    // Not shown yet, the window has the size its form gives it.
    const QScreen* ecran = screen();
    if (ecran == nullptr)
        return;
    // The title bar is not there yet: its height is taken from the style.
    const QRect libre = ecran->availableGeometry();
    const int barre_titre = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    if (libre.width() >= width() && libre.height() >= height() + barre_titre) {
        move(libre.topLeft());
    } else {
        // A laptop's screen: the whole area left by the task bar.
        setGeometry(libre.adjusted(0, barre_titre, 0, 0));
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void TFenetre_Sprint::closeEvent(QCloseEvent* evenement) {
    // Closing the window ends the program: a heat on the track is asked about first (its
    // passages are safe on disk, but its timing on screen stops until a resume).
    if (session_.manche_en_piste()) {
        const QString texte =
            QStringLiteral("La manche « %1 » est en cours : fermer Trelvane arrête son chronométrage. Ses passages sont "
                           "enregistrés, et « Reprise Course » la reprendra au prochain lancement.\n\nFermer Trelvane "
                           "quand même ?")
                .arg(session_.nom_manche());
        if (plateforme_.choix(this, texte, {QStringLiteral("Continuer la manche"), QStringLiteral("Fermer Trelvane")})
            != 1) {
            evenement->ignore();
            clavier_->rendre_a_la_saisie();
            return;
        }
    }
    plateforme_.enregistrer_reglage(CLE_GEOMETRIE, saveGeometry());
    QMainWindow::closeEvent(evenement);
}

// ---------------------------------------------------------------------------------------
// The lists' heights

void TFenetre_Sprint::ajuster_listing() {
    // "Liste des pilotes": whole lines of its type.
    QPlainTextEdit* listing = ui.Memo_listing_pilotes;
    listing->ensurePolished();
    // (Its lines follow one another at the type's height; the margin over the first line is
    // left, none under the last, so that no line after them shows in part.)
    const int interligne = QFontMetrics(listing->font()).height();
    const int lignes = std::max(LIGNES_LISTING_MINI, HAUTEUR_LISTING_PREVUE / interligne);
    const int cadre = listing->height() - listing->viewport()->height() + int(listing->document()->documentMargin());
    listing->setFixedHeight(lignes * interligne + cadre);
}

// ---------------------------------------------------------------------------------------
// High contrast

void TFenetre_Sprint::appliquer_contraste(bool eleve) {
    ui.centralwidget->setStyleSheet(eleve ? STYLE_CONTRASTE_ELEVE : QString());
    saisie_->appliquer_contraste(eleve);
    if (!eleve) {
        pilote_->retrouver_couleurs();
    }
    // The lists measured again in their new type.
    classement_->ajuster_colonnes();
    ajuster_listing();
    commandes_->ajuster_liste_manches();
}
