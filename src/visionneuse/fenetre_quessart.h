#pragma once

#include "visionneuse/comparatif.h"

#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>
#include <QWidget>

class QChart;
class QChartView;
class QColor;
class QLabel;
class QPointF;
class QSplitter;
class QStackedWidget;
class QTableWidget;

// The lap-chart viewer's window: the comparison file as a chart of lap times (one line per
// rider, its best lap marked by a star) beside a table of the same figures. It follows the
// file: every change of the file or of its folder reads it again, so the window can stay open
// beside the race window. A file that cannot be shown leaves a message in the window, and the
// window goes on watching for the file to appear or to be mended.
//
// Widgets by objectName: Label_fichier (the file's path), Graphique_tours (the chart view),
// Tableau_tours (the table), Label_legende (how to read the chart), Label_message (why the
// file cannot be shown).
class TFenetre_Quessart : public QWidget {
    Q_OBJECT

public:
    // Shows the comparison file `chemin` at once, and follows it from then on.
    explicit TFenetre_Quessart(const QString& chemin, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evenement) override;
    // The mouse moving along a hovered line: the tooltip follows it from lap to lap.
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // Reads the file again and shows it, or why it cannot be shown; then watches the file
    // and its folder again (a file replaced by a rename is no longer the watched one).
    void recharger();
    void surveiller();
    void afficher();
    void afficher_message(const QString& message);
    void remplir_graphique();
    void remplir_tableau();
    void ajuster_separation();
    void survol(int pilote, const QPointF& point, bool dessus);
    // The tooltip of the rider `pilote` (its column) at the chart abscissa `x`: the rider,
    // the nearest ridden lap and its time.
    QString texte_infobulle(int pilote, double x) const;
    void montrer_infobulle(int pilote, double x);

    QString chemin_;
    QFileSystemWatcher surveillance_;
    // A change comes as a burst of notifications (temporary file, rename, removal of the old
    // file): the file is read once the burst is over.
    QTimer relecture_;
    // While the folder does not exist there is nothing to watch: it is looked for regularly.
    QTimer attente_dossier_;

    // What the window shows: the comparison, or the message when the file cannot be shown.
    Comparatif comparatif_;
    QString message_;
    bool lu_ = false;
    // The rider whose line or star is under the mouse, -1 for none.
    int pilote_survole_ = -1;

    QLabel* Label_fichier;
    QStackedWidget* pages_;
    QSplitter* separation_;
    QChartView* Graphique_tours;
    QChart* graphique_;
    QTableWidget* Tableau_tours;
    QLabel* Label_legende;
    QLabel* Label_message;
};
