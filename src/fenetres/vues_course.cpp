/*
 * Turns the race state into lines on screen: item models read passages and riders from the
 * session's own log and rider table, and a hand-painted list draws one of them. The log and
 * ranking models hear of changes by the session's signals and pass them to their views as row
 * insertions, removals, data changes or resets. Each keeps a line count of its own, changed only
 * between the begin and end calls. The public ranking follows the race window's ranking, while the
 * lap detail follows no signal and is refilled by a call. The list puts off its scroll range and
 * brings it up to date before placing a line.
 */
#include "fenetres/vues_course.h"

#include "fenetres/accessibilite_journal.h"
#include "fenetres/rafraichissement.h"
#include "noyau/erreurs.h"
#include "noyau/passages.h"

#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>

#include <algorithm>

ModeleJournal::ModeleJournal(const SessionCourse& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session), lignes_(session.journal().taille()) {
    // The session has changed its log when it says so: the model passes the change on to its
    // views, keeping its own count of lines so that they see it as one insertion or removal.
    const SessionCourse* s = &session;
    // Appending and inserting share one slot, since both signals carry the index the new passage
    // already has in the log.
    connect(s, &SessionCourse::passage_ajoute, this, &ModeleJournal::insertion);
    connect(s, &SessionCourse::passage_insere, this, &ModeleJournal::insertion);
    // The passage has already left the log here. lignes_ still counts it during beginRemoveRows,
    // so the views start from the old count and see the new one at endRemoveRows.
    connect(s, &SessionCourse::passage_supprime, this, [this](int j) {
        beginRemoveRows({}, j, j);
        --lignes_;
        endRemoveRows();
    });
    // The whole line is announced: a corrected passage can change its bib as well as both forms of
    // its time.
    connect(s, &SessionCourse::passage_modifie, this,
            [this](int j) { emit dataChanged(index(j, 0), index(j, columnCount() - 1)); });
    // After a reload no old row can be matched to a new one, so the count is taken afresh from the
    // log inside a reset.
    connect(s, &SessionCourse::journal_recharge, this, [this]() {
        beginResetModel();
        lignes_ = session_.journal().taille();
        endResetModel();
    });
    // A confirmation changes only the mark written after the bib (" ◆" becomes " ◆✓"), so the time
    // columns are left alone.
    connect(s, &SessionCourse::passage_confirme, this,
            [this](int j) { emit dataChanged(index(j, Dossard), index(j, Dossard)); });
    connect(s, &SessionCourse::marques_changees, this, [this]() {
        // With an empty log the last row would be -1, for which no valid index exists, hence the
        // test. Only the colour roles are announced: no text changes.
        if (lignes_ > 0)
            emit dataChanged(index(0, 0), index(lignes_ - 1, columnCount() - 1), ROLES_MARQUE);
    });
}

// Called once the log already holds passage j. The count goes up between the begin and end calls,
// as views require: with 9 lines shown and 10 in the log, rowCount gives 9 until beginInsertRows
// has returned.
void ModeleJournal::insertion(int j) {
    beginInsertRows({}, j, j);
    ++lignes_;
    endInsertRows();
}

int ModeleJournal::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : lignes_;
}

int ModeleJournal::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QString marque_source(const Passage& passage) {
    if (passage.source == SourcePassage::Decodeur)
        return passage.confirme ? QStringLiteral(" ◆✓") : QStringLiteral(" ◆");
    return passage.confirme ? QStringLiteral(" ✓") : QString();
}

QString bulle_source(const Passage& passage) {
    if (passage.source == SourcePassage::Decodeur)
        return passage.confirme ? QStringLiteral("Passage du décodeur, saisi aussi au clavier")
                                : QStringLiteral("Passage du décodeur");
    return passage.confirme ? QStringLiteral("Saisi au clavier, vu aussi par le décodeur") : QString();
}

