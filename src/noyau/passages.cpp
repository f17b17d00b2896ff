/*
 * Turns confirmed bibs into laps, a passage log and a scratch ranking kept in one EtatCourse, and
 * builds the texts shown from them. A passage goes through enregistrer_passage, which makes sure
 * the bib has a row, bounds the time by the log's last one, counts the lap, logs the passage and
 * moves the row to its rank. Ranking, gaps and list lines share the keys of tours_retenus and
 * temps_retenu, while lap details and double-entry marks are worked out again from the log. Rows
 * are numbered from 1, and 0 means no rider.
 */
#include "passages.h"

#include "decoupage.h"
#include "texte.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

const QString NOM_INCONNU = QStringLiteral("Inconnu");

// Difference of two race times. Both fit 32 bits; the difference is taken on 64 bits and
// brought back (modulo 2^32) so that absurd log values cannot cause undefined behaviour.
qint32 ecart(qint32 temps, qint32 precedent) {
    // For example 2147483647 - (-1) gives 2147483648 on 64 bits, which comes back as -2147483648.
    return static_cast<qint32>(static_cast<qint64>(temps) - static_cast<qint64>(precedent));
}

} // namespace

const QString& nom_inconnu() {
    return NOM_INCONNU;
}

// Adds the row without checking for an existing one, so the caller must first see that
// rang_du_dossard gives 0. The discipline is read before the append: in an empty table the new row
// does not copy from itself.
void saisie_dossard_inconnu(EtatCourse& etat, qint32 dossard) {
    Pilote p;
    p.dossard = dossard;
    p.meilleur_tour = TEMPS_SANS_TOUR;
    p.nom = NOM_INCONNU;
    p.discipline = etat.pilotes.vide() ? QString() : std::as_const(etat.pilotes)[1].discipline;
    p.categorie = QStringLiteral("Inconnue");
    p.genre = NOM_INCONNU;
    p.machine = QStringLiteral("Inconnue");
    etat.pilotes.ajouter(p);
}

void compter_tour(EtatCourse& etat, int rang, qint32 temps) {
    Pilote& p = etat.pilotes[rang];
    p.nbre_tours += 1;
    // The lap must be taken before temps_cumule is overwritten on the next line: with 6000 held
    // and a passage at 12500, the lap is 6500.
    const qint32 tour = ecart(temps, p.temps_cumule);
    p.temps_cumule = temps;
    if (tour < p.meilleur_tour)
        p.meilleur_tour = tour;
    // Tested apart from the rider's own record, since a lap can beat one and not the other. The
    // text is built here, while the rider's bib is at hand, and later reused by
    // maj_meilleur_tour_absolu.
    if (tour < etat.meilleur_tour_manche) {
        etat.meilleur_tour_manche = tour;
        etat.texte_meilleur_tour = QStringLiteral("Dossard N° ") + QString::number(p.dossard)
            + QStringLiteral(" en ") + conversion_temps(etat.meilleur_tour_manche);
    }
}

int calcul_classement(EtatCourse& etat, qint32 dossard, qint32 temps) {
    return calcul_classement(etat, Passage{dossard, temps});
}

int calcul_classement(EtatCourse& etat, const Passage& passage) {
    // Both are cleared before the search, so that a bib without a row does not leave the previous
    // rider shown as the current one.
    etat.ligne_pilote_courant = 0;
    etat.dossard_courant.reset();
    const int rang = etat.pilotes.rang_du_dossard(passage.dossard);
    if (rang != 0) {
        compter_tour(etat, rang, passage.temps);
        etat.ligne_pilote_courant = rang;
        etat.dossard_courant = passage.dossard;
    }
    // Outside the test on purpose: a passage that counts for nobody still enters the log.
    etat.chronologie.ajouter(passage);
    return rang;
}

qint32 temps_apres_dernier_passage(const JournalPassages& journal, qint32 temps) {
    if (journal.vide())
        return temps;
    return std::max(journal[journal.taille() - 1].temps, temps);
}

qint64 ecart_avec_passage_precedent(const JournalPassages& journal, int j) {
    const std::vector<int>& entrees = journal.entrees_du_dossard(journal[j].dossard);
    // The binary search relies on the bib's entries being in ascending order. With entries 2, 7,
    // 11 and j = 7 it stops on 7, and the entry before it, 2, gives the previous time. At the
    // first position there is no earlier passage to measure from.
    const auto position = std::lower_bound(entrees.begin(), entrees.end(), j);
    if (position == entrees.begin() || position == entrees.end() || *position != j)
        return -1;
    return qint64(journal[j].temps) - qint64(journal[*(position - 1)].temps);
}

