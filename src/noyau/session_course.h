#pragma once

#include "classement_journee.h"
#include "corrections.h"
#include "course.h"
#include "feuille_classement.h"
#include "fichiers_resultats.h"
#include "fin_de_manche.h"
#include "historique.h"
#include "marques_double_saisie.h"
#include "passages.h"
#include "planning.h"
#include "reprise.h"
#include "resultats_courus.h"
#include "suivi_historique.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The race being run: the one owner of the race state (configuration, the planning still to
// run, the current heat and its riders, the passage log and its history file, the start, the
// phase, the best laps). Its methods are the only way to change that state, and each change is
// announced by a signal, so that any number of views (the race window, the public display, a
// web page) can follow the race without reading each other.
//
// The session never asks the operator anything and reads no clock: the views ask, read the
// clock through the platform and pass times in. Errors are thrown (ErreurTrelvane and its
// kinds) at the failing step, with what was done before it kept; messages that are not errors
// (an entrants file missing, a heat resumed from the fallback copy) are returned or announced
// through avis().
//
// While a heat runs, nothing it does can fail in a way that loses a passage: a write of the
// history that the working folder refuses goes to the fallback copy (see HistoriqueAvecSecours),
// the session tries the folder again every few seconds, and etat_historique_change() tells the
// views so that they can say it without a box.
class SessionCourse : public QObject {
    Q_OBJECT

public:
    // The heat's phase. Repos: no heat (start-up, a race chosen but not confirmed, a resume with
    // nothing left). Prete: a heat loaded, waiting for its start. EnCours: timing, passages
    // accepted. Arretee: timing halted ("Arrivée"), the heat to be resumed or ended. Finie: the
    // race's last heat has ended.
    enum class Phase { Repos, Prete, EnCours, Arretee, Finie };
    Q_ENUM(Phase)

    // `dossier_donnees`: the application's own data folder, where the fallback copies of the
    // history live (empty: no fallback copy).
    explicit SessionCourse(const QString& dossier_donnees = QString(), QObject* parent = nullptr);
    ~SessionCourse() override;

    // ---- What the views read -----------------------------------------------------------

    const EtatCourse& etat() const { return etat_; }
    const JournalPassages& journal() const { return etat_.chronologie; }
    const TableauPilotes& pilotes() const { return etat_.pilotes; }
    Phase phase() const { return phase_; }
    // Passages are accepted (the chronometer runs).
    bool en_course() const { return phase_ == Phase::EnCours; }
    // From the first start of a race to its end (or to a failure that leaves it to be loaded
    // or resumed again): the race's files are in use and the menus that change them are closed.
    bool course_engagee() const { return course_engagee_; }
    // The heat loaded (empty when none).
    const QString& nom_manche() const { return nom_manche_; }
    // The configuration file of the race chosen or resumed (empty when none).
    const QString& chemin_configuration() const { return chemin_configuration_; }
    // What the history files of the heat loaded already hold on disk, before its start would
    // replace them (see historique_en_place): a heat cut by a crash has its passages there.
    // Absent when there is nothing a start would lose, and while the heat runs.
    std::optional<HistoriqueEnPlace> historique_en_place() const;
    // The planning lines still to run after the current heat, in order.
    const QStringList& planning() const { return planning_; }
    // The entrants listing of the current heat, one line per rider.
    const QStringList& listing() const { return listing_; }
    // The heat's start (invalid while no heat has started).
    const QDateTime& heure_depart() const { return etat_.heure_depart; }
    // The chronometer at the moment `maintenant`: running from the start while timing, frozen
    // at the halt while halted, zero otherwise.
    Chronometre chronometre(const QDateTime& maintenant) const;
    // The race time of the moment `instant` in the running heat (enregistrer_passage() keeps a
    // passage from going back before the log's last one).
    qint32 temps_de_course_a(const QDateTime& instant) const;

    // The rider of the last passage or correction (his row, 0 when none) and the bib whose laps
    // the lap detail shows.
    int rang_courant() const { return etat_.ligne_pilote_courant; }
    std::optional<qint32> dossard_courant() const { return etat_.dossard_courant; }