QVariant ModeleJournal::data(const QModelIndex& index, int role) const {
    // The log and lignes_ differ by one between a change of the log and the end of its
    // announcement. The smaller of the two bounds the row: when passage 9 of 10 has just been
    // removed, a view asking for row 9 gets an empty value instead of a read past the end of the
    // log.
    if (!index.isValid() || index.row() >= std::min(lignes_, session_.journal().taille()))
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const Passage& passage = session_.journal()[index.row()];
        switch (index.column()) {
        // The text is the bib and its source mark together, so it does not always read back as a
        // number.
        case Dossard: return QString::number(passage.dossard) + marque_source(passage);
        case Temps: return QString::number(passage.temps);
        default: return conversion_temps(passage.temps);
        }
    }
    case Qt::ToolTipRole:
        return index.column() == Dossard ? QVariant(bulle_source(session_.journal()[index.row()])) : QVariant();
    case Qt::BackgroundRole:
        return marque(index.row()) ? QVariant(QColor(255, 190, 150)) : QVariant();
    case Qt::ForegroundRole:
        return marque(index.row()) ? QVariant(QColor(150, 0, 0)) : QVariant();
    default:
        return {};
    }
}

bool ModeleJournal::marque(int j) const {
    return session_.marque(j);
}

ListeJournal::ListeJournal(QWidget* parent) : QAbstractScrollArea(parent) {
    // Focus comes by Tab as well as by a click; keyPressEvent needs it to receive the arrow keys.
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::StyledPanel);
    setBackgroundRole(QPalette::Base);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    // The order matters: the range is recomputed first, because maximum() would otherwise still be
    // that of the log before the new lines, and a jump to the bottom would stop short of them.
    defilement_ = new Rafraichissement(this, [this]() {
        mettre_a_jour_defilement();
        if (au_bas_) {
            au_bas_ = false;
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        }
        viewport()->update();
    });
    installer_accessibilite_journal();
}

// The model is kept as a plain pointer and not owned, so it has to live as long as the list reads
// from it.
void ListeJournal::afficher(ModeleJournal* modele, ModeleJournal::Colonne colonne, int a_cote) {
    modele_ = modele;
    colonne_ = colonne;
    a_cote_ = a_cote;
    const auto apres_changement = [this]() { defilement_->demander(); };
    connect(modele, &QAbstractItemModel::rowsInserted, this, [this, apres_changement](const QModelIndex&, int premiere, int derniere) {
        if (selection_ >= premiere)
            selection_ += derniere - premiere + 1;
        apres_changement();
        annoncer_lignes_inserees(*this, premiere, derniere);
    });
    connect(modele, &QAbstractItemModel::rowsRemoved, this, [this, apres_changement](const QModelIndex&, int premiere, int derniere) {
        if (selection_ > derniere)
            selection_ -= derniere - premiere + 1;
        else if (selection_ >= premiere)
            selection_ = -1;
        apres_changement();
        annoncer_lignes_supprimees(*this, premiere, derniere);
    });
    connect(modele, &QAbstractItemModel::modelReset, this, [this, apres_changement]() {
        selection_ = -1;
        apres_changement();
        annoncer_journal_recharge(*this);
    });
    // Changed data moves no line, so a repaint is enough and the scroll range is not touched.
    connect(modele, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
    connect(modele, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& haut, const QModelIndex& bas, const QList<int>& roles) {
                annoncer_lignes_modifiees(*this, haut.row(), bas.row(), roles);
            });
    // The model may hold lines already: the first range is asked for here, without waiting for an
    // insertion.
    apres_changement();
}

int ListeJournal::count() const {
    return modele_ != nullptr ? modele_->rowCount() : 0;
}

// Needs a model set by afficher. A row outside the model gives an invalid index, hence an empty
// string.
QString ListeJournal::texte(int j) const {
    return modele_->index(j, colonne_).data().toString();
}

QString ListeJournal::texte_a_cote(int j) const {
    return a_cote_ >= 0 ? modele_->index(j, a_cote_).data().toString() : QString();
}

// Any j outside the log clears the selection. The pending refresh is made first: rendre_visible
// needs the current range, and a jump to the bottom still waiting would otherwise scroll the
// chosen line away afterwards.
void ListeJournal::selectionner(int j) {
    defilement_->achever();
    const int ancienne = selection_;
    selection_ = j >= 0 && j < count() ? j : -1;
    if (selection_ >= 0)
        rendre_visible(selection_);
    viewport()->update();
    annoncer_selection(*this, ancienne, selection_);
}

int ListeJournal::hauteur_ligne() const {
    return fontMetrics().height() + 2;
}

// Counts whole lines only: a viewport of 100 pixels with lines of 18 gives 5. The minimum of 1
// keeps the page step and the page keys moving when the viewport is lower than a line.
int ListeJournal::lignes_visibles() const {
    return std::max(1, viewport()->height() / hauteur_ligne());
}