bool double_saisie(const JournalPassages& journal, int j, qint32 tour_minimum) {
    if (tour_minimum <= 0)
        return false;
    const qint64 ecart = ecart_avec_passage_precedent(journal, j);
    // The lower bound drops the -1 of a first entry as well as a time that goes backwards. With a
    // minimum of 1000, passages at 5000 and 5999 make a double entry (999), but 5000 and 6000 do
    // not.
    return ecart >= 0 && ecart < tour_minimum;
}

// Gives the same marks as double_saisie on each entry, but remembers one time per bib instead of
// searching the bib's entries again. The two tests must change together.
std::vector<bool> doubles_saisies(const JournalPassages& journal, qint32 tour_minimum) {
    std::vector<bool> marques(static_cast<std::size_t>(journal.taille()), false);
    if (tour_minimum <= 0)
        return marques;
    // The time of each bib's last entry so far.
    QHash<qint32, qint64> dernier;
    dernier.reserve(1024);
    for (int j = 0; j < journal.taille(); ++j) {
        const qint64 temps = journal[j].temps;
        const auto precedent = dernier.constFind(journal[j].dossard);
        if (precedent != dernier.cend() && temps - *precedent >= 0 && temps - *precedent < tour_minimum)
            marques[static_cast<std::size_t>(j)] = true;
        // Stored even when the passage was just marked, so the next one is compared with it. With
        // a minimum of 1000, times 1000, 1600 and 2400 mark both later passages (600, then 800),
        // though the third comes 1400 after the first.
        dernier.insert(journal[j].dossard, temps);
    }
    return marques;
}

qint32 tours_retenus(const Pilote& pilote) {
    if (pilote.penalites.non_partant)
        return 0;
    // Three laps ridden with five taken off give 0, not -2.
    return std::max(0, pilote.nbre_tours - pilote.penalites.tours);
}

qint64 temps_retenu(const Pilote& pilote) {
    // The penalty is in seconds and the race time in hundredths: 12500 with 10 s becomes 13500.
    // Widening comes before the multiplication, so neither it nor the sum can overflow 32 bits.
    return qint64(pilote.temps_cumule) + qint64(pilote.penalites.secondes) * CENTIEMES_PAR_SECONDE;
}

// Must stay a strict order, false both ways for equal riders: the stable sort requires it, and
// replacer_pilote stops on it. Two disqualified riders are ordered between themselves by laps,
// then time.
bool avant_au_scratch(const Pilote& a, const Pilote& b) {
    // A disqualified rider comes after every other one.
    if (a.penalites.disqualifie != b.penalites.disqualifie)
        return b.penalites.disqualifie;
    const qint32 tours_a = tours_retenus(a);
    const qint32 tours_b = tours_retenus(b);
    if (tours_a != tours_b)
        return tours_a > tours_b;
    return temps_retenu(a) < temps_retenu(b);
}

DeplacementClassement replacer_pilote(EtatCourse& etat, int rang) {
    if (rang == 0)
        return {0, 0};
    const TableauPilotes& table = etat.pilotes;
    const Pilote& pilote = table[rang];
    // Up past every row that now ranks strictly behind the rider, or else down past every
    // row that ranks strictly before him: rows equal on both keys keep him on the side he
    // was, as a stable sort does.
    int vers = rang;
    // A rider in row 5 who reaches 4 laps passes rows 3 and 4 with 3 laps, and stops below row 2
    // if it has 4 laps and a smaller time. The table is not touched until deplacer, so `pilote`
    // still refers to him during both loops.
    while (vers > 1 && avant_au_scratch(pilote, table[vers - 1]))
        --vers;
    if (vers == rang)
        while (vers < table.nbre_pilotes() && avant_au_scratch(table[vers + 1], pilote))
            ++vers;
    etat.pilotes.deplacer(rang, vers);
    return {rang, vers};
}

PassageEnregistre enregistrer_passage(EtatCourse& etat, qint32 dossard, qint32 temps) {
    return enregistrer_passage(etat, Passage{dossard, temps});
}

PassageEnregistre enregistrer_passage(EtatCourse& etat, const Passage& passage) {
    if (etat.pilotes.rang_du_dossard(passage.dossard) == 0)
        saisie_dossard_inconnu(etat, passage.dossard);
    Passage p = passage;
    // Must come before calcul_classement, which appends to the log. If the last passage is at
    // 5000, one at 4990 is recorded at 5000, and the lap is counted from that same time.
    p.temps = temps_apres_dernier_passage(etat.chronologie, passage.temps);
    const int rang = calcul_classement(etat, p);
    const DeplacementClassement deplacement = replacer_pilote(etat, rang);
    // calcul_classement had set the row before the move. The returned `rang` keeps that old row.
    etat.ligne_pilote_courant = deplacement.vers;
    return {rang, deplacement};
}

