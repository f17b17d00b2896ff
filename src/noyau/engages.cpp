#include "engages.h"

#include "decoupage.h"
#include "encodage.h"
#include "erreurs.h"
#include "fichiers_durables.h"
#include "texte.h"

#include <QFileInfo>
#include <QSet>

#include <limits>

namespace {

constexpr int nbre_champs_engage = 7;

bool est_chiffre(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString defaut_ligne_courte(qsizetype nbre_champs) {
    return QStringLiteral("%1 au lieu de 7 (dossard;discipline;catégorie;genre;nom;machine;points)")
        .arg(pluriel(nbre_champs, QStringLiteral("champ"), QStringLiteral("champs")));
}

} // namespace

qint32 convertir_entier(const QString& texte) {
    qsizetype i = 0;
    const qsizetype n = texte.size();
    while (i < n && texte.at(i) == QLatin1Char(' '))
        ++i;
    bool negatif = false;
    if (i < n && (texte.at(i) == QLatin1Char('+') || texte.at(i) == QLatin1Char('-'))) {
        negatif = texte.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == n)
        throw ErreurConversion(texte);
    // The magnitude is built on 64 bits and checked at every digit, so that no number of
    // digits can overflow it; the negative side holds one more than the positive side.
    const qint64 limite = negatif ? -qint64(std::numeric_limits<qint32>::min())
                                  : qint64(std::numeric_limits<qint32>::max());
    qint64 valeur = 0;
    for (; i < n; ++i) {
        const QChar c = texte.at(i);
        if (!est_chiffre(c))
            throw ErreurConversion(texte);
        valeur = valeur * 10 + (c.unicode() - u'0');
        if (valeur > limite)
            throw ErreurConversion(texte);
    }
    return static_cast<qint32>(negatif ? -valeur : valeur);
}

qint32 entier_de_ligne(const QString& nom, int numero, const QString& ligne, const QString& champ) {
    return convertir_champ(nom, numero, ligne, [&] { return convertir_entier(champ); });
}

QString ligne_engage(const Pilote& pilote) {
    const QLatin1Char separateur(';');
    return QString::number(pilote.dossard) + separateur + pilote.discipline + separateur
        + pilote.categorie + separateur + pilote.genre + separateur + pilote.nom + separateur
        + pilote.machine + separateur + QString::number(pilote.points);
}

QString defaut_champ_engage(const QString& texte) {
    if (texte.contains(QLatin1Char(';')))
        return QStringLiteral("contient « ; », qui sépare les champs du fichier des engagés");
    if (texte.contains(QLatin1Char('\n')) || texte.contains(QLatin1Char('\r')))
        return QStringLiteral("contient un retour à la ligne");
    // The same check as the reading of the file: a text that passed here and not there would
    // make the whole entrants file unreadable at the next heat.
    if (!defaut_caracteres(texte).isEmpty())
        return QStringLiteral("contient des caractères qu'un fichier de course ne peut pas enregistrer");
    return {};
}

QString ligne_listing(const Pilote& pilote) {
    return QString::number(pilote.dossard) + QStringLiteral("  ") + pilote.nom;
}

Pilote lire_ligne_engage(const QString& nom, int numero, const QString& ligne) {
    const Tmonarray champs = decoupage_champs(ligne);
    if (champs.size() < nbre_champs_engage)
        throw erreur_de_ligne(nom, numero, ligne, defaut_ligne_courte(champs.size()));
    const qint32 dossard = entier_de_ligne(nom, numero, ligne, champs.at(0));
    const qint32 points = entier_de_ligne(nom, numero, ligne, champs.at(6));
    return pilote_engage(dossard, champs.at(1), champs.at(2), champs.at(3), champs.at(4), champs.at(5), points);
}

QList<Pilote> lire_fichier_engages(const QString& chemin) {
    const QString nom = QFileInfo(chemin).fileName();
    const QStringList lignes = lire_lignes(chemin, nom);
    QList<Pilote> pilotes;
    for (int numero = 1; numero <= lignes.size(); ++numero)
        if (!ligne_blanche(lignes.at(numero - 1)))
            pilotes << lire_ligne_engage(nom, numero, lignes.at(numero - 1));
    return pilotes;
}

QString analyse_fichier_pilotes(const QString& chemin, TableauPilotes& pilotes,
                                QStringList& liste_categories_genres, QStringList& listing) {
    // Nothing of a previous heat survives, whatever happens below.
    pilotes.vider();
    liste_categories_genres = QStringList{QString()};
    listing.clear();

    const QString nom = QFileInfo(chemin).fileName();
    QStringList lignes;
    try {
        lignes = lire_lignes(chemin);
    } catch (const ErreurOuverture& e) {
        return QFileInfo::exists(chemin) ? e.message() : MESSAGE_PILOTE_INTROUVABLE;
    }

    // The texts already in the list, beside it: looking each rider's texts up in the list
    // itself would make the load grow with the square of the number of distinct texts.
    QSet<QString> deja_vus{QString()};
    const auto ajouter_si_absent = [&](const QString& texte) {
        if (!deja_vus.contains(texte)) {
            deja_vus.insert(texte);
            liste_categories_genres.append(texte);
        }
    };
    for (int i = 0; i < lignes.size(); ++i) {
        const QString& ligne = lignes.at(i);
        if (ligne_blanche(ligne))
            continue;
        // The line is read whole before the row is added: a line that fails leaves nothing
        // behind, the lines before it stay loaded.
        const Pilote pilote = lire_ligne_engage(nom, i + 1, ligne);
        pilotes.ajouter(pilote);
        listing.append(ligne_listing(pilote));
        // Element 0 is the empty text, so an empty genre or category is never added.
        ajouter_si_absent(pilote.genre);
        ajouter_si_absent(pilote.categorie);
    }
    return {};
}
