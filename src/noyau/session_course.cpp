#include "session_course.h"

#include "composition.h"
#include "configuration_course.h"
#include "engages.h"
#include "erreurs.h"
#include "planning.h"
#include "reprise.h"
#include "resultats.h"
#include "sources_passages.h"
#include "texte.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

// What the operator must know of the results files of the heat `nom_manche` that could not be
// written as they should, or an empty text when there is nothing to say. `fichier_engages` and
// `pdf` are where the heat's results are safe all the same.
QString avis_fichiers_resultats(const FichiersResultats& fichiers, const QString& nom_manche,
                                const QString& fichier_engages, const QString& pdf) {
    QStringList refuses;
    QStringList erreurs;
    if (!fichiers.html_ecrit()) {
        refuses << fichiers.html;
        erreurs << fichiers.erreur_html;
    }
    if (!fichiers.csv_ecrit()) {
        refuses << fichiers.csv;
        erreurs << fichiers.erreur_csv;
    }
    QStringList paragraphes;
    if (!refuses.isEmpty()) {
        const QString non_ecrits =
            refuses.size() == 1
                ? QStringLiteral("Le fichier « %1 » des résultats pour le site du club n'a pas pu être écrit")
                      .arg(refuses.at(0))
                : QStringLiteral("Les fichiers « %1 » et « %2 » des résultats pour le site du club n'ont pas pu "
                                 "être écrits")
                      .arg(refuses.at(0), refuses.at(1));
        paragraphes << non_ecrits
                + QStringLiteral(" dans le répertoire de la course. Les résultats de la manche « %1 » ne sont pas "
                                 "perdus : ils sont enregistrés dans le fichier des engagés « %2 » et dans la "
                                 "feuille « %3 ».")
                      .arg(citation(nom_manche), fichier_engages, pdf);
        paragraphes << erreurs.join(QLatin1Char('\n'));
    }
    if (fichiers.csv_ecrit() && !fichiers.textes_remplaces.isEmpty()) {
        QStringList textes;
        for (const QString& texte : fichiers.textes_remplaces)
            textes << QStringLiteral("« %1 »").arg(citation(texte));
        paragraphes << QStringLiteral("Dans le fichier « %1 », enregistré en Windows-1252 comme les fichiers de la "
                                      "course, les caractères que ce codage ne connaît pas sont écrits « ? » : %2. "
                                      "La page « %3 » les garde tous.")
                           .arg(fichiers.csv, textes.join(QStringLiteral(", ")), fichiers.html);
    }
    return paragraphes.join(QStringLiteral("\n\n"));
}

} // namespace

SessionCourse::SessionCourse(const QString& dossier_donnees, QObject* parent)
    : QObject(parent), dossier_donnees_(dossier_donnees),
      suivi_historique_(new SuiviHistorique(etat_.chronologie, this)) {
    connect(suivi_historique_, &SuiviHistorique::etat_change, this, &SessionCourse::etat_historique_change);
}

SessionCourse::~SessionCourse() = default;

// ---------------------------------------------------------------------------------------
// Reading

Chronometre SessionCourse::chronometre(const QDateTime& maintenant) const {
    switch (phase_) {
    case Phase::EnCours:
        return Chronometre::decoder(etat_.heure_depart.msecsTo(maintenant));
    case Phase::Arretee:
        return chrono_arret_;
    default:
        return Chronometre{};
    }
}

qint32 SessionCourse::temps_de_course_a(const QDateTime& instant) const {
    return temps_de_course(etat_.heure_depart, instant);
}

QList<EditionFiche> SessionCourse::fiches_du_dossard(qint32 dossard) const {
    // Every row holding the bib, in table order (bibs are meant to be unique).
    QList<EditionFiche> fiches;
    for (int rang = 1; rang <= etat_.pilotes.nbre_pilotes(); ++rang) {
        const Pilote& pilote = etat_.pilotes[rang];
        if (pilote.dossard == dossard)
            fiches.append({pilote.dossard, {pilote.nom, pilote.categorie, pilote.genre, pilote.machine}, {}});
    }
    return fiches;
}

