#pragma once

// The HTML pages of the live-results server, made in one place. Every text that comes from the
// race (names, titles, file contents) goes through toHtmlEscaped; the pages load nothing from
// elsewhere (their style and their one script are inline) and are UTF-8.

#include "noyau/classement_journee.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct VueDirecte;

// The Content-Security-Policy of every answer: nothing but this server, inline style, and of
// scripts only the live page's own (named by its hash, so that no other inline script runs).
QByteArray politique_securite();

// The live page: the view rendered as it is now (readable without a script), and the script that
// keeps it up to date from the event stream (/evenements), polling /api/classement when the
// stream fails. The script fills the page with textContent only.
QByteArray page_directe(const VueDirecte& vue);

// A finished heat on the results page: its title, its results file's lines cut into fields
// (the first line is the headings), or why the file could not be read.
struct MancheTerminee {
    QString titre;
    QList<QStringList> lignes;
    QString erreur;
};

// The results page: the day's standings by category (a section of its own, none before a heat
// has ended), then every finished heat of the race `course`, the most recent first, the heat of
// index n with a link to /resultats/<n>.csv; of a results file written by the program, the
// columns a phone's width holds (place, bib, name, laps, time, the heat's points). One
// <section> per heat.
QByteArray page_resultats(const QString& course, const QList<MancheTerminee>& manches,
                          const ClassementJournee& journee = {});
// The section "Classement de la journée" of the results page (empty without standings).
QString section_classement_journee(const ClassementJournee& journee);

// A page that only says something (an error page: "Page introuvable", …).
QByteArray page_message(const QString& titre, const QString& texte);

// The fields of one line of a results file: separated by semicolons, a field between double
// quotes losing them (two double quotes inside standing for one).
QStringList champs_csv(const QString& ligne);