    // Double entries (MarquesDoubleSaisie): the shortest believable lap (hundredths; 0 turns
    // the marks off), the mark of passage j, and the last marked passage (-1 when none).
    void regler_tour_minimum(qint32 centiemes) { marques_.regler_tour_minimum(centiemes); }
    bool marque(int j) const { return marques_.marque(j); }
    int derniere_double_saisie() const { return marques_.derniere(); }

    // The history file of the running heat and its fallback copy.
    const HistoriqueAvecSecours& historique() const { return suivi_historique_->historique(); }
    // The working folder's history of the running heat is behind its log (a write refused): the
    // passages since are in the fallback copy, or in memory only when that is refused too.
    bool historique_en_defaut() const { return suivi_historique_->en_retard(); }

    // The heat's results are written but the next heat could not be prepared yet: ending the
    // heat again goes on from there, without counting it twice.
    bool resultats_en_attente() const { return resultats_enregistres_.has_value(); }
    // A heat on the track: running, or halted before its results are written (a heat whose
    // results are written has ended, even while the next one waits to be prepared). The views
    // show a heat's ranking, passages and best lap only then.
    bool manche_en_piste() const {
        return phase_ == Phase::EnCours || (phase_ == Phase::Arretee && !resultats_en_attente());
    }

    // The heats ended since the race was chosen, loaded or resumed, in the order they ended,
    // with the results files written beside each one's final sheet (a file name is empty when
    // the disk refused that file).
    const QList<ResultatsManche>& resultats_courus() const { return resultats_courus_.manches(); }
    // The day's standings after those heats, read from their entrants files (renewed with
    // resultats_ecrits()).
    const ClassementJournee& classement_journee() const { return resultats_courus_.classement_journee(); }

    // The rows of `dossard` as the record edit offers them, in table order, each with its
    // texts as they are now (`apres` empty).
    QList<EditionFiche> fiches_du_dossard(qint32 dossard) const;

    // ---- Race ------------------------------------------------------------------------

    // The race of the configuration file `chemin`, read and taken (its name, entrants file,
    // working folder and type), not yet run: course_choisie().
    void choisir_course(const QString& chemin);
    // The chosen race run from its planning: the first heat loaded (a computation line in front
    // of it run). A missing or empty planning loads nothing.
    void valider_course();
    // The planning lines `planning` taken as the race's, and its first heat loaded.
    void lecture_planning(const QStringList& planning);

    // What a resume found to tell the operator, in order.
    struct Reprise {
        // The heat was running: timing goes on from its recorded start.
        bool manche_reprise = false;
        QStringList avis;
    };
    // The resume of the race of configuration file `chemin`, the clock at `maintenant`:
    // everything read and checked first (an unreadable file changes nothing), then the race and
    // its heat taken up; a heat that had started runs again with its passages.
    Reprise reprendre(const QString& chemin, const QDateTime& maintenant);

    // ---- Heat ------------------------------------------------------------------------

    // Start at `depart`: the history file created first (throws when the disk refuses it: the
    // heat stays ready), the log emptied, timing on. History files of the heat that hold
    // passages (a run cut by a crash) are never replaced: they are set aside first under a
    // dated name (mettre_de_cote), and the new paths are returned.
    QStringList demarrer(const QDateTime& depart);
    // The history files of the heat loaded that hold something (historique_en_place) set aside
    // under names dated `instant`, before a start the operator chose (nothing when there is
    // nothing to set aside). Returns the new paths; throws ErreurFichier when a file cannot be
    // moved.
    QStringList mettre_historique_de_cote(const QDateTime& instant);
    // "Arrivée" at `instant`: timing halted, the chronometer frozen.
    void arreter(const QDateTime& instant);
    // Timing again; the start is unchanged, the halted interval counts as race time.
    void relancer();
    // A false start: the heat ready again, its log emptied, its history left with its header.
    void faux_depart();
    // Before the end of a heat: the unknown-bib rows without laps removed, and one message per
    // unknown bib with laps.
    QStringList verifier_dossards_inconnus();
    // The end of the heat: its results written (planning, entrants file), its results files
    // for the web site written beside its final sheet, which is then asked for
    // (impression_demandee), then the next heat loaded, or the race finished.
    // Throws when the results cannot be written (the heat stays halted) or when the next heat
    // cannot be prepared (the results stay written: calling it again goes on from there). A
    // results file that cannot be written stops nothing: avis() says which one and why.
    void terminer_manche();

