/*
 * Runs the sprint race dialog: a census of one discipline by category, a draw of groups over every
 * listed discipline, moves of riders in and out of the group shown, then the writing of the race.
 * The caller gives the analysis, discipline and race through remplir before showing the window,
 * since showEvent starts FormActivate, which reads them. A draw fills groupes_ and remembers its
 * options and number, which the writing step checks against the options still on screen. The flag
 * tirage_a_ecrire_ ties it together: a draw or a move raises it, a written race lowers it, and the
 * closing asks about it before FormClose empties the state.
 */
#include "fenetres/fenetre_configuration_groupes.h"

#include "fenetres/execution.h"
#include "fenetres/impression_feuilles.h"
#include "noyau/erreurs.h"
#include "noyau/feuille_classement.h"
#include "noyau/feuille_tirage.h"
#include "noyau/plan_tirage.h"
#include "noyau/planning.h"
#include "noyau/texte.h"
#include "plateforme/plateforme.h"

#include <QDir>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QShowEvent>

TFenetre_configuration_groupes::TFenetre_configuration_groupes(Plateforme& plateforme, QWidget* parent)
    : QDialog(parent), plateforme_(plateforme) {
    ui.setupUi(this);
    // At the top-left corner of the screen, like the race window.
    move(0, 0);
    // The options scroll up and down only (when the window is made too short for them): their
    // area is as wide as they are in the window's fonts, with room for its scroll bar.
    ui.contenu_options->ensurePolished();
    // The frame is counted twice, for its left and right sides. With contents 400 wide, a scroll
    // bar of 17 and a frame of 1, the minimum is 400 + 17 + 2 = 419.
    ui.zone_options->setMinimumWidth(ui.contenu_options->minimumSizeHint().width()
                                     + ui.zone_options->verticalScrollBar()->sizeHint().width()
                                     + 2 * ui.zone_options->frameWidth());

    // Ties a button to a member handler through executer. Handlers such as Button1Click throw
    // ErreurFormat, and an exception must not escape from a slot into Qt's event loop, so a new
    // button should be connected this way too.
    const auto relier = [this](QPushButton* bouton, void (TFenetre_configuration_groupes::*gestionnaire)()) {
        // The member pointer is captured by value: the connection outlives this call, and with it
        // the parameter of relier.
        connect(bouton, &QPushButton::clicked, this, [this, gestionnaire]() { executer([this, gestionnaire]() { (this->*gestionnaire)(); }); });
    };
    relier(ui.categorie_suivante, &TFenetre_configuration_groupes::categorie_suivanteClick);
    relier(ui.categorie_precedante, &TFenetre_configuration_groupes::categorie_precedanteClick);
    relier(ui.Button8, &TFenetre_configuration_groupes::Button8Click);
    relier(ui.Button9, &TFenetre_configuration_groupes::Button9Click);
    relier(ui.Button1, &TFenetre_configuration_groupes::Button1Click);
    relier(ui.Boutton_groupe_precedant, &TFenetre_configuration_groupes::Boutton_groupe_precedantClick);
    relier(ui.Bouton_groupe_suivant, &TFenetre_configuration_groupes::Bouton_groupe_suivantClick);
    relier(ui.Boutton_ecrire_course, &TFenetre_configuration_groupes::Boutton_ecrire_courseClick);
    // The item passed by the signal is not used: the handlers take the list's current row, which
    // they need as an index into the riders.
    connect(ui.ListBox1, &QListWidget::itemDoubleClicked, this,
            [this]() { executer([this]() { ListBox1DblClick(); }); });
    connect(ui.ListBox2, &QListWidget::itemDoubleClicked, this,
            [this]() { executer([this]() { ListBox2DblClick(); }); });
    // A mixing option that becomes selected redoes the census.
    for (QRadioButton* option : {ui.RadioButton11, ui.RadioButton10, ui.RadioButton4, ui.RadioButton3}) {
        // toggled is emitted by the option being released as well as by the one chosen. Without
        // the test, one change of option would run the census twice.
        connect(option, &QRadioButton::toggled, this, [this](bool selectionne) {
            if (selectionne)
                executer([this]() { melangeClick(); });
        });
    }
}

