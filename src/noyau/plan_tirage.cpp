#include "plan_tirage.h"

#include "composition.h"
#include "engages.h"
#include "erreurs.h"
#include "historique.h"
#include "planning.h"
#include "texte.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

// The sizes of the heats a snake deals `total` riders into: 1, 2, …, m, m, …, 1, 1, 2, …
QList<int> tailles_serpentin(int total, int nbre_manches) {
    QList<int> tailles(std::max(nbre_manches, 1), 0);
    const int m = static_cast<int>(tailles.size());
    for (int p = 0; p < total; ++p) {
        const int rang = p % m;
        ++tailles[(p / m) % 2 == 0 ? rang : m - 1 - rang];
    }
    return tailles;
}

// `places` riders taken from heats of `tailles` riders, as equal as the heats allow: the larger
// heats (the first of them on a tie) give one more.
QList<int> repartition_egale(int places, const QList<int>& tailles) {
    QList<int> pris(tailles.size(), 0);
    QList<int> ordre(tailles.size());
    for (int i = 0; i < ordre.size(); ++i)
        ordre[i] = i;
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
        auto cle = std::find_if(cles.begin(), cles.end(), [&base](const GroupesCle& c) { return c.base == base; });
        if (cle == cles.end())
            cle = cles.insert(cles.end(),
                              GroupesCle{(groupe.discipline + QLatin1Char(' ') + groupe.cle).simplified(), base, {}, {}});
        cle->indices << g;
        cle->tailles << static_cast<int>(groupe.pilotes.size());
    }
    return cles;
}

// The heats' names of a stage: "<base> Demi-finale 1", … or "<base> Finale" for a single heat.
QStringList noms_manches(const QString& base, const EtapeTirage& etape) {
    const QString nom = base + QLatin1Char(' ') + nom_etape(etape.genre);
    if (etape.tailles.size() == 1)
        return {nom};
    QStringList noms;
    for (int m = 1; m <= etape.tailles.size(); ++m)
        noms << nom + QLatin1Char(' ') + QString::number(m);
    return noms;
}

} // namespace

int EtapeTirage::nbre_pilotes() const {
    return somme(tailles);
}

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
        premiere.tailles = tailles_serpentin(n, (n + options.pilotes_quart - 1) / options.pilotes_quart);
    }
    premiere.pris = avant;
    etapes << premiere;

    while (etapes.constLast().genre != EtapeTirage::Genre::Finale) {
        const EtapeTirage& precedente = etapes.constLast();
        EtapeTirage suivante;
        suivante.genre = precedente.genre == EtapeTirage::Genre::Quart ? EtapeTirage::Genre::Demi
                                                                        : EtapeTirage::Genre::Finale;
        const int nbre_manches = suivante.genre == EtapeTirage::Genre::Demi ? 2 : 1;
        const int places = suivante.genre == EtapeTirage::Genre::Demi ? 2 * options.pilotes_demi : options.pilotes_finale;
        const int total = precedente.nbre_pilotes();
        if (places >= total) {
            suivante.pris = precedente.tailles;
            suivante.tailles = tailles_serpentin(total, nbre_manches);
        } else {
            if (options.repechage)
                suivante.places_repechage = std::min(2 * nbre_manches, std::max(1, places / 4));
            suivante.pris = repartition_egale(places - suivante.places_repechage, precedente.tailles);
            suivante.taille_repechage = suivante.places_repechage > 0 ? total - somme(suivante.pris) : 0;
            suivante.tailles = tailles_serpentin(places, nbre_manches);
        }
        etapes << suivante;
    }
    return etapes;
}

