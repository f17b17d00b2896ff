#include "fenetres/panneau_classement.h"

#include "fenetres/commandes_corrections.h"
#include "fenetres/elements_nommes.h"
#include "fenetres/execution.h"
#include "fenetres/fenetre_modif_info_pilote.h"
#include "fenetres/fenetre_penalite.h"
#include "fenetres/fenetres.h"
#include "fenetres/vues_course.h"
#include "noyau/passages.h"
#include "noyau/session_course.h"
#include "plateforme/plateforme.h"
#include "ui_panneau_classement.h"

#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QUndoStack>

#include <algorithm>

PanneauClassement::PanneauClassement(SessionCourse& session, Plateforme& plateforme, Fenetres& fenetres,
                                     QUndoStack& corrections, QWidget* parent)
    : QGroupBox(parent), session_(session), plateforme_(plateforme), fenetres_(fenetres), corrections_(corrections),
      ui_(std::make_unique<Ui::PanneauClassement>()) {
    ui_->setupUi(this);
    table_ = ui_->affichage_classement;
    modele_ = new ModeleClassement(session_, this);
    preparer_table();
    creer_menu();
    table_->installEventFilter(this);

    connect(table_, &QAbstractItemView::doubleClicked, this,
            [this]() { executer([this]() { modifier_fiche_selection(); }); });
    // A rider designated by a passage or a correction leaves no line selected.
    connect(&session_, &SessionCourse::pilote_courant_change, this, [this](bool panneau) {
        if (panneau)
            table_->clearSelection();
    });
}

PanneauClassement::~PanneauClassement() = default;

void PanneauClassement::activer(bool actif) {
    table_->setEnabled(actif);
}

void PanneauClassement::executer(const std::function<void()>& gestionnaire) {
    executer_gestionnaire(plateforme_, window(), gestionnaire);
}

// ---------------------------------------------------------------------------------------
// The table and its columns

void PanneauClassement::preparer_table() {
    table_->setModel(modele_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setShowGrid(false);
    table_->setWordWrap(false);
    table_->setAlternatingRowColors(false);
    table_->verticalHeader()->hide();
    // Every line of one height, known without measuring the lines (a heat of 1,000 riders).
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* titres = table_->horizontalHeader();
    titres->setSectionsClickable(false);
    titres->setHighlightSections(false);
    titres->setSectionResizeMode(QHeaderView::Fixed);
    // The rider takes the room the values leave.
    titres->setSectionResizeMode(ModeleClassement::Ligne, QHeaderView::Stretch);
    ajuster_colonnes();
}

void PanneauClassement::ajuster_colonnes() {
    // The style sheet's type (high contrast) is the widget's font once it is polished.
    table_->ensurePolished();
    table_->horizontalHeader()->ensurePolished();
    // Measured in bold, whether the lines and titles are bold or not (the high contrast makes
    // them so, and a title of the header is bold in some styles), with room for the cells'
    // own padding on both sides.
    QFont police = table_->font();
    police.setBold(true);
    QFont police_titres = table_->horizontalHeader()->font();
    police_titres.setBold(true);
    const QFontMetrics mesure(police);
    const QFontMetrics mesure_titres(police_titres);
    const int marge = std::max(mesure.horizontalAdvance(QStringLiteral("00")),
                               mesure_titres.horizontalAdvance(QStringLiteral("00")));
    // The widest value each column may hold: a hundred laps, a lap time, a gap of a time.
    QString exemples[ModeleClassement::NbreColonnes];
    exemples[ModeleClassement::Tours] = QStringLiteral("000");
    exemples[ModeleClassement::DernierTour] = QStringLiteral("00:00:00.00");
    exemples[ModeleClassement::MeilleurTour] = QStringLiteral("00:00:00.00");
    exemples[ModeleClassement::Ecart] = QStringLiteral("+00:00:00.00");
    QHeaderView* titres = table_->horizontalHeader();
    int largeurs[ModeleClassement::NbreColonnes] = {};
    for (int c = ModeleClassement::Tours; c < ModeleClassement::NbreColonnes; ++c) {
        const QString titre = modele_->headerData(c, Qt::Horizontal).toString();
        largeurs[c] = std::max(mesure.horizontalAdvance(exemples[c]), mesure_titres.horizontalAdvance(titre)) + marge;
    }
    // The header's least width holds for every column: the narrowest value's, so that none is
    // wider than its values need and the rider's column has all the rest (in a narrow window it
    // is the one that gives way, its names shortened, rather than the values scrolling away).
    titres->setMinimumSectionSize(*std::min_element(largeurs + ModeleClassement::Tours, std::end(largeurs)));
    for (int c = ModeleClassement::Tours; c < ModeleClassement::NbreColonnes; ++c)
        titres->resizeSection(c, largeurs[c]);
    table_->verticalHeader()->setDefaultSectionSize(mesure.height() + 6);
}

bool PanneauClassement::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == table_) {
        // The table's type follows the high contrast once its style reaches it.
        if (evenement->type() == QEvent::FontChange)
            ajuster_colonnes();
        // The record edit and the penalty window belong to the ranking they were opened from:
        // once the ranking is disabled (end of the heat, false start) the records and the
        // points are final, and a window still open is closed without change.
        if (evenement->type() == QEvent::EnabledChange && !table_->isEnabled()) {
            fiches_a_modifier_.clear();
            if (fenetres_.Fenetre_modif_info_pilote)
                fenetres_.Fenetre_modif_info_pilote->hide();
            if (fenetre_penalite_)
                fenetre_penalite_->hide();
        }
    }
    return QGroupBox::eventFilter(objet, evenement);
}

