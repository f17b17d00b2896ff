#include "verification.h"

#include "composition.h"
#include "configuration_course.h"
#include "decoupage.h"
#include "encodage.h"
#include "engages.h"
#include "erreurs.h"
#include "fichiers_durables.h"
#include "historique.h"
#include "penalites.h"
#include "planning.h"
#include "reprise.h"
#include "texte.h"
#include "transpondeurs.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

// A planning line read again by `lire`, or nothing when it is wrong: the planning's own checks
// have listed it already.
template <typename Ligne>
std::optional<Ligne> relire(Ligne (*lire)(const QString&), const QString& ligne) {
    try {
        return lire(ligne);
    } catch (const ErreurTrelvane&) {
        return std::nullopt;
    }
}

class Verificateur {
public:
    explicit Verificateur(RapportVerification& rapport) : r_(rapport) {}

    void defaut(const QString& message) { r_.constats.append({Constat::Defaut, message}); }
    void avertissement(const QString& message) { r_.constats.append({Constat::Avertissement, message}); }
    void defaut_fichier(const QString& nom, const QString& message) {
        defaut(QStringLiteral("Fichier « %1 » : %2").arg(citation(nom), message));
    }

    // The lines of a file, its character faults listed and their lines marked in `refusees`
    // (the other checks pass them by); nothing when it cannot be read (the fault listed too).
    bool lire(const QString& chemin, const QString& nom, LignesFichier& fichier, std::vector<bool>& refusees) {
        try {
            fichier = lire_lignes_brutes(chemin, nom);
        } catch (const ErreurTrelvane& e) {
            defaut_fichier(nom, e.message());
            return false;
        }
        ++r_.nbre_fichiers_lus;
        refusees.assign(static_cast<std::size_t>(fichier.lignes.size()), false);
        for (int i = 0; i < fichier.lignes.size(); ++i)
            if (const QString motif = defaut_caracteres(fichier.lignes.at(i)); !motif.isEmpty()) {
                defaut(erreur_de_ligne(nom, i + 1, fichier.lignes.at(i), motif).message());
                refusees[static_cast<std::size_t>(i)] = true;
            }
        return true;
    }

    // The configuration; the working directory, or an empty text when the race cannot be
    // followed further.
    QString configuration(const QString& chemin) {
        const QString nom = QFileInfo(chemin).fileName();
        LignesFichier fichier;
        std::vector<bool> refusees;
        if (!lire(chemin, nom, fichier, refusees))
            return {};
        const QStringList& l = fichier.lignes;
        r_.nom_course = l.value(0);
        if (l.size() < 4)
            defaut_fichier(nom, QStringLiteral("%1 au lieu de quatre (nom de la course, fichier des engagés, "
                                               "répertoire de travail, type Sprint ou Endurance).")
                                    .arg(pluriel(l.size(), QStringLiteral("ligne"), QStringLiteral("lignes"))));
        if (l.size() >= 4 && l.at(3) != TYPE_SPRINT && l.at(3) != TYPE_ENDURANCE)
            defaut(erreur_de_ligne(nom, 4, l.at(3), QStringLiteral("le type de course doit être « Sprint » ou « Endurance »"))
                       .message());
        if (l.size() >= 2 && !l.at(1).isEmpty()) {
            try {
                lire_octets(l.at(1));
            } catch (const ErreurTrelvane& e) {
                avertissement(erreur_de_ligne(nom, 2, l.at(1),
                                              QStringLiteral("le fichier des engagés ne peut pas être lu (%1) ; "
                                                             "seule la fenêtre de configuration le relit")
                                                  .arg(e.message()))
                                  .message());
            }
        }
        const QString repertoire = l.value(2);
        if (repertoire.isEmpty()) {
            // A file too short to have a third line was reported as such already.
            if (l.size() >= 3)
                defaut_fichier(nom, QStringLiteral("le répertoire de travail (ligne 3) est vide."));
            return {};
        }
        const auto defaut_repertoire = [&](const QString& motif) {
            defaut(erreur_de_ligne(nom, 3, repertoire, motif).message());
        };
        if (!repertoire.endsWith(QLatin1Char('/')) && !repertoire.endsWith(QLatin1Char('\\'))) {
            defaut_repertoire(QStringLiteral("le répertoire de travail doit se terminer par « %1 », sinon les "
                                             "fichiers de la course sont cherchés à côté de lui")
                                  .arg(QDir::separator()));
            return {};
        }
        const QFileInfo info(repertoire);
        if (!info.isDir()) {
            defaut_repertoire(QStringLiteral("le répertoire de travail n'existe pas"));
            return {};
        }
        if (!info.isWritable())
            defaut_repertoire(QStringLiteral("le répertoire de travail n'accepte pas l'écriture : la course ne "
                                             "pourrait y écrire ni ses historiques ni ses résultats"));
        return repertoire;
    }

