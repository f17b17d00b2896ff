/*
 * Formats a count with its noun, splits file content into lines and tells which lines are blank.
 */
#include "texte.h"

QString pluriel(qsizetype n, const QString& singulier, const QString& pluriel) {
    return QString::number(n) + QLatin1Char(' ') + (n > 1 ? pluriel : singulier);
}

QStringList decouper_lignes(const QString& contenu) {
    QStringList lignes;
    const qsizetype n = contenu.size();
    qsizetype debut = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = contenu.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lignes.append(contenu.mid(debut, i - debut));
        // CR LF is one line end.
        if (c == QLatin1Char('\r') && i + 1 < n && contenu.at(i + 1) == QLatin1Char('\n'))
            ++i;
        // The next line starts after the whole line end. Two line ends in a row give an empty
        // string between them, so blank lines keep their place: a, LF, LF, b gives three lines.
        debut = i + 1;
    }
    // A last line without a line end.
    if (debut < n)
        lignes.append(contenu.mid(debut));
    return lignes;
}

bool ligne_blanche(const QString& ligne) {
    for (QChar c : ligne)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}
