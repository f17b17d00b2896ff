/*
 * Turns the groups of a draw into the whole programme of a race, then puts it on disk in place of
 * an older one. etapes_cle computes the stages of a category from rider counts alone, and both the
 * summaries and preparer_course_tiree use it, so they agree. preparer_course_tiree gathers the
 * groups, their file names and the planning lines in a CourseTiree. remplacements_tirage lists
 * what that race would overwrite, and deplacer_dans_dossier moves such files to the folder named
 * by dossier_avant_tirage. This must happen before ecrire_course_tiree, which writes the groups
 * and the planning.
 */
#include "plan_tirage.h"

#include "composition.h"
#include "encodage.h"
#include "engages.h"
#include "erreurs.h"
#include "erreurs_systeme.h"
#include "feuille_classement.h"
#include "fichiers_durables.h"
#include "fichiers_resultats.h"
#include "historique.h"
#include "planning.h"
#include "texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

// The sizes of the heats a snake deals `total` riders into: 1, 2, …, m, m, …, 1, 1, 2, …
QList<int> tailles_serpentin(int total, int nbre_manches) {
    // A count below 1 is taken as one heat, which also keeps the modulo below from dividing by
    // zero.
    QList<int> tailles(std::max(nbre_manches, 1), 0);
    const int m = static_cast<int>(tailles.size());
    for (int p = 0; p < total; ++p) {
        const int rang = p % m;
        // Even passes go up and odd passes come down, so sizes differ by one at most but the
        // larger heat is not always the first: 4 riders in 3 heats give 1, 1, 2, while 7 give 3,
        // 2, 2.
        ++tailles[(p / m) % 2 == 0 ? rang : m - 1 - rang];
    }
    return tailles;
}

// `places` riders taken from heats of `tailles` riders, as equal as the heats allow: the larger
// heats (the first of them on a tie) give one more.
QList<int> repartition_egale(int places, const QList<int>& tailles) {
    // The result follows the order of `tailles`, not the sorted one. For 5 places from heats of 3,
    // 4 and 4, the first round takes one from each and the second one from each heat of 4, giving
    // 1, 2, 2.
    QList<int> pris(tailles.size(), 0);
    QList<int> ordre(tailles.size());
    for (int i = 0; i < ordre.size(); ++i)
        ordre[i] = i;
    // Sorts indices rather than sizes, so each count can be put back at its heat's own place. The
    // stable sort is what gives a tie to the earlier heat.
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) { return tailles.at(a) > tailles.at(b); });
    // Round after round, one more from every heat that still has a rider, the larger first.
    while (places > 0) {
        bool pris_un = false;
        for (const int i : std::as_const(ordre)) {
            if (places == 0)
                break;
            if (pris.at(i) < tailles.at(i)) {
                ++pris[i];
                --places;
                pris_un = true;
            }
        }
        // A round that takes nobody means every heat is used up. Without this stop, asking for
        // more places than there are riders would loop forever; the sum returned is then below
        // `places`.
        if (!pris_un)
            break;
    }
    return pris;
}

int somme(const QList<int>& nombres) {
    int total = 0;
    for (const int n : nombres)
        total += n;
    return total;
}

QString liste_nombres(const QList<int>& nombres, const QString& separateur) {
    QStringList textes;
    for (const int n : nombres)
        textes << QString::number(n);
    return textes.join(separateur);
}

// These texts also go into the names of files and heats in preparer_course_tiree, so a change here
// renames them, and not only what is displayed.
QString nom_etape(EtapeTirage::Genre genre) {
    switch (genre) {
    case EtapeTirage::Genre::Quart:
        return QStringLiteral("Quart de finale");
    case EtapeTirage::Genre::Demi:
        return QStringLiteral("Demi-finale");
    case EtapeTirage::Genre::Finale:
        break;
    }
    return QStringLiteral("Finale");
}