    void planning(const QString& repertoire) {
        const QString chemin = chemin_planning(repertoire);
        if (!QFileInfo::exists(chemin)) {
            defaut_fichier(NOM_FICHIER_PLANNING, QStringLiteral("introuvable dans le répertoire de travail : la "
                                                                "course n'a aucune manche à courir."));
            return;
        }
        LignesFichier fichier;
        std::vector<bool> refusees;
        if (!lire(chemin, NOM_FICHIER_PLANNING, fichier, refusees))
            return;
        for (const QString& message : defauts_planning(fichier.lignes))
            defaut(message);

        QHash<QString, int> produits;     // files written by the computation lines met so far
        QHash<QString, int> historiques;  // history files of the heats met so far -> line
        int etapes = 0;
        for (int i = 0; i < fichier.lignes.size(); ++i) {
            const QString& ligne = fichier.lignes.at(i);
            if (ligne_blanche(ligne) || refusees[static_cast<std::size_t>(i)])
                continue;
            ++etapes;
            const int numero = i + 1;
            if (est_ligne_calcul(ligne))
                calcul(repertoire, numero, ligne, produits);
            else
                manche(repertoire, numero, ligne, produits, historiques);
        }
        if (etapes == 0)
            defaut_fichier(NOM_FICHIER_PLANNING, QStringLiteral("aucune manche à courir (une course déjà courue "
                                                                "jusqu'au bout laisse son planning vide)."));
    }

    // The transponders file, when the working directory has one: read as the race reads it,
    // every fault of its lines listed; a bib that no entrants file of the race gives is a warning
    // (its transponder's passages would go to no rider). Called after the planning, whose
    // entrants files give the race's bibs.
    void transpondeurs(const QString& repertoire) {
        const QString chemin = chemin_transpondeurs(repertoire);
        if (!QFileInfo::exists(chemin))
            return;
        LignesFichier fichier;
        std::vector<bool> refusees;
        if (!lire(chemin, NOM_FICHIER_TRANSPONDEURS, fichier, refusees))
            return;
        // The lines refused for their characters are listed already: passed blank, they keep
        // the numbering of the others.
        QStringList lignes = fichier.lignes;
        for (int i = 0; i < lignes.size(); ++i)
            if (refusees[static_cast<std::size_t>(i)])
                lignes[i].clear();
        TableTranspondeurs table;
        QHash<quint32, int> numeros;
        for (const QString& message : analyse_transpondeurs(NOM_FICHIER_TRANSPONDEURS, lignes, table, &numeros))
            defaut(message);
        // An entrants file that could not be read hides its bibs: no bib is then said unknown.
        if (!dossards_complets_)
            return;
        QSet<qint32> dossards;
        for (const QSet<qint32>& lus : std::as_const(dossards_lus_))
            dossards.unite(lus);
        std::map<int, qint32> inconnus; // line -> its bib, in file order
        for (const auto& [transpondeur, dossard] : table.lignes())
            if (!dossards.contains(dossard))
                inconnus.emplace(numeros.value(transpondeur), dossard);
        for (const auto& [numero, dossard] : inconnus)
            avertissement(erreur_de_ligne(NOM_FICHIER_TRANSPONDEURS, numero, lignes.at(numero - 1),
                                          QStringLiteral("le dossard %1 n'est dans aucun fichier d'engagés de la course : "
                                                         "les passages de ce transpondeur n'iraient à aucun pilote")
                                              .arg(QString::number(dossard)))
                              .message());
    }

private:
    QString defaut_de_ligne(int numero, const QString& ligne, QString motif) const {
        // A message of the race's that is a whole sentence keeps one full stop.
        if (motif.endsWith(QLatin1Char('.')))
            motif.chop(1);
        return erreur_de_ligne(NOM_FICHIER_PLANNING, numero, ligne, motif).message();
    }

