#include "fenetres/vues_course.h"

#include "noyau/erreurs.h"
#include "noyau/passages.h"

#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

ModeleJournal::ModeleJournal(const JournalPassages& journal, QObject* parent)
    : QAbstractTableModel(parent), journal_(journal) {}

int ModeleJournal::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : journal_.taille();
}

int ModeleJournal::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant ModeleJournal::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= journal_.taille())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const Passage& passage = journal_[index.row()];
        return index.column() == Dossard ? passage.dossard : passage.temps;
    }
    case Qt::BackgroundRole:
        return marque(index.row()) ? QVariant(QColor(255, 190, 150)) : QVariant();
    case Qt::ForegroundRole:
        return marque(index.row()) ? QVariant(QColor(150, 0, 0)) : QVariant();
    default:
        return {};
    }
}

void ModeleJournal::ajouter(const std::function<void()>& changement) {
    const int j = journal_.taille();
    beginInsertRows({}, j, j);
    changement();
    marques_.resize(static_cast<std::size_t>(journal_.taille()), false);
    endInsertRows();
}

void ModeleJournal::inserer(int j, const std::function<void()>& changement) {
    beginInsertRows({}, j, j);
    changement();
    if (static_cast<std::size_t>(j) <= marques_.size())
        marques_.insert(marques_.begin() + j, false);
    endInsertRows();
}

void ModeleJournal::supprimer(int j, const std::function<void()>& changement) {
    beginRemoveRows({}, j, j);
    changement();
    if (static_cast<std::size_t>(j) < marques_.size())
        marques_.erase(marques_.begin() + j);
    endRemoveRows();
}

void ModeleJournal::marquer(int j, bool marque) {
    if (j < 0 || j >= journal_.taille())
        return;
    marques_.resize(static_cast<std::size_t>(journal_.taille()), false);
    marques_[static_cast<std::size_t>(j)] = marque;
    emit dataChanged(index(j, 0), index(j, columnCount() - 1), ROLES_MARQUE);
}

void ModeleJournal::marquer_tout(const std::vector<bool>& marques) {
    marques_ = marques;
    marques_.resize(static_cast<std::size_t>(journal_.taille()), false);
    if (journal_.taille() > 0)
        emit dataChanged(index(0, 0), index(journal_.taille() - 1, columnCount() - 1), ROLES_MARQUE);
}

bool ModeleJournal::marque(int j) const {
    return j >= 0 && static_cast<std::size_t>(j) < marques_.size() && marques_[static_cast<std::size_t>(j)];
}

void ModeleJournal::modifier(int j) {
    emit dataChanged(index(j, 0), index(j, columnCount() - 1));
}

void ModeleJournal::recharger(const std::function<void()>& changement) {
    beginResetModel();
    changement();
    marques_.assign(static_cast<std::size_t>(journal_.taille()), false);
    endResetModel();
}

ListeJournal::ListeJournal(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::StyledPanel);
    setBackgroundRole(QPalette::Base);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