    // ---- Passages and corrections -----------------------------------------------------

    // The bib `dossard` confirmed at race time `temps`: counted, logged, written to the history
    // (or its fallback copy), the rider moved in the ranking.
    PassageEnregistre enregistrer_passage(qint32 dossard, qint32 temps);

    // What became of a passage offered by one of the two sources (the keyboard, the decoder).
    struct ResultatPassage {
        // Compte: a passage of the log (j), counted. Confirme: the other source had already
        // given the same crossing (passage j): nothing more is counted, j is marked as agreed.
        enum class Nature { Compte, Confirme };
        Nature nature = Nature::Compte;
        int j = -1;
    };
    // The bib typed at the line at race time `temps`: counted as enregistrer_passage does, unless
    // the decoder gave the same crossing of that rider a few seconds before or after
    // (passage_repete): that passage is then confirmed (passage_confirme).
    ResultatPassage saisir_dossard(qint32 dossard, qint32 temps);
    // A passing of the decoder, bib `dossard` at race time `temps`, its passing number `numero`
    // (0: none): confirms the typed passage of the same crossing, or is counted as a passage of
    // its own, at its place in time in the log (a passing that arrives after later passages, a
    // resend after the link was cut, is inserted, the history rewritten as for a correction).
    // Only while timing, for a rider of the heat: the caller keeps the other passings aside.
    ResultatPassage enregistrer_passage_decodeur(qint32 dossard, qint32 temps, quint32 numero);
    // The decoder's passings handled in one run (a part of a burst): between commencer_lot() and
    // terminer_lot() a passing inserted among later passages takes its place in the log at once,
    // and the rebuild and history rewrite that insertions need are done once, by terminer_lot()
    // (which throws what that rewrite throws). The views get to the log only after the run.
    void commencer_lot() { lot_ouvert_ = true; }
    void terminer_lot();

    // The corrections of the log; each rebuilds the heat and rewrites its history.
    // supprimer_passage removes passage j; inserer_passage puts `passage` at j;
    // modifier_passage gives passage j the bib `dossard`.
    void supprimer_passage(int j);
    void inserer_passage(int j, const Passage& passage);
    void modifier_passage(int j, qint32 dossard);
    // The record edits applied (`nouvelles`) or taken back.
    void corriger_fiches(const QList<EditionFiche>& editions, bool nouvelles);
    // The heat rebuilt from its log, the history left as it is unless it is behind.
    void reconstruire();
    // A correction given up: the heat rebuilt all the same, the rider panel showing the rider
    // of the current bib.
    void abandonner_correction();

    // The rider of `dossard` given exactly `penalites` (a choice of the "Pénalité" dialog, or its
    // undo and redo), then the heat rebuilt through the same path as a correction: the history
    // rewritten whole with every penalty line. Does nothing for a bib without a row.
    void penaliser(qint32 dossard, const Penalites& penalites);
    // What the rider of `dossard` has been given (none for a bib without a row).
    Penalites penalites_de(qint32 dossard) const;

    // The rider `dossard` designated in the ranking: "Pénalité" designates him only; the lap
    // detail shows his laps with montrer_tours().
    void designer(qint32 dossard);
    void montrer_tours(qint32 dossard);

    void effacer_meilleur_tour_manche();
    void effacer_meilleur_tour_absolu();