void TFenetre_configuration_groupes::executer(const std::function<void()>& gestionnaire) {
    executer_gestionnaire(plateforme_, this, gestionnaire);
}

// A spontaneous show comes from the window system, for instance on restoring a minimised window.
// Running FormActivate then would hide the group panel while the operator is working on a draw.
void TFenetre_configuration_groupes::showEvent(QShowEvent* evenement) {
    QDialog::showEvent(evenement);
    if (!evenement->spontaneous())
        executer([this]() { FormActivate(); });
}

// Close box and Escape both arrive here through QDialog::reject. FormClose has to come after the
// question, which still needs the draw number and working directory that it erases; returning
// early leaves the window open with its state untouched.
void TFenetre_configuration_groupes::done(int resultat) {
    if (!fermeture_acceptee())
        return;
    executer([this]() { FormClose(); });
    QDialog::done(resultat);
}

// A draw that produced no group is let go without a question: Boutton_ecrire_courseClick would
// just beep on it and leave the flag raised, so « Enregistrer » could not close the window.
bool TFenetre_configuration_groupes::fermeture_acceptee() {
    if (!tirage_a_ecrire_ || groupes_.isEmpty())
        return true;
    const QString texte =
        QStringLiteral("La course du tirage n° %1 n'est pas écrite : ses groupes et ses pilotes non placés seraient "
                       "perdus.\n\n« Enregistrer » écrit la course dans le répertoire de travail « %2 », puis ferme "
                       "la fenêtre ; « Ne pas enregistrer » ferme la fenêtre sans l'écrire ; « Annuler » revient au "
                       "tirage.")
            .arg(numero_tirage_)
            .arg(QDir::toNativeSeparators(course_.repertoire_travail));
    const ReponseFermeture reponse = demander_enregistrement(plateforme_, this, texte);
    if (reponse == ReponseFermeture::NePasEnregistrer)
        return true;
    if (reponse == ReponseFermeture::Annuler)
        return false;
    // Written when the draw no longer waits: a "Non" to the replacement or a refusal keeps the
    // window open.
    executer([this]() { Boutton_ecrire_courseClick(); });
    // executer returns nothing, so the flag tells the outcome. It is lowered as soon as the race
    // files are written, so trouble while printing the draw sheet afterwards does not hold the
    // window open.
    return !tirage_a_ecrire_;
}

// Stores the data without refreshing the display, which is left to the FormActivate of the next
// showing. The discipline index counts from 1.
void TFenetre_configuration_groupes::remplir(const AnalyseEngages& analyse, qint32 discipline, const Course& course) {
    analyse_ = analyse;
    discipline_courante_ = discipline;
    course_ = course;
}

// value() gives an empty name for an index outside the list instead of reading past its end, as
// at() would.
QString TFenetre_configuration_groupes::discipline() const {
    return analyse_.liste_disciplines.value(discipline_courante_);
}

// Puts the window back on the census view for the current discipline. The group panel is hidden
// but groupes_ is kept, so a draw not yet written still raises the question at the closing.
void TFenetre_configuration_groupes::FormActivate() {
    ui.Groupe_course_sprint->setTitle(QStringLiteral("Configuration de la discipline ") + discipline());
    ui.GroupBox1->hide();
    ui.Groupe_composition_categories->show();
    recherche_categorie();
}

// The leading :: picks the free function; without it the name would resolve to this method. The
// two radio buttons read here also feed options_affichees, so census and draw follow the same
// mixing choices. The category returns to 1 because the new census may hold fewer than the old
// one.
void TFenetre_configuration_groupes::recherche_categorie() {
    recensement = ::recherche_categorie(analyse_, discipline(), ui.RadioButton11->isChecked(), ui.RadioButton4->isChecked());
    categorie_courante = 1;
    ui.Memo1->setPlainText(texte_recensement(recensement).join(QLatin1Char('\n')));
    affichage_memo();
}