// ---------------------------------------------------------------------------------------
// Race

void SessionCourse::changer_phase(Phase phase) {
    if (phase_ == phase)
        return;
    phase_ = phase;
    emit phase_changee(phase);
}

void SessionCourse::choisir_course(const QString& chemin) {
    prendre_configuration(etat_, lire_configuration(chemin));
    chemin_configuration_ = chemin;
    vider_resultats_courus();
    emit course_choisie();
}

void SessionCourse::valider_course() {
    // A missing or empty planning loads no heat, without a message.
    lecture_planning(lire_planning(etat_.repertoire_travail));
    // A race launched anew has ended no heat yet.
    if (QFileInfo::exists(etat_.repertoire_travail + NOM_LISTE_RESULTATS))
        resultats_courus_.garder(etat_.repertoire_travail);
}

void SessionCourse::vider_journal() {
    // The corrections of a log that is gone cannot be undone any more.
    etat_.chronologie.vider();
    marques_.vider();
    emit corrections_perimees();
    emit journal_recharge();
    emit marques_changees();
}

void SessionCourse::lecture_planning(const QStringList& planning) {
    resultats_enregistres_.reset();
    vider_resultats_courus();
    // Announced even when a heat was already ready: the views show a race taken anew.
    phase_ = Phase::Prete;
    emit phase_changee(phase_);
    vider_journal();
    // A race loaded or resumed starts with no absolute best lap (neither value nor holder), and
    // no lap detail of a rider of another race.
    etat_.dossard_courant.reset();
    etat_.ligne_pilote_courant = 0;
    effacer_meilleur_tour_absolu();
    etat_.pilotes.vider();
    listing_.clear();
    nom_manche_.clear();
    planning_ = planning;
    emit pilote_courant_change(false);
    manche_suivante();
}

void SessionCourse::manche_suivante() {
    // The callers have emptied the log and the current heat.
    calcul_en_tete();
    if (planning_.isEmpty()) {
        emit classement_recharge();
        emit manche_chargee();
        return; // nothing left, or a computation line last (a planning checked when read has none)
    }
    const LigneManche manche = lire_ligne_manche(planning_.first());
    nom_manche_ = manche.nom_manche;
    etat_.fichier_engages = manche.fichier_engages;

    // The entrants of the heat. The riders of the lines before a bad one stay loaded, and
    // listed; a file that cannot be opened ("Fichier pilote introuvable" when it does not
    // exist) leaves the heat set up all the same, with no known rider.
    listing_.clear();
    QString refus;
    try {
        refus = analyse_fichier_pilotes(etat_.repertoire_travail + etat_.fichier_engages, etat_.pilotes,
                                        etat_.liste_categories_genres, listing_);
    } catch (const ErreurTrelvane&) {
        emit classement_recharge();
        emit manche_chargee();
        throw;
    }
    if (!refus.isEmpty())
        listing_.clear();
    planning_.removeFirst();
    emit classement_recharge();
    emit manche_chargee();
    if (!refus.isEmpty())
        emit avis(refus);
    else if (manche.ordre_depart != OrdreDepart::Aucun && !nom_manche_.isEmpty())
        demander_ordre_depart(manche.ordre_depart, manche.numero_tirage);
}

void SessionCourse::demander_ordre_depart(OrdreDepart ordre, quint32 numero_tirage) {
    // The sheet has a table of its own: the heat's riders keep the order they were loaded in.
    const TableauPilotes& engages = etat_.pilotes;
    TableauPilotes depart;
    for (const Pilote& pilote : ordre_de_depart(QList<Pilote>(engages.begin(), engages.end()), ordre, numero_tirage))
        depart.ajouter(pilote);
    demander_impression(&depart, QString(), NatureFeuille::OrdreDeDepart);
}

void SessionCourse::calcul_en_tete() {
    if (planning_.isEmpty() || !est_ligne_calcul(planning_.first()))
        return;
    LigneCalcul ligne = lire_ligne_calcul(planning_.first());
    // The composed riders have a table of their own: the heat on screen stays whole if an
    // output cannot be written.
    TableauPilotes composes;
    calcul(etat_.repertoire_travail, ligne, composes, [this, &composes](const QString& nom_fichier) {
        demander_impression(&composes, nom_fichier, NatureFeuille::Composition);
    });
    planning_.removeFirst();
}