// The name of a key's files and heats: its discipline and key, as a group's without the letter.
QString base_cle(const GroupeTire& groupe) {
    GroupeTire sans_lettre = groupe;
    sans_lettre.lettre.clear();
    return nom_fichier_groupe(sans_lettre);
}

// The groups of one category key: its name as the organiser reads it, the name of its files and
// heats, and its groups (indices in the list given) with their riders' counts.
struct GroupesCle {
    QString nom;
    QString base;
    // `indices` and `tailles` grow together: entry i of both is the same group.
    // preparer_course_tiree relies on this to match quotas with files.
    QList<int> indices;
    QList<int> tailles;
};

// The keys of `groupes`, in the order of their first group; the groups of no rider left out.
QList<GroupesCle> groupes_par_cle(const QList<GroupeTire>& groupes) {
    QList<GroupesCle> cles;
    for (int g = 0; g < groupes.size(); ++g) {
        const GroupeTire& groupe = groupes.at(g);
        if (groupe.pilotes.isEmpty())
            continue;
        const QString base = base_cle(groupe);
        // Groups are matched on the file base, not on the displayed name, so groups that would
        // share file names fall under one key. The displayed name is the one of the first group
        // met.
        auto cle = std::find_if(cles.begin(), cles.end(), [&base](const GroupesCle& c) { return c.base == base; });
        if (cle == cles.end())
            cle = cles.insert(cles.end(),
                              GroupesCle{(groupe.discipline + QLatin1Char(' ') + groupe.cle).simplified(), base, {}, {}});
        cle->indices << g;
        cle->tailles << static_cast<int>(groupe.pilotes.size());
    }
    return cles;
}

// The names of `nbre` heats: "<nom> 1", "<nom> 2", … or `nom` alone for a single heat.
QStringList noms_manches(const QString& nom, qsizetype nbre) {
    if (nbre == 1)
        return {nom};
    QStringList noms;
    for (qsizetype m = 1; m <= nbre; ++m)
        noms << nom + QLatin1Char(' ') + QString::number(m);
    return noms;
}

} // namespace

// Counts the riders who run the stage itself. Those of its last-chance heats are not added, only
// the places they win, which are already inside `tailles`.
int EtapeTirage::nbre_pilotes() const {
    return somme(tailles);
}

