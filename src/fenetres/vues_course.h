#pragma once

// Item models and list boxes over the race state that the race window shows: the passage log,
// a rider's laps and the scratch ranking. The lines are made from the race state when they are
// shown, so that a heat of 1,000 riders and 100,000 passages costs each passage the same as a
// small one.

#include "noyau/pilotes.h"
#include "noyau/session_course.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QAbstractScrollArea>

#include <functional>
#include <vector>

// The passage log of the race session as an item model: row j is passage j of the heat's log,
// column 0 its bib, column 1 its race time in hundredths, column 2 that time as the program
// writes it ("00:01:05.23"). The model reads the log where it
// lives (the session) and follows the session's signals, so that the views never hold a copy
// of 100,000 passages. Passages that look like double entries stand out (Qt::BackgroundRole and
// Qt::ForegroundRole).
// The mark of a passage's source after its bib in the log and the lap detail: " ◆" for a
// passing of the decoder, " ✓" once the other source saw the same crossing (" ◆✓" for a
// decoder passage the operator typed too); nothing for a bib typed alone. And the same in words
// for a tooltip (empty for a bib typed alone).
QString marque_source(const Passage& passage);
QString bulle_source(const Passage& passage);

class ModeleJournal : public QAbstractTableModel {
public:
    enum Colonne { Dossard = 0, Temps = 1, TempsCourse = 2 };

    explicit ModeleJournal(const SessionCourse& session, QObject* parent = nullptr);

    // The roles a double-entry mark changes (the colours of its line).
    inline static const QList<int> ROLES_MARQUE{Qt::BackgroundRole, Qt::ForegroundRole};

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool marque(int j) const;

private:
    void insertion(int j);

    const SessionCourse& session_;
    int lignes_ = 0;
};

class Rafraichissement;

// A list box over one column of the passage log. It draws only the lines in view, so that
// appending a line costs the same whatever the length of the log (the item views of the
// toolkit lay all their lines out again at each insertion: milliseconds at 100,000 passages).
// One line can be selected, with the mouse (either button, before the pop-up menu) or the
// arrow keys; the selection follows its passage when lines are inserted or removed before it.
// Assistive technology reads it as a list of its lines (fenetres/accessibilite_journal.h).
class ListeJournal : public QAbstractScrollArea {
public:
    explicit ListeJournal(QWidget* parent = nullptr);

    // Shows column `colonne` of `modele`, and on the same lines column `a_cote` (none: -1) in a
    // column of its own after it.
    void afficher(ModeleJournal* modele, ModeleJournal::Colonne colonne, int a_cote = -1);

    int count() const;
    // The text of line j (column `colonne`), and what is shown beside it (empty when nothing).
    QString texte(int j) const;
    QString texte_a_cote(int j) const;
    // The selected line, or -1.
    int ligne_selectionnee() const { return selection_; }
    void selectionner(int j);
    void clearSelection() { selectionner(-1); }
    // Where line j stands in the viewport.
    QRect rectangle_ligne(int j) const;
    // The line at `point` of the viewport, or -1.
    int ligne_a(const QPoint& point) const;
    void scrollToBottom();
    // A thick frame around the selected line (the high-contrast display).
    void regler_selection_epaisse(bool epaisse);
    bool selection_epaisse() const { return selection_epaisse_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    int hauteur_ligne() const;
    int lignes_visibles() const;
    void mettre_a_jour_defilement();
    void rendre_visible(int j);

    ModeleJournal* modele_ = nullptr;
    // The scroll bar follows the log once per turn of the event loop (a burst of passages, and
    // the hidden column of times of day, cost no more than one); what reads the lines' places
    // brings it up to date first.
    Rafraichissement* defilement_ = nullptr;
    // The last line to be brought into view at that refresh.
    bool au_bas_ = false;
    int colonne_ = 0;
    int a_cote_ = -1;
    int selection_ = -1;
    bool selection_epaisse_ = false;
};

// The laps of one rider, from the passage log (the lap detail): line k is lap k + 1. Each line
// is made when it is shown, so that showing a rider of a hundred laps costs a hundred indexes.
class ModeleDetailTours : public QAbstractListModel {
public:
    explicit ModeleDetailTours(const JournalPassages& journal, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The laps of bib `dossard`.
    void afficher(qint32 dossard);
    void vider();

private:
    const JournalPassages& journal_;
    std::vector<int> entrees_;
};

// The scratch ranking (the table "Classement Scratch"): row r is the rider in row r + 1 of the
// rider table; only the riders the ranking lists are there, and they are the first rows of the
// table (scratch order puts them first). Column Ligne is the ranking line ("1  N° 12  Hélène
// Marchal", ligne_classement, which dossard_de_ligne_classement reads back), the others what
// valeurs_classement gives (laps, last lap, best lap), then the gap to the leader
// (ecart_au_premier).
class ModeleClassement : public QAbstractTableModel {
public:
    enum Colonne { Ligne, Tours, DernierTour, MeilleurTour, Ecart, NbreColonnes };

    // The ranking of the session's rider table, following the session's signals.
    explicit ModeleClassement(const SessionCourse& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // After a passage: the rider moved from rank `de` to rank `vers` (equal when he stayed);
    // only the lines between the two ranks changed, and a rider at his first lap adds one.
    // The leader's passage changes every rider's gap.
    void deplacement(int de, int vers);
    // After the table was rebuilt or reordered: every line again.
    void recharger();

private:
    int nbre_classes() const;

    const TableauPilotes& pilotes_;
    const JournalPassages& journal_;
    int lignes_ = 0;
};

// The scratch ranking as the public display shows it: the rows of ModeleClassement (it follows
// every change of that model), in six columns: rank, bib, name, laps, last lap and best lap
// (the values of the race window's ranking, valeurs_classement).
class ModeleClassementPublic : public QAbstractTableModel {
public:
    enum Colonne { Rang, Dossard, Nom, Tours, DernierTour, MeilleurTour, NbreColonnes };

    ModeleClassementPublic(const ModeleClassement& classement, const TableauPilotes& pilotes,
                           const JournalPassages& journal, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const ModeleClassement& classement_;
    const TableauPilotes& pilotes_;
    const JournalPassages& journal_;
};