void boucle_de_triage(EtatCourse& etat) {
    std::vector<Pilote>& lignes = etat.pilotes.lignes();
    // The sort starts at the second element because riders begin at index 1; element 0 must stay
    // in place.
    std::stable_sort(lignes.begin() + 1, lignes.end(), avant_au_scratch);
}

QString nom_et_penalites(const Pilote& pilote) {
    return pilote.penalites.aucune() ? pilote.nom : pilote.nom + QStringLiteral("  ") + texte_penalites(pilote.penalites);
}

QString ligne_classement(int rang, const Pilote& pilote) {
    // The spacing is a format that dossard_de_ligne_classement reads back. "3  N° 12  Nom" cuts
    // into "3", an empty piece, "N°", "12", so a change of spaces here moves the bib away from
    // index 3.
    return QString::number(rang) + QStringLiteral("  N° ") + QString::number(pilote.dossard) + QStringLiteral("  ")
         + nom_et_penalites(pilote);
}

bool pilote_liste(const Pilote& pilote) {
    return pilote.nbre_tours >= 1 || !pilote.penalites.aucune();
}

int nbre_pilotes_listes(const TableauPilotes& pilotes) {
    for (int n = pilotes.nbre_pilotes(); n >= 1; --n)
        if (pilote_liste(pilotes[n]))
            return n;
    return 0;
}

QStringList lignes_classement(const TableauPilotes& pilotes) {
    QStringList lignes;
    // The number printed is the table row, not a count of the lines, so a row left out leaves a
    // gap in the numbering.
    for (int r = 1; r <= pilotes.nbre_pilotes(); ++r)
        if (pilote_liste(pilotes[r]))
            lignes.append(ligne_classement(r, pilotes[r]));
    return lignes;
}

std::optional<qint32> dossard_de_ligne_classement(const QString& ligne) {
    const Tmonarray mots = decoupage_mots(ligne);
    if (mots.size() <= 3)
        return std::nullopt;
    bool lu = false;
    const qint32 dossard = mots[3].toInt(&lu);
    return lu ? std::optional<qint32>(dossard) : std::nullopt;
}

ValeursClassement valeurs_classement(const TableauPilotes& pilotes, const JournalPassages& journal, int rang) {
    const Pilote& pilote = pilotes[rang];
    ValeursClassement valeurs;
    // These are the laps ridden, without the laps taken off by a penalty, unlike the gap in
    // ecart_au_premier.
    valeurs.tours = QString::number(pilote.nbre_tours);
    // The last lap: his last two passages in the log (the first lap from the start).
    const std::vector<int>& entrees = journal.entrees_du_dossard(pilote.dossard);
    if (!entrees.empty())
        valeurs.dernier_tour = conversion_temps(temps_tour_numero(journal, entrees, static_cast<int>(entrees.size())));
    // Before a first lap the field holds TEMPS_SANS_TOUR, a marker that must not be shown as a
    // time.
    if (pilote.nbre_tours >= 1)
        valeurs.meilleur_tour = conversion_temps(pilote.meilleur_tour);
    return valeurs;
}

QString ecart_au_premier(const TableauPilotes& pilotes, int rang) {
    if (rang <= 1)
        return {};
    const Pilote& premier = pilotes[1];
    const Pilote& pilote = pilotes[rang];
    if (pilote.penalites.disqualifie || premier.penalites.disqualifie)
        return {};
    const qint32 tours = tours_retenus(pilote);
    const qint32 tours_premier = tours_retenus(premier);
    if (tours < tours_premier)
        return QLatin1Char('+') + pluriel(tours_premier - tours, QStringLiteral("tour"), QStringLiteral("tours"));
    // Neither case has a meaningful gap: no lap counts for either, or the table is not in scratch
    // order and the row has more laps than the leader.
    if (tours == 0 || tours > tours_premier)
        return {};
    // Bounded to what conversion_temps is given, a 32-bit time. With 12825 against 12500 the delay
    // is 325, and a row ahead on time shows zero rather than a negative gap.
    const qint64 retard = std::clamp<qint64>(temps_retenu(pilote) - temps_retenu(premier), 0,
                                             std::numeric_limits<qint32>::max());
    return QLatin1Char('+') + conversion_temps(static_cast<qint32>(retard));
}

