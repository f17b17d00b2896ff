/*
 * Turns "transponder;bib" rows, read from a file or typed, into a map keyed by transponder, and
 * writes that map back as text. File lines go through analyse_transpondeurs, which collects a
 * message per faulty line and carries on; typed rows go through table_saisie_transpondeurs, which
 * throws at the first bad one. Both convert values with the same helpers and keep their own record
 * of first occurrences, because the table silently overwrites a repeated key.
 */
#include "transpondeurs.h"

#include "decoupage.h"
#include "engages.h"
#include "erreurs.h"
#include "fichiers_durables.h"
#include "texte.h"

#include <QFileInfo>

#include <limits>

std::optional<qint32> TableTranspondeurs::dossard(quint32 transpondeur) const {
    // One lookup, and a stored bib of 0 stays distinct from an absent transponder.
    const auto trouve = dossards_.constFind(transpondeur);
    if (trouve == dossards_.cend())
        return std::nullopt;
    return *trouve;
}

QList<QPair<quint32, qint32>> TableTranspondeurs::lignes() const {
    QList<QPair<quint32, qint32>> lignes;
    lignes.reserve(dossards_.size());
    // QMap iterates in ascending key order, which is what sorts the result; a QHash here would
    // lose the order of the written file.
    for (auto i = dossards_.cbegin(); i != dossards_.cend(); ++i)
        lignes.append({i.key(), i.value()});
    return lignes;
}

void TableTranspondeurs::definir(quint32 transpondeur, qint32 dossard) {
    // Compiled out when Qt's debug checks are off, so callers must exclude 0 themselves; the two
    // parsers below do, through convertir_transpondeur.
    Q_ASSERT(transpondeur != 0);
    dossards_.insert(transpondeur, dossard);
}

void TableTranspondeurs::retirer(quint32 transpondeur) {
    dossards_.remove(transpondeur);
}

std::optional<quint32> convertir_transpondeur(const QString& texte) {
    const QString chiffres = texte.trimmed();
    if (chiffres.isEmpty())
        return std::nullopt;
    // Checked at every digit, so that no number of digits (leading zeros included) overflows.
    quint64 valeur = 0;
    for (const QChar c : chiffres) {
        // Only ASCII digits pass, where QChar::isDigit would also accept other scripts and break
        // the subtraction below. Signs and inner spaces are refused too.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // The value is at most 4294967295 before this step, so the result is at most 42949672959
        // and fits in 64 bits. "4294967296" goes from 429496729 to 4294967296 on its last digit
        // and is refused; "007" gives 7.
        valeur = valeur * 10 + quint64(c.unicode() - u'0');
        if (valeur > std::numeric_limits<quint32>::max())
            return std::nullopt;
    }
    if (valeur == 0)
        return std::nullopt;
    return quint32(valeur);
}

QStringList analyse_transpondeurs(const QString& nom, const QStringList& lignes, TableTranspondeurs& table,
                                  QHash<quint32, int>* numeros) {
    QStringList defauts;
    QHash<quint32, int> premieres; // transponder -> the line that gave it
    for (int i = 0; i < lignes.size(); ++i) {
        const QString& ligne = lignes.at(i);
        if (ligne_blanche(ligne))
            continue;
        // Taken from the index, so skipped blank lines still count in the numbering.
        const int numero = i + 1;
        const auto defaut = [&](const QString& motif) { defauts << erreur_de_ligne(nom, numero, ligne, motif).message(); };
        const Tmonarray champs = decoupage_champs(ligne);
        // Must come before the accesses to fields 0 and 1 below.
        if (champs.size() != 2) {
            defaut(QStringLiteral("%1 au lieu de 2 (transpondeur;dossard)")
                       .arg(pluriel(champs.size(), QStringLiteral("champ"), QStringLiteral("champs"))));
            continue;
        }
        const std::optional<quint32> transpondeur = convertir_transpondeur(champs.at(0));
        if (!transpondeur) {
            defaut(QStringLiteral("'%1' n'est pas un numéro de transpondeur correct (un nombre entier de 1 à 4294967295)")
                       .arg(citation(champs.at(0))));
            continue;
        }
        qint32 dossard = 0;
        try {
            dossard = convertir_entier(champs.at(1));
        } catch (const ErreurConversion& e) {
            defaut(e.message());
            continue;
        }
        // Tested once both values are valid, so a line refused for its bib does not claim its
        // transponder: a later correct line may still give it. Entries already in `table` on entry
        // are not seen as duplicates; they are replaced.
        if (const auto premiere = premieres.constFind(*transpondeur); premiere != premieres.cend()) {
            defaut(QStringLiteral("le transpondeur %1 est déjà donné à la ligne %2 : un transpondeur ne peut désigner "
                                  "qu'un seul pilote, gardez l'une des deux lignes")
                       .arg(QString::number(*transpondeur), QString::number(*premiere)));
            continue;
        }
        premieres.insert(*transpondeur, numero);
        table.definir(*transpondeur, dossard);
    }
    // Replaces whatever the caller's hash held, even when faults were found; it then covers the
    // accepted lines only.
    if (numeros)
        *numeros = premieres;
    return defauts;
}