// The size of the key chooses where it starts, and each later stage is computed from the one
// before. With 20 riders in a final, 15 in a semi-final and 12 in a quarter, 18 riders go straight
// to the final, 25 start with two semi-finals and 50 start with quarters. Empty groups are
// dropped, and a key without riders has no stage.
QList<EtapeTirage> etapes_cle(const QList<int>& groupes, const OptionsTirage& options) {
    QList<int> avant;
    for (const int taille : groupes)
        if (taille > 0)
            avant << taille;
    const int n = somme(avant);
    if (n == 0)
        return {};

    QList<EtapeTirage> etapes;
    // The first stage: every rider of the key.
    EtapeTirage premiere;
    if (n <= options.pilotes_finale) {
        premiere.genre = EtapeTirage::Genre::Finale;
        premiere.tailles = {n};
    } else if (n <= 2 * options.pilotes_demi) {
        premiere.genre = EtapeTirage::Genre::Demi;
        premiere.tailles = tailles_serpentin(n, 2);
    } else {
        premiere.genre = EtapeTirage::Genre::Quart;
        // Rounds the number of quarters up, so that none exceeds its limit: 50 riders at 12 per
        // heat give (50 + 11) / 12 = 5 heats of 10. pilotes_quart must be above zero.
        premiere.tailles = tailles_serpentin(n, (n + options.pilotes_quart - 1) / options.pilotes_quart);
    }
    // Every rider of every group goes on, so the quotas of the first stage are the group sizes
    // themselves.
    premiere.pris = avant;
    etapes << premiere;

    // Ends after two turns at most, since a quarter leads to the semi-finals and these to the
    // final. `precedente` refers into `etapes`, so the new stage is appended only once everything
    // has been read from it.
    while (etapes.constLast().genre != EtapeTirage::Genre::Finale) {
        const EtapeTirage& precedente = etapes.constLast();
        EtapeTirage suivante;
        suivante.genre = precedente.genre == EtapeTirage::Genre::Quart ? EtapeTirage::Genre::Demi
                                                                        : EtapeTirage::Genre::Finale;
        const int nbre_manches = suivante.genre == EtapeTirage::Genre::Demi ? 2 : 1;
        const int places = suivante.genre == EtapeTirage::Genre::Demi ? 2 * options.pilotes_demi : options.pilotes_finale;
        const int total = precedente.nbre_pilotes();
        // Reached only for a final after quarters, when the two semi-finals together hold no more
        // riders than the final takes. Everyone then advances and no last-chance heat is needed,
        // even with the option on.
        if (places >= total) {
            suivante.pris = precedente.tailles;
            suivante.tailles = tailles_serpentin(total, nbre_manches);
        } else {
            suivante.pris = repartition_egale(places, precedente.tailles);
            if (options.repechage) {
                // Two places per heat of the stage, within a quarter of its places; then one at
                // least for each last-chance heat, whose riders are split as the groups are.
                const int plafond = std::max(1, places / 2);
                // For a final of 20 after two semi-finals of 15, this starts at min(2, 5) = 2
                // places, so 18 riders qualify straight and 12 are left.
                int places_repechage = std::min(2 * nbre_manches, std::max(1, places / 4));
                int nbre_repechages = 0;
                // Giving places to the last chance takes them from the straight qualifiers, which
                // leaves more riders to split and perhaps more heats, so both are computed again.
                // If the 12 riders left above made 3 heats, the places would rise to 3, with 17
                // straight and 13 left. Each turn raises the places and `plafond` bounds them, so
                // the loop ends.
                for (;;) {
                    suivante.pris = repartition_egale(places - places_repechage, precedente.tailles);
                    nbre_repechages =
                        static_cast<int>(tailles_groupes(total - somme(suivante.pris), options.pilotes_par_groupe).size());
                    const int voulues = std::min(nbre_repechages, plafond);
                    if (places_repechage >= voulues)
                        break;
                    places_repechage = voulues;
                }
                suivante.places_repechage = places_repechage;
                // tailles_groupes gives only the number of last-chance heats; their sizes come
                // from the snake, as in the other heats of a stage.
                suivante.tailles_repechage = tailles_serpentin(total - somme(suivante.pris), nbre_repechages);
                suivante.pris_repechage = repartition_egale(places_repechage, suivante.tailles_repechage);
            }
            // Straight and last-chance places add up to `places`, so the stage is dealt at its
            // full size in both cases.
            suivante.tailles = tailles_serpentin(places, nbre_manches);
        }
        etapes << suivante;
    }
    return etapes;
}

// `etapes` must come from etapes_cle with the same groups. For semi-finals of 13 and 12 and a
// final of 20, the last part reads "finale (20 : 10 + 10)"; with a single last-chance heat for the
// 7 others it reads "finale (20 : 9 + 9 + 2)".
QString resume_etapes(const QList<int>& groupes, const QList<EtapeTirage>& etapes) {
    QStringList parties;
    parties << QStringLiteral("%1 (%2)")
                   .arg(pluriel(groupes.size(), QStringLiteral("groupe"), QStringLiteral("groupes")),
                        liste_nombres(groupes, QStringLiteral(", ")));
    for (qsizetype e = 0; e < etapes.size(); ++e) {
        const EtapeTirage& etape = etapes.at(e);
        QString texte;
        // The last-chance heats are run before their stage, so their text is put in front of it.
        if (etape.places_repechage > 0)
            texte = QStringLiteral("%1 (%2 pour %3) ; ")
                        .arg(etape.tailles_repechage.size() == 1
                                 ? QStringLiteral("repêchage")
                                 : QStringLiteral("%1 repêchages").arg(etape.tailles_repechage.size()),
                             liste_nombres(etape.tailles_repechage, QStringLiteral(", ")),
                             pluriel(etape.places_repechage, QStringLiteral("place"), QStringLiteral("places")));
        QString nom;
        switch (etape.genre) {
        case EtapeTirage::Genre::Quart:
            nom = etape.tailles.size() == 1 ? QStringLiteral("1 quart de finale")
                                            : QStringLiteral("%1 quarts de finale").arg(etape.tailles.size());
            break;
        case EtapeTirage::Genre::Demi:
            nom = QStringLiteral("2 demi-finales");
            break;
        case EtapeTirage::Genre::Finale:
            nom = QStringLiteral("finale");
            break;
        }
        // After the groups every rider goes on; later, what each heat before gives.
        QString detail = liste_nombres(etape.tailles, QStringLiteral(", "));
        if (e > 0) {
            detail += QStringLiteral(" : ") + liste_nombres(etape.pris, QStringLiteral(" + "));
            if (etape.places_repechage > 0)
                detail += QStringLiteral(" + ") + liste_nombres(etape.pris_repechage, QStringLiteral(" + "));
        }
        parties << texte + QStringLiteral("%1 (%2)").arg(nom, detail);
    }
    return parties.join(QStringLiteral(" ; "));
}

