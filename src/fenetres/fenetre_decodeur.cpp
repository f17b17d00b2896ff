/*
 * Edits the settings of the link to the decoder and the table that gives each transponder of the
 * chosen race its bib. Each opening by the program reloads both through charger, which also keeps
 * a copy of what was loaded; the closing compares the window with that copy to know whether to
 * ask. Saving checks the table, stores the settings, then writes the race's transponder file, with
 * a signal after each of the two is stored. Without a race the table is disabled and the settings
 * can still be saved. Two flags, chargement_ and port_saisi_, tell a port set by the program from
 * one typed by the organiser.
 */
#include "fenetres/fenetre_decodeur.h"

#include "fenetres/execution.h"
#include "noyau/engages.h"
#include "noyau/erreurs.h"
#include "noyau/session_course.h"
#include "noyau/texte.h"
#include "noyau/transpondeurs.h"
#include "plateforme/plateforme.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>

namespace {

// These are the column positions of table_transpondeurs and must follow its column order. A plain
// enum is used so that they pass as the int columns Qt expects.
enum Colonne { COLONNE_TRANSPONDEUR = 0, COLONNE_DOSSARD = 1, COLONNE_PILOTE = 2 };

// The order of the protocol list's items.
constexpr int INDEX_BINAIRE = 0;
constexpr int INDEX_TEXTE = 1;

// Marks a failure in the two message labels. Setting an empty style sheet gives the label its
// normal look back, so each success path has to do it.
const QString STYLE_DEFAUT = QStringLiteral("color: #b40000;");
const QString MESSAGE_SANS_COURSE =
    QStringLiteral("Choisissez d'abord une course : les transpondeurs sont ceux de son dossier de travail.");

// The cells of the transponder and the bib take digits only, as many as the largest number.
class DelegueChiffres : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class chooses the editor, a line edit for text cells; the cast guards against
    // another kind. Zero digits are accepted so that a cell can be emptied, and 9999999999 passes
    // too: the length is limited here, not the value. The validator belongs to the editor and is
    // deleted with it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editeur = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* ligne = qobject_cast<QLineEdit*>(editeur))
            ligne->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), ligne));
        return editeur;
    }
};

} // namespace

FenetreDecodeur::FenetreDecodeur(Plateforme& plateforme, SessionCourse& session, QWidget* parent)
    : QDialog(parent), plateforme_(plateforme), session_(session) {
    ui.setupUi(this);
    ui.message_transpondeurs->setWordWrap(true);
    ui.message_transpondeurs->setFocusPolicy(Qt::NoFocus);
    ui.texte_essai_decodeur->setFocusPolicy(Qt::NoFocus);
    ui.texte_etat_decodeur->setFocusPolicy(Qt::NoFocus);
    // The link's state changes length as it goes: room for its lines from the start, so that
    // the window does not have to grow (nor cut it) while it is open.
    for (QLabel* texte : {ui.texte_etat_decodeur, ui.texte_essai_decodeur})
        texte->setMinimumHeight(texte->fontMetrics().lineSpacing() * 4);
    ui.Label_enregistrement_decodeur->setFocusPolicy(Qt::NoFocus);

    QTableWidget* table = ui.table_transpondeurs;
    // The table does not take ownership of a delegate set for a column, so each one is given the
    // table as its parent in order to be deleted with it.
    table->setItemDelegateForColumn(COLONNE_TRANSPONDEUR, new DelegueChiffres(table));
    table->setItemDelegateForColumn(COLONNE_DOSSARD, new DelegueChiffres(table));
    table->horizontalHeader()->setSectionResizeMode(COLONNE_TRANSPONDEUR, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(COLONNE_DOSSARD, QHeaderView::ResizeToContents);
    // A bib typed: the rider's name beside it.
    connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Changes in the other columns do not affect the name. The names written by
        // afficher_pilotes do not come back here, since it blocks the table's signals while it
        // works.
        if (item->column() == COLONNE_DOSSARD)
            afficher_pilotes();
    });

    connect(ui.choix_protocole_decodeur, &QComboBox::currentIndexChanged, this, &FenetreDecodeur::choisir_protocole);
    // valueChanged is also emitted when the program sets the port. chargement_ is raised around
    // those calls, so port_saisi_ records typing alone.
    connect(ui.edit_port_decodeur, &QSpinBox::valueChanged, this, [this]() {
        if (!chargement_)
            port_saisi_ = true;
    });
    // The test is asked for with the settings as shown, saved or not, so an address can be tried
    // before it is kept. The waiting text stays until montrer_essai replaces it or the next
    // opening clears it.
    connect(ui.bouton_tester_decodeur, &QPushButton::clicked, this, [this]() {
        ui.texte_essai_decodeur->setText(QStringLiteral("Essai en cours…"));
        emit essai_demande(reglages());
    });
    connect(ui.bouton_ajouter_transpondeur, &QPushButton::clicked, this, &FenetreDecodeur::ajouter);
    connect(ui.bouton_supprimer_transpondeur, &QPushButton::clicked, this, &FenetreDecodeur::supprimer);
    // The result of enregistrer matters to the closing; here its message in the label is enough.
    connect(ui.bouton_enregistrer_decodeur, &QPushButton::clicked, this, [this]() { enregistrer(); });
    // close() goes through QDialog::reject to done(), so this button asks about unsaved changes
    // like the close box and Escape.
    connect(ui.bouton_fermer_decodeur, &QPushButton::clicked, this, &QDialog::close);

    // Another race: its own file. Another heat, or a rider's record edited: the names beside the
    // bibs.
    connect(&session_, &SessionCourse::course_choisie, this, [this]() {
        // While the window is hidden there is nothing to refresh: showEvent reads the file of the
        // current race at the next opening.
        if (isVisible())
            charger_transpondeurs();
    });
    // Refreshes the name column alone, so transponders and bibs being entered are not disturbed by
    // a new heat or an edited rider.
    connect(&session_, &SessionCourse::manche_chargee, this, &FenetreDecodeur::afficher_pilotes);
    connect(&session_, &SessionCourse::listing_change, this, &FenetreDecodeur::afficher_pilotes);
}

