#include "visionneuse/fenetre_quessart.h"

#include "noyau/erreurs.h"
#include "noyau/temps.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPixmap>
#include <QScatterSeries>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// The riders' colours, all told apart at a glance (the chart theme has only five).
const QColor COULEURS_PILOTES[] = {
    QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28),
    QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f),
    QColor(0xbc, 0xbd, 0x22), QColor(0x17, 0xbe, 0xcf),
};

// The colour of rider i's line, star and table header.
QColor couleur_pilote(int i) {
    return COULEURS_PILOTES[std::size_t(i) % std::size(COULEURS_PILOTES)];
}
// The best lap of each rider: a star on the chart, this background in the table.
const QColor COULEUR_MEILLEUR_TOUR(255, 214, 102);
constexpr qreal TAILLE_ETOILE = 20;
// Pixels added to the width of the table's columns.
constexpr int MARGE_COLONNE = 12;
// A burst of notifications of one change is over after this many milliseconds.
constexpr int DELAI_RELECTURE_MS = 100;
// How often a missing folder is looked for.
constexpr int DELAI_ATTENTE_DOSSIER_MS = 1000;

enum Page { PAGE_COMPARATIF, PAGE_MESSAGE };

// The rider in the legend and the table's headers: short, so that the legend of eight riders
// still fits under the chart.
QString nom_pilote(const PiloteComparatif& pilote) {
    return QStringLiteral("N° %1").arg(pilote.entete);
}

QIcon pastille(const QColor& couleur) {
    QPixmap image(12, 12);
    image.fill(couleur);
    return QIcon(image);
}

} // namespace

TFenetre_Quessart::TFenetre_Quessart(const QString& chemin, QWidget* parent)
    : QWidget(parent), chemin_(chemin) {
    setObjectName(QStringLiteral("Fenetre_Quessart"));
    setWindowTitle(QStringLiteral("Quessart — %1").arg(QFileInfo(chemin).fileName()));
    // Started by the race window while riders are being timed: it appears beside it without
    // taking the keyboard, which stays in the bib entry until the viewer is clicked.
    setAttribute(Qt::WA_ShowWithoutActivating);

    Label_fichier = new QLabel(
        QStringLiteral("Fichier : %1").arg(QDir::toNativeSeparators(QFileInfo(chemin).absoluteFilePath())));
    Label_fichier->setObjectName(QStringLiteral("Label_fichier"));
    Label_fichier->setTextInteractionFlags(Qt::TextSelectableByMouse);

    graphique_ = new QChart;
    graphique_->legend()->setAlignment(Qt::AlignBottom);
    Graphique_tours = new QChartView(graphique_);
    Graphique_tours->setObjectName(QStringLiteral("Graphique_tours"));
    Graphique_tours->setRenderHint(QPainter::Antialiasing);
    Graphique_tours->setMinimumSize(420, 320);
    Graphique_tours->viewport()->installEventFilter(this);

    Label_legende = new QLabel(QStringLiteral(
        "★ : le meilleur tour de chaque pilote, surligné aussi dans le tableau. "
        "Survolez un point pour lire son temps."));
    Label_legende->setObjectName(QStringLiteral("Label_legende"));
    Label_legende->setWordWrap(true);

    Tableau_tours = new QTableWidget;
    Tableau_tours->setObjectName(QStringLiteral("Tableau_tours"));
    Tableau_tours->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tableau_tours->setSelectionMode(QAbstractItemView::NoSelection);
    Tableau_tours->setFocusPolicy(Qt::NoFocus);

    separation_ = new QSplitter(Qt::Horizontal);
    separation_->addWidget(Graphique_tours);
    separation_->addWidget(Tableau_tours);
    separation_->setStretchFactor(0, 1);
    separation_->setStretchFactor(1, 0);
    separation_->setChildrenCollapsible(false);

    Label_message = new QLabel;
    Label_message->setObjectName(QStringLiteral("Label_message"));
    Label_message->setAlignment(Qt::AlignCenter);
    Label_message->setWordWrap(true);
    Label_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label_message->setMargin(40);
    QFont police_message = Label_message->font();
    police_message.setPointSizeF(police_message.pointSizeF() * 1.2);
    Label_message->setFont(police_message);

    auto* page_comparatif = new QWidget;
    auto* disposition_comparatif = new QVBoxLayout(page_comparatif);
    disposition_comparatif->setContentsMargins(0, 0, 0, 0);
    disposition_comparatif->addWidget(separation_, 1);
    disposition_comparatif->addWidget(Label_legende);

    pages_ = new QStackedWidget;
    pages_->insertWidget(PAGE_COMPARATIF, page_comparatif);
    pages_->insertWidget(PAGE_MESSAGE, Label_message);

    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(Label_fichier);
    disposition->addWidget(pages_, 1);

    relecture_.setSingleShot(true);
    relecture_.setInterval(DELAI_RELECTURE_MS);
    connect(&relecture_, &QTimer::timeout, this, &TFenetre_Quessart::recharger);
    attente_dossier_.setInterval(DELAI_ATTENTE_DOSSIER_MS);
    connect(&attente_dossier_, &QTimer::timeout, this, &TFenetre_Quessart::recharger);
    connect(&surveillance_, &QFileSystemWatcher::fileChanged, &relecture_, qOverload<>(&QTimer::start));
    connect(&surveillance_, &QFileSystemWatcher::directoryChanged, &relecture_, qOverload<>(&QTimer::start));

    resize(1000, 700);
    recharger();
}