QStringList resumes_etapes(const QList<GroupeTire>& groupes, const OptionsTirage& options) {
    QStringList lignes;
    for (const GroupesCle& cle : groupes_par_cle(groupes))
        lignes << cle.nom + QStringLiteral(" : ") + resume_etapes(cle.tailles, etapes_cle(cle.tailles, options));
    return lignes;
}

QString ordre_depart_manche(int manche, const OptionsTirage& options, quint32 numero) {
    // A new draw of a heat has a number of its own, made from the race's draw number and the
    // heat's, so that it can be replayed.
    const quint32 numero_manche = quint32(quint64(numero) * 10 + quint64(manche));
    switch (manche) {
    case 1:
        return champ_ordre_depart(OrdreDepart::Tirage, 0);
    case 2:
        return options.manche2_inverse ? champ_ordre_depart(OrdreDepart::Inverse, 0)
                                       : champ_ordre_depart(OrdreDepart::NouveauTirage, numero_manche);
    // Heats after the third follow the same option as the third; with a new draw, each has its own
    // number through `manche`.
    default:
        return options.manche3_points ? champ_ordre_depart(OrdreDepart::Points, 0)
                                      : champ_ordre_depart(OrdreDepart::NouveauTirage, numero_manche);
    }
}

CourseTiree preparer_course_tiree(const QString& repertoire, const QList<GroupeTire>& groupes,
                                  const OptionsTirage& options, quint32 numero) {
    CourseTiree course;
    // Empty groups go first, so that the indices given by groupes_par_cle on course.groupes also
    // point to the right entries of course.fichiers_groupes.
    for (const GroupeTire& groupe : groupes)
        if (!groupe.pilotes.isEmpty())
            course.groupes << groupe;
    if (course.groupes.isEmpty())
        throw ErreurFormat(QStringLiteral("Aucun pilote n'est dans un groupe : il n'y a pas de course à écrire, rien n'a "
                                          "été écrit. Remettez des pilotes non placés dans les groupes, ou refaites le "
                                          "tirage."));
    course.fichiers_groupes = noms_fichiers_groupes(repertoire, course.groupes);

    // Every name the race will write: the files and the heats' histories, each once.
    QHash<QString, QString> noms; // file key -> what it is, for the message
    // Compares keys from cle_fichier instead of the names, so two spellings that give one key are
    // refused. A clash throws while the race is still only in memory, before ecrire_course_tiree
    // can overwrite one file with another.
    const auto reserver = [&](const QString& nom, const QString& quoi) {
        const QString cle = cle_fichier(repertoire + nom);
        if (const auto autre = noms.constFind(cle); autre != noms.cend())
            throw ErreurFormat(QStringLiteral("%1 et %2 auraient le même fichier, « %3 » : leurs noms ne diffèrent que "
                                              "par des caractères qu'un nom de fichier ne peut pas porter ou par des "
                                              "majuscules. Changez le nom de la discipline ou de la catégorie dans le "
                                              "fichier des engagés, puis refaites le tirage.")
                                   .arg(*autre, quoi, nom));
        noms.insert(cle, quoi);
    };
    reserver(NOM_FICHIER_PLANNING, QStringLiteral("Le planning"));
    for (const QString& fichier : std::as_const(course.fichiers_groupes))
        reserver(fichier, QStringLiteral("Le groupe « %1 »").arg(fichier));
    // Reserves the history name before adding the line. The third field is written only when a
    // starting order is given: the qualifying heats have one, the heats of the stages do not.
    const auto manche = [&](const QString& nom, const QString& fichier, const QString& ordre = QString()) {
        reserver(nom_fichier_historique(nom), QStringLiteral("L'historique de la manche « %1 »").arg(nom));
        course.planning << (ordre.isEmpty() ? nom + QLatin1Char(';') + fichier
                                            : nom + QLatin1Char(';') + fichier + QLatin1Char(';') + ordre);
    };
    // The composed files do not exist yet, but their names are reserved now, so a clash shows up
    // here and not in the middle of the race.
    const auto calcul = [&](const LigneCalcul& ligne) {
        for (const QString& produit : fichiers_produits(ligne))
            reserver(produit, QStringLiteral("Le fichier « %1 »").arg(produit));
        course.planning << texte_ligne_calcul(ligne);
    };

    // The qualifying heats, round by round across every group.
    for (int r = 1; r <= options.manches_qualificatives; ++r)
        for (const QString& fichier : std::as_const(course.fichiers_groupes))
            manche(fichier + QStringLiteral(" Manche ") + QString::number(r), fichier, ordre_depart_manche(r, options, numero));

    // Then key by key, in the order of their first group, the stages.
    for (const GroupesCle& cle : groupes_par_cle(course.groupes)) {
        const QString& base = cle.base;
        QStringList avant; // the files of the heats before the stage, ranked when it is composed
        for (const int g : cle.indices)
            avant << course.fichiers_groupes.at(g);
        for (const EtapeTirage& etape : etapes_cle(cle.tailles, options)) {
            const QString nom = base + QLatin1Char(' ') + nom_etape(etape.genre);
            LigneCalcul ligne;
            ligne.type_calcul = TYPE_CALCUL;
            ligne.libelle = nom_etape(etape.genre);
            ligne.fichier_composition = nom;
            // fichiers_classement, quotas and blocs are parallel lists with one entry per file
            // ranked. `avant` and etape.pris match because both follow the heats of the stage
            // before, or the groups for the first stage.
            ligne.fichiers_classement = avant;
            ligne.quotas = etape.pris;
            ligne.blocs = QList<int>(avant.size(), 0);
            ligne.nbre_manches = static_cast<int>(etape.tailles.size());
            if (etape.places_repechage > 0) {
                // The riders no heat gives straight run the last-chance heats, whose best take
                // the last places.
                LigneCalcul repechage = ligne;
                repechage.type_calcul = TYPE_CALCUL_REPECHAGE;
                repechage.libelle = QStringLiteral("Repêchage");
                repechage.fichier_composition = base + QStringLiteral(" Repêchage ") + nom_etape(etape.genre);
                repechage.nbre_manches = static_cast<int>(etape.tailles_repechage.size());
                // The order of the lines matters: the last-chance calculation composes the files
                // its heats run with, and the stage's own calculation comes after those heats
                // because it ranks them.
                calcul(repechage);
                const QStringList fichiers = fichiers_produits(repechage);
                const QStringList noms_repechage = noms_manches(repechage.fichier_composition, fichiers.size());
                for (int m = 0; m < fichiers.size(); ++m) {
                    manche(noms_repechage.at(m), fichiers.at(m));
                    ligne.fichiers_classement << fichiers.at(m);
                    ligne.quotas << etape.pris_repechage.at(m);
                    // Block 1 sets the last-chance files apart from those of the stage before,
                    // which are all in block 0.
                    ligne.blocs << 1;
                }
            }
            calcul(ligne);
            const QStringList sorties = fichiers_produits(ligne);
            const QStringList noms_heats = noms_manches(nom, etape.tailles.size());
            for (int m = 0; m < noms_heats.size(); ++m)
                manche(noms_heats.at(m), sorties.at(m));
            // The files this stage runs with are the ones the next stage ranks.
            avant = sorties;
        }
    }
    verifier_caracteres(NOM_FICHIER_PLANNING, course.planning);
    return course;
}