// ---------------------------------------------------------------------------------------
// The pop-up menu of a line

void PanneauClassement::creer_menu() {
    // The menu belongs to the race window, as its other menus: the keyboard rules at the line
    // find it there, and a click in it is not taken for a click in the window's controls.
    menu_ = new QMenu(window());
    menu_->setObjectName(QStringLiteral("menu_modif_classement"));
    penalite_ = action_nommee(menu_, QStringLiteral("Pénalité"), QStringLiteral("M1"));
    detail_tours_ = action_nommee(menu_, QStringLiteral("Détail des tours"), QStringLiteral("Dtaildestours1"));
    connect(penalite_, &QAction::triggered, this, [this]() { executer([this]() { penaliser_selection(); }); });
    connect(detail_tours_, &QAction::triggered, this, [this]() { executer([this]() { montrer_tours_selection(); }); });

    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menu_->popup(table_->viewport()->mapToGlobal(p)); });
}

std::optional<qint32> PanneauClassement::dossard_selectionne() const {
    const QModelIndex ligne = table_->currentIndex();
    if (!ligne.isValid() || !table_->selectionModel()->isSelected(ligne))
        return std::nullopt;
    // Whichever cell was clicked, the bib is read from the line's text.
    return dossard_de_ligne_classement(ligne.siblingAtColumn(ModeleClassement::Ligne).data().toString());
}

void PanneauClassement::montrer_tours_selection() {
    const std::optional<qint32> dossard = dossard_selectionne();
    if (!dossard)
        return;
    session_.montrer_tours(*dossard);
    table_->clearSelection();
    emit retour_a_la_saisie();
}

// ---------------------------------------------------------------------------------------
// Penalty

void PanneauClassement::penaliser_selection() {
    const std::optional<qint32> dossard = dossard_selectionne();
    if (!dossard)
        return;
    // The rider designated, with the beep; then the penalty window for him, beside the race
    // window, the keys staying at the line.
    session_.designer(*dossard);
    plateforme_.bip();
    if (!fenetre_penalite_) {
        fenetre_penalite_ = new TFenetre_penalite(window());
        connect(fenetre_penalite_, &TFenetre_penalite::penalite_validee, this, &PanneauClassement::valider_penalite);
        connect(fenetre_penalite_, &QDialog::finished, this, &PanneauClassement::retour_a_la_saisie);
    }
    const TableauPilotes& pilotes = session_.pilotes();
    const int rang = pilotes.rang_du_dossard(*dossard);
    fenetre_penalite_->preparer(*dossard, rang != 0 ? pilotes[rang].nom : QString(), session_.penalites_de(*dossard));
    if (!fenetre_penalite_->isVisible())
        placer_a_cote(*fenetre_penalite_);
    fenetre_penalite_->show();
    emit retour_a_la_saisie();
}

