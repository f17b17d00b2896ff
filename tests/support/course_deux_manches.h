/*
 * Lays out a race on disk before each test body runs: the constructor writes the entrants,
 * planning and configuration files into a temporary folder that is removed with the fixture. A
 * test then passes its own session to charger and examines the files in that folder through lire
 * or octets.
 */
#pragma once

#include "noyau/fichiers_durables.h"
#include "noyau/planning.h"
#include "noyau/session_course.h"
#include "support/fichiers_test.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

// A race of two heats over one entrants file of three riders: 12, 7 and 21.
struct CourseDeDeuxManches : ::testing::Test {
    QTemporaryDir dossier;
    QTemporaryDir donnees;
    const QDateTime depart{QDate(2026, 6, 14), QTime(14, 0, 0)};

    CourseDeDeuxManches() {
        ecrire(QStringLiteral("Engagés"), {QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
                                          QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0"),
                                          QStringLiteral("21;Quad;Senior;M;Cédric Noël;450 cm3;0")});
        // Both heats point at the same file, so a test that rewrites Engagés changes the entrants
        // of both.
        ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés"), QStringLiteral("Manche 2;Engagés")});
        ecrire(QStringLiteral("course.cfg"),
               {QStringLiteral("Trophée"), rep() + QStringLiteral("Engagés"), rep(), QStringLiteral("Sprint")});
    }
    // Ends with a slash because callers append the bare file name to it.
    QString rep() const { return dossier.path() + QLatin1Char('/'); }
    QString cfg() const { return rep() + QStringLiteral("course.cfg"); }
    void ecrire(const QString& nom, const QStringList& lignes) const { reecrire_fichier(rep() + nom, lignes); }
    QStringList lire(const QString& nom) const { return lire_lignes(rep() + nom); }
    QByteArray octets(const QString& nom) const { return octets_du_fichier(rep() + nom); }

    // The race chosen and loaded, its first heat ready.
    void charger(SessionCourse& session) const {
        session.choisir_course(cfg());
        session.valider_course();
    }
};