    // A provisional sheet of the running heat: finishing positions, then impression_demandee.
    void imprimer_provisoire();
    // The sheet "Classement de la journée" of classement_journee(), through impression_demandee.
    void imprimer_classement_journee();

signals:
    // A race chosen (choisir_course): its name is in etat().
    void course_choisie();
    void phase_changee(SessionCourse::Phase phase);
    // A heat loaded: its name, riders and listing; an empty log and ranking. Also when the race
    // is left (nom_manche() empty).
    void manche_chargee();
    // The heat's listing changed without a new heat: a rider's record edited or given back.
    void listing_change();

    // The log: one passage appended, inserted, removed or changed at j; or all of it replaced.
    void passage_ajoute(int j);
    void passage_insere(int j);
    void passage_supprime(int j);
    void passage_modifie(int j);
    void journal_recharge();
    // Passage j was confirmed by the other source (Passage::confirme).
    void passage_confirme(int j);
    // The double-entry marks changed (a passage appended marked, or the log corrected).
    void marques_changees();
    // The ranking: the rider moved from rank `de` to rank `vers`; or every line again.
    void classement_deplace(int de, int vers);
    void classement_recharge();
    // The rider of the last passage or correction changed: `panneau` when the rider panel
    // shows him (the lap detail follows dossard_courant() in every case).
    void pilote_courant_change(bool panneau);
    void meilleurs_tours_changes();

    // The history's state changed: behind the log or caught up, a fault or its words.
    void etat_historique_change();
    // The corrections of the heat cannot be undone any more (a new log, a heat ended).
    void corrections_perimees();

    // A sheet to print now (the heat's final or provisional ranking, a composed file, the start
    // order of a heat just loaded whose planning line gives one). The data points into the
    // session: print it before returning. `heure` is left to the view.
    void impression_demandee(const DonneesFeuille& donnees);
    // Something to tell the operator that is not an error.
    void avis(const QString& message);
    // resultats_courus() changed: a heat ended and its results files were written (or tried),
    // or the list was emptied for a race chosen, loaded or resumed.
    void resultats_ecrits();

private:
    void changer_phase(Phase phase);
    // A passage of either source appended to the log (see enregistrer_passage).
    PassageEnregistre ajouter_passage(const Passage& passage);
    // Passage j confirmed by the other source.
    ResultatPassage confirmer_passage(int j);
    void vider_journal();
    void manche_suivante();
    void calcul_en_tete();
    DonneesFeuille donnees_feuille(const TableauPilotes* pilotes, const QString& nom, NatureFeuille nature) const;
    void demander_impression(const TableauPilotes* pilotes, const QString& nom, NatureFeuille nature);
    // The results files of the heat just ended, its final sheet asked for, and what could not
    // be written told.
    void publier_fin_de_manche();
    // No heat ended any more: resultats_ecrits() when there were some.
    void vider_resultats_courus();
    // The start-order sheet of the heat just loaded, its riders in the order `ordre` gives them.
    void demander_ordre_depart(OrdreDepart ordre, quint32 numero_tirage);
    // The heat rebuilt from its log and its history rewritten (`journal_change`) or caught up.
    void recalculer(bool journal_change);
    // The rider panel's row: the row now holding the current bib.
    void pointer_pilote_courant();
    // The penalty lines of every penalised rider, bib by bib, for the history file.
    QStringList lignes_penalites_manche() const;
    QString chemin_secours() const;

    EtatCourse etat_;
    Phase phase_ = Phase::Repos;
    bool course_engagee_ = false;
    QString nom_manche_;
    QStringList planning_;
    QStringList listing_;
    QString dossier_donnees_;
    QString chemin_configuration_;
    Chronometre chrono_arret_;
    MarquesDoubleSaisie marques_;
    // A run of decoder passings is open; a passing was inserted in it (the rebuild is due).
    bool lot_ouvert_ = false;
    bool lot_a_recalculer_ = false;
    // The history of etat_.chronologie (a child of the session).
    SuiviHistorique* suivi_historique_ = nullptr;
    std::optional<ResultatsFinManche> resultats_enregistres_;
    ResultatsCourus resultats_courus_;
};