void TFenetre_Quessart::surveiller() {
    const QFileInfo fichier(chemin_);
    const QString dossier = fichier.absolutePath();
    // The folder tells when the file is created, removed or replaced by a rename; the file
    // itself tells when it is written in place. A replaced file drops out of the watcher,
    // so the file is added again after every change.
    if (QFileInfo(dossier).isDir() && !surveillance_.directories().contains(dossier))
        surveillance_.addPath(dossier);
    if (fichier.isFile() && !surveillance_.files().contains(fichier.absoluteFilePath()))
        surveillance_.addPath(fichier.absoluteFilePath());
    // Without the folder (the program's folder is created by the first comparison) nothing
    // would ever announce the file: look for the folder regularly until it is there.
    if (QFileInfo(dossier).isDir())
        attente_dossier_.stop();
    else if (!attente_dossier_.isActive())
        attente_dossier_.start();
}

void TFenetre_Quessart::recharger() {
    surveiller();
    Comparatif lu;
    QString message;
    try {
        lu = lire_comparatif(chemin_);
    } catch (const ErreurTrelvane& e) {
        message = e.message();
    }
    // A change elsewhere in the folder, or a rewrite with the same figures, leaves the window
    // as it is (the table keeps its scrolling, the tooltip stays).
    if (lu_ && lu == comparatif_ && message == message_)
        return;
    lu_ = true;
    comparatif_ = lu;
    message_ = message;

    if (!message_.isEmpty()) {
        afficher_message(QStringLiteral(
            "La comparaison ne peut pas être affichée.\n\n%1.\n\n"
            "La visionneuse relit le fichier dès qu'il change : refaites la comparaison dans la "
            "fenêtre de course (« Historique Pilote », puis « Valider »), ou corrigez le fichier.")
                             .arg(message_));
    } else if (comparatif_.pilotes.isEmpty()) {
        afficher_message(QStringLiteral(
            "Le fichier de comparaison ne contient aucun pilote.\n\n"
            "Dans la fenêtre de course, cliquez sur « Historique Pilote », tapez les dossards "
            "séparés par « ; » puis cliquez sur « Valider » : la comparaison s'affichera ici."));
    } else {
        afficher();
    }
}

void TFenetre_Quessart::afficher_message(const QString& message) {
    pilote_survole_ = -1;
    QToolTip::hideText();
    // French spacing made unbreakable: a line never starts with "»" or ":", nor ends with "«".
    QString texte = message;
    texte.replace(QStringLiteral("« "), QStringLiteral("«\u00A0"))
        .replace(QStringLiteral(" »"), QStringLiteral("\u00A0»"))
        .replace(QStringLiteral(" :"), QStringLiteral("\u00A0:"));
    Label_message->setText(texte);
    pages_->setCurrentIndex(PAGE_MESSAGE);
}

