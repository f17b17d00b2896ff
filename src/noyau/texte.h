#pragma once

#include <QString>
#include <QStringList>

// A count and its noun, in French: "1 ligne", "0 ligne", "3 lignes".
QString pluriel(qsizetype n, const QString& singulier, const QString& pluriel);

// Splits file content into lines: CR LF, LF or CR alone ends a line, and a last line without a
// line end is read like any other; an empty content gives no line.
QStringList decouper_lignes(const QString& contenu);

// A line that holds no record: empty, or spaces only. Every reader of race files skips such
// lines (a blank line closing a file typed by hand, for instance).
bool ligne_blanche(const QString& ligne);
