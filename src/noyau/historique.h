#pragma once

#include "pilotes.h"
#include "texte.h"

#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>

// The passage history file of a heat: a header line with the start time of day, then one
// "bib;time" line per passage of the log, every line on disk as soon as it is written, so
// that an interrupted heat can be resumed with all its passages.

// File name of a heat's history: "Historique " + the heat name, where every character that
// would put the file in another folder or that a file name cannot hold ('/', '\\', ':', '*',
// '?', '"', '<', '>', '|' and control characters) becomes '_'. The same name is used for
// writing and for reading, and it never leaves the working directory.
QString nom_fichier_historique(const QString& nom_manche);
// The history file's path: the working directory (which ends with its separator) + name.
QString chemin_fichier_historique(const QString& repertoire_travail, const QString& nom_manche);

// The header line: the start's time of day as HH:mm:ss (24-hour, two digits each, the
// hundredths dropped).
QString texte_heure_depart(const QDateTime& heure_depart);
// Reads a header line back. Throws ErreurHeure ("'%s' n'est pas une heure correcte").
QTime lire_heure_depart(const QString& texte);

// The open history file of the running heat.
//
// A passage line that cannot be written is reported (ErreurFichier, or whatever the write
// threw) and the file is remembered as behind the log: the passage itself stays in memory.
// The next ajouter_passage, or rattraper, then rewrites the whole file atomically from the
// log (header + every passage) and reopens it for appending, so the file catches up as soon
// as the disk allows, without ever holding a torn or duplicated line.
class HistoriqueManche {
public:
    // How one line reaches the file; tests replace it to make a write fail.
    using Ecriture = std::function<void(FichierAjout& fichier, const QString& ligne)>;

    HistoriqueManche();
    explicit HistoriqueManche(Ecriture ecriture);
    HistoriqueManche(const HistoriqueManche&) = delete;
    HistoriqueManche& operator=(const HistoriqueManche&) = delete;

    // Creates the file at `chemin` (replacing any file of that name) with its header, on
    // disk, and keeps it open. Throws ErreurFichier; the file is then behind (an empty log
    // catches it up to the header alone).
    void creer(const QString& chemin, const QDateTime& heure_depart);

    // Appends the journal's last passage ("bib;time", the two texts as they stand) and
    // syncs it; when the file is behind, rewrites it whole from the journal instead (the
    // journal already holds the new passage). Throws ErreurFichier: the file is then behind.
    void ajouter_passage(const JournalPassages& journal);

    // When the file is behind, rewrites it whole from the journal and reopens it for
    // appending; does nothing otherwise. Throws ErreurFichier: the file stays behind.
    void rattraper(const JournalPassages& journal);

    // Rewrites the whole file from the start time and the journal (atomic: the old content
    // stays intact until the new one is complete and synced), then reopens it for
    // appending. The first form keeps the current file; the second names it (a resumed
    // heat). Throws ErreurFichier: the file is then behind.
    void reecrire(const QDateTime& heure_depart, const JournalPassages& journal);
    void reecrire(const QString& chemin, const QDateTime& heure_depart, const JournalPassages& journal);

    // Names the file of a resumed heat and its start time without writing anything: the file
    // is behind until the next reecrire or rattraper rewrites it from the log.
    void reprendre(const QString& chemin, const QDateTime& heure_depart);

    // Closes the file; the object then names no file until the next creer or reecrire.
    // Lines written so far are already on disk; a file behind stays behind on disk (call
    // rattraper first to bring it up to date).
    void fermer();

    bool ouvert() const;
    bool en_retard() const { return en_retard_; }
    QString chemin() const { return chemin_; }

private:
    void verifier_fichier_nomme() const;

    Ecriture ecriture_;
    FichierAjout fichier_;
    QString chemin_;
    QString entete_;
    bool en_retard_ = false;
};