TableTranspondeurs table_saisie_transpondeurs(const QList<QPair<QString, QString>>& rangees) {
    TableTranspondeurs table;
    QHash<quint32, int> premieres; // transponder -> the row that gave it
    for (int i = 0; i < rangees.size(); ++i) {
        const int rangee = i + 1;
        const QString transpondeur_saisi = rangees.at(i).first.trimmed();
        const QString dossard_saisi = rangees.at(i).second.trimmed();
        // Builds the exception without throwing it. The message's "nothing saved" holds here
        // because the table is local and is lost with the throw.
        const auto refus = [&](const QString& motif) {
            return ErreurFormat(QStringLiteral("Rien n'a été enregistré : %1").arg(motif));
        };
        // Empty cells are tested first, since convertir_transpondeur returns nothing for them just
        // as for a bad number.
        if (transpondeur_saisi.isEmpty())
            throw refus(QStringLiteral("la ligne %1 n'a pas de transpondeur. Tapez son numéro, ou supprimez la ligne.")
                            .arg(rangee));
        if (dossard_saisi.isEmpty())
            throw refus(QStringLiteral("la ligne %1 n'a pas de dossard. Tapez le dossard du pilote qui porte le "
                                       "transpondeur %2, ou supprimez la ligne.")
                            .arg(QString::number(rangee), citation(transpondeur_saisi)));
        const std::optional<quint32> transpondeur = convertir_transpondeur(transpondeur_saisi);
        // Passing both texts to one arg() call substitutes them in a single pass, so a "%2" typed
        // in the cell is not expanded.
        if (!transpondeur)
            throw refus(QStringLiteral("le transpondeur « %1 » de la ligne %2 n'est pas un nombre entier de 1 à "
                                       "4294967295. Corrigez-le, puis enregistrez de nouveau.")
                            .arg(citation(transpondeur_saisi), QString::number(rangee)));
        qint32 dossard = 0;
        try {
            dossard = convertir_entier(dossard_saisi);
        } catch (const ErreurConversion&) {
            throw refus(QStringLiteral("le dossard « %1 » de la ligne %2 n'est pas une valeur entière correcte. Corrigez-le, "
                                       "puis enregistrez de nouveau.")
                            .arg(citation(dossard_saisi), QString::number(rangee)));
        }
        if (const auto premiere = premieres.constFind(*transpondeur); premiere != premieres.cend())
            throw refus(QStringLiteral("le transpondeur %1 est aux lignes %2 et %3, et un transpondeur ne peut désigner "
                                       "qu'un seul pilote. Supprimez l'une des deux lignes, puis enregistrez de nouveau.")
                            .arg(QString::number(*transpondeur), QString::number(*premiere), QString::number(rangee)));
        premieres.insert(*transpondeur, rangee);
        table.definir(*transpondeur, dossard);
    }
    return table;
}

TableTranspondeurs lire_transpondeurs(const QString& chemin) {
    const QString nom = QFileInfo(chemin).fileName();
    TableTranspondeurs table;
    const QStringList defauts = analyse_transpondeurs(nom, lire_lignes(chemin, nom), table);
    // Faults are in file order, so the first is the topmost faulty line; the partly filled table
    // is dropped.
    if (!defauts.isEmpty())
        throw ErreurFormat(defauts.first());
    return table;
}

void ecrire_transpondeurs(const QString& chemin, const TableTranspondeurs& table) {
    QStringList lignes;
    for (const auto& [transpondeur, dossard] : table.lignes())
        lignes << QString::number(transpondeur) + QLatin1Char(';') + QString::number(dossard);
    reecrire_fichier(chemin, lignes);
}

QString chemin_transpondeurs(const QString& repertoire_travail) {
    // Plain concatenation: "course/" gives "course/Transpondeurs.txt", but "course" would give
    // "courseTranspondeurs.txt".
    return repertoire_travail + NOM_FICHIER_TRANSPONDEURS;
}