namespace {

// Whether the entrants file `chemin` holds results: a rider with points, or lines that cannot
// be read as entrants (what they hold is not known, so it is kept).
bool porte_des_points(const QString& chemin) {
    // Stops at the first rider whose points are not 0. Only ErreurTrelvane counts as unreadable;
    // any other exception goes up to the caller.
    try {
        for (const Pilote& pilote : lire_fichier_engages(chemin))
            if (pilote.points != 0)
                return true;
    } catch (const ErreurTrelvane&) {
        return true;
    }
    return false;
}

// "« a », « b » et « c »".
QString liste_citee(const QStringList& noms) {
    QStringList cites;
    for (const QString& nom : noms)
        cites << QStringLiteral("« %1 »").arg(nom);
    // An empty list or a single name has no "et", and the code below needs at least one name for
    // constLast().
    if (cites.size() <= 1)
        return cites.join(QString());
    return cites.mid(0, cites.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") + cites.constLast();
}

} // namespace

// Fills two lists: `fichiers`, the names to move away, and `elements`, the phrases that tell the
// user what they hold. A file with nothing to lose, such as entrants without points, is in neither
// list. Nothing is moved here.
RemplacementsTirage remplacements_tirage(const QString& repertoire, const CourseTiree& course) {
    RemplacementsTirage r;
    const auto existe = [&](const QString& nom) { return QFileInfo(repertoire + nom).isFile(); };

    if (existe(NOM_FICHIER_PLANNING)) {
        // A planning that cannot be read is kept too: what it holds is not known.
        int manches = -1;
        try {
            QStringList etapes;
            defauts_planning(lire_lignes_brutes(chemin_planning(repertoire), NOM_FICHIER_PLANNING).lignes, &etapes);
            manches = static_cast<int>(noms_manches_planning(etapes).size());
        } catch (const ErreurTrelvane&) {
        }
        if (manches != 0) {
            r.fichiers << NOM_FICHIER_PLANNING;
            r.elements << (manches < 0 ? QStringLiteral("le planning « %1 », qui ne peut pas être lu").arg(NOM_FICHIER_PLANNING)
                                       : QStringLiteral("le planning « %1 », qui a encore %2 à courir")
                                             .arg(NOM_FICHIER_PLANNING,
                                                  pluriel(manches, QStringLiteral("manche"), QStringLiteral("manches"))));
        }
    }

    // The entrants files the race writes now (its groups) or composes later, and its heats.
    QStringList engages = course.fichiers_groupes;
    QStringList manches;
    // The names are read back from the planning lines themselves, so they are those the race will
    // use.
    for (const QString& ligne : course.planning) {
        if (est_ligne_calcul(ligne))
            engages << fichiers_produits(lire_ligne_calcul(ligne));
        else
            manches << lire_ligne_manche(ligne).nom_manche;
    }
    QStringList points;
    for (const QString& nom : std::as_const(engages))
        if (existe(nom) && porte_des_points(repertoire + nom))
            points << nom;
    if (!points.isEmpty()) {
        r.fichiers << points;
        r.elements << QStringLiteral("les points %1 %2").arg(points.size() == 1 ? QStringLiteral("du fichier des pilotes")
                                                                                  : QStringLiteral("des fichiers des pilotes"),
                                                             liste_citee(points));
    }

    QStringList passages;
    QStringList resultats;
    for (const QString& manche : std::as_const(manches)) {
        if (existe(nom_fichier_historique(manche))) {
            r.fichiers << nom_fichier_historique(manche);
            passages << manche;
        }
        DonneesFeuille classement;
        classement.nom_manche = manche;
        bool trouve = false;
        // Each sheet found is moved, but the heat is named once in the message however many
        // formats exist.
        for (const QString& extension : {QStringLiteral("pdf"), QStringLiteral("html"), QStringLiteral("csv")}) {
            const QString nom = nom_fichier_feuille(titre_feuille(classement), extension);
            if (existe(nom)) {
                r.fichiers << nom;
                trouve = true;
            }
        }
        if (trouve)
            resultats << manche;
    }
    if (!passages.isEmpty())
        r.elements << QStringLiteral("les passages %1 %2 (%3)")
                          .arg(passages.size() == 1 ? QStringLiteral("de la manche") : QStringLiteral("des manches"),
                               liste_citee(passages),
                               passages.size() == 1 ? QStringLiteral("son historique") : QStringLiteral("leurs historiques"));
    if (!resultats.isEmpty())
        r.elements << QStringLiteral("le classement final %1 %2 (PDF, page et tableau)")
                          .arg(resultats.size() == 1 ? QStringLiteral("de la manche") : QStringLiteral("des manches"),
                               liste_citee(resultats));
    // An empty results list holds nothing to keep, so it is not listed.
    if (existe(NOM_LISTE_RESULTATS) && QFileInfo(repertoire + NOM_LISTE_RESULTATS).size() > 0) {
        r.fichiers << NOM_LISTE_RESULTATS;
        r.elements << QStringLiteral("la liste des manches courues « %1 »").arg(NOM_LISTE_RESULTATS);
    }
    return r;
}

QString dossier_avant_tirage(const QString& repertoire, const QDateTime& date) {
    // The time is written with hyphens because Windows refuses colons in file names.
    const QString base = QStringLiteral("Avant le tirage du ") + date.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString nom = base;
    // A second draw within the same second gets " (2)", then " (3)", so files of two draws are not
    // mixed. The folder is only named here; deplacer_dans_dossier creates it.
    for (int n = 2; QFileInfo::exists(repertoire + nom); ++n)
        nom = QStringLiteral("%1 (%2)").arg(base).arg(n);
    return nom;
}

// Moves the files one by one and undoes nothing on failure: those already moved stay in the
// folder, as the message says. Paths are made by plain concatenation, so `repertoire` must end
// with a separator.
void deplacer_dans_dossier(const QString& repertoire, const QString& dossier, const QStringList& fichiers) {
    const QString rien_ecrit = QStringLiteral(" La nouvelle course n'est pas écrite : les fichiers de l'ancienne sont "
                                              "dans le répertoire de travail ou déjà dans « %1 ».")
                                   .arg(QDir::toNativeSeparators(repertoire + dossier));
    effacer_erreur_systeme();
    if (!QDir(repertoire).mkpath(dossier))
        throw ErreurFichier(message_erreur_fichier(repertoire + dossier, AccesFichier::ecriture, erreur_systeme()) + rien_ecrit);
    for (const QString& nom : fichiers) {
        QFile fichier(repertoire + nom);
        // Cleared before each move, so that the message reports the error of this file and not one
        // left by an earlier call.
        effacer_erreur_systeme();
        // QFile::rename does not overwrite: a file of that name already in the folder makes it
        // fail, and the old data is kept.
        if (!fichier.rename(repertoire + dossier + QLatin1Char('/') + nom))
            throw ErreurFichier(message_erreur_fichier(repertoire + nom, AccesFichier::ecriture, erreur_systeme(), fichier.error())
                                + rien_ecrit);
    }
}

// The planning comes last because its lines name the group files: if writing those throws, the
// planning on disk is left as it was.
void ecrire_course_tiree(const QString& repertoire, const CourseTiree& course) {
    ecrire_fichiers_groupes(repertoire, course.groupes);
    enregistrer_planning(repertoire, course.planning);
}