QStringList test_si_dossard_inconnu(EtatCourse& etat) {
    QStringList messages;
    // Going from the bottom up lets a row be removed without shifting the rows still to be
    // visited.
    for (int r = etat.pilotes.nbre_pilotes(); r >= 1; --r) {
        const Pilote& p = std::as_const(etat.pilotes)[r];
        if (p.nom != NOM_INCONNU)
            continue;
        if (p.nbre_tours != 0)
            messages.append(QStringLiteral("Dossard N°: ") + QString::number(p.dossard)
                            + QStringLiteral(" pilote \"Inconnu\""));
        else
            etat.pilotes.supprimer(r);
    }
    return messages;
}

namespace {

// What the rider panel adds after the laps: the laps taken off and the rider's status.
QString penalites_des_tours(const Penalites& penalites) {
    // Works on a copy with the seconds cleared, because the time penalty is shown beside the
    // cumulative time instead.
    Penalites statut = penalites;
    statut.secondes = 0;
    return statut.aucune() ? QString() : QStringLiteral("  (") + texte_penalites(statut) + QLatin1Char(')');
}

// The cumulative time with the time penalty added, the penalty named.
QString temps_cumule_penalise(const Pilote& pilote) {
    if (pilote.penalites.secondes == 0)
        return conversion_temps(pilote.temps_cumule);
    return conversion_temps(static_cast<qint32>(temps_retenu(pilote))) + QStringLiteral("  (+%1 s)").arg(pilote.penalites.secondes);
}

} // namespace

QStringList textes_info_pilote(const Pilote& pilote) {
    return {
        QStringLiteral("Dossard N° : ") + QString::number(pilote.dossard),
        QStringLiteral("Nom : ") + pilote.nom,
        QStringLiteral("Catégorie : ") + pilote.categorie,
        QStringLiteral("Genre : ") + pilote.genre,
        QStringLiteral("Machine : ") + pilote.machine,
        QStringLiteral("Nbre de Tours : ") + QString::number(pilote.nbre_tours) + penalites_des_tours(pilote.penalites),
        QStringLiteral("Temps Cumulé : ") + temps_cumule_penalise(pilote),
        QStringLiteral("Meilleur Tour : ") + conversion_temps(pilote.meilleur_tour),
    };
}

QStringList detail_tours(const JournalPassages& journal, qint32 dossard) {
    const std::vector<int>& entrees = journal.entrees_du_dossard(dossard);
    QStringList lignes;
    for (int k = 1; k <= static_cast<int>(entrees.size()); ++k)
        lignes.append(ligne_detail_tour(journal, entrees, k));
    return lignes;
}

qint32 temps_tour_numero(const JournalPassages& journal, const std::vector<int>& entrees, int k) {
    // `k` counts from 1. The checked at() throws std::out_of_range for a k below 1 or beyond the
    // bib's entries, which also covers the unchecked access to k - 2 below.
    const qint32 temps = journal[entrees.at(static_cast<std::size_t>(k - 1))].temps;
    // With entries 0, 3, 8 and k = 2, the lap is the time of entry 3 less that of entry 0; for k =
    // 1 it is the passage time itself.
    const qint32 precedent = k > 1 ? journal[entrees[static_cast<std::size_t>(k - 2)]].temps : 0;
    return ecart(temps, precedent);
}

QString ligne_detail_tour(const JournalPassages& journal, const std::vector<int>& entrees, int k) {
    return QStringLiteral("Tour N° ") + QString::number(k) + QStringLiteral(" en ")
        + conversion_temps(temps_tour_numero(journal, entrees, k));
}

bool maj_meilleur_tour_absolu(EtatCourse& etat, const QString& nom_manche) {
    if (!(etat.meilleur_tour_manche < etat.meilleur_tour_absolu))
        return false;
    etat.meilleur_tour_absolu = etat.meilleur_tour_manche;
    // Copies the heat's text, so this must run before effacer_meilleur_tour_manche empties it.
    etat.texte_meilleur_tour_absolu = nom_manche + QStringLiteral("  ") + etat.texte_meilleur_tour;
    return true;
}

void effacer_meilleur_tour_manche(EtatCourse& etat) {
    // Only the heat's record is reset; the riders keep their own best laps, and the absolute
    // record is untouched.
    etat.meilleur_tour_manche = TEMPS_SANS_TOUR;
    etat.texte_meilleur_tour.clear();
}

void effacer_meilleur_tour_absolu(EtatCourse& etat) {
    etat.texte_meilleur_tour_absolu.clear();
    etat.meilleur_tour_absolu = TEMPS_SANS_TOUR;
}