void TFenetre_Quessart::afficher() {
    // The lines are about to be replaced, without a word to the mouse.
    pilote_survole_ = -1;
    QToolTip::hideText();
    graphique_->setTitle(comparatif_.sans_tour()
                             ? QStringLiteral("Temps au tour — aucun tour bouclé pour l'instant")
                             : QStringLiteral("Temps au tour"));
    remplir_graphique();
    remplir_tableau();
    pages_->setCurrentIndex(PAGE_COMPARATIF);
}

void TFenetre_Quessart::remplir_graphique() {
    graphique_->removeAllSeries();
    for (QAbstractAxis* axe : graphique_->axes()) {
        graphique_->removeAxis(axe);
        delete axe;
    }

    // Lap numbers are whole: one tick per step, the first and last laps half a step in from
    // the ends so that their points are not cut by the frame.
    const Graduation tours = comparatif_.axe_tours();
    auto* axe_tours = new QValueAxis;
    axe_tours->setTitleText(QStringLiteral("Tour"));
    axe_tours->setRange(double(tours.debut) - 0.5, double(tours.fin) + 0.5);
    axe_tours->setTickType(QValueAxis::TicksDynamic);
    axe_tours->setTickAnchor(0);
    axe_tours->setTickInterval(double(tours.pas));
    axe_tours->setLabelFormat(QStringLiteral("%d"));
    axe_tours->setMinorTickCount(0);
    graphique_->addAxis(axe_tours, Qt::AlignBottom);

    // A value axis cannot format its labels as race times: a category axis with one label
    // per tick, drawn on the tick, gives the same look with the program's own time form.
    const Graduation temps = comparatif_.axe_temps();
    auto* axe_temps = new QCategoryAxis;
    axe_temps->setTitleText(QStringLiteral("Temps au tour"));
    axe_temps->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axe_temps->setRange(double(temps.debut), double(temps.fin));
    axe_temps->setStartValue(double(temps.debut));
    for (const qint64 valeur : temps.valeurs())
        axe_temps->append(conversion_temps(qint32(valeur)), double(valeur));
    graphique_->addAxis(axe_temps, Qt::AlignLeft);

    // The lines first, then the stars above them.
    for (int i = 0; i < comparatif_.pilotes.size(); ++i) {
        const PiloteComparatif& pilote = comparatif_.pilotes.at(i);
        auto* ligne = new QLineSeries;
        ligne->setName(nom_pilote(pilote));
        ligne->setPointsVisible(true);
        for (const PointTour& point : pilote.points())
            ligne->append(point.tour, point.temps);
        graphique_->addSeries(ligne);
        ligne->attachAxis(axe_tours);
        ligne->attachAxis(axe_temps);
        QPen trait = ligne->pen();
        trait.setWidthF(2);
        trait.setColor(couleur_pilote(i));
        ligne->setPen(trait);
        connect(ligne, &QLineSeries::hovered, this,
                [this, i](const QPointF& point, bool dessus) { survol(i, point, dessus); });
    }
    for (int i = 0; i < comparatif_.pilotes.size(); ++i) {
        const PiloteComparatif& pilote = comparatif_.pilotes.at(i);
        const PointTour meilleur = pilote.meilleur_tour();
        if (meilleur.tour == 0)
            continue;
        auto* etoile = new QScatterSeries;
        etoile->setName(QStringLiteral("Meilleur tour, %1").arg(nom_pilote(pilote)));
        etoile->setMarkerShape(QScatterSeries::MarkerShapeStar);
        etoile->setMarkerSize(TAILLE_ETOILE);
        etoile->setColor(couleur_pilote(i));
        etoile->setBorderColor(Qt::black);
        etoile->append(meilleur.tour, meilleur.temps);
        graphique_->addSeries(etoile);
        etoile->attachAxis(axe_tours);
        etoile->attachAxis(axe_temps);
        connect(etoile, &QScatterSeries::hovered, this,
                [this, i](const QPointF& point, bool dessus) { survol(i, point, dessus); });
        // The legend names the riders; the label under the chart says what a star is.
        for (QLegendMarker* repere : graphique_->legend()->markers(etoile))
            repere->setVisible(false);
    }
}

