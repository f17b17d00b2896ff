#include "fichiers_resultats.h"

#include "decoupage.h"
#include "encodage.h"
#include "erreurs.h"
#include "fichiers_durables.h"
#include "passages.h"
#include "temps.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// The columns whose cells are numbers or times: right-aligned on the page, in figures of one
// width so that they line up.
constexpr std::array<bool, 12> colonne_chiffree = {true, true, false, false, false, false,
                                                   true, true, true, true, true, false};

// A rider's cells, in the order of colonnes_resultats(). `numero` is the Pos. cell, `rang` his
// row in the sheet's table.
QStringList cellules_pilote(const DonneesFeuille& donnees, int numero, int rang) {
    const Pilote& pilote = (*donnees.pilotes)[rang];
    const bool a_tourne = pilote.nbre_tours >= 1;
    const std::optional<qint32> points_manche = points_manche_feuille(donnees, rang);
    return {QString::number(numero),
            QString::number(pilote.dossard),
            pilote.nom,
            pilote.categorie,
            pilote.genre,
            pilote.machine,
            QString::number(pilote.nbre_tours),
            // The time with his time penalty, as the ranking counts it.
            a_tourne ? conversion_temps(static_cast<qint32>(temps_retenu(pilote))) : QString(),
            a_tourne ? conversion_temps(pilote.meilleur_tour) : QString(),
            points_manche ? QString::number(*points_manche) : QString(),
            QString::number(pilote.points),
            texte_penalites(pilote.penalites)};
}

// The rows of a table: every rider of the sheet with his position, or, for the table of a
// category or genre, its riders numbered from 1 in the sheet's order (as the sheet's page of
// that category numbers them).
QList<QStringList> lignes_tableau(const DonneesFeuille& donnees, const QString* element = nullptr) {
    QList<QStringList> lignes;
    if (donnees.pilotes == nullptr)
        return lignes;
    int numero = 0;
    const TableauPilotes& pilotes = *donnees.pilotes;
    for (int rang = 1; rang <= pilotes.nbre_pilotes(); ++rang) {
        const Pilote& pilote = pilotes[rang];
        if (element == nullptr)
            lignes.append(cellules_pilote(donnees, pilote.position, rang));
        else if (pilote.categorie == *element || pilote.genre == *element)
            lignes.append(cellules_pilote(donnees, ++numero, rang));
    }
    return lignes;
}

// ---------------------------------------------------------------------------------------
// The page

QString html(const QString& texte) {
    return texte.toHtmlEscaped();
}