// In viewport coordinates: a line scrolled off above the view gets a negative top, and one below
// it a top past the viewport's height.
QRect ListeJournal::rectangle_ligne(int j) const {
    defilement_->achever();
    return QRect(0, (j - verticalScrollBar()->value()) * hauteur_ligne(), viewport()->width(), hauteur_ligne());
}

int ListeJournal::ligne_a(const QPoint& point) const {
    defilement_->achever();
    // Integer division rounds toward zero, so without this test a point 5 pixels above the
    // viewport would count as the first visible line.
    if (point.y() < 0)
        return -1;
    const int j = verticalScrollBar()->value() + point.y() / hauteur_ligne();
    return j < count() ? j : -1;
}

void ListeJournal::mettre_a_jour_defilement() {
    // One step of the scroll bar is one line; its top value shows the last lines.
    QScrollBar* barre = verticalScrollBar();
    barre->setRange(0, std::max(0, count() - lignes_visibles()));
    barre->setPageStep(lignes_visibles());
    barre->setSingleStep(1);
}

void ListeJournal::rendre_visible(int j) {
    QScrollBar* barre = verticalScrollBar();
    if (j < barre->value())
        barre->setValue(j);
    else if (j >= barre->value() + lignes_visibles())
        barre->setValue(j - lignes_visibles() + 1);
}

// Only notes the wish: the jump is made by the refresh, once the range counts the lines just
// added.
void ListeJournal::scrollToBottom() {
    au_bas_ = true;
    defilement_->demander();
}

void ListeJournal::resizeEvent(QResizeEvent* evenement) {
    QAbstractScrollArea::resizeEvent(evenement);
    // Done at once, not deferred: the height decides how many lines fit, hence the range and the
    // page step.
    mettre_a_jour_defilement();
}

void ListeJournal::paintEvent(QPaintEvent*) {
    // A paint can come before the event loop has made the refresh; the first line is read from the
    // bar only after it.
    defilement_->achever();
    QPainter peintre(viewport());
    const int premiere = verticalScrollBar()->value();
    // One line more than lignes_visibles is drawn, for the part of a line left at the bottom: from
    // 0 with 5 whole lines, 0 to 5. An empty list, or one without a model, gives -1, and the loop
    // that uses modele_ never runs.
    const int derniere = std::min(count() - 1, premiere + lignes_visibles());
    const QPalette::ColorGroup groupe = isEnabled() ? QPalette::Normal : QPalette::Disabled;
    // The column beside starts after the room of a bib of seven digits (or after a longer one).
    const QFontMetrics mesure = fontMetrics();
    const int largeur_colonne = mesure.horizontalAdvance(QStringLiteral("0000000"));
    const int blanc = mesure.horizontalAdvance(QStringLiteral("00"));
    for (int j = premiere; j <= derniere; ++j) {
        const QRect ligne = rectangle_ligne(j);
        const QModelIndex index = modele_->index(j, colonne_);
        QColor couleur = palette().color(groupe, QPalette::Text);
        // Selection goes before the double-entry colours: a marked line shows them again only once
        // it is no longer selected.
        if (j == selection_) {
            peintre.fillRect(ligne, palette().brush(groupe, QPalette::Highlight));
            couleur = palette().color(groupe, QPalette::HighlightedText);
        } else if (const QVariant fond = index.data(Qt::BackgroundRole); fond.isValid()) {
            peintre.fillRect(ligne, fond.value<QColor>());
            couleur = index.data(Qt::ForegroundRole).value<QColor>();
        }
        peintre.setPen(couleur);
        const QString texte_ligne = texte(j);
        peintre.drawText(ligne.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, texte_ligne);
        if (a_cote_ >= 0) {
            // With digits 8 pixels wide, the second column starts at 3 + 56 + 16 = 75. A bib text
            // wider than 56 pixels, its mark included, pushes the column on its own line only.
            const int x = 3 + std::max(largeur_colonne, mesure.horizontalAdvance(texte_ligne)) + blanc;
            peintre.drawText(ligne.adjusted(x, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, texte_a_cote(j));
        }
        if (j == selection_ && selection_epaisse_) {
            // Seen from a step back in daylight: a three-pixel yellow frame inside the line.
            peintre.setPen(QPen(QColor(0xff, 0xd0, 0x00), 3));
            // A pen of 3 pixels is centred on its path, so half of it, 1.5, falls outside; moving
            // the path in by 1.5 keeps the frame off the neighbouring lines.
            peintre.drawRect(QRectF(ligne).adjusted(1.5, 1.5, -1.5, -1.5));
        }
    }
}

void ListeJournal::regler_selection_epaisse(bool epaisse) {
    selection_epaisse_ = epaisse;
    viewport()->update();
}

// A press below the last line clears the selection, since ligne_a answers -1 there.
void ListeJournal::mousePressEvent(QMouseEvent* evenement) {
    // Either button selects the line under the pointer, as list boxes do; the right button's
    // pop-up menu then acts on it.
    if (evenement->button() == Qt::LeftButton || evenement->button() == Qt::RightButton)
        selectionner(ligne_a(evenement->position().toPoint()));
    QAbstractScrollArea::mousePressEvent(evenement);
}

void ListeJournal::keyPressEvent(QKeyEvent* evenement) {
    const int dernier = count() - 1;
    int j = selection_;
    switch (evenement->key()) {
    case Qt::Key_Up: j = std::max(0, j - 1); break;
    case Qt::Key_Down: j = std::min(dernier, j + 1); break;
    case Qt::Key_PageUp: j = std::max(0, j - lignes_visibles()); break;
    case Qt::Key_PageDown: j = std::min(dernier, (j < 0 ? 0 : j) + lignes_visibles()); break;
    case Qt::Key_Home: j = 0; break;
    case Qt::Key_End: j = dernier; break;
    default: QAbstractScrollArea::keyPressEvent(evenement); return;
    }
    selectionner(j);
}

// Connects to no signal of the session: after the log changes, the indexes kept are those of the
// last afficher until it is called again.
ModeleDetailTours::ModeleDetailTours(const JournalPassages& journal, QObject* parent)
    : QAbstractListModel(parent), journal_(journal) {}

int ModeleDetailTours::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entrees_.size());
}