void PanneauClassement::valider_penalite(qint32 dossard, GenrePenalite genre, qint32 valeur) {
    // Given to what the rider has now: an undo or a redo may have changed it since the window
    // opened.
    executer([&]() {
        const Penalites avant = session_.penalites_de(dossard);
        const Penalites apres = avec_penalite(avant, genre, valeur);
        if (apres != avant)
            corrections_.push(new CommandePenalite(session_, dossard, avant, apres));
    });
    emit retour_a_la_saisie();
}

void PanneauClassement::placer_a_cote(QWidget& fenetre) const {
    // Never over the bib entry and the passage log: beside the race window where the screen
    // leaves room, otherwise over its lap detail, in its bottom right corner.
    const QRect course = window()->frameGeometry();
    const QSize taille = fenetre.frameGeometry().size();
    fenetre.move(course.right() + taille.width() < window()->screen()->availableGeometry().right()
                     ? QPoint(course.right() + 1, course.top())
                     : QPoint(course.right() + 1 - taille.width(), course.bottom() + 1 - taille.height()));
}

// ---------------------------------------------------------------------------------------
// The record edit of a double click

void PanneauClassement::modifier_fiche_selection() {
    const std::optional<qint32> dossard = dossard_selectionne();
    if (!dossard)
        return;
    // Every row holding the bib, shown one after another; the bib itself is shown, not
    // changed. A double click while the window is open starts again with the rider it
    // designates.
    fiches_a_modifier_ = session_.fiches_du_dossard(*dossard);
    TFenetre_modif_info_pilote* dialogue = fenetres_.Fenetre_modif_info_pilote.get();
    connect(dialogue, &TFenetre_modif_info_pilote::fiche_validee, this, &PanneauClassement::valider_fiche,
            Qt::UniqueConnection);
    connect(dialogue, &QDialog::finished, this, &PanneauClassement::fermer_fiche, Qt::UniqueConnection);
    montrer_fiche_suivante();
}

void PanneauClassement::montrer_fiche_suivante() {
    if (fiches_a_modifier_.isEmpty()) {
        emit retour_a_la_saisie();
        return;
    }
    const EditionFiche& fiche = fiches_a_modifier_.first();
    TFenetre_modif_info_pilote& dialogue = *fenetres_.Fenetre_modif_info_pilote;
    dialogue.remplir(fiche.dossard, fiche.avant.nom, fiche.avant.categorie, fiche.avant.genre, fiche.avant.machine,
                     session_.etat().liste_categories_genres);
    if (!dialogue.isVisible())
        placer_a_cote(dialogue);
    // Shown without taking the keyboard, which goes back to the bib entry from the ranking
    // that was double-clicked: the operator clicks into the window to type in it.
    dialogue.show();
    emit retour_a_la_saisie();
}

void PanneauClassement::valider_fiche(const FichePilote& apres) {
    if (fiches_a_modifier_.isEmpty())
        return;
    EditionFiche edition = fiches_a_modifier_.first();
    edition.apres = apres;
    executer([this, &edition]() { corrections_.push(new CommandeFiche(session_, {edition})); });
}

void PanneauClassement::fermer_fiche(int resultat) {
    if (fiches_a_modifier_.isEmpty())
        return;
    fiches_a_modifier_.removeFirst();
    executer([this, resultat]() {
        // The ranking shows the texts as they are at once: the heat is rebuilt whatever the
        // answer (a validated edit has just done it).
        if (resultat != QDialog::Accepted)
            session_.reconstruire();
        montrer_fiche_suivante();
    });
}
