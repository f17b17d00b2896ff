#include "engages.h"

#include "decoupage.h"
#include "erreurs.h"
#include "texte.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

constexpr int nbre_champs_engage = 7;

bool est_chiffre(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString message_ligne_courte(const QString& chemin, int numero_ligne, qsizetype nbre_champs) {
    return QStringLiteral("Fichier « %1 », ligne %2 : %3 %4 au lieu de 7 "
                          "(dossard;discipline;catégorie;genre;nom;machine;points)")
        // One arg() call: a "%" in the file name must not be taken for a placeholder.
        .arg(QFileInfo(chemin).fileName(), QString::number(numero_ligne),
             QString::number(nbre_champs),
             nbre_champs > 1 ? QStringLiteral("champs") : QStringLiteral("champ"));
}

void ajouter_si_absent(QStringList& liste, const QString& texte) {
    if (!liste.contains(texte))
        liste.append(texte);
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
    try {
        encoder_windows1252(texte);
    } catch (const ErreurEncodage&) {
        return QStringLiteral("contient des caractères qu'un fichier de course ne peut pas enregistrer");
    }
    return {};
}

QString ligne_listing(const Pilote& pilote) {
    return QString::number(pilote.dossard) + QStringLiteral("  ") + pilote.nom;
}

bool analyse_fichier_pilotes(const QString& chemin, TableauPilotes& pilotes,
                             QStringList& liste_categories_genres, QStringList& listing) {
    // Nothing of a previous heat survives, whatever happens below.
    pilotes.vider();
    liste_categories_genres = QStringList{QString()};
    listing.clear();

    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return false;
    const QByteArray contenu = fichier.readAll();
    if (fichier.error() != QFileDevice::NoError)
        throw ErreurFichier(fichier.errorString());
    fichier.close();
    const QStringList lignes = decouper_lignes(decoder_windows1252(contenu));

    for (int i = 0; i < lignes.size(); ++i) {
        const QString& ligne = lignes.at(i);
        if (ligne_blanche(ligne))
            continue;
        const Tmonarray champs = decoupage_champs(ligne);
        if (champs.size() < nbre_champs_engage)
            throw ErreurFormat(message_ligne_courte(chemin, i + 1, champs.size()));
        // Both integers are converted before the row is added: a line that fails leaves
        // nothing behind, the lines before it stay loaded.
        const qint32 dossard = convertir_entier(champs.at(0));
        const qint32 points = convertir_entier(champs.at(6));
        const Pilote pilote = pilote_engage(dossard, champs.at(1), champs.at(2), champs.at(3),
                                            champs.at(4), champs.at(5), points);
        pilotes.ajouter(pilote);
        listing.append(ligne_listing(pilote));
        // Element 0 is the empty text, so an empty genre or category is never added.
        ajouter_si_absent(liste_categories_genres, pilote.genre);
        ajouter_si_absent(liste_categories_genres, pilote.categorie);
    }
    return true;
}