    // The files a planning line names (a path's every folder and name), as Windows would have
    // to hold them: the race may be run there.
    void noms_windows(int numero, const QString& ligne, const QStringList& chemins) {
        static const QRegularExpression separateurs(QStringLiteral("[/\\\\]"));
        for (const QString& chemin : chemins)
            for (const QString& nom : chemin.split(separateurs, Qt::SkipEmptyParts))
                if (const QString motif = defaut_nom_windows(nom); !motif.isEmpty())
                    defaut(defaut_de_ligne(numero, ligne, motif));
    }

    void calcul(const QString& repertoire, int numero, const QString& ligne, QHash<QString, int>& produits) {
        const std::optional<LigneCalcul> lue = relire(lire_ligne_calcul, ligne);
        if (!lue)
            return;
        const LigneCalcul& calcul = *lue;
        ++r_.nbre_calculs;
        noms_windows(numero, ligne, fichiers_produits(calcul) + calcul.fichiers_classement);
        for (const QString& sortie : fichiers_produits(calcul)) {
            try {
                verifier_sortie(repertoire, sortie, calcul);
            } catch (const ErreurTrelvane& e) {
                defaut(defaut_de_ligne(numero, ligne, e.message()));
            }
        }
        // A ranking file named twice is checked (and reported) once, against the larger count.
        QStringList classements;
        QList<qint32> quotas;
        for (qsizetype i = 0; i < calcul.fichiers_classement.size(); ++i) {
            const QString& classement = calcul.fichiers_classement.at(i);
            const auto deja = std::find_if(classements.cbegin(), classements.cend(), [&](const QString& autre) {
                return meme_fichier(repertoire + autre, repertoire + classement);
            });
            if (deja == classements.cend()) {
                classements << classement;
                quotas << calcul.quotas.at(i);
            } else {
                qint32& quota = quotas[deja - classements.cbegin()];
                quota = std::max(quota, calcul.quotas.at(i));
            }
        }
        for (qsizetype i = 0; i < classements.size(); ++i) {
            const QString& classement = classements.at(i);
            const QString chemin = repertoire + classement;
            if (produits.contains(cle_fichier(chemin)))
                continue; // written by an earlier computation: not there yet, and rightly so
            if (!QFileInfo::exists(chemin)) {
                defaut(defaut_de_ligne(numero, ligne, QStringLiteral("le fichier de classement « %1 » : Fichier introuvable")
                                                          .arg(citation(classement))));
                continue;
            }
            const int pilotes = engages(repertoire, classement);
            if (pilotes >= 0 && pilotes < quotas.at(i))
                avertissement(defaut_de_ligne(
                    numero, ligne,
                    QStringLiteral("le fichier de classement « %1 » n'a que %2 pour %3 demandés : le calcul prendra ceux "
                                   "qu'il a")
                        .arg(citation(classement), pluriel(pilotes, QStringLiteral("pilote"), QStringLiteral("pilotes")),
                             QString::number(quotas.at(i)))));
        }
        for (const QString& sortie : fichiers_produits(calcul))
            produits.insert(cle_fichier(repertoire + sortie), numero);
    }

