#include "diffusion/vue_directe.h"

#include "noyau/passages.h"
#include "noyau/session_course.h"
#include "noyau/temps.h"

#include <QJsonArray>

namespace {

QString texte_phase(SessionCourse::Phase phase) {
    switch (phase) {
    case SessionCourse::Phase::Prete:
        return QStringLiteral("Prête au départ");
    case SessionCourse::Phase::EnCours:
        return QStringLiteral("En course");
    case SessionCourse::Phase::Arretee:
        return QStringLiteral("Arrivée");
    case SessionCourse::Phase::Finie:
        return QStringLiteral("Course terminée");
    case SessionCourse::Phase::Repos:
        break;
    }
    return QStringLiteral("En attente");
}

} // namespace

namespace {

// The header of the view and its last passages: everything but the ranking; false when the heat
// is not on the track (between heats the page shows the next heat's name only).
bool entete_directe(VueDirecte& vue, const SessionCourse& session, const QDateTime& maintenant, int nbre_passages) {
    const EtatCourse& etat = session.etat();
    vue.course = etat.nom_course;
    vue.manche = session.nom_manche();
    vue.etat = texte_phase(session.phase());
    vue.course_terminee = session.phase() == SessionCourse::Phase::Finie;
    const Chronometre chrono = session.chronometre(maintenant);
    vue.chrono = chrono.texte();
    vue.chrono_centiemes = chrono.temps_passage();
    vue.chrono_en_marche = session.en_course();
    if (!session.manche_en_piste())
        return false;
    vue.meilleur_tour = etat.texte_meilleur_tour;
    const TableauPilotes& pilotes = session.pilotes();
    const JournalPassages& journal = session.journal();
    for (int j = journal.taille() - 1; j >= 0 && vue.derniers_passages.size() < nbre_passages; --j) {
        PassageDirect passage;
        passage.dossard = journal[j].dossard;
        if (const int rang = pilotes.rang_du_dossard(passage.dossard); rang != 0)
            passage.nom = pilotes[rang].nom;
        passage.temps = conversion_temps(journal[j].temps);
        vue.derniers_passages << passage;
    }
    return true;
}

// The ranking's line of rank `rang`.
LigneDirecte ligne_directe(const SessionCourse& session, int rang) {
    const Pilote& pilote = session.pilotes()[rang];
    LigneDirecte ligne;
    ligne.rang = rang;
    ligne.dossard = pilote.dossard;
    ligne.nom = pilote.nom;
    ligne.tours = pilote.nbre_tours;
    // The laps' times as the race window's ranking shows them.
    const ValeursClassement valeurs = valeurs_classement(session.pilotes(), session.journal(), rang);
    ligne.dernier_tour = valeurs.dernier_tour;
    ligne.meilleur_tour = valeurs.meilleur_tour;
    ligne.penalite = texte_penalites(pilote.penalites);
    return ligne;
}

QJsonObject en_json(const LigneDirecte& ligne) {
    return QJsonObject{{QStringLiteral("rang"), ligne.rang},
                       {QStringLiteral("dossard"), ligne.dossard},
                       {QStringLiteral("nom"), ligne.nom},
                       {QStringLiteral("tours"), ligne.tours},
                       {QStringLiteral("dernier_tour"), ligne.dernier_tour},
                       {QStringLiteral("meilleur_tour"), ligne.meilleur_tour},
                       {QStringLiteral("penalite"), ligne.penalite}};
}

// The header and the last passages of `vue`, with its `type`.
QJsonObject entete_json(const VueDirecte& vue, const QString& type) {
    QJsonArray passages;
    for (const PassageDirect& passage : vue.derniers_passages)
        passages.append(QJsonObject{{QStringLiteral("dossard"), passage.dossard},
                                    {QStringLiteral("nom"), passage.nom},
                                    {QStringLiteral("temps"), passage.temps}});
    return QJsonObject{{QStringLiteral("type"), type},
                       {QStringLiteral("course"), vue.course},
                       {QStringLiteral("manche"), vue.manche},
                       {QStringLiteral("etat"), vue.etat},
                       {QStringLiteral("course_terminee"), vue.course_terminee},
                       {QStringLiteral("chrono"), vue.chrono},
                       {QStringLiteral("chrono_centiemes"), vue.chrono_centiemes},
                       {QStringLiteral("chrono_en_marche"), vue.chrono_en_marche},
                       {QStringLiteral("meilleur_tour"), vue.meilleur_tour},
                       {QStringLiteral("derniers_passages"), passages}};
}

} // namespace

VueDirecte vue_directe(const SessionCourse& session, const QDateTime& maintenant, int nbre_passages) {
    VueDirecte vue;
    if (!entete_directe(vue, session, maintenant, nbre_passages))
        return vue;
    // The ranked riders are the first rows of the table (scratch order puts the riders with
    // laps first), as in the race window's ranking.
    const int listes = nbre_pilotes_listes(session.pilotes());
    for (int rang = 1; rang <= listes; ++rang)
        vue.classement << ligne_directe(session, rang);
    return vue;
}

ChangementsDirects changements_directs(const SessionCourse& session, const QDateTime& maintenant, int nbre_passages,
                                       const QList<std::pair<qint32, int>>& deplacements, const QList<qint32>& dossards) {
    ChangementsDirects changements;
    if (!entete_directe(changements.vue, session, maintenant, nbre_passages))
        return changements;
    changements.deplacements = deplacements;
    changements.nbre_lignes = nbre_pilotes_listes(session.pilotes());
    for (const qint32 dossard : dossards)
        if (const int rang = session.pilotes().rang_du_dossard(dossard); rang >= 1 && rang <= changements.nbre_lignes)
            changements.lignes << ligne_directe(session, rang);
    return changements;
}

QJsonObject en_json(const VueDirecte& vue) {
    QJsonObject objet = entete_json(vue, QStringLiteral("vue"));
    QJsonArray classement;
    for (const LigneDirecte& ligne : vue.classement)
        classement.append(en_json(ligne));
    objet.insert(QStringLiteral("classement"), classement);
    return objet;
}

QJsonObject en_json(const ChangementsDirects& changements) {
    QJsonObject objet = entete_json(changements.vue, QStringLiteral("changements"));
    QJsonArray deplacements;
    for (const auto& [dossard, rang] : changements.deplacements)
        deplacements.append(QJsonArray{dossard, rang});
    QJsonArray lignes;
    for (const LigneDirecte& ligne : changements.lignes)
        lignes.append(en_json(ligne));
    objet.insert(QStringLiteral("deplacements"), deplacements);
    objet.insert(QStringLiteral("lignes"), lignes);
    objet.insert(QStringLiteral("nbre_lignes"), changements.nbre_lignes);
    return objet;
}