// Reads the window without storing anything; the test, the save and the comparison at the closing
// all use it. An index other than INDEX_TEXTE, including -1 for no choice, gives the binary
// protocol.
ReglagesDecodeur FenetreDecodeur::reglages() const {
    ReglagesDecodeur r;
    r.actif = ui.case_decodeur_actif->isChecked();
    r.adresse = ui.edit_adresse_decodeur->text().trimmed();
    r.port = quint16(ui.edit_port_decodeur->value());
    r.protocole = ui.choix_protocole_decodeur->currentIndex() == INDEX_TEXTE ? ReglagesDecodeur::Protocole::Texte
                                                                             : ReglagesDecodeur::Protocole::Binaire;
    return r;
}

void FenetreDecodeur::montrer_etat(const QString& texte) {
    ui.texte_etat_decodeur->setText(texte);
}

// Unlike the state of the link, this line is cleared by charger, so the result of an old test is
// not shown at a new opening.
void FenetreDecodeur::montrer_essai(const QString& texte) {
    ui.texte_essai_decodeur->setText(texte);
}

// Reloading when the window system restores the window would discard what the organiser had typed
// and not saved.
void FenetreDecodeur::showEvent(QShowEvent* evenement) {
    QDialog::showEvent(evenement);
    // Opened by the program (not shown again by the window system after a minimise).
    if (!evenement->spontaneous())
        charger();
}

void FenetreDecodeur::charger() {
    // Raised while the fields are filled. Otherwise selecting the binary protocol could make
    // choisir_protocole put the default port in, and setValue would pass for typing.
    chargement_ = true;
    const ReglagesDecodeur r = lire_reglages_decodeur(plateforme_);
    ui.case_decodeur_actif->setChecked(r.actif);
    ui.edit_adresse_decodeur->setText(r.adresse);
    ui.choix_protocole_decodeur->setCurrentIndex(r.protocole == ReglagesDecodeur::Protocole::Texte ? INDEX_TEXTE
                                                                                                 : INDEX_BINAIRE);
    ui.edit_port_decodeur->setValue(r.port);
    chargement_ = false;
    // Cleared after the fields are filled: for this opening, no port has been typed yet.
    port_saisi_ = false;
    // What was kept, as the window reads it back (an address with spaces around it, for one).
    reglages_enregistres_ = reglages();
    ui.texte_essai_decodeur->clear();
    ui.Label_enregistrement_decodeur->clear();
    // Last, since it fills the table and takes its own copy of the rows; from then on the window
    // counts as unchanged.
    charger_transpondeurs();
}

// An empty result means that no race is chosen. Loading and saving both test for it before they
// touch a transponder file.
QString FenetreDecodeur::repertoire_travail() const {
    return session_.chemin_configuration().isEmpty() ? QString() : session_.etat().repertoire_travail;
}

