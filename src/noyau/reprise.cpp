#include "reprise.h"

#include "decoupage.h"
#include "encodage.h"
#include "engages.h"
#include "erreurs.h"
#include "erreurs_systeme.h"
#include "fichiers_durables.h"
#include "historique.h"
#include "planning.h"
#include "texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

HistoriqueLu lire_historique(const QString& chemin) {
    LignesFichier fichier = lire_lignes_brutes(chemin);
    QStringList& lignes = fichier.lignes;
    const QString& nom = fichier.nom;

    HistoriqueLu historique;
    // The program writes each passage line and its line end in one go: a last passage line
    // without its end is a write cut short, whose text cannot be trusted (after a power cut it
    // may even hold the zero bytes of a block never written), so it is not checked either.
    if (lignes.size() > 1 && !fichier.fin_de_ligne_finale)
        historique.ligne_coupee = lignes.takeLast();
    verifier_caracteres(nom, lignes);

    const QString entete = lignes.value(0);
    const QString texte_heure = decoupage_champs(entete).value(0);
    historique.heure_depart = convertir_champ(nom, 1, entete, [&] { return lire_heure_depart(texte_heure); });

    for (int i = 1; i < lignes.size(); ++i) {
        const QString& ligne = lignes.at(i);
        if (est_ligne_penalite(ligne)) {
            LignePenalite lue;
            try {
                lue = lire_ligne_penalite(ligne);
            } catch (const ErreurFormat& e) {
                throw erreur_de_ligne(nom, i + 1, ligne, e.message());
            }
            historique.penalites[lue.dossard] = appliquer_ligne_penalite(historique.penalites.value(lue.dossard), lue);
            continue;
        }
        const Tmonarray champs = decoupage_champs(ligne);
        if (champs.size() < 2)
            throw erreur_de_ligne(nom, i + 1, ligne,
                                  QStringLiteral("une ligne de passage doit donner le dossard puis le "
                                                 "temps de course en centièmes (dossard;temps)"));
        // Both numbers are read here, with the line named when one is not an integer; the log
        // keeps the integers, so a bib written "007" comes back as bib 7 (and is written "7"
        // when the file is next rewritten).
        const qint32 dossard = entier_de_ligne(nom, i + 1, ligne, champs.at(0));
        const qint32 temps = entier_de_ligne(nom, i + 1, ligne, champs.at(1));
        Passage passage{dossard, temps};
        if (champs.size() > 2)
            lire_marque_source(champs.at(2), passage);
        historique.passages.ajouter(passage);
    }
    return historique;
}

QDateTime heure_depart_reprise(const QTime& heure, const QDateTime& maintenant) {
    QDateTime depart = maintenant;
    depart.setTime(heure);
    if (depart > maintenant)
        depart = depart.addDays(-1);
    return depart;
}

namespace {

// The riders' penalties of a history, riders left without any penalty set aside.
QMap<qint32, Penalites> penalites_donnees(const HistoriqueLu& historique) {
    QMap<qint32, Penalites> donnees;
    for (auto p = historique.penalites.cbegin(); p != historique.penalites.cend(); ++p)
        if (!p.value().aucune())
            donnees.insert(p.key(), p.value());
    return donnees;
}

// Whether the fallback copy `secours` goes further than the working folder's history
// `principal` (absent: no file): it begins with all of its passages and holds more passages, or
// other penalties. The copy stands on disk only while the working folder is behind the log, so
// penalties that differ are the ones the working folder refused.
bool secours_plus_complet(const std::optional<HistoriqueLu>& principal, const HistoriqueLu& secours) {
    if (!principal)
        return true;
    if (principal->heure_depart != secours.heure_depart || principal->passages.taille() > secours.passages.taille())
        return false;
    for (int j = 0; j < principal->passages.taille(); ++j)
        if (!(principal->passages[j] == secours.passages[j]))
            return false;
    return principal->passages.taille() < secours.passages.taille()
        || penalites_donnees(*principal) != penalites_donnees(secours);
}

} // namespace