// Refreshes the detail of the current category alone; the summary of the whole census in Memo1
// changes when recherche_categorie runs.
void TFenetre_configuration_groupes::affichage_memo() {
    ui.Groupe_composition_categories->show();
    ui.Memo2->setPlainText(texte_categorie(recensement, categorie_courante).join(QLatin1Char('\n')));
}

// With 3 categories, a click on 2 shows 3 and a click on 3 beeps. An empty census beeps as well,
// since 1 >= 0.
void TFenetre_configuration_groupes::categorie_suivanteClick() {
    if (categorie_courante >= recensement.nbre_categories()) {
        plateforme_.bip();
        return;
    }
    ++categorie_courante;
    affichage_memo();
}

void TFenetre_configuration_groupes::categorie_precedanteClick() {
    if (categorie_courante <= 1) {
        plateforme_.bip();
        return;
    }
    --categorie_courante;
    affichage_memo();
}

// Disciplines are numbered from 1 up to and including nbre_disciplines(), hence >= to stop on the
// last. Moving on goes through FormActivate, which redoes the census for the new name.
void TFenetre_configuration_groupes::Button8Click() {
    if (discipline_courante_ >= analyse_.nbre_disciplines()) {
        plateforme_.bip();
        return;
    }
    ++discipline_courante_;
    FormActivate();
}

void TFenetre_configuration_groupes::Button9Click() {
    // On the first discipline the census is redone all the same, back on its first category.
    if (discipline_courante_ > 1)
        --discipline_courante_;
    else
        plateforme_.bip();
    FormActivate();
}

// The groups on screen were drawn under the former mixing choice, so their panel is hidden. They
// stay in memory, and Boutton_ecrire_courseClick refuses them while the options differ from those
// of the draw.
void TFenetre_configuration_groupes::melangeClick() {
    ui.GroupBox1->hide();
    recherche_categorie();
}

// Used both to draw and to write, so the two steps read the window in the same way. The choices
// are set here and the typed numbers go as raw text to lire_options_tirage, whose ErreurFormat
// stops the calling handler.
OptionsTirage TFenetre_configuration_groupes::options_affichees() const {
    OptionsTirage options;
    options.melange_categories = ui.RadioButton11->isChecked();
    options.melange_sexes = ui.RadioButton4->isChecked();
    options.repechage = ui.boutton_repechage_oui->isChecked();
    options.manche2_inverse = ui.boutton_manche2_inverse->isChecked();
    options.manche3_points = ui.boutton_manche3_classement->isChecked();
    // The five texts are told apart by their position alone: group, quarter, semi-final, final,
    // then the number of qualifying heats. Swapping two would compile and silently exchange their
    // values.
    return lire_options_tirage({ui.Edit_Nbre_pilotes_groupe->text(), ui.Edit_Nbre_pilotes_quart->text(),
                                ui.Edit_Nbre_pilotes_demi->text(), ui.Edit_Nbre_pilotes_finale->text(),
                                ui.Nbre_manches_qualif->text()},
                               options);
}