QVariant ModeleDetailTours::data(const QModelIndex& index, int role) const {
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() || index.row() >= rowCount())
        return {};
    // (Never a line of a passage the log no longer has: the lap and the one before it.)
    const auto dans_le_journal = [this](std::size_t k) { return entrees_[k] < journal_.taille(); };
    const auto k = static_cast<std::size_t>(index.row());
    // A lap runs from the passage before it to its own, so both indexes must still be in the log;
    // the first line has no earlier one to check.
    if (!dans_le_journal(k) || (k > 0 && !dans_le_journal(k - 1)))
        return {};
    // The lap ends with its passage: the mark of that passage's source.
    const Passage& passage = journal_[entrees_[k]];
    if (role == Qt::ToolTipRole)
        return bulle_source(passage);
    // Rows count from 0 and laps from 1: row 0 asks for lap 1.
    return ligne_detail_tour(journal_, entrees_, index.row() + 1) + marque_source(passage);
}

// Another rider has another number of laps, so the whole list is reset. A bib without passages in
// the log leaves it empty.
void ModeleDetailTours::afficher(qint32 dossard) {
    beginResetModel();
    entrees_ = journal_.entrees_du_dossard(dossard);
    endResetModel();
}

void ModeleDetailTours::vider() {
    beginResetModel();
    entrees_.clear();
    endResetModel();
}

ModeleClassement::ModeleClassement(const SessionCourse& session, QObject* parent)
    : QAbstractTableModel(parent), pilotes_(session.pilotes()), journal_(session.journal()) {
    connect(&session, &SessionCourse::classement_deplace, this, &ModeleClassement::deplacement);
    connect(&session, &SessionCourse::classement_recharge, this, &ModeleClassement::recharger);
    lignes_ = nbre_classes();
}

int ModeleClassement::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : lignes_;
}

int ModeleClassement::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : NbreColonnes;
}

QVariant ModeleClassement::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= lignes_)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == Ligne ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // Ranks count from 1 and index the rider table directly: row 0 is pilotes_[1].
    const int rang = index.row() + 1;
    if (index.column() == Ligne)
        return ligne_classement(rang, pilotes_[rang]);
    // Answered before valeurs_classement is called, as the gap needs none of its values.
    if (index.column() == Ecart)
        return ecart_au_premier(pilotes_, rang);
    const ValeursClassement valeurs = valeurs_classement(pilotes_, journal_, rang);
    switch (index.column()) {
    case Tours: return valeurs.tours;
    case DernierTour: return valeurs.dernier_tour;
    case MeilleurTour: return valeurs.meilleur_tour;
    default: return {};
    }
}

