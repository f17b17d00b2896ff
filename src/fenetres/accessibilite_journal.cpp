#include "fenetres/accessibilite_journal.h"

#include "fenetres/vues_course.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

#include <algorithm>
#include <utility>

namespace {

class JournalAccessible;

// One line of the log: the list and a row, nothing else. The row follows its passage when
// lines are inserted or removed before it (JournalAccessible keeps it in step).
class LigneAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    LigneAccessible(JournalAccessible* journal, int ligne) : journal_(journal), ligne_(ligne) {}

    const JournalAccessible* journal() const { return journal_; }
    int ligne() const { return ligne_; }
    void deplacer(int ligne) { ligne_ = ligne; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // Pressing a line, or giving it the focus, selects it as a click does.
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ListeJournal* liste() const;

    JournalAccessible* journal_;
    int ligne_;
};

// The log as a list. Its children are its lines only (the viewport and the scroll bar are the
// list's own business, as in the toolkit's item views). A line's interface is registered with
// the accessibility cache when it is first asked for and kept in `lignes_` (row -> id) until
// its line is removed, the log is reloaded or the list goes away.
class JournalAccessible : public QAccessibleWidget {
public:
    explicit JournalAccessible(ListeJournal* liste);
    ~JournalAccessible() override;

    ListeJournal* liste() const { return static_cast<ListeJournal*>(widget()); }

