#include "marques_double_saisie.h"

#include <algorithm>

void MarquesDoubleSaisie::regler_tour_minimum(qint32 centiemes) {
    // Later passages are judged with it; the marks already shown stay as they were.
    tour_minimum_ = centiemes;
}

bool MarquesDoubleSaisie::marque(int j) const {
    return j >= 0 && std::size_t(j) < marques_.size() && marques_[std::size_t(j)];
}

int MarquesDoubleSaisie::derniere() const {
    const auto derniere = std::find(marques_.rbegin(), marques_.rend(), true);
    return derniere == marques_.rend() ? -1 : int(marques_.rend() - derniere) - 1;
}

void MarquesDoubleSaisie::vider() {
    marques_.clear();
}

void MarquesDoubleSaisie::sans_marques(int n) {
    marques_.assign(std::size_t(n), false);
}

bool MarquesDoubleSaisie::ajouter(const JournalPassages& journal, int j) {
    // Counted as always; marked when it comes too soon after the same bib's previous passage.
    marques_.push_back(double_saisie(journal, j, tour_minimum_));
    return marques_.back();
}

void MarquesDoubleSaisie::retirer(int j) {
    marques_.erase(marques_.begin() + j);
}

void MarquesDoubleSaisie::inserer(int j) {
    marques_.insert(marques_.begin() + j, false);
}

void MarquesDoubleSaisie::recalculer(const JournalPassages& journal) {
    marques_ = doubles_saisies(journal, tour_minimum_);
}
