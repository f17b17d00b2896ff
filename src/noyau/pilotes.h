#pragma once

#include "penalites.h"
#include "temps.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <stdexcept>
#include <vector>

// One rider row: the six integer columns and the five text columns of a rider, kept in one
// record so that a rider's fields can never part when rows move.
struct Pilote {
    // integer columns
    qint32 dossard = 0;
    qint32 points = 0;
    qint32 nbre_tours = 0;
    qint32 temps_cumule = 0;
    qint32 position = 0;
    qint32 meilleur_tour = 0;
    // text columns
    QString nom;
    QString discipline;
    QString categorie;
    QString genre;
    QString machine;
    // What the race director handed him in this heat.
    Penalites penalites;

    bool operator==(const Pilote&) const = default;
};

inline constexpr int nbre_colonnes_pilotes = 6;
inline constexpr int nbre_colonnes_infos = 5;
inline constexpr int derniere_colonne_pilotes = nbre_colonnes_pilotes - 1;
inline constexpr int derniere_colonne_infos = nbre_colonnes_infos - 1;

// The rider table of the heat. Riders are numbered by rank from 1 to nbre_pilotes(); the
// rank has a meaning (it is the finishing position and the heat's points), so the API is
// 1-based. Row 0 exists, holds no rider (integers 0, texts empty) and is never listed.
//
// The table keeps an index from bib to the first row holding it, so that a passage finds
// its rider without scanning the table. The index lives in a hash map: its size follows the
// number of riders, never the largest bib. Every mutating member below keeps it right;
// the raw non-const accessors (lignes(), begin()/end()) only mark it stale, and the next
// lookup rebuilds it in one pass over the rows.
class TableauPilotes {
public:
    TableauPilotes() : lignes_(1) {}

    int nbre_pilotes() const { return static_cast<int>(lignes_.size()) - 1; }
    bool vide() const { return lignes_.size() == 1; }

    // Row `rang`, 0 to nbre_pilotes().
    // The non-const form is for changing the columns of a rider in place; it must not be
    // used to change `dossard` (use changer_dossard), to assign a whole other rider to the
    // row or to exchange rows (use deplacer, or lignes() for whole-table reorders): the bib
    // index would not see it.
    Pilote& operator[](int rang) { return lignes_.at(static_cast<std::size_t>(rang)); }
    const Pilote& operator[](int rang) const { return lignes_.at(static_cast<std::size_t>(rang)); }

    // Appends a rider as row nbre_pilotes() + 1.
    void ajouter(const Pilote& pilote) {
        lignes_.push_back(pilote);
        if (index_valide_)
            reindexer(nbre_pilotes(), nbre_pilotes());
    }

    // Removes row `rang` (1-based); the following rows move up by one.
    void supprimer(int rang) {
        verifier_rang(rang);
        const qint32 dossard = lignes_[static_cast<std::size_t>(rang)].dossard;
        lignes_.erase(lignes_.begin() + rang);
        if (!index_valide_)
            return;
        // The removed row was the bib's first row: forget it, the rows below (now moved up)
        // give the next one, if any.
        const auto it = index_.find(dossard);
        if (it != index_.end() && it.value() == rang)
            index_.erase(it);
        reindexer(rang, nbre_pilotes());
    }

    // Back to zero riders (row 0 only).
    void vider() {
        lignes_.assign(1, Pilote{});
        index_.clear();
        index_valide_ = true;
    }

    // Moves row `de` to rank `vers` (both 1-based); the rows between them shift by one
    // towards `de` and every other row keeps its place, so the relative order of all the
    // other riders is unchanged. Costs the distance between the two ranks.
    void deplacer(int de, int vers) {
        verifier_rang(de);
        verifier_rang(vers);
        if (de == vers)
            return;
        const auto debut = lignes_.begin();
        if (de < vers)
            std::rotate(debut + de, debut + de + 1, debut + vers + 1);
        else
            std::rotate(debut + vers, debut + de, debut + de + 1);
        if (index_valide_)
            reindexer(std::min(de, vers), std::max(de, vers));
    }

    // Gives row `rang` a new bib, keeping the index right.
    void changer_dossard(int rang, qint32 dossard) {
        verifier_rang(rang);
        Pilote& pilote = lignes_[static_cast<std::size_t>(rang)];
        const qint32 ancien = pilote.dossard;
        if (ancien == dossard)
            return;
        pilote.dossard = dossard;
        if (!index_valide_)
            return;
        const auto it = index_.find(ancien);
        if (it != index_.end() && it.value() == rang) {
            // The old bib's first row is gone: the next row still holding it takes over.
            int suivant = 0;
            for (int r = rang + 1; r <= nbre_pilotes() && suivant == 0; ++r)
                if (lignes_[static_cast<std::size_t>(r)].dossard == ancien)
                    suivant = r;
            if (suivant == 0)
                index_.erase(it);
            else
                it.value() = suivant;
        }
        const auto nouveau = index_.find(dossard);
        if (nouveau == index_.end())
            index_.insert(dossard, rang);
        else if (nouveau.value() > rang)
            nouveau.value() = rang;
    }

    // First row holding this bib, or 0 when no row does. Bibs are meant to be unique; when
    // two rows share one, the upper row (the smaller rank) is the one found.
    int rang_du_dossard(qint32 dossard) const {
        if (!index_valide_)
            reconstruire_index();
        return index_.value(dossard, 0);
    }