LectureReprise lire_reprise(const QString& chemin_configuration, const QString& dossier_donnees) {
    LectureReprise lecture;
    lecture.configuration = lire_configuration(chemin_configuration);
    const QString& repertoire = lecture.configuration.repertoire_travail;
    lecture.planning = lire_planning(repertoire);
    // The heat line is the first line, or the one after the computation line in front of it
    // (the planning reader has checked that one follows).
    for (const QString& ligne : std::as_const(lecture.planning)) {
        if (est_ligne_calcul(ligne))
            continue;
        lecture.nom_manche = lire_ligne_manche(ligne).nom_manche;
        break;
    }
    if (lecture.nom_manche.isEmpty())
        return lecture;
    const QString chemin = chemin_fichier_historique(repertoire, lecture.nom_manche);
    if (QFileInfo::exists(chemin))
        lecture.historique = lire_historique(chemin);
    if (dossier_donnees.isEmpty())
        return lecture;
    const QString chemin_secours = chemin_historique_secours(dossier_donnees, repertoire, lecture.nom_manche);
    if (!QFileInfo::exists(chemin_secours))
        return lecture;
    std::optional<HistoriqueLu> secours;
    try {
        secours = lire_historique(chemin_secours);
    } catch (const ErreurTrelvane&) {
        // Left aside, as the comment of the declaration says: the working folder's history
        // is read as always.
        return lecture;
    }
    if (secours_plus_complet(lecture.historique, *secours)) {
        lecture.passages_de_plus =
            secours->passages.taille() - (lecture.historique ? lecture.historique->passages.taille() : 0);
        lecture.autres_penalites = penalites_donnees(*secours)
            != (lecture.historique ? penalites_donnees(*lecture.historique) : QMap<qint32, Penalites>{});
        lecture.historique = std::move(secours);
        lecture.historique_secours = chemin_secours;
    }
    return lecture;
}

std::optional<HistoriqueEnPlace> historique_en_place(const QString& repertoire_travail, const QString& nom_manche,
                                                     const QString& dossier_donnees) {
    QStringList chemins{chemin_fichier_historique(repertoire_travail, nom_manche)};
    if (!dossier_donnees.isEmpty())
        chemins << chemin_historique_secours(dossier_donnees, repertoire_travail, nom_manche);
    HistoriqueEnPlace en_place;
    for (const QString& chemin : std::as_const(chemins)) {
        const QFileInfo info(chemin);
        // An empty file holds nothing (a creation cut before its header reached the disk), and
        // anything but a file is no history (creating the history will say what stands there).
        if (!info.isFile() || info.size() == 0)
            continue;
        try {
            const HistoriqueLu lu = lire_historique(chemin);
            const bool penalites = !penalites_donnees(lu).isEmpty();
            if (lu.passages.taille() == 0 && !penalites && !lu.ligne_coupee)
                continue;
            // A line cut in its write is a passage the operator typed, even if a resume cannot
            // take it back.
            en_place.passages = std::max(en_place.passages, int(lu.passages.taille()) + (lu.ligne_coupee ? 1 : 0));
            en_place.penalites = en_place.penalites || penalites;
        } catch (const ErreurTrelvane& e) {
            if (en_place.illisible.isEmpty())
                en_place.illisible = e.message();
        }
        en_place.fichiers << chemin;
    }
    if (en_place.fichiers.isEmpty())
        return std::nullopt;
    return en_place;
}

QStringList manches_commencees(const QString& repertoire_travail, const QStringList& lignes) {
    QStringList commencees;
    for (const QString& ligne : lignes) {
        if (est_ligne_calcul(ligne))
            continue;
        const QString nom = lire_ligne_manche(ligne).nom_manche;
        if (!nom.isEmpty() && historique_en_place(repertoire_travail, nom, QString()))
            commencees << nom;
    }
    return commencees;
}

QString avis_manche_interrompue(const QString& nom_manche, const HistoriqueEnPlace& en_place) {
    if (en_place.passages == 0 && !en_place.penalites)
        return QStringLiteral("La manche « %1 » a déjà un historique, « %2 », qui ne peut pas être lu : %3")
            .arg(citation(nom_manche), QDir::toNativeSeparators(en_place.fichiers.value(0)), en_place.illisible);
    const QString contenu = en_place.passages > 0
        ? pluriel(en_place.passages, QStringLiteral("passage"), QStringLiteral("passages"))
        : QStringLiteral("des pénalités données");
    return QStringLiteral("La manche « %1 » a été interrompue avec %2 : « Reprise Course » la reprend.")
        .arg(citation(nom_manche), contenu);
}

QString chemin_mis_de_cote(const QString& chemin, const QDateTime& instant) {
    // Characters a file name can hold on every system the program runs on.
    const QString base = chemin + instant.toString(QStringLiteral("' (mis de côté le 'yyyy-MM-dd' à 'HH'h'mm'm'ss)"));
    QString nouveau = base;
    for (int n = 2; QFileInfo::exists(nouveau); ++n)
        nouveau = base + QLatin1Char(' ') + QString::number(n);
    return nouveau;
}

QStringList mettre_de_cote(const QStringList& fichiers, const QDateTime& instant) {
    QStringList nouveaux;
    for (const QString& chemin : fichiers) {
        const QString nouveau = chemin_mis_de_cote(chemin, instant);
        QFile fichier(chemin);
        effacer_erreur_systeme();
        if (!fichier.rename(nouveau))
            throw ErreurFichier(message_erreur_fichier(chemin, AccesFichier::ecriture, erreur_systeme(), fichier.error())
                                + QStringLiteral(" Il n'a pas pu être mis de côté sous le nom « %1 » : rien n'a été "
                                                 "remplacé.")
                                      .arg(QFileInfo(nouveau).fileName()));
        nouveaux << nouveau;
    }
    return nouveaux;
}
