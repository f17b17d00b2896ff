// The composition over two ranking files. The input is an options byte (bit 0: "Calcul Quart";
// the rest: the count, from -1 to 12), then the first ranking file, two zero bytes, and the
// second. When the computation goes through, every file it writes is an entrants file that the
// race window loads as the riders it printed, all with 0 points; "Calcul" takes at most the count
// from each file, "Calcul Quart" shares out every rider of both files. Every refusal is the
// program's own error.

#include "fuzz_commun.h"

#include "noyau/composition.h"
#include "noyau/engages.h"
#include "noyau/fichiers_durables.h"
#include "noyau/texte.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct Impression {
    QString nom_fichier;
    TableauPilotes pilotes;
};

// The rider lines of a ranking file, as the composition counts them.
qsizetype nbre_pilotes(const QString& chemin) {
    qsizetype nbre = 0;
    for (const QString& ligne : lire_lignes(chemin))
        nbre += ligne_blanche(ligne) ? 0 : 1;
    return nbre;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    if (taille == 0)
        return 0;
    const QByteArray octets(reinterpret_cast<const char*>(donnees) + 1, qsizetype(taille) - 1);
    const bool quart = (donnees[0] & 1) != 0;
    const int nbre_qualifies = (donnees[0] >> 1) % 14 - 1;
    const qsizetype separation = octets.indexOf(QByteArrayLiteral("\0\0"));
    const QByteArray premier = separation < 0 ? octets : octets.left(separation);
    const QByteArray second = separation < 0 ? QByteArray() : octets.mid(separation + 2);
    const QString repertoire = fuzz::dossier();
    fuzz::ecrire(QStringLiteral("Groupe A"), premier.constData(), premier.size());
    fuzz::ecrire(QStringLiteral("Groupe B"), second.constData(), second.size());
    for (const QString& sortie : {QStringLiteral("Demi"), QStringLiteral("Demi Gagnants"), QStringLiteral("Demi Perdants")})
        QFile::remove(repertoire + sortie);

    LigneCalcul ligne = calcul_deux_classements(quart ? TYPE_CALCUL_QUART : TYPE_CALCUL, QStringLiteral("Demi-finale"),
                                                QStringLiteral("Demi"), QStringLiteral("Groupe A"),
                                                QStringLiteral("Groupe B"), nbre_qualifies);
    TableauPilotes pilotes;
    std::vector<Impression> impressions;
    if (!fuzz::accepte([&] {
            calcul(repertoire, ligne, pilotes, [&](const QString& nom) { impressions.push_back({nom, pilotes}); });
        }))
        return 0;

    const std::vector<QString> attendus = quart ? std::vector<QString>{QStringLiteral("Demi Gagnants"), QStringLiteral("Demi Perdants")}
                                                : std::vector<QString>{QStringLiteral("Demi")};
    fuzz::exiger(impressions.size() == attendus.size(), "une feuille par fichier écrit");
    for (std::size_t i = 0; i < impressions.size(); ++i) {
        const Impression& impression = impressions[i];
        fuzz::exiger(impression.nom_fichier == attendus[i], "les fichiers sont écrits dans l'ordre", impression.nom_fichier);
        for (const Pilote& p : impression.pilotes)
            fuzz::exiger(p.points == 0, "une composition part de 0 point");
        TableauPilotes charges;
        QStringList categories;
        QStringList listing;
        QString refus;
        fuzz::sans_erreur("la fenêtre de course charge chaque fichier écrit", [&] {
            refus = analyse_fichier_pilotes(repertoire + impression.nom_fichier, charges, categories, listing);
        });
        fuzz::exiger(refus.isEmpty(), "chaque fichier écrit s'ouvre", refus);
        fuzz::exiger(charges == impression.pilotes, "le fichier écrit donne les pilotes imprimés", impression.nom_fichier);
    }
    // Each ranking file gives the count, or what it has when it is shorter.
    const qsizetype a = nbre_pilotes(repertoire + QStringLiteral("Groupe A"));
    const qsizetype b = nbre_pilotes(repertoire + QStringLiteral("Groupe B"));
    const qsizetype demandes = std::max(nbre_qualifies, 0);
    const qsizetype qualifies = std::min(demandes, a) + std::min(demandes, b);
    fuzz::exiger(impressions[0].pilotes.nbre_pilotes() == qualifies, "chaque classement donne le nombre demandé, ou ce qu'il a");
    if (quart)
        fuzz::exiger(impressions[1].pilotes.nbre_pilotes() == a + b - qualifies,
                     "Calcul Quart met tous les autres pilotes dans le fichier des perdants");
    return 0;
}
