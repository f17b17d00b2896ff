#pragma once

#include "configuration_course.h"
#include "pilotes.h"

#include <QMap>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// The resume of an interrupted heat: everything it restores is on disk. The planning file
// still starts with the interrupted heat (or with the computation line in front of it), and the
// heat's history file holds its start time and its passages.

// A history file read back.
struct HistoriqueLu {
    // The start's time of day, to the second (the header line).
    QTime heure_depart;
    // The passages, bib and time read as integers ("007" in the file is bib 7).
    JournalPassages passages;
    // The penalties given in the heat, by bib, as its penalty lines leave them.
    QMap<qint32, Penalites> penalites;
    // A last line without its line end: a passage whose write was cut when the program
    // stopped. It is not restored; its text is kept here so that the operator can be told.
    std::optional<QString> ligne_coupee;
};

// Reads a heat's history file. Lines end with CR LF, LF or CR. Throws ErreurFichier
// ("Fichier introuvable" when it does not exist) and, for a file that breaks the format,
// ErreurFormat naming the file, the line and the fault: a header that is not a time
// ("'%s' n'est pas une heure correcte"), a passage line of fewer than two fields, a bib or a
// time that is not an integer, a character that a race file cannot hold. A last passage line
// without its line end is not an error, whatever it holds (see ligne_coupee); fields after the
// second are ignored.
HistoriqueLu lire_historique(const QString& chemin);

// The start of a resumed heat, whose history header holds only a time of day: the latest
// moment with that time of day that is not after `maintenant` (a heat started at 23:30 and
// resumed at 00:15 started the day before).
QDateTime heure_depart_reprise(const QTime& heure, const QDateTime& maintenant);

// What a resume reads, all of it checked before the window or any file is changed.
struct LectureReprise {
    ConfigurationCourse configuration;
    // The planning lines still to run, the interrupted heat's line (or the computation line in
    // front of it) first. Empty when no heat is left.
    QStringList planning;
    // The heat resumed: the first heat line of the planning (empty when none).
    QString nom_manche;
    // Its history, absent when the heat's history file does not exist (the program stopped
    // between two heats: the heat was never started).
    std::optional<HistoriqueLu> historique;
    // The fallback copy of the history that was read in place of the working folder's file
    // (empty when that file was read), how many passages more it holds, and whether its
    // penalties differ from the file's.
    QString historique_secours;
    int passages_de_plus = 0;
    bool autres_penalites = false;
};

// What the history files of a heat already on disk hold, before a start that would replace
// them: the passages and penalties of a heat cut by a crash, or a file that cannot be read.
struct HistoriqueEnPlace {
    // The files that hold something: the working folder's history, then the fallback copy.
    QStringList fichiers;
    // The most passages of the files read, and whether one of them gives penalties.
    int passages = 0;
    bool penalites = false;
    // Why a file could not be read (such a file is kept all the same: it may hold passages).
    QString illisible;
};

// The history of heat `nom_manche` in `repertoire_travail` and its fallback copy in the data
// folder `dossier_donnees` (empty: none). Absent when neither file holds a passage, a penalty
// or a line that cannot be read: a header alone (a false start) or no file at all.
std::optional<HistoriqueEnPlace> historique_en_place(const QString& repertoire_travail, const QString& nom_manche,
                                                     const QString& dossier_donnees);

// The heats of the planning lines `lignes` (heat lines; computation lines are skipped) whose
// history in `repertoire_travail` already holds passages: a race already under way.
QStringList manches_commencees(const QString& repertoire_travail, const QStringList& lignes);

// What the operator is told of such a heat: "La manche « Manche A » a été interrompue avec
// 6 passages : « Reprise Course » la reprend." (or why its history cannot be read).
QString avis_manche_interrompue(const QString& nom_manche, const HistoriqueEnPlace& en_place);

// The name under which the file `chemin` is set aside at `instant`, in its own folder: its name
// followed by " (mis de côté le 2026-06-14 à 14h05m12)", and " 2", " 3"… when that name is taken.
QString chemin_mis_de_cote(const QString& chemin, const QDateTime& instant);
// Every file of `fichiers` renamed to chemin_mis_de_cote(): nothing is deleted. Returns the
// new paths, in order. Throws ErreurFichier naming the file that cannot be renamed (the files
// before it are moved already, the ones after it are left in place).
QStringList mettre_de_cote(const QStringList& fichiers, const QDateTime& instant);

// Reads the race configuration file, the planning file and the history file of the heat it
// starts with. Throws the errors of the three readers; nothing is written.
//
// With the application data folder `dossier_donnees`, the heat's fallback copy (see
// chemin_historique_secours) is read too, and taken in place of the working folder's history
// when it begins with that file's header and passages and holds more passages or other
// penalties (the working folder refused the last writes), or when the working folder has no
// history at all. A copy that
// cannot be read, or that differs otherwise, is left aside: the working folder's file is the
// reference.
LectureReprise lire_reprise(const QString& chemin_configuration, const QString& dossier_donnees = QString());