    void manche(const QString& repertoire, int numero, const QString& ligne, const QHash<QString, int>& produits,
                QHash<QString, int>& historiques) {
        const std::optional<LigneManche> lue = relire(lire_ligne_manche, ligne);
        if (!lue)
            return;
        const LigneManche& manche = *lue;
        ++r_.nbre_manches;
        if (manche.nom_manche.isEmpty())
            avertissement(defaut_de_ligne(numero, ligne, QStringLiteral("une manche sans nom termine la course à cet "
                                                                        "endroit : les lignes suivantes ne seraient "
                                                                        "pas courues")));
        if (const QString ordre = decoupage_champs(ligne).value(2); tirage_mal_numerote(ordre))
            avertissement(defaut_de_ligne(numero, ligne,
                                          QStringLiteral("l'ordre de départ « %1 » n'est pas un nouveau tirage lisible : "
                                                         "il faut « %2 » suivi d'une espace et d'un numéro entier de 0 à "
                                                         "4294967295 ; la manche sera courue sans feuille d'ordre de "
                                                         "départ")
                                              .arg(citation(ordre.trimmed()), PREFIXE_NOUVEAU_TIRAGE)));
        const QString historique = cle_fichier(chemin_fichier_historique(repertoire, manche.nom_manche));
        if (const auto autre = historiques.constFind(historique); autre != historiques.cend())
            defaut(defaut_de_ligne(numero, ligne,
                                   QStringLiteral("la manche écrirait le même historique « %1 » que la manche de la "
                                                  "ligne %2 : l'une effacerait les passages de l'autre")
                                       .arg(citation(nom_fichier_historique(manche.nom_manche)), QString::number(*autre))));
        else
            historiques.insert(historique, numero);
        if (!manche.nom_manche.isEmpty())
            noms_windows(numero, ligne, {nom_fichier_historique(manche.nom_manche), manche.fichier_engages});

        const QString chemin = repertoire + manche.fichier_engages;
        // The heat's bibs, when its entrants file is there to be read.
        const QSet<qint32>* dossards = nullptr;
        if (produits.contains(cle_fichier(chemin))) {
            // Written by the computation line before it: not there yet, and rightly so.
        } else if (!QFileInfo::exists(chemin)) {
            dossards_complets_ = false;
            defaut(defaut_de_ligne(numero, ligne, QStringLiteral("%1 « %2 »")
                                                      .arg(MESSAGE_PILOTE_INTROUVABLE, citation(manche.fichier_engages))));
        } else if (engages(repertoire, manche.fichier_engages) >= 0) {
            dossards = &dossards_lus_[cle_fichier(chemin)];
        }
        if (r_.nbre_manches == 1)
            historique_reprise(repertoire, manche.nom_manche, dossards);
    }

    // The history of the planning's first heat, when it has one: the heat "Reprise Course"
    // would resume, read as the resume reads it (its passages and its penalty lines). `dossards`
    // are the heat's bibs, or null when its entrants file cannot be read.
    void historique_reprise(const QString& repertoire, const QString& nom_manche, const QSet<qint32>* dossards) {
        const QString chemin = chemin_fichier_historique(repertoire, nom_manche);
        if (!QFileInfo::exists(chemin))
            return; // the heat was never started
        const QString nom = nom_fichier_historique(nom_manche);
        HistoriqueLu historique;
        try {
            historique = lire_historique(chemin);
        } catch (const ErreurTrelvane& e) {
            defaut(QStringLiteral("%1 « Reprise Course » ne pourrait pas reprendre la manche « %2 » : corrigez cette "
                                  "ligne, ou courez la manche de nouveau par « Start ».")
                       .arg(e.message(), citation(nom_manche)));
            return;
        }
        ++r_.nbre_fichiers_lus;
        if (historique.ligne_coupee)
            avertissement(QStringLiteral("Fichier « %1 » : la dernière ligne « %2 » est incomplète (l'écriture d'un "
                                         "passage coupée par l'arrêt du programme) ; « Reprise Course » ne reprendrait "
                                         "pas ce passage.")
                              .arg(citation(nom), citation(*historique.ligne_coupee)));
        int penalises = 0;
        for (auto p = historique.penalites.cbegin(); p != historique.penalites.cend(); ++p) {
            if (p.value().aucune())
                continue;
            if (!dossards || dossards->contains(p.key()))
                ++penalises;
            else
                avertissement(QStringLiteral("Fichier « %1 » : la pénalité du dossard %2 (%3) ne serait pas reprise, "
                                             "aucun pilote de la manche « %4 » ne porte ce dossard.")
                                  .arg(citation(nom), QString::number(p.key()), texte_penalites(p.value()),
                                       citation(nom_manche)));
        }
        r_.reprise = RepriseVerifiee{nom_manche, historique.passages.taille(), penalises};
    }

