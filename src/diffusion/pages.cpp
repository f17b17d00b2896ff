/*
 * Builds the HTML of the live-results server as UTF-8 byte arrays, together with the
 * Content-Security-Policy that lets its one script run. The page functions escape race text while
 * they assemble a body, then document() wraps that body with the shared style and, for the live
 * page, the script. The script takes over the markup page_directe wrote, so ids, cell order and
 * wording must agree between the two. The results page takes lines already cut into fields,
 * reduces them to a phone's columns when it knows their headings, and numbers its CSV links by
 * each heat's index in the list.
 */
#include "diffusion/pages.h"

#include "diffusion/vue_directe.h"

#include <QCryptographicHash>

namespace {

// Large type and strong contrast: the pages are read on a phone, outdoors, in the sun.
const char* const STYLE = R"(
html{-webkit-text-size-adjust:100%}
body{margin:0;padding:.5rem .6rem 2rem;background:#fff;color:#000;
font:600 1.15rem/1.35 system-ui,-apple-system,"Segoe UI",Roboto,"DejaVu Sans",sans-serif}
h1{font-size:1.45rem;margin:.2rem 0}
h2{font-size:1.25rem;margin:1.2rem 0 .3rem}
p{margin:.25rem 0}
a{color:#0030a0;text-decoration:underline}
#manche{font-size:1.3rem}
#etat{display:inline-block;background:#000;color:#fff;padding:.05rem .5rem}
#chrono{font:800 clamp(2.2rem,14vw,4.5rem)/1.1 ui-monospace,"DejaVu Sans Mono",monospace;color:#b00000;
font-variant-numeric:tabular-nums;margin:.2rem 0}
#meilleur{color:#6a3d00}
#liaison{background:#ffd000;padding:.2rem .4rem}
.defile{overflow-x:auto}
table{border-collapse:collapse;width:100%;font-variant-numeric:tabular-nums;font-size:clamp(.85rem,3.7vw,1.15rem)}
th,td{padding:.3rem .2rem;text-align:right;white-space:nowrap;border-bottom:2px solid #000}
th:nth-child(3),td:nth-child(3){text-align:left;white-space:normal;overflow-wrap:break-word;min-width:6.5em}
thead th{background:#000;color:#fff;white-space:normal;vertical-align:bottom}
tbody tr:nth-child(even){background:#e4e4e4}
td:first-child{font-weight:800}
#classement th:nth-child(5) span,#classement td:nth-child(5) span{display:block}
.meilleur{color:#6a3d00}
th .meilleur{color:#ffd060}
ol{padding-left:0;list-style:none;margin:.2rem 0}
li{padding:.2rem 0;border-bottom:1px solid #000}
nav{margin:1rem 0}
)";

// The live page's script. It reads the chronometer's starting point from the page, counts on by
// itself between messages, and renders each message of the event stream (or each answer of the
// polling that takes over while the stream fails) with textContent only.
const char* const SCRIPT = R"(
"use strict";
(function () {
  var chrono = document.getElementById("chrono");
  var base = Number(chrono.getAttribute("data-centiemes")) || 0;
  var marche = chrono.getAttribute("data-marche") === "1";
  var recu = Date.now();
  function deux(n) { return (n < 10 ? "0" : "") + n; }
  function texte_temps(c) {
    return deux(Math.floor(c / 360000)) + ":" + deux(Math.floor(c / 6000) % 60) + ":" +
      deux(Math.floor(c / 100) % 60) + "." + deux(c % 100);
  }
  setInterval(function () {
    if (marche)
      chrono.textContent = texte_temps(base + Math.max(0, Math.floor((Date.now() - recu) / 10)));
  }, 50);
  function texte(id, valeur) { document.getElementById(id).textContent = valeur; }
  function ligne(p) {
    var tr = document.createElement("tr");
    tr.setAttribute("data-dossard", String(p.dossard));
    [p.rang, p.dossard, p.penalite ? p.nom + "  " + p.penalite : p.nom, p.tours].forEach(function (v) {
      var td = document.createElement("td");
      td.textContent = String(v);
      tr.appendChild(td);
    });
    var temps = document.createElement("td");
    [[p.dernier_tour, ""], [p.meilleur_tour, "meilleur"]].forEach(function (t) {
      var span = document.createElement("span");
      span.textContent = t[0];
      span.className = t[1];
      temps.appendChild(span);
    });
    tr.appendChild(temps);
    return tr;
  }
  function ligne_du_dossard(corps, dossard) {
    return corps.querySelector('tr[data-dossard="' + Number(dossard) + '"]');
  }
  // A message of changes: the riders moved in the order they moved, the lines whose figures
  // changed replaced, the ranking cut to its length and renumbered by place.
  function appliquer(e) {
    var corps = document.getElementById("lignes");
    e.deplacements.forEach(function (d) {
      var tr = ligne_du_dossard(corps, d[0]);
      if (tr === null) {
        tr = document.createElement("tr");
        tr.setAttribute("data-dossard", String(d[0]));
      } else {
        corps.removeChild(tr);
      }
      corps.insertBefore(tr, corps.children[d[1] - 1] || null);
    });
    e.lignes.forEach(function (p) {
      var ancienne = ligne_du_dossard(corps, p.dossard);
      if (ancienne === null)
        corps.insertBefore(ligne(p), corps.children[p.rang - 1] || null);
      else
        corps.replaceChild(ligne(p), ancienne);
    });
    while (corps.children.length > e.nbre_lignes)
      corps.removeChild(corps.lastElementChild);
    for (var i = 0; i < corps.children.length; ++i) {
      var place = corps.children[i].firstElementChild;
      if (place !== null && place.textContent !== String(i + 1))
        place.textContent = String(i + 1);
    }
    return corps.children.length;
  }
  function afficher(e) {
    texte("course", e.course);
    texte("manche", e.manche);
    texte("etat", e.etat);
    document.getElementById("fin").hidden = !e.course_terminee;
    document.getElementById("en_course").hidden = e.course_terminee;
    document.title = e.course ? e.course + " — en direct" : "Résultats en direct";
    base = e.chrono_centiemes;
    marche = e.chrono_en_marche;
    recu = Date.now();
    chrono.textContent = e.chrono;
    texte("meilleur", e.meilleur_tour ? "Meilleur tour : " + e.meilleur_tour : "");
    var lignes;
    if (e.type === "changements") {
      lignes = appliquer(e);
    } else {
      var corps = document.createElement("tbody");
      corps.id = "lignes";
      e.classement.forEach(function (p) {
        corps.appendChild(ligne(p));
      });
      document.getElementById("lignes").replaceWith(corps);
      lignes = e.classement.length;
    }
    document.getElementById("vide").hidden = lignes > 0;
    var liste = document.createElement("ol");
    liste.id = "passages";
    e.derniers_passages.forEach(function (p) {
      var li = document.createElement("li");
      li.textContent = "N° " + p.dossard + (p.nom ? " " + p.nom : "") + " — " + p.temps;
      liste.appendChild(li);
    });
    document.getElementById("passages").replaceWith(liste);
  }
  var sondage = null;
  function sonder() {
    fetch("/api/classement", { cache: "no-store" })
      .then(function (r) { if (!r.ok) throw new Error(String(r.status)); return r.json(); })
      .then(function (e) { document.getElementById("liaison").hidden = true; afficher(e); })
      .catch(function () { document.getElementById("liaison").hidden = false; });
  }
  function sonder_sans_cesse() {
    if (sondage === null) {
      sondage = setInterval(sonder, 2000);
      sonder();
    }
  }
  if (window.EventSource) {
    var source = new EventSource("/evenements");
    source.onmessage = function (m) {
      if (sondage !== null) { clearInterval(sondage); sondage = null; }
      document.getElementById("liaison").hidden = true;
      afficher(JSON.parse(m.data));
    };
    source.onerror = sonder_sans_cesse;
  } else {
    sonder_sans_cesse();
  }
})();
)";

// Escapes <, >, & and the double quote, but not the single quote: a value put into an attribute
// must therefore stand between double quotes. Escape once only, since a second pass would show
// "&amp;" to the reader.
QString echapper(const QString& texte) {
    return texte.toHtmlEscaped();
}

// The two texts are treated differently: `titre` is plain text and is escaped here, while `corps`
// is inserted as it stands, so its caller must have escaped every race text in it.
QByteArray document(const QString& titre, const QString& corps, bool avec_script = false) {
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
                                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                                  "<title>")
        + echapper(titre) + QStringLiteral("</title>\n<style>") + QString::fromUtf8(STYLE)
        + QStringLiteral("</style>\n</head>\n<body>\n") + corps;
    // The script comes after the body because it looks up #chrono as soon as it runs. Nothing may
    // be added between the tags, not even a line end: the browser hashes exactly what stands there
    // and compares it with the hash in politique_securite().
    if (avec_script)
        html += QStringLiteral("<script>") + QString::fromUtf8(SCRIPT) + QStringLiteral("</script>\n");
    html += QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

// One table row, each value escaped but `balise` written as given, so it must be a plain tag name.
// {"1", "A&B"} with "td" gives <tr><td>1</td><td>A&amp;B</td></tr> and a line end. page_directe
// cuts and inserts at fixed positions in this text, so the bare <tr> at the front and the ending
// must stay as they are.
QString cellules(const char* balise, const QStringList& valeurs) {
    QString ligne = QStringLiteral("<tr>");
    // Both arguments go to a single arg() call, which replaces them in one pass: a name that
    // contains "%1" is shown as typed instead of being taken for a placeholder.
    for (const QString& valeur : valeurs)
        ligne += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(balise), echapper(valeur));
    return ligne + QStringLiteral("</tr>\n");
}

} // namespace

QByteArray politique_securite() {
    // Computed at the first call and kept, as SCRIPT is constant. The hash covers the raw literal,
    // including its first and last line ends, which document() reproduces byte for byte. 'self' is
    // what lets the script reach /evenements and /api/classement.
    static const QByteArray politique = "default-src 'self'; style-src 'unsafe-inline'; script-src 'sha256-"
        + QCryptographicHash::hash(QByteArray(SCRIPT), QCryptographicHash::Sha256).toBase64()
        + "'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
    return politique;
}

// Each element the script looks up by id must be written here even when it has nothing to show:
// the script uses the result of getElementById without testing it, and one missing id would stop
// the update halfway.
QByteArray page_directe(const VueDirecte& vue) {
    QString corps;
    corps += QStringLiteral("<h1 id=\"course\">") + echapper(vue.course) + QStringLiteral("</h1>\n");
    corps += QStringLiteral("<p id=\"manche\">") + echapper(vue.manche) + QStringLiteral("</p>\n");
    corps += QStringLiteral("<p><span id=\"etat\">") + echapper(vue.etat) + QStringLiteral("</span></p>\n");
    // #fin and #en_course are opposites: one is hidden exactly when the other shows. The script
    // flips both from course_terminee, so neither can be left out on the ground that it is hidden
    // now.
    corps += QStringLiteral("<p id=\"fin\"") + (vue.course_terminee ? QString() : QStringLiteral(" hidden"))
        + QStringLiteral(">La course est terminée. <a href=\"/resultats\">Voir les résultats de toutes les manches</a></p>\n");
    // Always hidden at first. The script shows it when a poll fails, and hides it again at the
    // next answer or stream message.
    corps += QStringLiteral("<p id=\"liaison\" hidden>Liaison perdue avec le chronométrage, nouvel essai…</p>\n");
    // The timing of the heat, none once the race is over.
    corps += QStringLiteral("<div id=\"en_course\"") + (vue.course_terminee ? QStringLiteral(" hidden") : QString())
        + QStringLiteral(">\n");
    // The script counts on from data-centiemes, in hundredths of a second, and only if data-marche
    // is exactly "1". For example 8345 reads 00:01:23.45: one minute, 83 % 60 = 23 seconds, 45
    // hundredths. The text inside is what a reader without the script sees.
    corps += QStringLiteral("<p id=\"chrono\" data-centiemes=\"%1\" data-marche=\"%2\">")
                 .arg(vue.chrono_centiemes)
                 .arg(vue.chrono_en_marche ? 1 : 0)
        + echapper(vue.chrono) + QStringLiteral("</p>\n");
    corps += QStringLiteral("<p id=\"meilleur\">")
        + (vue.meilleur_tour.isEmpty() ? QString() : echapper(QStringLiteral("Meilleur tour : ") + vue.meilleur_tour))
        + QStringLiteral("</p>\n");
    // The last lap and the best lap share a column, one above the other: a phone's width holds
    // the names that way.
    corps += QStringLiteral("<div class=\"defile\"><table id=\"classement\">\n<thead><tr><th>Pl.</th><th>N°</th>"
                            "<th>Pilote</th><th>Tours</th><th><span>Dernier tour</span><span class=\"meilleur\">"
                            "Meilleur tour</span></th></tr></thead>\n<tbody id=\"lignes\">\n");
    // The rows must come in ranking order: after a message of changes the script renumbers the
    // first cell of each row by its position, not by a rank it was sent.
    for (const LigneDirecte& ligne : vue.classement) {
        // The first four cells, in the same order and with the same two spaces before the penalty
        // as the script's ligne(). The fifth holds two spans, which cellules() would escape into
        // visible text, so the row is reopened below to add it by hand.
        QString texte = cellules("td", {QString::number(ligne.rang), QString::number(ligne.dossard),
                                        ligne.penalite.isEmpty() ? ligne.nom : ligne.nom + QStringLiteral("  ") + ligne.penalite,
                                        QString::number(ligne.tours)});
        // Six characters: the five of the closing tag and the line end. Position 3, used next, is
        // just after "<tr", so bib 12 gives <tr data-dossard="12">.
        texte.chop(6); // "</tr>\n"
        // The script finds a rider's line by his bib.
        texte.insert(3, QStringLiteral(" data-dossard=\"%1\"").arg(ligne.dossard));
        corps += texte + QStringLiteral("<td><span>") + echapper(ligne.dernier_tour)
            + QStringLiteral("</span><span class=\"meilleur\">") + echapper(ligne.meilleur_tour)
            + QStringLiteral("</span></td></tr>\n");
    }
    corps += QStringLiteral("</tbody>\n</table></div>\n");
    // Shown only while the ranking is empty; the script applies the same rule to the number of
    // rows after each message.
    corps += QStringLiteral("<p id=\"vide\"") + (vue.classement.isEmpty() ? QString() : QStringLiteral(" hidden"))
        + QStringLiteral(">Aucun pilote classé pour l’instant.</p>\n");
    corps += QStringLiteral("<h2>Derniers passages</h2>\n<ol id=\"passages\">\n");
    for (const PassageDirect& passage : vue.derniers_passages)
        corps += QStringLiteral("<li>")
            + echapper(QStringLiteral("N° ") + QString::number(passage.dossard)
                       + (passage.nom.isEmpty() ? QString() : QStringLiteral(" ") + passage.nom) + QStringLiteral(" — ")
                       + passage.temps)
            + QStringLiteral("</li>\n");
    // The </div> closes #en_course, opened before the chronometer: the ranking and the last
    // passages disappear with it once the race is over, while the link to the results stays.
    corps += QStringLiteral("</ol>\n</div>\n<nav><a href=\"/resultats\">Résultats des manches terminées</a></nav>\n");
    return document(vue.course.isEmpty() ? QStringLiteral("Résultats en direct") : vue.course + QStringLiteral(" — en direct"),
                    corps, true);
}

// Gives an empty string when there are no standings, so page_resultats can append the result
// without a test. Categories and their lines are written in the order received, with the ranks
// they carry; nothing is sorted here.
QString section_classement_journee(const ClassementJournee& journee) {
    if (journee.vide())
        return QString();
    QString section = QStringLiteral("<section id=\"journee\">\n<h2>Classement de la journée</h2>\n"
                                     "<p>Les totaux de points des manches courues, le moins de points en tête.</p>\n");
    for (const CategorieJournee& categorie : journee.categories) {
        section += QStringLiteral("<h3>") + echapper(categorie.categorie) + QStringLiteral("</h3>\n")
            + QStringLiteral("<div class=\"defile\"><table>\n<thead>")
            // Short headings, as the heats' tables have them: the table holds in a phone's width.
            + cellules("th", {QStringLiteral("Pl."), QStringLiteral("N°"), QStringLiteral("Pilote"),
                              QStringLiteral("Pts"), QStringLiteral("Manche")})
            + QStringLiteral("</thead>\n<tbody>\n");
        for (const LigneJournee& ligne : categorie.lignes)
            section += cellules("td", {QString::number(ligne.rang), QString::number(ligne.dossard), ligne.nom,
                                       QString::number(ligne.total), ligne.manche});
        section += QStringLiteral("</tbody>\n</table></div>\n");
    }
    return section + QStringLiteral("</section>\n");
}

namespace {

// A results file of this program as a phone shows it: place, bib, name (with the penalty), laps,
// time and points, under short headings, so that the table holds in a phone's width. A file with
// other headings is shown whole.
QList<QStringList> colonnes_du_telephone(const QList<QStringList>& lignes) {
    // The heat's points: "Points manche" beside the running total, or "Points" in the files of
    // earlier versions of the program, which had that one column.
    const qsizetype points_manche = lignes.isEmpty() ? -1 : lignes.first().indexOf(QStringLiteral("Points manche"));
    // The headings looked for, matched exactly. Their order is that of `titres` below, entry for
    // entry: adding or moving a column means changing both lists, and `nom` if the name moves.
    const QStringList gardees{QStringLiteral("Pos."),  QStringLiteral("Dossard"), QStringLiteral("Nom"),
                              QStringLiteral("Tours"), QStringLiteral("Temps"),
                              points_manche >= 0 ? QStringLiteral("Points manche") : QStringLiteral("Points")};
    static const QStringList titres{QStringLiteral("Pl."),   QStringLiteral("N°"),    QStringLiteral("Pilote"),
                                    QStringLiteral("Tours"), QStringLiteral("Temps"), QStringLiteral("Pts")};
    // Place of the name in a reduced row, not in the file. The style also left-aligns and wraps
    // the third column of every table, which is this one.
    constexpr qsizetype nom = 2;
    // Must come before the loop, which reads lignes.first().
    if (lignes.isEmpty())
        return lignes;
    QList<qsizetype> colonnes;
    for (const QString& entete : gardees) {
        const qsizetype colonne = lignes.first().indexOf(entete);
        // One missing heading is enough to give the file back untouched, its own heading line
        // included.
        if (colonne < 0)
            return lignes;
        colonnes << colonne;
    }
    // Optional, unlike the others: -1 when the file has no such column, and the names then stay as
    // they are.
    const qsizetype penalite = lignes.first().indexOf(QStringLiteral("Pénalité"));
    // The short headings take the place of the file's first line, so the lines are read from index
    // 1. With headings Pos., Dossard, Nom, Pénalité, Tours, Temps, Points, `colonnes` is 0, 1, 2,
    // 4, 5, 6 and `penalite` is 3.
    QList<QStringList> choisies{titres};
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        // value() gives an empty string past the end of a short line, so each row gets its six
        // cells and ligne[nom] exists.
        QStringList ligne;
        for (const qsizetype colonne : colonnes)
            ligne << lignes[i].value(colonne);
        if (const QString texte = lignes[i].value(penalite); penalite >= 0 && !texte.isEmpty())
            ligne[nom] += QStringLiteral("  ") + texte;
        choisies << ligne;
    }
    return choisies;
}

} // namespace

// `manches` must be in the same order as the list the server answers /resultats/<n>.csv from,
// because the links carry nothing but the index.
QByteArray page_resultats(const QString& course, const QList<MancheTerminee>& manches,
                          const ClassementJournee& journee) {
    QString corps = QStringLiteral("<h1>Résultats") + (course.isEmpty() ? QString() : QStringLiteral(" — ") + echapper(course))
        + QStringLiteral("</h1>\n<nav><a href=\"/\">Classement en direct</a></nav>\n");
    corps += section_classement_journee(journee);
    if (manches.isEmpty())
        corps += QStringLiteral("<p>Aucune manche terminée pour l’instant.</p>\n");
    // The heat that has just ended first: it is the one the public looks for.
    for (qsizetype n = manches.size() - 1; n >= 0; --n) {
        const MancheTerminee& manche = manches[n];
        corps += QStringLiteral("<section>\n<h2>") + echapper(manche.titre) + QStringLiteral("</h2>\n");
        // An unreadable file gets its reason instead of a table and a link. The section is closed
        // here because `continue` skips the closing at the end of the loop.
        if (!manche.erreur.isEmpty()) {
            corps += QStringLiteral("<p>") + echapper(manche.erreur) + QStringLiteral("</p>\n</section>\n");
            continue;
        }
        // A file with no lines has no headings to show, and first() would have nothing to read:
        // the table is left out but the link stays.
        if (const QList<QStringList> lignes = colonnes_du_telephone(manche.lignes); !lignes.isEmpty()) {
            corps += QStringLiteral("<div class=\"defile\"><table>\n<thead>") + cellules("th", lignes.first())
                + QStringLiteral("</thead>\n<tbody>\n");
            for (qsizetype i = 1; i < lignes.size(); ++i)
                corps += cellules("td", lignes[i]);
            corps += QStringLiteral("</tbody>\n</table></div>\n");
        }
        // n is the index in `manches`, not the place on the page: of three heats, the one shown
        // first links to /resultats/2.csv.
        corps += QStringLiteral("<p><a href=\"/resultats/%1.csv\" download>Fichier CSV</a></p>\n</section>\n").arg(n);
    }
    return document(course.isEmpty() ? QStringLiteral("Résultats") : QStringLiteral("Résultats — ") + course, corps);
}

// Both texts are plain and must not be escaped by the caller: the title is escaped here for the
// heading, and by document() for the <title>.
QByteArray page_message(const QString& titre, const QString& texte) {
    return document(titre, QStringLiteral("<h1>") + echapper(titre) + QStringLiteral("</h1>\n<p>") + echapper(texte)
                               + QStringLiteral("</p>\n<nav><a href=\"/\">Classement en direct</a></nav>\n"));
}

// Reads the line once, character by character, with one state: inside quotes or not. 1;"A;B
// ""C""";3 gives three fields: 1, then A;B "C", then 3. Spaces are kept. A quote left open takes
// the rest of the line, semicolons included, into the last field.
QStringList champs_csv(const QString& ligne) {
    QStringList champs;
    QString champ;
    bool entre_guillemets = false;
    for (qsizetype i = 0; i < ligne.size(); ++i) {
        const QChar c = ligne[i];
        // Inside quotes a semicolon is ordinary text. A quote needs a look at the next character:
        // if that is a quote too, one is kept and ++i steps over the pair, otherwise the quoted
        // part ends. The size test covers a quote that ends the line.
        if (entre_guillemets) {
            if (c != u'"')
                champ += c;
            else if (i + 1 < ligne.size() && ligne[i + 1] == u'"')
                champ += ligne[++i];
            else
                entre_guillemets = false;
        } else if (c == u'"') {
            // Quotes open anywhere, not just at the start of a field: ab"c;d"e is the single field
            // abc;de.
            entre_guillemets = true;
        } else if (c == u';') {
            champs << champ;
            champ.clear();
        } else {
            champ += c;
        }
    }
    // The last field has no semicolon after it, so it is added here, even when empty: "a;" gives
    // two fields, and an empty line gives one empty field.
    champs << champ;
    return champs;
}