void TFenetre_configuration_groupes::Button1Click() {
    // The options are checked first: a bad one is named and nothing is drawn.
    const OptionsTirage options = options_affichees();

    // A number typed since the last draw replays that draw; otherwise each draw has a new one.
    quint32 numero = 0;
    bool lu = false;
    // isModified is true after typing and false after a setText from the program, which separates
    // a number asked for from one left by the last draw. Typing 42 draws with 42; a second click
    // without typing takes a new number.
    if (ui.Edit_numero_tirage->isModified())
        numero = ui.Edit_numero_tirage->text().trimmed().toUInt(&lu);
    // Three cases arrive here: an untouched field and a field emptied by the operator both get a
    // random number, while text such as abc, -1 or 4294967296 is refused by toUInt and reported.
    if (!lu) {
        if (ui.Edit_numero_tirage->isModified() && !ui.Edit_numero_tirage->text().trimmed().isEmpty())
            throw ErreurFormat(QStringLiteral("« N° de tirage » : « %1 » n'est pas un numéro de tirage (un nombre entier "
                                              "de 0 à 4294967295). Corrigez-le, ou videz ce champ pour un nouveau tirage.")
                                   .arg(citation(ui.Edit_numero_tirage->text())));
        // The upper bound of bounded is exclusive, so the numbers chosen here run from 1 to
        // 999999. A typed number may be any quint32, 0 included.
        numero = QRandomGenerator::global()->bounded(1u, 1000000u);
    }
    // The number is shown so that the operator can note it and type it again to replay the draw.
    // Clearing the modified mark makes the next plain click a new draw.
    ui.Edit_numero_tirage->setText(QString::number(numero));
    ui.Edit_numero_tirage->setModified(false);

    // Every discipline of the entrants file, in the order of the file.
    QList<Pilote> engages;
    // The list is read from index 1, where the discipline numbering starts. For each name the
    // records are scanned again, so riders come out grouped by discipline; a record with a bib
    // below 1 or a discipline not in the list is left out.
    for (const QString& discipline : analyse_.liste_disciplines.mid(1))
        for (const auto& [dossard, fiche] : analyse_.fiches)
            if (dossard >= 1 && fiche.discipline == discipline)
                engages << pilote_engage(dossard, fiche.discipline, fiche.categorie, fiche.genre, fiche.nom, fiche.machine, 0);
    // Drawing comes before the rest of the state is replaced: if tirer_groupes throws, the
    // previous groups, their options and their number still belong together.
    groupes_ = tirer_groupes(engages, options, numero);
    options_tirage_ = options;
    numero_tirage_ = numero;
    groupe_courant_ = 0;
    // The riders set aside belonged to the former draw and have just been drawn again. Keeping
    // them would put them both in a group and among those not placed.
    non_places_.clear();
    tirage_a_ecrire_ = true;
    afficher_groupe();
    ui.GroupBox1->show();
    ui.Groupe_composition_categories->hide();
}

// Rebuilds both lists in the order of non_places_ and of the group's riders, one line per rider.
// The double-click handlers rely on this: they use a list row directly as the index of the rider
// to move.
void TFenetre_configuration_groupes::afficher_groupe() {
    ui.ListBox1->clear();
    ui.ListBox2->clear();
    for (const Pilote& pilote : std::as_const(non_places_))
        ui.ListBox2->addItem(QString::number(pilote.dossard) + QStringLiteral("  ") + pilote.nom);
    // Reached when the draw had no rider to place: groupes_ is empty and at() must not be called.
    if (groupe_courant_ < 0 || groupe_courant_ >= groupes_.size()) {
        ui.GroupBox1->setTitle(QStringLiteral("Aucun pilote à répartir"));
        return;
    }
    // The index counts from 0 and the title from 1: with groupe_courant_ at 1 and 5 groups, it
    // ends in (2 sur 5).
    const GroupeTire& groupe = groupes_.at(groupe_courant_);
    // Which group of how many, and a group of one rider said as such: its key has nobody to race.
    QString titre = QStringLiteral("%1 — %2 — Groupe %3 (%4 sur %5)")
                        .arg(groupe.discipline.isEmpty() ? QStringLiteral("Sans discipline") : groupe.discipline,
                             groupe.cle.trimmed(), groupe.lettre)
                        .arg(groupe_courant_ + 1)
                        .arg(groupes_.size());
    if (groupe.pilotes.size() == 1)
        titre += QStringLiteral(" : un seul pilote dans cette catégorie");
    ui.GroupBox1->setTitle(titre);
    for (const Pilote& pilote : groupe.pilotes)
        ui.ListBox1->addItem(QString::number(pilote.dossard) + QStringLiteral("  ") + pilote.nom);
}

void TFenetre_configuration_groupes::Boutton_groupe_precedantClick() {
    if (groupe_courant_ <= 0) {
        plateforme_.bip();
        return;
    }
    --groupe_courant_;
    afficher_groupe();
}

