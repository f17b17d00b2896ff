#pragma once

#include "fichiers_durables.h"
#include "pilotes.h"

#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>

// The passage history file of a heat: a header line with the start time of day, then one
// "bib;time" line per passage of the log, every line on disk as soon as it is written, so
// that an interrupted heat can be resumed with all its passages.
//
// A passage of the transponder decoder carries a third field, "D" and the decoder's passing
// number ("1234;4567890;D1523", "D" alone for a protocol without numbers). Readers that know
// only two fields ignore it; a resume reads it back.

// A passage's line, and the source mark of a third field read back into `passage` (a field
// that is no mark leaves it typed).
QString ligne_passage(const Passage& passage);
void lire_marque_source(const QString& champ, Passage& passage);

// A text made into a file name: every character that would put the file in another folder or
// that a file name cannot hold ('/', '\\', ':', '*', '?', '"', '<', '>', '|' and control
// characters) becomes '_'.
QString nom_sans_separateur(const QString& texte);

// Why Windows could not hold `nom` as a file name as it stands, in French ("« … » ne peut pas
// nommer un fichier sous Windows : " and the reason); empty when it can. Windows refuses the characters < > : " / \ | ? * and the control
// characters, drops a final dot or space (the file would be written under another name), and
// keeps CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 for its devices, with or without an
// extension. A race prepared on one system may be run on the other: these names are refused
// on every system wherever the program makes a file name from a name the organiser chose.
QString defaut_nom_windows(const QString& nom);

// File name of a heat's history: "Historique " + the heat name made into a file name
// (nom_sans_separateur). The same name is used for writing and for reading, and it never
// leaves the working directory.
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

    // Appends the journal's last passage ("bib;time", both in decimal) and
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

    // The penalty lines of the heat (lignes_penalites of every penalised rider), written after
    // the passages by every whole rewrite from now on. Nothing is written by this call.
    void regler_penalites(const QStringList& lignes) { lignes_penalites_ = lignes; }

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
    QStringList lignes_penalites_;
    bool en_retard_ = false;
};

// The fallback copy of a heat's history on the machine's own disk: `dossier_donnees` (the
// user's application data folder, ending with its separator) + "Secours/", a folder of the
// race's own (the working folder's name and a key of its full path, so that two races never
// share it), then the history's own file name. The same path for writing and for a resume.
QString chemin_historique_secours(const QString& dossier_donnees, const QString& repertoire_travail,
                                  const QString& nom_manche);

// The history of the running heat kept on some disk whatever happens to the working folder.
//
// Every passage goes to the history file of the working folder (HistoriqueManche). While that
// folder refuses it (a USB stick pulled or failing, a full disk), the log goes to a fallback
// copy of the same format on the machine's own disk, written and synced like the history
// itself, and every later write tries the working folder again: the first one that succeeds
// rewrites its history whole from the log (one atomic rewrite) and the fault is over. No call
// throws for a refused write: the fault is the object's state, for the window to show. Once the
// working folder holds the whole log again, the fallback copy is removed: a copy on disk is
// always at least as recent as the working folder's history.
class HistoriqueAvecSecours {
public:
    HistoriqueAvecSecours();
    // `ecriture` writes the lines of the working folder's history (tests make it fail).
    explicit HistoriqueAvecSecours(HistoriqueManche::Ecriture ecriture);

    // A heat started: creates the working folder's history with its header. Throws
    // ErreurFichier when it cannot be created: a heat never starts without its history file.
    // A fallback copy left by an earlier run of the same heat is removed.
    void creer(const QString& chemin, const QString& chemin_secours, const QDateTime& heure_depart);
    // A resumed heat: names both files; the next reecrire writes the log to them.
    void reprendre(const QString& chemin, const QString& chemin_secours, const QDateTime& heure_depart);

    // The log's last passage appended (see HistoriqueManche::ajouter_passage).
    void ajouter_passage(const JournalPassages& journal);
    // The log changed otherwise (a correction, a resume): the history rewritten whole.
    void reecrire(const QDateTime& heure_depart, const JournalPassages& journal);
    // Tries the working folder again when it is behind; nothing otherwise.
    void rattraper(const JournalPassages& journal);
    // The penalty lines that every whole rewrite of both files writes after the passages.
    void regler_penalites(const QStringList& lignes) {
        principal_.regler_penalites(lignes);
        secours_.regler_penalites(lignes);
    }

    // The heat is over: the history closed and the fallback copy, which nothing needs any
    // more, removed (when the working folder holds the whole log; otherwise it is kept).
    void terminer(const JournalPassages& journal);
    // Closes both files without removing anything (a false start).
    void fermer();

    // Whether the working folder's history is behind the log, and why (the last refusal).
    bool en_retard() const { return principal_.en_retard(); }
    QString erreur() const { return erreur_; }
    // Whether the log since the fault is in the fallback copy, and why not (its refusal).
    bool secours_a_jour() const { return secours_a_jour_; }
    QString erreur_secours() const { return erreur_secours_; }
    QString chemin() const { return principal_.chemin(); }
    QString chemin_secours() const { return chemin_secours_; }
    bool ouvert() const { return principal_.ouvert(); }

private:
    // After a write of the working folder: the fault state updated, and the log written to the
    // fallback copy when the working folder refused it.
    void apres_ecriture(const JournalPassages& journal, bool ajout);
    // The fallback copy of the heat that starts or resumes, no fault yet.
    void nommer_secours(const QString& chemin_secours, const QDateTime& heure_depart);
    void fermer_secours();
    // The fallback copy closed and removed from the disk, with its race's folder once empty.
    void retirer_secours();

    HistoriqueManche principal_;
    HistoriqueManche secours_;
    QString chemin_secours_;
    QDateTime heure_depart_;
    QString erreur_;
    QString erreur_secours_;
    // The fallback copy holds the whole log (appending to it is enough).
    bool secours_a_jour_ = false;
    // A fallback copy of this heat stands on the disk (to be removed once the working folder
    // holds the whole log).
    bool secours_sur_disque_ = false;
};