void TFenetre_Quessart::remplir_tableau() {
    const QList<PiloteComparatif>& pilotes = comparatif_.pilotes;
    Tableau_tours->clear();
    Tableau_tours->setColumnCount(int(pilotes.size()));
    Tableau_tours->setRowCount(comparatif_.nbre_tours);
    for (int tour = 1; tour <= comparatif_.nbre_tours; ++tour)
        Tableau_tours->setVerticalHeaderItem(tour - 1, new QTableWidgetItem(QStringLiteral("Tour %1").arg(tour)));

    for (int c = 0; c < pilotes.size(); ++c) {
        const PiloteComparatif& pilote = pilotes.at(c);
        auto* entete = new QTableWidgetItem(pastille(couleur_pilote(c)), nom_pilote(pilote));
        Tableau_tours->setHorizontalHeaderItem(c, entete);
        const int meilleur = pilote.meilleur_tour().tour;
        for (int tour = 1; tour <= pilote.temps_tours.size(); ++tour) {
            const qint32 temps = pilote.temps_tours.at(tour - 1);
            auto* cellule = new QTableWidgetItem(temps == 0 ? QString() : conversion_temps(temps));
            cellule->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (tour == meilleur) {
                cellule->setBackground(COULEUR_MEILLEUR_TOUR);
                QFont gras = cellule->font();
                gras.setBold(true);
                cellule->setFont(gras);
                cellule->setToolTip(QStringLiteral("Meilleur tour"));
            }
            Tableau_tours->setItem(tour - 1, c, cellule);
        }
    }
    // Some air around the times, the bold ones of the best laps included.
    Tableau_tours->resizeColumnsToContents();
    for (int c = 0; c < Tableau_tours->columnCount(); ++c)
        Tableau_tours->setColumnWidth(c, Tableau_tours->columnWidth(c) + MARGE_COLONNE);
    ajuster_separation();
}

void TFenetre_Quessart::ajuster_separation() {
    // The table takes the width of its columns, up to two fifths of the window; the chart the
    // rest.
    const int largeur_tableau = Tableau_tours->verticalHeader()->sizeHint().width()
        + Tableau_tours->horizontalHeader()->length() + 2 * Tableau_tours->frameWidth()
        + Tableau_tours->verticalScrollBar()->sizeHint().width();
    // The splitter fills its page, and the page the stack; but a page never shown yet has
    // no size of its own, so take the stack's. Before the window is first shown the stack
    // has none either: showEvent calls this again once it has.
    const int largeur = pages_->width();
    const int largeur_retenue = std::min(largeur_tableau, largeur * 2 / 5);
    separation_->setSizes({largeur - largeur_retenue, largeur_retenue});
}

void TFenetre_Quessart::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    ajuster_separation();
}

QString TFenetre_Quessart::texte_infobulle(int pilote, double x) const {
    if (pilote < 0 || pilote >= comparatif_.pilotes.size())
        return QString();
    const PiloteComparatif& lui = comparatif_.pilotes.at(pilote);
    const PointTour point = lui.tour_le_plus_proche(x);
    if (point.tour == 0)
        return QString();
    QString texte = QStringLiteral("Dossard %1\nTour %2 : %3")
                        .arg(lui.entete, QString::number(point.tour), conversion_temps(point.temps));
    if (point == lui.meilleur_tour())
        texte += QStringLiteral("\nMeilleur tour");
    return texte;
}

void TFenetre_Quessart::survol(int pilote, const QPointF& point, bool dessus) {
    // Qt tells only when the mouse enters and leaves a line; eventFilter follows it between.
    if (!dessus) {
        pilote_survole_ = -1;
        QToolTip::hideText();
        return;
    }
    pilote_survole_ = pilote;
    montrer_infobulle(pilote, point.x());
}

void TFenetre_Quessart::montrer_infobulle(int pilote, double x) {
    QToolTip::showText(QCursor::pos(), texte_infobulle(pilote, x), Graphique_tours);
}

bool TFenetre_Quessart::eventFilter(QObject* objet, QEvent* evenement) {
    if (pilote_survole_ >= 0 && objet == Graphique_tours->viewport() && evenement->type() == QEvent::MouseMove) {
        const QPoint place = static_cast<QMouseEvent*>(evenement)->position().toPoint();
        const QPointF valeur = graphique_->mapToValue(graphique_->mapFromScene(Graphique_tours->mapToScene(place)));
        montrer_infobulle(pilote_survole_, valeur.x());
    }
    return QWidget::eventFilter(objet, evenement);
}
