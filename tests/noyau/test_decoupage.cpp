/*
 * Runs decoupage_champs, which cuts on ";", and decoupage_mots, which cuts on a space, through the
 * same table of texts and expected elements. A last test puts both separators in one text, to show
 * that neither function cuts on the other's.
 */
#include "noyau/decoupage.h"

#include <gtest/gtest.h>

namespace {

struct CasDecoupage {
    QString texte;    // written with ";", the separator of decoupage_champs
    // A final separator closes the last element and opens no empty one: "a;b;" gives two elements,
    // "a;b;;" gives three and ";" gives a single empty one.
    Tmonarray champs; // idem
};

// One table for both splitters: decoupage_mots gets the same texts with every ";" turned
// into a space, and must give the same elements with the same change.
const CasDecoupage cas_decoupage[] = {
    {QStringLiteral("a;b;c"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
    {QStringLiteral("a;;c"), {QStringLiteral("a"), QString(), QStringLiteral("c")}},
    {QStringLiteral("a;b;"), {QStringLiteral("a"), QStringLiteral("b")}},
    {QStringLiteral("a;b;;"), {QStringLiteral("a"), QStringLiteral("b"), QString()}},
    {QStringLiteral(";a"), {QString(), QStringLiteral("a")}},
    {QStringLiteral("abc"), {QStringLiteral("abc")}},
    {QString(), {}},
    {QStringLiteral(";"), {QString()}},
    {QStringLiteral(";;"), {QString(), QString()}},
    {QStringLiteral("12;Quad;;;PILOTE-A;;0"),
     {QStringLiteral("12"), QStringLiteral("Quad"), QString(), QString(), QStringLiteral("PILOTE-A"),
      QString(), QStringLiteral("0")}},
    {QStringLiteral("Hélène;N°7;€"), {QStringLiteral("Hélène"), QStringLiteral("N°7"), QStringLiteral("€")}},
};

// Works only while no text of the table holds a space of its own: decoupage_mots would cut there
// too, and the counts would differ.
QString en_espaces(QString texte) {
    return texte.replace(QLatin1Char(';'), QLatin1Char(' '));
}

TEST(Decoupage, ReglesDesDeuxDecoupeurs) {
    for (const CasDecoupage& c : cas_decoupage) {
        SCOPED_TRACE(c.texte.toStdString());
        EXPECT_EQ(decoupage_champs(c.texte), c.champs);

        Tmonarray mots;
        for (const QString& champ : c.champs)
            mots.append(en_espaces(champ));
        EXPECT_EQ(decoupage_mots(en_espaces(c.texte)), mots);
    }
}

TEST(Decoupage, ChaqueDecoupeurNeCoupeQueSurSonSeparateur) {
    const QString texte = QStringLiteral("12  PILOTE A;250 cm3");
    EXPECT_EQ(decoupage_champs(texte), (Tmonarray{QStringLiteral("12  PILOTE A"), QStringLiteral("250 cm3")}));
    // The two spaces after 12 enclose an empty element, so this text gives five elements.
    EXPECT_EQ(decoupage_mots(texte), (Tmonarray{QStringLiteral("12"), QString(), QStringLiteral("PILOTE"),
                                                QStringLiteral("A;250"), QStringLiteral("cm3")}));
}

} // namespace
