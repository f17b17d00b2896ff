#pragma once

#include <QString>
#include <QStringList>

// A dynamic array of texts indexed from 0: the result of the two field splitters.
using Tmonarray = QStringList;

// Fields separated by ";": empty fields between separators are kept, an empty last field
// is dropped, an empty text gives no field (a;b; -> a,b  a;b;; -> a,b,""  ;a -> "",a).
Tmonarray decoupage_champs(const QString& texte);
// The same with a single space as the separator.
Tmonarray decoupage_mots(const QString& texte);