    int childCount() const override { return liste()->count(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* enfant) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    void lignes_inserees(int premiere, int derniere);
    void lignes_supprimees(int premiere, int derniere);
    void oublier_lignes();

private:
    const ListeJournal* cle_;
    mutable QHash<int, QAccessible::Id> lignes_;
    // No line at or past this row has an interface (a bound, not always the highest row): the
    // common changes (a passage appended, the last one removed) then touch no interface.
    mutable int fin_lignes_ = 0;
};

// The lists that have an interface, so that a change reaches the interfaces already handed out
// without making one.
QHash<const ListeJournal*, JournalAccessible*>& interfaces() {
    static QHash<const ListeJournal*, JournalAccessible*> table;
    return table;
}

JournalAccessible* interface_existante(const ListeJournal& liste) {
    return interfaces().value(&liste, nullptr);
}

bool LigneAccessible::isValid() const {
    return journal_->isValid() && ligne_ >= 0 && ligne_ < journal_->liste()->count();
}

QWindow* LigneAccessible::window() const {
    return journal_->window();
}

QAccessibleInterface* LigneAccessible::parent() const {
    return journal_;
}

ListeJournal* LigneAccessible::liste() const {
    return journal_->liste();
}

QString LigneAccessible::text(QAccessible::Text t) const {
    if (!isValid())
        return {};
    // The line's text names it; what the list shows beside it (the passage's race time)
    // describes it.
    if (t == QAccessible::Name)
        return liste()->texte(ligne_);
    if (t == QAccessible::Description)
        return liste()->texte_a_cote(ligne_);
    return {};
}

QRect LigneAccessible::rect() const {
    if (!isValid())
        return {};
    const QWidget* vue = liste()->viewport();
    const QRect ligne = liste()->rectangle_ligne(ligne_);
    if (!ligne.intersects(vue->rect()))
        return {};
    return QRect(vue->mapToGlobal(ligne.topLeft()), ligne.size());
}

QAccessible::State LigneAccessible::state() const {
    QAccessible::State etat;
    if (!isValid()) {
        etat.invalid = true;
        return etat;
    }
    etat.selectable = true;
    etat.focusable = true;
    if (ligne_ == liste()->ligne_selectionnee()) {
        etat.selected = true;
        etat.focused = liste()->hasFocus();
    }
    // Out of view, as the toolkit's item views say of their scrolled-out cells.
    if (!liste()->rectangle_ligne(ligne_).intersects(liste()->viewport()->rect()))
        etat.invisible = true;
    return etat;
}

void LigneAccessible::doAction(const QString& action) {
    if (!isValid())
        return;
    if (action == pressAction()) {
        liste()->selectionner(ligne_);
    } else if (action == setFocusAction()) {
        liste()->selectionner(ligne_);
        liste()->setFocus(Qt::OtherFocusReason);
    }
}

JournalAccessible::JournalAccessible(ListeJournal* liste)
    : QAccessibleWidget(liste, QAccessible::List), cle_(liste) {
    interfaces().insert(liste, this);
}

JournalAccessible::~JournalAccessible() {
    // The list may be half destroyed by now (the cache deletes this interface when the list's
    // QObject goes): only its address is used.
    interfaces().remove(cle_);
    for (const QAccessible::Id id : std::as_const(lignes_))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* JournalAccessible::child(int index) const {
    if (index < 0 || index >= liste()->count())
        return nullptr;
    if (const auto it = lignes_.constFind(index); it != lignes_.constEnd()) {
        if (QAccessibleInterface* ligne = QAccessible::accessibleInterface(it.value()))
            return ligne;
    }
    auto* ligne = new LigneAccessible(const_cast<JournalAccessible*>(this), index);
    lignes_.insert(index, QAccessible::registerAccessibleInterface(ligne));
    fin_lignes_ = std::max(fin_lignes_, index + 1);
    return ligne;
}

int JournalAccessible::indexOfChild(const QAccessibleInterface* enfant) const {
    const auto* ligne = dynamic_cast<const LigneAccessible*>(enfant);
    if (ligne == nullptr || ligne->journal() != this || !ligne->isValid())
        return -1;
    return ligne->ligne();
}

QAccessibleInterface* JournalAccessible::childAt(int x, int y) const {
    const QWidget* vue = liste()->viewport();
    const QPoint point = vue->mapFromGlobal(QPoint(x, y));
    if (!vue->rect().contains(point))
        return nullptr;
    const int j = liste()->ligne_a(point);
    return j >= 0 ? child(j) : nullptr;
}

QAccessibleInterface* JournalAccessible::focusChild() const {
    // The selected line holds the focus while the list does.
    if (liste()->hasFocus() && liste()->ligne_selectionnee() >= 0)
        return child(liste()->ligne_selectionnee());
    return QAccessibleWidget::focusChild();
}

void JournalAccessible::lignes_inserees(int premiere, int derniere) {
    if (premiere >= fin_lignes_)
        return;
    const int n = derniere - premiere + 1;
    QHash<int, QAccessible::Id> decalees;
    decalees.reserve(lignes_.size());
    for (auto it = lignes_.cbegin(); it != lignes_.cend(); ++it) {
        int ligne = it.key();
        auto* element = static_cast<LigneAccessible*>(QAccessible::accessibleInterface(it.value()));
        if (element == nullptr)
            continue;
        if (ligne >= premiere) {
            ligne += n;
            element->deplacer(ligne);
        }
        decalees.insert(ligne, it.value());
    }
    lignes_ = std::move(decalees);
    fin_lignes_ += n;
}

void JournalAccessible::lignes_supprimees(int premiere, int derniere) {
    if (premiere >= fin_lignes_)
        return;
    const int n = derniere - premiere + 1;
    QHash<int, QAccessible::Id> restantes;
    QList<QAccessible::Id> parties;
    for (auto it = lignes_.cbegin(); it != lignes_.cend(); ++it) {
        int ligne = it.key();
        if (ligne >= premiere && ligne <= derniere) {
            parties.append(it.value());
            continue;
        }
        auto* element = static_cast<LigneAccessible*>(QAccessible::accessibleInterface(it.value()));
        if (element == nullptr)
            continue;
        if (ligne > derniere) {
            ligne -= n;
            element->deplacer(ligne);
        }
        restantes.insert(ligne, it.value());
    }
    lignes_ = std::move(restantes);
    fin_lignes_ = std::max(premiere, fin_lignes_ - n);
    for (const QAccessible::Id id : parties)
        QAccessible::deleteAccessibleInterface(id);
}

void JournalAccessible::oublier_lignes() {
    const QHash<int, QAccessible::Id> parties = std::exchange(lignes_, {});
    fin_lignes_ = 0;
    for (const QAccessible::Id id : parties)
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* fabrique(const QString&, QObject* objet) {
    if (objet == nullptr || !objet->isWidgetType())
        return nullptr;
    // ListeJournal has no meta-object of its own: it is asked for under its base's class name.
    if (auto* liste = dynamic_cast<ListeJournal*>(objet))
        return new JournalAccessible(liste);
    return nullptr;
}

EcouteurJournal& ecouteur() {
    static EcouteurJournal e = nullptr;
    return e;
}

// Whether anyone would hear an event: when nobody does, no event is even made.
bool ecoute() {
    return ecouteur() != nullptr || QAccessible::isActive();
}

void poster(QAccessibleEvent& evenement) {
    if (QAccessible::isActive())
        QAccessible::updateAccessibility(&evenement);
    if (ecouteur() != nullptr)
        ecouteur()(&evenement);
}

void poster_changement(ListeJournal& liste, QAccessibleTableModelChangeEvent::ModelChangeType type,
                       int premiere, int derniere) {
    QAccessibleTableModelChangeEvent evenement(&liste, type);
    evenement.setFirstRow(premiere);
    evenement.setLastRow(derniere);
    evenement.setFirstColumn(0);
    evenement.setLastColumn(0);
    poster(evenement);
}

void poster_ligne(ListeJournal& liste, QAccessible::Event type, int ligne) {
    QAccessibleEvent evenement(&liste, type);
    evenement.setChild(ligne);
    poster(evenement);
}

} // namespace

void installer_accessibilite_journal() {
    static const bool installee = [] {
        QAccessible::installFactory(&fabrique);
        return true;
    }();
    (void)installee;
}

void installer_ecouteur_journal(EcouteurJournal e) {
    ecouteur() = e;
}

void annoncer_lignes_inserees(ListeJournal& liste, int premiere, int derniere) {
    if (JournalAccessible* journal = interface_existante(liste))
        journal->lignes_inserees(premiere, derniere);
    if (ecoute())
        poster_changement(liste, QAccessibleTableModelChangeEvent::RowsInserted, premiere, derniere);
}

void annoncer_lignes_supprimees(ListeJournal& liste, int premiere, int derniere) {
    if (JournalAccessible* journal = interface_existante(liste))
        journal->lignes_supprimees(premiere, derniere);
    if (ecoute())
        poster_changement(liste, QAccessibleTableModelChangeEvent::RowsRemoved, premiere, derniere);
}

void annoncer_lignes_modifiees(ListeJournal& liste, int premiere, int derniere, const QList<int>& roles) {
    if (!ecoute() || (!roles.isEmpty() && !roles.contains(Qt::DisplayRole)))
        return;
    if (premiere == derniere)
        poster_ligne(liste, QAccessible::NameChanged, premiere);
    else
        poster_changement(liste, QAccessibleTableModelChangeEvent::DataChanged, premiere, derniere);
}

void annoncer_journal_recharge(ListeJournal& liste) {
    if (JournalAccessible* journal = interface_existante(liste))
        journal->oublier_lignes();
    if (ecoute())
        poster_changement(liste, QAccessibleTableModelChangeEvent::ModelReset, -1, -1);
}

void annoncer_selection(ListeJournal& liste, int ancienne, int nouvelle) {
    if (!ecoute() || ancienne == nouvelle)
        return;
    if (nouvelle < 0) {
        poster_ligne(liste, QAccessible::SelectionRemove, ancienne);
        return;
    }
    // One line at most is selected: the selection is now this line alone.
    poster_ligne(liste, QAccessible::Selection, nouvelle);
    if (liste.hasFocus())
        poster_ligne(liste, QAccessible::Focus, nouvelle);
}
