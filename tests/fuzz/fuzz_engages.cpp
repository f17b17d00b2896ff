// The entrants reader of the race window. A file it accepts, written back as the end of a heat
// writes it and read again, gives the same riders, the same category list and the same rider
// list; every refusal is the program's own error.

#include "fuzz_commun.h"

#include "noyau/engages.h"
#include "noyau/fichiers_durables.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

namespace {

struct Chargement {
    TableauPilotes pilotes;
    QStringList categories_genres;
    QStringList listing;
};

// The category list: the empty text first, then distinct texts, among which every rider's genre
// and category.
void verifier_categories(const Chargement& c) {
    const QStringList& liste = c.categories_genres;
    fuzz::exiger(!liste.isEmpty() && liste.first().isEmpty(), "la liste des catégories commence par le texte vide");
    const QSet<QString> distincts(liste.begin(), liste.end());
    fuzz::exiger(distincts.size() == liste.size(), "les catégories et genres sont distincts");
    for (const Pilote& p : c.pilotes)
        fuzz::exiger(distincts.contains(p.genre) && distincts.contains(p.categorie),
                     "le genre et la catégorie de chaque pilote sont dans la liste", p.nom);
    fuzz::exiger(c.listing.size() == c.pilotes.nbre_pilotes(), "une ligne de liste par pilote");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const QString chemin = fuzz::ecrire(QStringLiteral("Groupe A"), reinterpret_cast<const char*>(donnees),
                                        qsizetype(taille));
    Chargement lu;
    QString refus;
    if (!fuzz::accepte([&] { refus = analyse_fichier_pilotes(chemin, lu.pilotes, lu.categories_genres, lu.listing); }))
        return 0;
    fuzz::exiger(refus.isEmpty(), "un fichier qui existe s'ouvre", refus);
    verifier_categories(lu);

    // The end of a heat rewrites the file from the table (here in the same order).
    QStringList lignes;
    for (const Pilote& p : lu.pilotes)
        lignes << ligne_engage(p);
    const QString reecrit = fuzz::dossier() + QStringLiteral("Groupe A réécrit");
    fuzz::sans_erreur("les pilotes acceptés se réécrivent", [&] { reecrire_fichier(reecrit, lignes); });
    Chargement relu;
    fuzz::sans_erreur("le fichier réécrit se relit", [&] {
        refus = analyse_fichier_pilotes(reecrit, relu.pilotes, relu.categories_genres, relu.listing);
    });
    fuzz::exiger(refus.isEmpty(), "le fichier réécrit s'ouvre", refus);
    fuzz::exiger(relu.pilotes == lu.pilotes, "les pilotes relus sont les mêmes", lignes.join(QLatin1Char('\n')));
    fuzz::exiger(relu.categories_genres == lu.categories_genres, "les catégories relues sont les mêmes");
    fuzz::exiger(relu.listing == lu.listing, "la liste des pilotes relue est la même");
    return 0;
}