void ListeJournal::afficher(ModeleJournal* modele, ModeleJournal::Colonne colonne) {
    modele_ = modele;
    colonne_ = colonne;
    const auto apres_changement = [this]() {
        mettre_a_jour_defilement();
        viewport()->update();
    };
    connect(modele, &QAbstractItemModel::rowsInserted, this, [this, apres_changement](const QModelIndex&, int premiere, int derniere) {
        if (selection_ >= premiere)
            selection_ += derniere - premiere + 1;
        apres_changement();
    });
    connect(modele, &QAbstractItemModel::rowsRemoved, this, [this, apres_changement](const QModelIndex&, int premiere, int derniere) {
        if (selection_ > derniere)
            selection_ -= derniere - premiere + 1;
        else if (selection_ >= premiere)
            selection_ = -1;
        apres_changement();
    });
    connect(modele, &QAbstractItemModel::modelReset, this, [this, apres_changement]() {
        selection_ = -1;
        apres_changement();
    });
    connect(modele, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
    apres_changement();
}

int ListeJournal::count() const {
    return modele_ != nullptr ? modele_->rowCount() : 0;
}

QString ListeJournal::texte(int j) const {
    return modele_->index(j, colonne_).data().toString();
}

void ListeJournal::selectionner(int j) {
    selection_ = j >= 0 && j < count() ? j : -1;
    if (selection_ >= 0)
        rendre_visible(selection_);
    viewport()->update();
}

int ListeJournal::hauteur_ligne() const {
    return fontMetrics().height() + 2;
}

int ListeJournal::lignes_visibles() const {
    return std::max(1, viewport()->height() / hauteur_ligne());
}

QRect ListeJournal::rectangle_ligne(int j) const {
    return QRect(0, (j - verticalScrollBar()->value()) * hauteur_ligne(), viewport()->width(), hauteur_ligne());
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

void ListeJournal::scrollToBottom() {
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void ListeJournal::resizeEvent(QResizeEvent* evenement) {
    QAbstractScrollArea::resizeEvent(evenement);
    mettre_a_jour_defilement();
}

void ListeJournal::paintEvent(QPaintEvent*) {
    QPainter peintre(viewport());
    const int premiere = verticalScrollBar()->value();
    const int derniere = std::min(count() - 1, premiere + lignes_visibles());
    const QPalette::ColorGroup groupe = isEnabled() ? QPalette::Normal : QPalette::Disabled;
    for (int j = premiere; j <= derniere; ++j) {
        const QRect ligne = rectangle_ligne(j);
        const QModelIndex index = modele_->index(j, colonne_);
        QColor couleur = palette().color(groupe, QPalette::Text);
        if (j == selection_) {
            peintre.fillRect(ligne, palette().brush(groupe, QPalette::Highlight));
            couleur = palette().color(groupe, QPalette::HighlightedText);
        } else if (const QVariant fond = index.data(Qt::BackgroundRole); fond.isValid()) {
            peintre.fillRect(ligne, fond.value<QColor>());
            couleur = index.data(Qt::ForegroundRole).value<QColor>();
        }
        peintre.setPen(couleur);
        peintre.drawText(ligne.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, texte(j));
    }
}

void ListeJournal::mousePressEvent(QMouseEvent* evenement) {
    // Either button selects the line under the pointer, as list boxes do; the right button's
    // pop-up menu then acts on it.
    const int j = verticalScrollBar()->value() + evenement->position().toPoint().y() / hauteur_ligne();
    if (evenement->button() == Qt::LeftButton || evenement->button() == Qt::RightButton)
        selectionner(j < count() ? j : -1);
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

ModeleDetailTours::ModeleDetailTours(const JournalPassages& journal, QObject* parent)
    : QAbstractListModel(parent), journal_(journal) {}

int ModeleDetailTours::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entrees_.size());
}

QVariant ModeleDetailTours::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    try {
        return ligne_detail_tour(journal_, entrees_, index.row() + 1);
    } catch (const ErreurTrelvane&) {
        // The log's times are integers (checked wherever they come from); a line that could
        // not be made is left blank rather than breaking the painting of the list.
        return {};
    }
}

void ModeleDetailTours::afficher(const QString& texte_dossard) {
    beginResetModel();
    entrees_ = journal_.entrees_du_dossard(texte_dossard);
    endResetModel();
}

void ModeleDetailTours::vider() {
    beginResetModel();
    entrees_.clear();
    endResetModel();
}

ModeleClassement::ModeleClassement(const TableauPilotes& pilotes, QObject* parent)
    : QAbstractListModel(parent), pilotes_(pilotes) {}

int ModeleClassement::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : lignes_;
}

QVariant ModeleClassement::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= lignes_)
        return {};
    const int rang = index.row() + 1;
    return ligne_classement(rang, pilotes_[rang]);
}

int ModeleClassement::nbre_classes() const {
    int n = 0;
    while (n < pilotes_.nbre_pilotes() && pilotes_[n + 1].nbre_tours >= 1)
        ++n;
    return n;
}

void ModeleClassement::deplacement(int de, int vers) {
    if (de == 0)
        return;
    const int haut = std::min(de, vers);
    const int bas = std::max(de, vers);
    // A rider with laps now stands at `vers`; every listed rider is above the riders without a
    // lap, so a rider listed for the first time makes the list one line longer.
    if (bas > lignes_ && pilotes_[vers].nbre_tours >= 1) {
        beginInsertRows({}, lignes_, lignes_);
        ++lignes_;
        endInsertRows();
    }
    const int dernier = std::min(bas, lignes_);
    if (haut <= dernier)
        emit dataChanged(index(haut - 1), index(dernier - 1));
}

void ModeleClassement::vider() {
    beginResetModel();
    lignes_ = 0;
    endResetModel();
}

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
    connect(&classement, &QAbstractItemModel::rowsInserted, this, [this]() { endInsertRows(); });
    connect(&classement, &QAbstractItemModel::modelAboutToBeReset, this, [this]() { beginResetModel(); });
    connect(&classement, &QAbstractItemModel::modelReset, this, [this]() { endResetModel(); });
    connect(&classement, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& haut, const QModelIndex& bas) {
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
    const Pilote& pilote = pilotes_[rang];
    switch (index.column()) {
    case Rang:
        return QString::number(rang);
    case Dossard:
        return QString::number(pilote.dossard);
    case Nom:
        return pilote.nom;
    case Tours:
        return QString::number(pilote.nbre_tours);
    case DernierTour: {
        // The rider's last lap: his last two passages in the log (the first lap from the start).
        const std::vector<int>& entrees = journal_.entrees_du_dossard(QString::number(pilote.dossard));
        if (entrees.empty())
            return QString();
        const int k = static_cast<int>(entrees.size());
        try {
            return convertion_temps(temps_tour_numero(journal_, entrees, k));
        } catch (const ErreurTrelvane&) {
            return QString();
        }
    }
    case MeilleurTour:
        return pilote.nbre_tours >= 1 ? convertion_temps(pilote.meilleur_tour) : QString();
    default:
        return {};
    }
}