    // Checks an entrants file once (the result is kept); returns its number of riders, or -1
    // when it could not be read.
    int engages(const QString& repertoire, const QString& nom) {
        const QString cle = cle_fichier(repertoire + nom);
        if (const auto deja = engages_lus_.constFind(cle); deja != engages_lus_.cend())
            return *deja;
        LignesFichier fichier;
        std::vector<bool> refusees;
        if (!lire(repertoire + nom, nom, fichier, refusees)) {
            dossards_complets_ = false;
            engages_lus_.insert(cle, -1);
            return -1;
        }
        int pilotes = 0;
        QHash<qint32, int> dossards; // bib -> line of its first rider
        for (int i = 0; i < fichier.lignes.size(); ++i) {
            const QString& ligne = fichier.lignes.at(i);
            if (ligne_blanche(ligne))
                continue;
            ++pilotes;
            if (refusees[static_cast<std::size_t>(i)])
                continue; // listed by lire()
            try {
                const Pilote pilote = lire_ligne_engage(nom, i + 1, ligne);
                if (const auto premier = dossards.constFind(pilote.dossard); premier != dossards.cend())
                    defaut(erreur_de_ligne(nom, i + 1, ligne,
                                           QStringLiteral("le dossard %1 est déjà celui de la ligne %2 : chaque pilote "
                                                          "doit avoir le sien")
                                               .arg(QString::number(pilote.dossard), QString::number(*premier)))
                               .message());
                else
                    dossards.insert(pilote.dossard, i + 1);
            } catch (const ErreurTrelvane& e) {
                defaut(e.message());
            }
        }
        engages_lus_.insert(cle, pilotes);
        dossards_lus_.insert(cle, QSet<qint32>(dossards.keyBegin(), dossards.keyEnd()));
        return pilotes;
    }

    RapportVerification& r_;
    QHash<QString, int> engages_lus_;
    QHash<QString, QSet<qint32>> dossards_lus_; // the bibs of each entrants file read
    bool dossards_complets_ = true;             // false once an entrants file could not be read
};

} // namespace

int RapportVerification::nbre_defauts() const {
    return int(std::count_if(constats.begin(), constats.end(), [](const Constat& c) { return c.gravite == Constat::Defaut; }));
}

int RapportVerification::nbre_avertissements() const {
    return int(constats.size()) - nbre_defauts();
}

namespace {

// A report line as it may be shown on a terminal: a control character that came from outside
// (in a path or a file name: an escape that the terminal would obey, a line break) becomes "�".
// The lines quoted from the files are already cleaned that way.
QString affichable(QString ligne) {
    for (QChar& c : ligne)
        if (caractere_de_controle(c.unicode()))
            c = QChar::ReplacementCharacter;
    return ligne;
}

} // namespace

QStringList RapportVerification::lignes() const {
    QStringList lignes;
    const QString chemin = QDir::toNativeSeparators(chemin_configuration);
    lignes << (nom_course.isEmpty() ? QStringLiteral("Vérification de la course %1").arg(chemin)
                                    : QStringLiteral("Vérification de la course « %1 » (%2)").arg(citation(nom_course), chemin));
    for (const Constat& c : constats)
        lignes << (c.gravite == Constat::Defaut ? QStringLiteral("Défaut : ") : QStringLiteral("Avertissement : ")) + c.message;
    if (reprise)
        lignes << QStringLiteral("Reprise : « Reprise Course » reprendrait la manche « %1 » avec %2 et %3.")
                      .arg(citation(reprise->nom_manche),
                           pluriel(reprise->passages, QStringLiteral("passage"), QStringLiteral("passages")),
                           pluriel(reprise->pilotes_penalises, QStringLiteral("pilote pénalisé"),
                                   QStringLiteral("pilotes pénalisés")));
    lignes << QStringLiteral("Résumé : %1, %2, %3 ; %4, %5 : %6")
                  .arg(pluriel(nbre_manches, QStringLiteral("manche"), QStringLiteral("manches")),
                       pluriel(nbre_calculs, QStringLiteral("calcul"), QStringLiteral("calculs")),
                       pluriel(nbre_fichiers_lus, QStringLiteral("fichier lu"), QStringLiteral("fichiers lus")),
                       pluriel(nbre_defauts(), QStringLiteral("défaut"), QStringLiteral("défauts")),
                       pluriel(nbre_avertissements(), QStringLiteral("avertissement"), QStringLiteral("avertissements")),
                       course_possible() ? QStringLiteral("la course peut être courue.")
                                         : QStringLiteral("la course ne peut pas être courue telle quelle."));
    for (QString& ligne : lignes)
        ligne = affichable(ligne);
    return lignes;
}

RapportVerification verifier_course(const QString& chemin_configuration) {
    RapportVerification rapport;
    rapport.chemin_configuration = chemin_configuration;
    Verificateur verificateur(rapport);
    const QString repertoire = verificateur.configuration(chemin_configuration);
    if (!repertoire.isEmpty()) {
        verificateur.planning(repertoire);
        verificateur.transpondeurs(repertoire);
    }
    return rapport;
}
