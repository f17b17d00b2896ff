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

VueDirecte vue_directe(const SessionCourse& session, const QDateTime& maintenant, int nbre_passages) {
    VueDirecte vue;
    const EtatCourse& etat = session.etat();
    vue.course = etat.nom_course;
    vue.manche = session.nom_manche();
    vue.etat = texte_phase(session.phase());
    const Chronometre chrono = session.chronometre(maintenant);
    vue.chrono = chrono.texte();
    vue.chrono_centiemes = chrono.temps_passage();
    vue.chrono_en_marche = session.en_course();
    // Nothing of a heat that is over: between heats the page shows the next heat's name only.
    if (!session.manche_en_piste())
        return vue;
    vue.meilleur_tour = etat.texte_meilleur_tour;

    // The ranked riders are the first rows of the table (scratch order puts the riders with
    // laps first), as in the race window's ranking.
    const TableauPilotes& pilotes = session.pilotes();
    const JournalPassages& journal = session.journal();
    const int listes = nbre_pilotes_listes(pilotes);
    for (int rang = 1; rang <= listes; ++rang) {
        const Pilote& pilote = pilotes[rang];
        LigneDirecte ligne;
        ligne.rang = rang;
        ligne.dossard = pilote.dossard;
        ligne.nom = pilote.nom;
        ligne.tours = pilote.nbre_tours;
        // The laps' times as the race window's ranking shows them.
        const ValeursClassement valeurs = valeurs_classement(pilotes, journal, rang);
        ligne.dernier_tour = valeurs.dernier_tour;
        ligne.meilleur_tour = valeurs.meilleur_tour;
        ligne.penalite = texte_penalites(pilote.penalites);
        vue.classement << ligne;
    }

    for (int j = journal.taille() - 1; j >= 0 && vue.derniers_passages.size() < nbre_passages; --j) {
        PassageDirect passage;
        passage.dossard = journal[j].dossard;
        if (const int rang = pilotes.rang_du_dossard(passage.dossard); rang != 0)
            passage.nom = pilotes[rang].nom;
        passage.temps = convertion_temps(journal[j].temps);
        vue.derniers_passages << passage;
    }
    return vue;
}

QJsonObject en_json(const VueDirecte& vue) {
    QJsonArray classement;
    for (const LigneDirecte& ligne : vue.classement)
        classement.append(QJsonObject{{QStringLiteral("rang"), ligne.rang},
                                      {QStringLiteral("dossard"), ligne.dossard},
                                      {QStringLiteral("nom"), ligne.nom},
                                      {QStringLiteral("tours"), ligne.tours},
                                      {QStringLiteral("dernier_tour"), ligne.dernier_tour},
                                      {QStringLiteral("meilleur_tour"), ligne.meilleur_tour},
                                      {QStringLiteral("penalite"), ligne.penalite}});
    QJsonArray passages;
    for (const PassageDirect& passage : vue.derniers_passages)
        passages.append(QJsonObject{{QStringLiteral("dossard"), passage.dossard},
                                    {QStringLiteral("nom"), passage.nom},
                                    {QStringLiteral("temps"), passage.temps}});
    return QJsonObject{{QStringLiteral("course"), vue.course},
                       {QStringLiteral("manche"), vue.manche},
                       {QStringLiteral("etat"), vue.etat},
                       {QStringLiteral("chrono"), vue.chrono},
                       {QStringLiteral("chrono_centiemes"), vue.chrono_centiemes},
                       {QStringLiteral("chrono_en_marche"), vue.chrono_en_marche},
                       {QStringLiteral("meilleur_tour"), vue.meilleur_tour},
                       {QStringLiteral("classement"), classement},
                       {QStringLiteral("derniers_passages"), passages}};
}