// The page's whole style. Colours and stripes are for the screen; on paper the table is
// black on white, its header repeated on every page, a row never cut in two, and each table
// of a category or genre starts a page of its own, as on the printed sheet.
const QString style_page = QStringLiteral(R"(
body { font-family: system-ui, "Segoe UI", Roboto, "DejaVu Sans", Arial, sans-serif; color: #1a1a1a;
       background: #fff; line-height: 1.4; max-width: 64rem; margin: 1.5rem auto; padding: 0 1rem; }
h1 { font-size: 1.6rem; text-align: center; margin: 0 0 .25rem; }
h2 { font-size: 1.3rem; text-align: center; margin: .75rem 0 .5rem; }
.meilleur-tour { text-align: center; color: #1f4e9c; margin: .15rem 0; }
.defilement { overflow-x: auto; }
table { border-collapse: collapse; width: 100%; margin: 1rem 0 2rem; font-size: .95rem; }
th, td { padding: .3rem .5rem; border-bottom: 1px solid #d5d9e0; text-align: left; vertical-align: top; }
thead th { background: #1f4e9c; color: #fff; font-weight: 600; }
tbody tr:nth-child(even) { background: #eef2f8; }
.chiffre { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
@media print {
  @page { margin: 12mm; }
  body { max-width: none; margin: 0; padding: 0; font-size: 10pt; color: #000; }
  .meilleur-tour { color: #000; }
  .defilement { overflow: visible; }
  table { font-size: 9pt; margin: .5rem 0 1rem; }
  thead { display: table-header-group; }
  thead th { background: none; color: #000; border-bottom: 2px solid #000; }
  tbody tr:nth-child(even) { background: none; }
  tr { break-inside: avoid; page-break-inside: avoid; }
  section.categorie { break-before: page; page-break-before: always; }
}
)");

QString cellule(const QString& balise, int colonne, const QString& texte, const QString& attributs = QString()) {
    const QString classe = colonne_chiffree[std::size_t(colonne)] ? QStringLiteral(" class=\"chiffre\"") : QString();
    return QStringLiteral("<%1%2%3>%4</%1>").arg(balise, attributs, classe, html(texte));
}

QString tableau_html(const QList<QStringList>& lignes) {
    QString t = QStringLiteral("<div class=\"defilement\"><table>\n<thead><tr>");
    const QStringList colonnes = colonnes_resultats();
    for (int c = 0; c < colonnes.size(); ++c)
        t += cellule(QStringLiteral("th"), c, colonnes.at(c), QStringLiteral(" scope=\"col\""));
    t += QStringLiteral("</tr></thead>\n<tbody>\n");
    for (const QStringList& ligne : lignes) {
        t += QStringLiteral("<tr>");
        for (int c = 0; c < ligne.size(); ++c)
            t += cellule(QStringLiteral("td"), c, ligne.at(c));
        t += QStringLiteral("</tr>\n");
    }
    t += QStringLiteral("</tbody>\n</table></div>\n");
    return t;
}

// ---------------------------------------------------------------------------------------
// The table

// A CSV field, quoted when it holds the separator, a quote or a line end.
QString champ_csv(const QString& texte) {
    static const QString a_proteger = QStringLiteral(";\"\r\n");
    if (std::none_of(texte.cbegin(), texte.cend(), [](QChar c) { return a_proteger.contains(c); }))
        return texte;
    QString champ = texte;
    champ.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + champ + QLatin1Char('"');
}

// The Windows-1252 bytes of `texte`, a character this encoding cannot hold written '?' (one
// '?' for a character beyond the 16-bit range, not one per half). `remplace` is set then.
QByteArray windows1252_ou_remplace(const QString& texte, bool& remplace) {
    QByteArray octets;
    octets.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const int octet = octet_windows1252(texte.at(i).unicode());
        if (octet >= 0) {
            octets += char(octet);
            continue;
        }
        remplace = true;
        octets += '?';
        if (texte.at(i).isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate())
            ++i;
    }
    return octets;
}

QByteArray ligne_csv(const QStringList& cellules, QStringList* textes_remplaces) {
    QByteArray ligne;
    for (qsizetype c = 0; c < cellules.size(); ++c) {
        if (c > 0)
            ligne += ';';
        bool remplace = false;
        ligne += windows1252_ou_remplace(champ_csv(cellules.at(c)), remplace);
        if (remplace && textes_remplaces != nullptr && !textes_remplaces->contains(cellules.at(c)))
            textes_remplaces->append(cellules.at(c));
    }
    return ligne + QByteArrayLiteral("\r\n");
}

} // namespace

QStringList colonnes_resultats() {
    return {QStringLiteral("Pos."),   QStringLiteral("Dossard"), QStringLiteral("Nom"),
            QStringLiteral("Catégorie"), QStringLiteral("Genre"), QStringLiteral("Machine"),
            QStringLiteral("Tours"),  QStringLiteral("Temps"),   QStringLiteral("Meilleur tour"),
            QStringLiteral("Points manche"), QStringLiteral("Total"), QStringLiteral("Pénalité")};
}

QString page_resultats_html(const DonneesFeuille& donnees) {
    const QString titre = titre_feuille(donnees);
    QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n");
    page += QStringLiteral("<title>%1 – %2</title>\n").arg(html(titre), html(donnees.nom_course));
    page += QStringLiteral("<style>") + style_page + QStringLiteral("</style>\n</head>\n<body>\n<header>\n");
    page += QStringLiteral("<h1>%1</h1>\n<h2>%2</h2>\n").arg(html(donnees.nom_course), html(titre));
    for (const QString& ligne : lignes_meilleurs_tours(donnees))
        page += QStringLiteral("<p class=\"meilleur-tour\">%1</p>\n").arg(html(ligne));
    page += QStringLiteral("</header>\n<main>\n");
    page += tableau_html(lignes_tableau(donnees));
    if (classement_par_categorie(donnees)) {
        for (qsizetype k = 1; k < donnees.liste_categories_genres.size(); ++k) {
            const QString& element = donnees.liste_categories_genres.at(k);
            page += QStringLiteral("<section class=\"categorie\">\n<h2>%1</h2>\n")
                        .arg(html(titre_page_categorie(donnees, element)));
            page += tableau_html(lignes_tableau(donnees, &element));
            page += QStringLiteral("</section>\n");
        }
    }
    page += QStringLiteral("</main>\n</body>\n</html>\n");
    return page;
}

QByteArray octets_resultats_csv(const DonneesFeuille& donnees, QStringList* textes_remplaces) {
    QByteArray octets = ligne_csv(colonnes_resultats(), textes_remplaces);
    for (const QStringList& ligne : lignes_tableau(donnees))
        octets += ligne_csv(ligne, textes_remplaces);
    return octets;
}

FichiersResultats ecrire_fichiers_resultats(const QString& repertoire_travail, const DonneesFeuille& donnees) {
    FichiersResultats fichiers;
    const QString titre = titre_feuille(donnees);
    fichiers.html = nom_fichier_feuille(titre, QStringLiteral("html"));
    fichiers.csv = nom_fichier_feuille(titre, QStringLiteral("csv"));
    // Each file on its own: a refusal of one leaves the other to be written.
    const auto ecrire = [&](const QString& nom, const QByteArray& contenu, QString& erreur) {
        try {
            reecrire_octets(repertoire_travail + nom, contenu);
        } catch (const ErreurTrelvane& e) {
            erreur = e.message();
        }
    };
    ecrire(fichiers.html, page_resultats_html(donnees).toUtf8(), fichiers.erreur_html);
    ecrire(fichiers.csv, octets_resultats_csv(donnees, &fichiers.textes_remplaces), fichiers.erreur_csv);
    return fichiers;
}

QList<ResultatsManche> lire_liste_resultats(const QString& repertoire_travail) {
    const QString chemin = repertoire_travail + NOM_LISTE_RESULTATS;
    QList<ResultatsManche> liste;
    if (!QFileInfo::exists(chemin))
        return liste;
    for (const QString& ligne : lire_lignes_brutes(chemin, NOM_LISTE_RESULTATS).lignes) {
        const Tmonarray champs = decoupage_champs(ligne);
        if (champs.size() < 4)
            continue;
        ResultatsManche resultats;
        resultats.nom_manche = champs.at(0);
        resultats.titre = champs.at(1);
        resultats.fichier_html = champs.at(2);
        resultats.fichier_csv = champs.at(3);
        resultats.fichier_engages = champs.value(4);
        bool temps = false;
        const qint32 meilleur_tour = champs.value(5).toInt(&temps);
        if (temps && meilleur_tour >= 0 && meilleur_tour < TEMPS_SANS_TOUR) {
            resultats.meilleur_tour = meilleur_tour;
            // The text comes last: whatever it holds belongs to it.
            resultats.texte_meilleur_tour = QStringList(champs.begin() + 6, champs.end()).join(QLatin1Char(';'));
        }
        liste.append(resultats);
    }
    return liste;
}

void enregistrer_liste_resultats(const QString& repertoire_travail, const QList<ResultatsManche>& liste) {
    QStringList lignes;
    for (const ResultatsManche& resultats : liste)
        lignes << QStringList{resultats.nom_manche,
                              resultats.titre,
                              resultats.fichier_html,
                              resultats.fichier_csv,
                              resultats.fichier_engages,
                              resultats.meilleur_tour < TEMPS_SANS_TOUR ? QString::number(resultats.meilleur_tour) : QString(),
                              resultats.meilleur_tour < TEMPS_SANS_TOUR ? resultats.texte_meilleur_tour : QString()}
                      .join(QLatin1Char(';'));
    reecrire_fichier(repertoire_travail + NOM_LISTE_RESULTATS, lignes);
}

void meilleur_tour_absolu_des_manches(EtatCourse& etat, const QList<ResultatsManche>& manches) {
    effacer_meilleur_tour_absolu(etat);
    // Each heat's end again, with the rule the end of a heat follows.
    for (const ResultatsManche& manche : manches) {
        etat.meilleur_tour_manche = manche.meilleur_tour;
        etat.texte_meilleur_tour = manche.texte_meilleur_tour;
        maj_meilleur_tour_absolu(etat, manche.nom_manche);
    }
    effacer_meilleur_tour_manche(etat);
}