// Rebuilds the table from the race's file and ends by recording its rows. Both ways out set
// rangees_enregistrees_; a path that skipped this would make the closing compare with the rows of
// an earlier load.
void FenetreDecodeur::charger_transpondeurs() {
    QTableWidget* table = ui.table_transpondeurs;
    table->setRowCount(0);
    // An error kept from an earlier read would make enregistrer ask about replacing a file that
    // has since been read properly, or that belongs to another race.
    defaut_lecture_.clear();
    const QString repertoire = repertoire_travail();
    const bool course = !repertoire.isEmpty();
    table->setEnabled(course);
    ui.bouton_ajouter_transpondeur->setEnabled(course);
    ui.bouton_supprimer_transpondeur->setEnabled(course);
    ui.message_transpondeurs->setStyleSheet(QString());
    if (!course) {
        ui.message_transpondeurs->setText(MESSAGE_SANS_COURSE);
        // The table is empty here, so a later difference at the closing can come from the settings
        // alone.
        rangees_enregistrees_ = rangees();
        return;
    }
    const QString chemin = chemin_transpondeurs(repertoire);
    const QString nom = QDir::toNativeSeparators(chemin);
    // A missing file is the normal state of a new race, not a read error: defaut_lecture_ stays
    // empty and saving creates the file without a question.
    if (!QFileInfo::exists(chemin)) {
        ui.message_transpondeurs->setText(
            QStringLiteral("« %1 » n'existe pas encore : « Enregistrer » le crée avec les transpondeurs de ce tableau.").arg(nom));
    } else {
        try {
            // The file is read in full before the first row is added, so a read error cannot leave
            // half of its lines in the table.
            const TableTranspondeurs lus = lire_transpondeurs(chemin);
            for (const auto& [transpondeur, dossard] : lus.lignes())
                ajouter_rangee(QString::number(transpondeur), QString::number(dossard));
            ui.message_transpondeurs->setText(QStringLiteral("« %1 » : %2.")
                                                  .arg(nom, pluriel(lus.taille(), QStringLiteral("transpondeur"),
                                                                    QStringLiteral("transpondeurs"))));
        } catch (const ErreurTrelvane& e) {
            // The table stays empty and editable; saving asks before it replaces the file.
            defaut_lecture_ = e.message();
            ui.message_transpondeurs->setStyleSheet(STYLE_DEFAUT);
            ui.message_transpondeurs->setText(QStringLiteral("« %1 » n'a pas pu être lu : %2\nCorrigez ce fichier puis "
                                                             "rouvrez cette fenêtre, ou tapez ici les transpondeurs qui le "
                                                             "remplaceront.")
                                                  .arg(nom, e.message()));
        }
    }
    // Done once after the loop, because ajouter_rangee adds its rows with signals blocked and
    // leaves the name cells blank.
    afficher_pilotes();
    rangees_enregistrees_ = rangees();
}

void FenetreDecodeur::ajouter_rangee(const QString& transpondeur, const QString& dossard) {
    QTableWidget* table = ui.table_transpondeurs;
    // Without this, setting the bib cell would run the itemChanged handler and go through the
    // whole table again for each row added. The blocker silences the table widget, not its model,
    // so the view still updates.
    const QSignalBlocker silence(table);
    const int rangee = table->rowCount();
    table->insertRow(rangee);
    table->setItem(rangee, COLONNE_TRANSPONDEUR, new QTableWidgetItem(transpondeur));
    table->setItem(rangee, COLONNE_DOSSARD, new QTableWidgetItem(dossard));
    auto* pilote = new QTableWidgetItem;
    // The editable flag is left out: the name is derived from the bib and cannot be typed.
    pilote->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table->setItem(rangee, COLONNE_PILOTE, pilote);
}

// Works out the name of every row afresh from the riders in the session. nom starts empty on each
// pass, so a bib changed from 12 to one that is unknown loses the name of 12 instead of keeping
// it.
void FenetreDecodeur::afficher_pilotes() {
    QTableWidget* table = ui.table_transpondeurs;
    const QSignalBlocker silence(table);
    const TableauPilotes& pilotes = session_.pilotes();
    for (int rangee = 0; rangee < table->rowCount(); ++rangee) {
        QString nom;
        if (const QTableWidgetItem* dossard = table->item(rangee, COLONNE_DOSSARD); dossard && !pilotes.vide()) {
            try {
                // A rank above 0 means that the bib was found. convertir_entier throws on text
                // that is not a number, an empty cell for example, and the row then simply shows
                // no name.
                if (const int rang = pilotes.rang_du_dossard(convertir_entier(dossard->text())); rang > 0)
                    nom = pilotes[rang].nom;
            } catch (const ErreurConversion&) {
                // A bib being typed: no name yet.
            }
        }
        if (QTableWidgetItem* pilote = table->item(rangee, COLONNE_PILOTE))
            pilote->setText(nom);
    }
}