DonneesFeuille SessionCourse::donnees_feuille(const TableauPilotes* pilotes, const QString& nom,
                                              NatureFeuille nature) const {
    DonneesFeuille donnees;
    donnees.nom_course = etat_.nom_course;
    donnees.nom_manche = nom.isEmpty() ? nom_manche_ : nom;
    donnees.type_course = etat_.type_course;
    donnees.texte_meilleur_tour = etat_.texte_meilleur_tour;
    donnees.texte_meilleur_tour_absolu = etat_.texte_meilleur_tour_absolu;
    donnees.nature = nature;
    donnees.pilotes = pilotes != nullptr ? pilotes : &etat_.pilotes;
    donnees.liste_categories_genres = etat_.liste_categories_genres;
    return donnees;
}

void SessionCourse::demander_impression(const TableauPilotes* pilotes, const QString& nom, NatureFeuille nature) {
    emit impression_demandee(donnees_feuille(pilotes, nom, nature));
}

void SessionCourse::publier_fin_de_manche() {
    const DonneesFeuille feuille =
        donnees_feuille(&resultats_enregistres_->ordre_arrivee, QString(), NatureFeuille::Final);
    // The files for the web site are written before the sheet is printed, so that a printer
    // that hangs cannot hold them back. Their failure is told once the sheet is out.
    const FichiersResultats fichiers = ecrire_fichiers_resultats(etat_.repertoire_travail, feuille);
    emit impression_demandee(feuille);
    resultats_courus_.ajouter(etat_.repertoire_travail,
                              {nom_manche_, titre_feuille(feuille), fichiers.html_ecrit() ? fichiers.html : QString(),
                               fichiers.csv_ecrit() ? fichiers.csv : QString(), etat_.fichier_engages,
                               etat_.meilleur_tour_manche, etat_.texte_meilleur_tour});
    emit resultats_ecrits();
    const QString message = avis_fichiers_resultats(fichiers, nom_manche_, etat_.fichier_engages,
                                                    nom_fichier_pdf(titre_feuille(feuille)));
    if (!message.isEmpty())
        emit avis(message);
}

void SessionCourse::vider_resultats_courus() {
    if (resultats_courus_.vider())
        emit resultats_ecrits();
}