QVariant ModeleClassement::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return section == Ligne ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Ligne: return QStringLiteral("Pilote");
    case Tours: return QStringLiteral("Tours");
    case DernierTour: return QStringLiteral("Dernier tour");
    case MeilleurTour: return QStringLiteral("Meilleur tour");
    case Ecart: return QStringLiteral("Écart");
    default: return {};
    }
}

int ModeleClassement::nbre_classes() const {
    return nbre_pilotes_listes(pilotes_);
}

// Called after the rider table has its new order. With 5 riders listed, one going from rank 9 to 3
// with his first lap gives haut = 3 and bas = 9; the list grows to 6 and rows 2 to 5 are announced
// as changed. A `de` of 0 announces nothing.
void ModeleClassement::deplacement(int de, int vers) {
    if (de == 0)
        return;
    const int haut = std::min(de, vers);
    const int bas = std::max(de, vers);
    // A rider with laps now stands at `vers`; every listed rider is above the riders without a
    // lap, so a rider listed for the first time makes the list one line longer.
    if (bas > lignes_ && pilotes_[vers].nbre_tours >= 1) {
        // The new row is added at the end, wherever the rider stands: rows are read by rank, so
        // the change announced next redraws those he pushed down.
        beginInsertRows({}, lignes_, lignes_);
        ++lignes_;
        endInsertRows();
    }
    // Ranks past the list have no row. A move from 9 to 8 among riders without a lap, with 5
    // listed, leaves haut above `dernier` and announces nothing for those ranks.
    const int dernier = std::min(bas, lignes_);
    if (haut <= dernier)
        emit dataChanged(index(haut - 1, 0), index(dernier - 1, NbreColonnes - 1));
    // Every gap is measured from the leader.
    if (haut == 1 && lignes_ > 0)
        emit dataChanged(index(0, Ecart), index(lignes_ - 1, Ecart));
}

// The only way the ranking gets shorter: deplacement adds lines but never removes one.
void ModeleClassement::recharger() {
    beginResetModel();
    lignes_ = nbre_classes();
    endResetModel();
}

ModeleClassementPublic::ModeleClassementPublic(const ModeleClassement& classement, const TableauPilotes& pilotes,
                                               const JournalPassages& journal, QObject* parent)
    : QAbstractTableModel(parent), classement_(classement), pilotes_(pilotes), journal_(journal) {
    // Row r here is row r there: every change of the ranking is passed on as it is.
    connect(&classement, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int premiere, int derniere) { beginInsertRows({}, premiere, derniere); });
    // Begin and end are relayed from the matching signals, so rowCount, which asks the other
    // model, still gives the old count at begin and the new one at end. No removal is relayed
    // because ModeleClassement announces none; one added there would need its pair here.
    connect(&classement, &QAbstractItemModel::rowsInserted, this, [this]() { endInsertRows(); });
    connect(&classement, &QAbstractItemModel::modelAboutToBeReset, this, [this]() { beginResetModel(); });
    connect(&classement, &QAbstractItemModel::modelReset, this, [this]() { endResetModel(); });
    // (The gaps to the leader are not shown here.)
    connect(&classement, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& haut, const QModelIndex& bas) {
                // The columns of the two models do not match, so a change is widened to all
                // columns of its rows. The test looks at the first column of the change: one that
                // starts at Ligne passes even though it reaches Ecart.
                if (haut.column() != ModeleClassement::Ecart)
                    emit dataChanged(index(haut.row(), 0), index(bas.row(), NbreColonnes - 1));
            });
}

int ModeleClassementPublic::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : classement_.rowCount();
}

int ModeleClassementPublic::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : NbreColonnes;
}

QVariant ModeleClassementPublic::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    const int rang = index.row() + 1;
    // The rider is read from the table by rank at each call, so after a move the row shows whoever
    // holds that rank now.
    const Pilote& pilote = pilotes_[rang];
    switch (index.column()) {
    case Rang:
        return QString::number(rang);
    case Dossard:
        return QString::number(pilote.dossard);
    case Nom:
        return nom_et_penalites(pilote);
    case Tours:
        return valeurs_classement(pilotes_, journal_, rang).tours;
    case DernierTour:
        return valeurs_classement(pilotes_, journal_, rang).dernier_tour;
    case MeilleurTour:
        return valeurs_classement(pilotes_, journal_, rang).meilleur_tour;
    default:
        return {};
    }
}