void FenetreDecodeur::choisir_protocole(int index) {
    // The race decoders' binary passings come on their own port, unless the organiser gave
    // another one.
    if (index == INDEX_BINAIRE && !port_saisi_ && !chargement_) {
        // Raised around setValue so that this change does not count as typing. The port is then
        // still free to follow a later choice of protocol, while a port typed by the organiser,
        // say 6000, is left alone.
        chargement_ = true;
        ui.edit_port_decodeur->setValue(PORT_DECODEUR_DEFAUT);
        chargement_ = false;
    }
}

// The blank row goes to the end and its transponder cell opens at once for typing. Its bib and
// name stay empty until the organiser fills in the bib.
void FenetreDecodeur::ajouter() {
    ajouter_rangee(QString(), QString());
    QTableWidget* table = ui.table_transpondeurs;
    const int rangee = table->rowCount() - 1;
    table->setCurrentCell(rangee, COLONNE_TRANSPONDEUR);
    table->editItem(table->item(rangee, COLONNE_TRANSPONDEUR));
}

void FenetreDecodeur::supprimer() {
    QTableWidget* table = ui.table_transpondeurs;
    // Every selected row, from the last so that the others keep their numbers.
    QList<int> rangees;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        rangees << index.row();
    // selectedRows lists rows that are selected in full. When there is none, the row holding the
    // current cell is removed; with no current cell either, currentRow is -1 and nothing happens.
    if (rangees.isEmpty() && table->currentRow() >= 0)
        rangees << table->currentRow();
    // With rows 1 and 3 chosen, 3 goes first. Removing 1 first would turn row 3 into row 2, and
    // the next call would delete the wrong one.
    std::sort(rangees.begin(), rangees.end(), std::greater<>());
    for (const int rangee : rangees)
        table->removeRow(rangee);
}

// Gives the cells as raw text, so a half-filled row can be compared and reported as it was typed.
// The names are left out because they are derived, and a change of name is not something to save.
QList<QPair<QString, QString>> FenetreDecodeur::rangees() const {
    QList<QPair<QString, QString>> textes;
    const QTableWidget* table = ui.table_transpondeurs;
    for (int rangee = 0; rangee < table->rowCount(); ++rangee) {
        const QTableWidgetItem* transpondeur = table->item(rangee, COLONNE_TRANSPONDEUR);
        const QTableWidgetItem* dossard = table->item(rangee, COLONNE_DOSSARD);
        textes.append({transpondeur ? transpondeur->text() : QString(), dossard ? dossard->text() : QString()});
    }
    return textes;
}

void FenetreDecodeur::dire_enregistrement(const QString& texte, bool defaut) {
    ui.Label_enregistrement_decodeur->setStyleSheet(defaut ? STYLE_DEFAUT : QString());
    ui.Label_enregistrement_decodeur->setText(texte);
}