SessionCourse::Reprise SessionCourse::reprendre(const QString& chemin, const QDateTime& maintenant) {
    // Everything is read and checked before the session or any file changes: an unreadable or
    // malformed file stops the resume here, with the file and the line named.
    const LectureReprise lecture = lire_reprise(chemin, dossier_donnees_);
    prendre_configuration(etat_, lecture.configuration);
    chemin_configuration_ = chemin;
    vider_resultats_courus();

    Reprise reprise;
    if (lecture.nom_manche.isEmpty()) {
        changer_phase(Phase::Repos);
        reprise.avis << QStringLiteral("La course « %1 » n'a plus de manche à courir : son planning "
                                       "(« %2 ») est vide ou absent. Rien n'a été repris.")
                            .arg(citation(etat_.nom_course),
                                 QDir::toNativeSeparators(chemin_planning(etat_.repertoire_travail)));
        return reprise;
    }

    // The heat becomes current as after "Lancement": a computation line in front of it is run
    // again (same outputs), its riders are loaded.
    lecture_planning(lecture.planning);
    // The heats ended before the stop are listed again (an unreadable list lists none), with
    // the day's standings after them; and their absolute best lap.
    resultats_courus_.reprendre(etat_.repertoire_travail);
    meilleur_tour_absolu_des_manches(etat_, resultats_courus_.manches());
    emit meilleurs_tours_changes();
    if (!resultats_courus_.manches().isEmpty())
        emit resultats_ecrits();
    if (!lecture.historique) {
        // The program stopped between two heats: this one was never started.
        reprise.avis << QStringLiteral("La manche « %1 » n'avait pas encore commencé : elle est prête, "
                                       "lancez-la avec « Start ».")
                            .arg(citation(nom_manche_));
        return reprise;
    }

    const HistoriqueLu& historique = *lecture.historique;
    etat_.heure_depart = heure_depart_reprise(historique.heure_depart, maintenant);
    etat_.chronologie = historique.passages;
    marques_.sans_marques(etat_.chronologie.taille());
    emit journal_recharge();
    course_engagee_ = true;
    changer_phase(Phase::EnCours);
    reprise.manche_reprise = true;

    // The rebuild recomputes the heat from the passages and rewrites the history file, which
    // the next passages are appended to (a log read from the fallback copy is so copied back
    // into the working folder).
    // The penalties given before the stop go back to their riders (a bib without a row has none).
    for (auto p = historique.penalites.cbegin(); p != historique.penalites.cend(); ++p)
        if (const int rang = etat_.pilotes.rang_du_dossard(p.key()); rang != 0)
            etat_.pilotes[rang].penalites = p.value();
    const QString chemin_historique = chemin_fichier_historique(etat_.repertoire_travail, nom_manche_);
    suivi_historique_->historique().reprendre(chemin_historique, chemin_secours(), etat_.heure_depart);
    suivi_historique_->historique().regler_penalites(lignes_penalites_manche());
    suivi_historique_->regler_actif(true);
    recalculer(true);

    if (!lecture.historique_secours.isEmpty()) {
        QStringList de_plus;
        if (lecture.passages_de_plus > 0)
            de_plus << pluriel(lecture.passages_de_plus, QStringLiteral("passage de plus"), QStringLiteral("passages de plus"));
        if (lecture.autres_penalites)
            de_plus << QStringLiteral("les dernières pénalités données");
        reprise.avis << QStringLiteral("La manche a été reprise de la copie de secours de son historique, « %1 », plus "
                                       "complète que « %2 »%3 : le répertoire de la course avait refusé les "
                                       "dernières écritures. %4")
                            .arg(QDir::toNativeSeparators(lecture.historique_secours),
                                 QDir::toNativeSeparators(chemin_historique),
                                 de_plus.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(de_plus.join(QStringLiteral(", "))),
                                 suivi_historique_->historique().en_retard()
                                     ? QStringLiteral("Le répertoire de la course refuse encore l'historique : les "
                                                      "passages vont dans la copie de secours jusqu'à ce qu'il puisse "
                                                      "être réécrit.")
                                     : QStringLiteral("L'historique complet a été recopié dans le répertoire de la "
                                                      "course."));
    }
    if (historique.ligne_coupee)
        reprise.avis << QStringLiteral("La dernière ligne de l'historique « %1 » était incomplète : l'écriture du "
                                       "passage « %2 » a été coupée par l'arrêt du programme. Ce passage n'a pas été "
                                       "repris ; vérifiez-le et insérez-le si besoin (« Insérer passage »).")
                            .arg(nom_fichier_historique(nom_manche_), citation(*historique.ligne_coupee));
    return reprise;
}

// ---------------------------------------------------------------------------------------
// Heat

QString SessionCourse::chemin_secours() const {
    return chemin_historique_secours(dossier_donnees_, etat_.repertoire_travail, nom_manche_);
}

std::optional<HistoriqueEnPlace> SessionCourse::historique_en_place() const {
    if (nom_manche_.isEmpty() || suivi_historique_->actif())
        return std::nullopt;
    return ::historique_en_place(etat_.repertoire_travail, nom_manche_, dossier_donnees_);
}

QStringList SessionCourse::mettre_historique_de_cote(const QDateTime& instant) {
    const std::optional<HistoriqueEnPlace> en_place = historique_en_place();
    return en_place ? mettre_de_cote(en_place->fichiers, instant) : QStringList();
}