// Written as an addition so that an empty draw is covered: 0 + 1 >= 0 beeps, where comparing with
// the last valid index would mean comparing with -1.
void TFenetre_configuration_groupes::Bouton_groupe_suivantClick() {
    if (groupe_courant_ + 1 >= groupes_.size()) {
        plateforme_.bip();
        return;
    }
    ++groupe_courant_;
    afficher_groupe();
}

// currentRow is -1 when the list has no current line, hence the lower bound. A group emptied of
// its riders stays in groupes_, so the numbering of the groups does not shift.
void TFenetre_configuration_groupes::ListBox1DblClick() {
    const int ligne = ui.ListBox1->currentRow();
    if (groupe_courant_ >= groupes_.size() || ligne < 0 || ligne >= groupes_[groupe_courant_].pilotes.size())
        return;
    non_places_ << groupes_[groupe_courant_].pilotes.takeAt(ligne);
    // Raised even if the race was already written: its files no longer match the groups shown.
    tirage_a_ecrire_ = true;
    afficher_groupe();
}

// The rider goes to the end of the group now shown, whichever group he was taken from. This is how
// a rider changes group: take him out, move to another group, put him back.
void TFenetre_configuration_groupes::ListBox2DblClick() {
    const int ligne = ui.ListBox2->currentRow();
    if (groupe_courant_ >= groupes_.size() || ligne < 0 || ligne >= non_places_.size())
        return;
    groupes_[groupe_courant_].pilotes << non_places_.takeAt(ligne);
    tirage_a_ecrire_ = true;
    afficher_groupe();
}