// Returns true when everything that applies was saved, which is what allows the closing to go on.
// The steps run in order: check the rows, ask about an unreadable file, store the settings, write
// the transponders. A stop at either of the first two leaves both settings and file as they were.
bool FenetreDecodeur::enregistrer() {
    // A cell still being typed in counts.
    ui.table_transpondeurs->setCurrentItem(nullptr);
    const QString repertoire = repertoire_travail();
    TableTranspondeurs table;
    if (!repertoire.isEmpty()) {
        // The rows are checked before anything is stored: a bad one is reported in the label and
        // the settings are not saved either.
        try {
            table = table_saisie_transpondeurs(rangees());
        } catch (const ErreurFormat& e) {
            dire_enregistrement(e.message(), true);
            return false;
        }
    }
    // With no race this path is built from an empty directory and means nothing; each use below
    // comes after a test that there is a race.
    const QString chemin = chemin_transpondeurs(repertoire);
    const QString nom = QDir::toNativeSeparators(chemin);
    // Asked when the last load failed: the table then started empty rather than from the file's
    // contents, and writing it would wipe out lines that the organiser has not seen.
    if (!repertoire.isEmpty() && !defaut_lecture_.isEmpty()
        && !plateforme_.question(this, QStringLiteral("« %1 » n'a pas pu être lu : %2\n\nLe remplacer par les %3 de "
                                                      "cette fenêtre ? Ce qu'il contient maintenant sera perdu.")
                                           .arg(nom, defaut_lecture_,
                                                pluriel(table.taille(), QStringLiteral("transpondeur"),
                                                        QStringLiteral("transpondeurs"))))) {
        dire_enregistrement(QStringLiteral("Rien n'a été enregistré : « %1 » est gardé tel quel.").arg(nom), true);
        return false;
    }

    const ReglagesDecodeur r = reglages();
    enregistrer_reglages_decodeur(plateforme_, r);
    // Updated at once, before the transponders are written: if that write fails, the settings no
    // longer count as unsaved but the rows still do.
    reglages_enregistres_ = r;
    emit reglages_changes(r);
    const QString heure = plateforme_.maintenant().toString(QStringLiteral("HH:mm"));
    if (repertoire.isEmpty()) {
        dire_enregistrement(QStringLiteral("Réglages du décodeur enregistrés à %1.").arg(heure), false);
        return true;
    }
    // On failure rangees_enregistrees_ is not touched, so edited rows still count as unsaved, and
    // the message says which half was kept.
    try {
        ecrire_transpondeurs(chemin, table);
    } catch (const ErreurTrelvane& e) {
        dire_enregistrement(QStringLiteral("Réglages du décodeur enregistrés à %1, mais pas les transpondeurs : %2")
                                .arg(heure, e.message()),
                            true);
        return false;
    }
    // The table as the file now holds it: sorted by transponder.
    defaut_lecture_.clear();
    // The rows are rebuilt from the numbers that were written, so the text changes form as well as
    // order: a bib accepted as 007 comes back as 7.
    ui.table_transpondeurs->setRowCount(0);
    for (const auto& [transpondeur, dossard] : table.lignes())
        ajouter_rangee(QString::number(transpondeur), QString::number(dossard));
    afficher_pilotes();
    // Taken after the rebuild. A copy of the rows as typed could differ in order or leading zeros,
    // and the closing would then ask about changes already saved.
    rangees_enregistrees_ = rangees();
    ui.message_transpondeurs->setStyleSheet(QString());
    ui.message_transpondeurs->setText(
        QStringLiteral("« %1 » : %2.")
            .arg(nom, pluriel(table.taille(), QStringLiteral("transpondeur"), QStringLiteral("transpondeurs"))));
    dire_enregistrement(QStringLiteral("Réglages du décodeur et %1 enregistrés à %2.")
                            .arg(pluriel(table.taille(), QStringLiteral("transpondeur"), QStringLiteral("transpondeurs")),
                                 heure),
                        false);
    // Emitted once the file is written and the window agrees with it, so a receiver that reads the
    // file gets the new table.
    emit transpondeurs_changes();
    return true;
}

// Compares contents rather than tracking edits: a row added and then removed leaves nothing to
// save. The order of the rows counts in the comparison.
bool FenetreDecodeur::modifications_non_enregistrees() const {
    return reglages() != reglages_enregistres_ || rangees() != rangees_enregistrees_;
}

bool FenetreDecodeur::fermeture_acceptee() {
    if (!modifications_non_enregistrees())
        return true;
    const QString texte = QStringLiteral("Les réglages du décodeur ou les transpondeurs de la course ont changé et ne sont "
                                         "pas enregistrés.\n\n« Enregistrer » les enregistre, puis ferme la fenêtre ; « Ne "
                                         "pas enregistrer » ferme la fenêtre sans les garder ; « Annuler » revient à la "
                                         "fenêtre.");
    // The two answers that settle the matter return here; « Enregistrer » leaves the switch and
    // lets the result of the save decide.
    switch (demander_enregistrement(plateforme_, this, texte)) {
    case ReponseFermeture::NePasEnregistrer:
        return true;
    case ReponseFermeture::Annuler:
        return false;
    case ReponseFermeture::Enregistrer:
        break;
    }
    // Closed once saved: a refused or failed save keeps the window open, its reason said.
    return enregistrer();
}

// Returning without calling the base class is what keeps the window open, with everything typed
// still in place.
void FenetreDecodeur::done(int resultat) {
    if (!fermeture_acceptee())
        return;
    QDialog::done(resultat);
}