QStringList SessionCourse::demarrer(const QDateTime& depart) {
    // A history that holds passages is set aside, never replaced: the operator may have chosen
    // to start the heat again, but its first run stays readable (and can be resumed by hand).
    // If it cannot be moved, nothing is started.
    const QStringList mis_de_cote = mettre_historique_de_cote(depart);

    // The heat never runs without its history file: it is created first, and if the disk
    // refuses it nothing is started (the heat stays ready).
    suivi_historique_->historique().regler_penalites(lignes_penalites_manche());
    suivi_historique_->historique().creer(chemin_fichier_historique(etat_.repertoire_travail, nom_manche_),
                                          chemin_secours(), depart);
    suivi_historique_->regler_actif(true);
    suivi_historique_->suivre();

    etat_.heure_depart = depart;
    vider_journal();
    etat_.meilleur_tour_manche = TEMPS_SANS_TOUR;
    etat_.texte_meilleur_tour.clear();
    course_engagee_ = true;
    emit classement_recharge();
    emit meilleurs_tours_changes();
    changer_phase(Phase::EnCours);
    return mis_de_cote;
}

void SessionCourse::arreter(const QDateTime& instant) {
    chrono_arret_ = Chronometre::decoder(etat_.heure_depart.msecsTo(instant));
    changer_phase(Phase::Arretee);
}

void SessionCourse::relancer() {
    changer_phase(Phase::EnCours);
}

void SessionCourse::faux_depart() {
    changer_phase(Phase::Prete);
    vider_journal();
    emit classement_recharge();
    // The file keeps its header only; the next Start replaces it.
    suivi_historique_->regler_actif(false);
    suivi_historique_->suivre();
    suivi_historique_->historique().fermer();
}

QStringList SessionCourse::verifier_dossards_inconnus() {
    if (resultats_enregistres_)
        return {};
    const QStringList messages = test_si_dossard_inconnu(etat_);
    emit classement_recharge();
    return messages;
}

void SessionCourse::terminer_manche() {
    if (!resultats_enregistres_) {
        // The history gets every passage before the results are written, if the disk allows it.
        suivi_historique_->historique().rattraper(etat_.chronologie);
        suivi_historique_->suivre();
        // The planning and the heat's results reach the disk first, one right after the other;
        // until both are written the heat is not ended (it stays halted as it was). The sheet
        // is printed afterwards from the finishing order kept for it, so that a printer that
        // hangs cannot keep the points from the entrants file.
        resultats_enregistres_ = enregistrer_fin_de_manche(etat_, nom_manche_, planning_);
        suivi_historique_->historique().terminer(etat_.chronologie);
        suivi_historique_->regler_actif(false);
        suivi_historique_->suivre();
        if (maj_meilleur_tour_absolu(etat_, nom_manche_))
            emit meilleurs_tours_changes();
        publier_fin_de_manche();
        // Its results are final: timing cannot go on.
        emit phase_changee(phase_);
    }

    // A computation line in front of the next heat writes its outputs now; if one is refused,
    // the heat's results stay written and the next heat waits for the end to be asked again.
    try {
        calcul_en_tete();
    } catch (const ErreurTrelvane& e) {
        throw ErreurTrelvane(QStringLiteral("Les résultats de la manche « %1 » sont enregistrés et imprimés, mais la "
                                            "manche suivante n'a pas pu être préparée : %2\n\nUne fois le problème "
                                            "réglé, cliquez de nouveau sur « Stop » puis « Confirmer » : la manche "
                                            "suivante sera préparée, sans compter celle-ci une seconde fois.")
                                 .arg(citation(nom_manche_), e.message()));
    }

    etat_.pilotes = std::move(resultats_enregistres_->par_points);
    resultats_enregistres_.reset();
    etat_.dossard_courant.reset();
    etat_.ligne_pilote_courant = 0;
    nom_manche_.clear();
    listing_.clear();
    vider_journal();
    changer_phase(Phase::Prete);
    try {
        manche_suivante();
    } catch (const ErreurTrelvane&) {
        // The next heat cannot be prepared: the race can be loaded or resumed once its files
        // are put right.
        course_engagee_ = false;
        emit phase_changee(phase_);
        throw;
    }
    if (nom_manche_.isEmpty()) {
        // The race is over.
        course_engagee_ = false;
        etat_.heure_depart = QDateTime();
        etat_.pilotes.vider();
        emit classement_recharge();
        changer_phase(Phase::Finie);
    }
}

