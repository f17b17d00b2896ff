#include "decoupage.h"

namespace {

// Cuts `texte` at every `separateur`; the text after the last separator is a field only
// when it is not empty.
Tmonarray decouper(const QString& texte, QChar separateur) {
    Tmonarray elements;
    qsizetype debut = 0;
    for (qsizetype position = texte.indexOf(separateur); position >= 0;
         position = texte.indexOf(separateur, debut)) {
        elements.append(texte.mid(debut, position - debut));
        debut = position + 1;
    }
    if (debut < texte.size())
        elements.append(texte.mid(debut));
    return elements;
}

} // namespace

Tmonarray decoupage_champs(const QString& texte) {
    return decouper(texte, QLatin1Char(';'));
}

Tmonarray decoupage_mots(const QString& texte) {
    return decouper(texte, QLatin1Char(' '));
}