QString resume_etapes(const QList<int>& groupes, const QList<EtapeTirage>& etapes) {
    QStringList parties;
    parties << QStringLiteral("%1 (%2)")
                   .arg(pluriel(groupes.size(), QStringLiteral("groupe"), QStringLiteral("groupes")),
                        liste_nombres(groupes, QStringLiteral(", ")));
    for (qsizetype e = 0; e < etapes.size(); ++e) {
        const EtapeTirage& etape = etapes.at(e);
        QString texte;
        if (etape.places_repechage > 0)
            texte = QStringLiteral("repêchage (%1 pour %2) ; ")
                        .arg(etape.taille_repechage)
                        .arg(pluriel(etape.places_repechage, QStringLiteral("place"), QStringLiteral("places")));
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
                detail += QStringLiteral(" + ") + QString::number(etape.places_repechage);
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
    default:
        return options.manche3_points ? champ_ordre_depart(OrdreDepart::Points, 0)
                                      : champ_ordre_depart(OrdreDepart::NouveauTirage, numero_manche);
    }
}

CourseTiree preparer_course_tiree(const QString& repertoire, const QList<GroupeTire>& groupes,
                                  const OptionsTirage& options, quint32 numero) {
    CourseTiree course;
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
    const auto manche = [&](const QString& nom, const QString& fichier, const QString& ordre = QString()) {
        reserver(nom_fichier_historique(nom), QStringLiteral("L'historique de la manche « %1 »").arg(nom));
        course.planning << (ordre.isEmpty() ? nom + QLatin1Char(';') + fichier
                                            : nom + QLatin1Char(';') + fichier + QLatin1Char(';') + ordre);
    };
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
            ligne.fichiers_classement = avant;
            ligne.quotas = etape.pris;
            ligne.blocs = QList<int>(avant.size(), 0);
            ligne.nbre_manches = static_cast<int>(etape.tailles.size());
            if (etape.places_repechage > 0) {
                // The riders no heat gives straight run the last-chance heat.
                LigneCalcul repechage = ligne;
                repechage.type_calcul = TYPE_CALCUL_QUART;
                repechage.libelle = QStringLiteral("Repêchage");
                repechage.fichier_composition = base + QStringLiteral(" Repêchage ") + nom_etape(etape.genre);
                repechage.nbre_manches = 1;
                calcul(repechage);
                const QString perdants = fichiers_produits(repechage).constLast();
                manche(repechage.fichier_composition, perdants);
                ligne.fichiers_classement << perdants;
                ligne.quotas << etape.places_repechage;
                ligne.blocs << 1;
            }
            calcul(ligne);
            const QStringList sorties = fichiers_produits(ligne);
            const QStringList noms_heats = noms_manches(base, etape);
            for (int m = 0; m < noms_heats.size(); ++m)
                manche(noms_heats.at(m), sorties.at(m));
            avant = sorties;
        }
    }
    verifier_caracteres(NOM_FICHIER_PLANNING, course.planning);
    return course;
}

QStringList elements_remplaces(const QString& repertoire, const CourseTiree& course) {
    QStringList elements;
    const QString chemin = chemin_planning(repertoire);
    if (QFileInfo::exists(chemin)) {
        QStringList etapes;
        defauts_planning(lire_lignes_brutes(chemin, NOM_FICHIER_PLANNING).lignes, &etapes);
        int manches = 0;
        for (const QString& ligne : std::as_const(etapes))
            if (!est_ligne_calcul(ligne))
                ++manches;
        if (manches > 0)
            elements << QStringLiteral("le planning « %1 », qui a encore %2 à courir")
                            .arg(NOM_FICHIER_PLANNING, pluriel(manches, QStringLiteral("manche"), QStringLiteral("manches")));
    }
    for (const QString& ligne : course.planning) {
        if (est_ligne_calcul(ligne))
            continue;
        const QString nom = lire_ligne_manche(ligne).nom_manche;
        if (QFileInfo::exists(chemin_fichier_historique(repertoire, nom)))
            elements << QStringLiteral("les passages de la manche « %1 » (« %2 »)").arg(nom, nom_fichier_historique(nom));
    }
    return elements;
}

void ecrire_course_tiree(const QString& repertoire, const CourseTiree& course) {
    ecrire_fichiers_groupes(repertoire, course.groupes);
    enregistrer_planning(repertoire, course.planning);
}