// ---------------------------------------------------------------------------------------
// Passages and corrections

PassageEnregistre SessionCourse::enregistrer_passage(qint32 dossard, qint32 temps) {
    return ajouter_passage(Passage{dossard, temps});
}

SessionCourse::ResultatPassage SessionCourse::confirmer_passage(int j) {
    etat_.chronologie.confirmer(j);
    emit passage_confirme(j);
    return {ResultatPassage::Nature::Confirme, j};
}

SessionCourse::ResultatPassage SessionCourse::saisir_dossard(qint32 dossard, qint32 temps) {
    const int j = passage_repete(etat_.chronologie, dossard, temps, SourcePassage::Clavier);
    if (j >= 0)
        return confirmer_passage(j);
    ajouter_passage(Passage{dossard, temps});
    return {ResultatPassage::Nature::Compte, etat_.chronologie.taille() - 1};
}

SessionCourse::ResultatPassage SessionCourse::enregistrer_passage_decodeur(qint32 dossard, qint32 temps, quint32 numero) {
    const int j = passage_repete(etat_.chronologie, dossard, temps, SourcePassage::Decodeur);
    if (j >= 0)
        return confirmer_passage(j);
    const Passage passage{dossard, temps, SourcePassage::Decodeur, numero};
    const int place = place_chronologique(etat_.chronologie, temps);
    if (place == etat_.chronologie.taille()) {
        ajouter_passage(passage);
    } else {
        // Later passages are already in the log (typed while the passing was on its way, or
        // while the link was cut): the passing goes to its place, as an inserted passage.
        inserer_passage(place, passage);
    }
    return {ResultatPassage::Nature::Compte, place};
}

PassageEnregistre SessionCourse::ajouter_passage(const Passage& p) {
    const QString meilleur_tour = etat_.texte_meilleur_tour;
    const PassageEnregistre passage = ::enregistrer_passage(etat_, p);
    const int j = etat_.chronologie.taille() - 1;
    // Counted as always; marked when it comes too soon after the same bib's previous passage.
    const bool marque = marques_.ajouter(etat_.chronologie, j);
    emit passage_ajoute(j);
    if (marque)
        emit marques_changees();
    if (etat_.texte_meilleur_tour != meilleur_tour)
        emit meilleurs_tours_changes();
    emit pilote_courant_change(true);

    // The passage is on disk before it counts as recorded: in the working folder, or while that
    // refuses it in the fallback copy on the machine's own disk.
    // After an insertion of the run still to be rewritten, the rewrite at its end writes this
    // passage too.
    if (suivi_historique_->actif() && !lot_a_recalculer_)
        suivi_historique_->historique().ajouter_passage(etat_.chronologie);
    emit classement_deplace(passage.deplacement.de, passage.deplacement.vers);
    suivi_historique_->suivre();
    return passage;
}

void SessionCourse::recalculer(bool journal_change) {
    ::nouveau_classement(etat_);
    // The marks follow the corrected log.
    marques_.recalculer(etat_.chronologie);
    emit marques_changees();
    emit meilleurs_tours_changes();
    emit classement_recharge();

    // The history is rewritten whole (atomically: the previous file stays intact until the new
    // one is on disk) and reopened for the next passages. If the disk refuses, the corrected
    // log goes to the fallback copy, as for a passage.
    if (!suivi_historique_->actif())
        return;
    if (journal_change)
        suivi_historique_->historique().reecrire(etat_.heure_depart, etat_.chronologie);
    else
        suivi_historique_->historique().rattraper(etat_.chronologie);
    suivi_historique_->suivre();
}

void SessionCourse::pointer_pilote_courant() {
    // The rider now holding the current bib, for the rider panel.
    etat_.ligne_pilote_courant = etat_.dossard_courant ? etat_.pilotes.rang_du_dossard(*etat_.dossard_courant) : 0;
}