    // The riders only, rows 1 to nbre_pilotes(), for range-for loops. The non-const forms
    // give access to whole rows and so may be used to reorder them: they mark the bib index
    // stale (it is rebuilt at the next lookup).
    auto begin() { index_valide_ = false; return lignes_.begin() + 1; }
    auto end() { index_valide_ = false; return lignes_.end(); }
    auto begin() const { return lignes_.begin() + 1; }
    auto end() const { return lignes_.end(); }

    // Raw access for algorithms that reorder whole rows (row 0 included at index 0), for
    // instance with std::stable_sort. The non-const form marks the bib index stale; it is
    // rebuilt at the next lookup. Do not keep the reference across a lookup by bib: rows
    // changed through it after that lookup would not be seen by the index.
    std::vector<Pilote>& lignes() { index_valide_ = false; return lignes_; }
    const std::vector<Pilote>& lignes() const { return lignes_; }

    // Two tables are equal when their rows are; the index is only a cache.
    bool operator==(const TableauPilotes& autre) const { return lignes_ == autre.lignes_; }

private:
    void verifier_rang(int rang) const {
        if (rang < 1 || rang > nbre_pilotes())
            throw std::out_of_range("TableauPilotes: rang hors du tableau");
    }

    // Brings the index up to date after the rows `premier` to `dernier` changed places
    // among themselves (or were appended), the rows outside that range keeping theirs.
    // A bib whose first row lies above the range keeps it; any other bib met in the range
    // has its first row there. Walking up from the bottom leaves the topmost one.
    void reindexer(int premier, int dernier) {
        for (int r = dernier; r >= premier; --r) {
            const qint32 dossard = lignes_[static_cast<std::size_t>(r)].dossard;
            const auto it = index_.find(dossard);
            if (it == index_.end())
                index_.insert(dossard, r);
            else if (it.value() >= premier)
                it.value() = r;
        }
    }

    void reconstruire_index() const {
        index_.clear();
        index_.reserve(nbre_pilotes());
        for (int r = nbre_pilotes(); r >= 1; --r)
            index_.insert(lignes_[static_cast<std::size_t>(r)].dossard, r);
        index_valide_ = true;
    }

    std::vector<Pilote> lignes_;
    // bib -> first rank holding it; a cache of lignes_, valid when index_valide_ is set.
    mutable QHash<qint32, int> index_;
    mutable bool index_valide_ = true;
};

// A rider as the entrants loader creates it: no lap yet.
inline Pilote pilote_engage(qint32 dossard, const QString& discipline, const QString& categorie,
                            const QString& genre, const QString& nom, const QString& machine,
                            qint32 points) {
    Pilote p;
    p.dossard = dossard;
    p.points = points;
    p.meilleur_tour = TEMPS_SANS_TOUR;
    p.nom = nom;
    p.discipline = discipline;
    p.categorie = categorie;
    p.genre = genre;
    p.machine = machine;
    return p;
}

// One passage of the log: the bib and the race time (hundredths), kept together so that they
// never part. Their texts exist only where they are shown or written (the race window's lists,
// the history file).
// Where a passage comes from: the bib typed at the line, or a passing of the transponder decoder.
enum class SourcePassage : quint8 { Clavier, Decodeur };

struct Passage {
    qint32 dossard = 0;
    qint32 temps = 0;
    SourcePassage source = SourcePassage::Clavier;
    // A decoder passage: the decoder's passing number (0 for a protocol without numbers).
    quint32 numero_decodeur = 0;
    // The other source saw the same crossing (the bib typed and the decoder's passing of the
    // rider a few seconds apart): counted once, and shown as agreed. Kept in memory only.
    bool confirme = false;
    bool operator==(const Passage&) const = default;
};

// The passage log of the heat, in entry order.
class JournalPassages {
public:
    int taille() const { return static_cast<int>(passages_.size()); }
    bool vide() const { return passages_.empty(); }
    const Passage& operator[](int j) const { return passages_.at(static_cast<std::size_t>(j)); }
    void ajouter(const Passage& p) {
        passages_.push_back(p);
        if (index_a_jour_)
            index_[p.dossard].push_back(taille() - 1);
    }
    // The other changes move entries around: the index is rebuilt at its next use.
    void inserer(int j, const Passage& p) {
        passages_.insert(passages_.begin() + j, p);
        index_a_jour_ = false;
    }
    // The other source agreed with passage j (see Passage::confirme).
    void confirmer(int j) { passages_.at(static_cast<std::size_t>(j)).confirme = true; }
    void remplacer_dossard(int j, qint32 dossard) {
        passages_.at(static_cast<std::size_t>(j)).dossard = dossard;
        index_a_jour_ = false;
    }
    void supprimer(int j) {
        passages_.erase(passages_.begin() + j);
        index_a_jour_ = false;
    }
    void vider() {
        passages_.clear();
        index_.clear();
        index_a_jour_ = true;
    }
    auto begin() const { return passages_.begin(); }
    auto end() const { return passages_.end(); }

    // Indexes, in log order, of the entries of bib `dossard`: the laps of one rider without
    // going through the whole log.
    const std::vector<int>& entrees_du_dossard(qint32 dossard) const {
        if (!index_a_jour_) {
            index_.clear();
            for (int j = 0; j < taille(); ++j)
                index_[passages_[static_cast<std::size_t>(j)].dossard].push_back(j);
            index_a_jour_ = true;
        }
        static const std::vector<int> aucune;
        const auto trouve = index_.constFind(dossard);
        return trouve == index_.cend() ? aucune : *trouve;
    }

private:
    std::vector<Passage> passages_;
    mutable QHash<qint32, std::vector<int>> index_;
    mutable bool index_a_jour_ = true;
};