// Checks come first, then the question, the setting aside of the old files, the writing and last
// the draw sheet. A refusal or a failed check therefore leaves the directory as it was.
void TFenetre_configuration_groupes::Boutton_ecrire_courseClick() {
    if (groupes_.isEmpty()) {
        plateforme_.bip();
        return;
    }
    const QString repertoire = course_.repertoire_travail;
    if (repertoire.isEmpty())
        throw ErreurFormat(QStringLiteral("Aucun répertoire de travail n'est choisi : la course ne peut pas être écrite. "
                                          "Fermez cette fenêtre, choisissez le répertoire de travail de la course dans "
                                          "la fenêtre de configuration, puis écrivez la course."));
    // The stages and start orders are those shown now; the groups were drawn under the
    // mixing options and group size of the draw, which must still be the ones shown.
    OptionsTirage options = options_affichees();
    // A draw made for 8 riders per group is refused once the field says 10. Options outside these
    // three do not alter who is in which group, so they may change after the draw and are taken as
    // now shown.
    if (options.pilotes_par_groupe != options_tirage_.pilotes_par_groupe
        || options.melange_categories != options_tirage_.melange_categories
        || options.melange_sexes != options_tirage_.melange_sexes)
        throw ErreurFormat(QStringLiteral("Les options ont changé depuis le tirage n° %1 : les groupes affichés ne les "
                                          "suivent plus. Cliquez sur « Valider les Options + Tirage au sort » pour "
                                          "refaire le tirage, puis écrivez la course.")
                               .arg(numero_tirage_));
    // The same prepared race serves the search for files to replace, the writing and the draw
    // sheet, so the question is about the files that will be written.
    const CourseTiree course = preparer_course_tiree(repertoire, groupes_, options, numero_tirage_);
    // Nothing of a race already there is lost: what the new one would replace is named, and
    // kept in a folder of its own once the operator agrees.
    const QDateTime date = plateforme_.maintenant();
    const RemplacementsTirage remplaces = remplacements_tirage(repertoire, course);
    QString mis_de_cote;
    if (!remplaces.vide()) {
        mis_de_cote = dossier_avant_tirage(repertoire, date);
        const QString question =
            QStringLiteral("Le répertoire de travail « %1 » contient déjà une course. Écrire la course de ce tirage "
                           "remplacerait :\n- %2\n\nRépondez « Oui » pour écrire la nouvelle course : ces fichiers "
                           "seront gardés, sans rien changer, dans le dossier « %3 » du répertoire de travail. "
                           "Répondez « Non » pour ne rien écrire.")
                .arg(QDir::toNativeSeparators(repertoire), remplaces.elements.join(QStringLiteral("\n- ")), mis_de_cote);
        // On « Non » nothing has been moved or written and tirage_a_ecrire_ stays true, so the
        // draw can be written later and the closing still asks about it.
        if (!plateforme_.question(this, question))
            return;
        // Must come before the writing, which would otherwise replace the files that the operator
        // was told would be kept.
        deplacer_dans_dossier(repertoire, mis_de_cote, remplaces.fichiers);
    }
    ecrire_course_tiree(repertoire, course);
    // Lowered before the sheet is printed: the race is on disk by now, and a printing error must
    // not make it look unwritten.
    tirage_a_ecrire_ = false;

    // The draw sheet, printed and kept as a PDF beside the race's files.
    DonneesTirage feuille;
    feuille.nom_course = course_.nom_course;
    feuille.date = date;
    feuille.numero = numero_tirage_;
    feuille.options = options;
    // File names and groups are parallel lists: entry g of one describes entry g of the other.
    for (int g = 0; g < course.groupes.size(); ++g)
        feuille.groupes << GroupeFeuille{course.fichiers_groupes.at(g), course.groupes.at(g).pilotes};
    feuille.resumes = resumes_etapes(course.groupes, options);
    feuille.non_places = non_places_;
    feuille.planning = course.planning;
    // The directory ends with its separator, so the file name is simply appended. The lambda holds
    // feuille by reference and must therefore be run before this method returns.
    const QString pdf = imprimer_partout(plateforme_, this, repertoire + nom_fichier_pdf(titre_feuille_tirage(feuille)),
                                         [&feuille](CanevasImpression& canevas) { imprimer_feuille_tirage(canevas, feuille); })
                            .fichier_pdf;

    // Counted from the planning just written rather than from the options, so the message matches
    // the file.
    const qsizetype manches = noms_manches_planning(course.planning).size();
    QString message = QStringLiteral("La course est écrite dans « %1 » : %2 et un planning de %3.")
                          .arg(QDir::toNativeSeparators(repertoire),
                               pluriel(course.groupes.size(), QStringLiteral("fichier de groupe"), QStringLiteral("fichiers de groupe")),
                               pluriel(manches, QStringLiteral("manche"), QStringLiteral("manches")));
    if (!mis_de_cote.isEmpty())
        message += QStringLiteral(" Les fichiers de la course qui était là sont gardés dans « %1 ».")
                       .arg(QDir::toNativeSeparators(repertoire + mis_de_cote));
    if (!pdf.isEmpty())
        message += QStringLiteral(" La feuille du tirage est enregistrée sous « %1 ».").arg(pdf);
    // Riders not placed are in none of the files written, so the operator is told. With none of
    // them, neither sentence is added.
    if (non_places_.size() == 1)
        message += QStringLiteral(" Le pilote non placé ne court pas : il n'est dans aucun groupe.");
    else if (non_places_.size() > 1)
        message += QStringLiteral(" Les %1 pilotes non placés ne courent pas : ils ne sont dans aucun groupe.")
                       .arg(non_places_.size());
    message += QStringLiteral(" Enregistrez la configuration de la course, puis lancez-la.");
    plateforme_.information(this, message);
}

// Empties the draw, the census and the race, but leaves the option buttons and number fields
// alone: the next opening finds them as they were.
void TFenetre_configuration_groupes::FormClose() {
    // Nothing of this opening stays: the next one is given its analysis again.
    analyse_ = AnalyseEngages{};
    discipline_courante_ = 0;
    categorie_courante = 1;
    groupes_.clear();
    groupe_courant_ = 0;
    non_places_.clear();
    course_ = Course{};
    options_tirage_ = OptionsTirage{};
    numero_tirage_ = 0;
    tirage_a_ecrire_ = false;
    ui.GroupBox1->hide();
    recensement = Recensement{};
}