void SessionCourse::supprimer_passage(int j) {
    etat_.dossard_courant = ::supprimer_passage(etat_.chronologie, j);
    marques_.retirer(j);
    emit passage_supprime(j);
    recalculer(true);
    emit pilote_courant_change(false);
}

void SessionCourse::inserer_passage(int j, const Passage& passage) {
    etat_.chronologie.inserer(j, passage);
    marques_.inserer(j);
    emit passage_insere(j);
    etat_.dossard_courant = passage.dossard;
    // In a run of decoder passings, the rebuild is done once at its end.
    if (lot_ouvert_) {
        lot_a_recalculer_ = true;
        return;
    }
    recalculer(true);
    pointer_pilote_courant();
    emit pilote_courant_change(true);
}

void SessionCourse::terminer_lot() {
    lot_ouvert_ = false;
    if (!std::exchange(lot_a_recalculer_, false))
        return;
    recalculer(true);
    pointer_pilote_courant();
    emit pilote_courant_change(true);
}

void SessionCourse::modifier_passage(int j, qint32 dossard) {
    etat_.dossard_courant = ::modifier_passage(etat_.chronologie, j, dossard);
    emit passage_modifie(j);
    recalculer(true);
    pointer_pilote_courant();
    emit pilote_courant_change(true);
}

void SessionCourse::corriger_fiches(const QList<EditionFiche>& editions, bool nouvelles) {
    appliquer_editions_fiches(etat_.pilotes, editions, nouvelles);
    const QStringList listing = listing_;
    appliquer_editions_listing(listing_, editions, nouvelles);
    recalculer(false);
    if (listing_ != listing)
        emit listing_change();
}

void SessionCourse::reconstruire() {
    recalculer(false);
}

void SessionCourse::abandonner_correction() {
    recalculer(false);
    pointer_pilote_courant();
    emit pilote_courant_change(true);
}

void SessionCourse::penaliser(qint32 dossard, const Penalites& penalites) {
    const int rang = etat_.pilotes.rang_du_dossard(dossard);
    if (rang == 0)
        return;
    etat_.pilotes[rang].penalites = penalites;
    suivi_historique_->historique().regler_penalites(lignes_penalites_manche());
    recalculer(true);
    pointer_pilote_courant();
    emit pilote_courant_change(true);
}

Penalites SessionCourse::penalites_de(qint32 dossard) const {
    const int rang = etat_.pilotes.rang_du_dossard(dossard);
    return rang == 0 ? Penalites{} : etat_.pilotes[rang].penalites;
}

QStringList SessionCourse::lignes_penalites_manche() const {
    QMap<qint32, Penalites> par_dossard;
    for (int rang = 1; rang <= etat_.pilotes.nbre_pilotes(); ++rang)
        if (!etat_.pilotes[rang].penalites.aucune())
            par_dossard.insert(etat_.pilotes[rang].dossard, etat_.pilotes[rang].penalites);
    QStringList lignes;
    for (auto p = par_dossard.cbegin(); p != par_dossard.cend(); ++p)
        lignes << lignes_penalites(p.key(), p.value());
    return lignes;
}

void SessionCourse::designer(qint32 dossard) {
    etat_.dossard_courant = dossard;
}

void SessionCourse::montrer_tours(qint32 dossard) {
    etat_.dossard_courant = dossard;
    emit pilote_courant_change(false);
}

void SessionCourse::effacer_meilleur_tour_manche() {
    ::effacer_meilleur_tour_manche(etat_);
    emit meilleurs_tours_changes();
}

void SessionCourse::effacer_meilleur_tour_absolu() {
    ::effacer_meilleur_tour_absolu(etat_);
    emit meilleurs_tours_changes();
}

void SessionCourse::imprimer_provisoire() {
    position_arrivee(etat_.pilotes);
    demander_impression(nullptr, QString(), NatureFeuille::Provisoire);
}

void SessionCourse::imprimer_classement_journee() {
    const TableauPilotes pilotes = pilotes_journee(resultats_courus_.classement_journee());
    demander_impression(&pilotes, QString(), NatureFeuille::Journee);
}
