#pragma once

#include "decodeur/reglages_decodeur.h"
#include "noyau/sources_passages.h"
#include "noyau/transpondeurs.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FichierAjout;
class QTcpSocket;
class QTimer;
class SessionCourse;

// The transponder decoder at the line, a second source of passages of the session beside the
// keyboard. It connects to the decoder (TCP), reads its passings in the protocol chosen, finds
// each transponder's bib in the race's Transpondeurs.txt, places the decoder's time in race
// time (RecalageDecodeur) and gives the session the passings of the heat's riders while it is
// timed (SessionCourse::enregistrer_passage_decodeur). The other passings (before the start,
// after "Arrivée", a transponder of nobody, a rider not in the heat) are not counted: they go to
// a log of their own in the race's working folder.
//
// Nothing of it ever asks the operator anything: a link lost is a fault it describes (defaut(),
// for the banner) while it connects again by itself; with the binary protocol it then asks the
// decoder for the passings it missed, and a passing received twice (a resend) counts once.
class SourceDecodeur : public QObject {
    Q_OBJECT

public:
    enum class Etat { Eteint, Connexion, Connecte, Perdu };

    // `maintenant_ms`: this computer's clock, milliseconds since the epoch (the clock the race
    // time is read on).
    SourceDecodeur(SessionCourse& session, std::function<qint64()> maintenant_ms, QObject* parent = nullptr);
    ~SourceDecodeur() override;

    // The decoder to use (off: the link is closed). A change of address, port or protocol
    // connects again.
    void regler(const ReglagesDecodeur& reglages);
    const ReglagesDecodeur& reglages() const { return reglages_; }
    // Which transponder is which rider.
    void regler_transpondeurs(const TableTranspondeurs& transpondeurs);
    const TableTranspondeurs& transpondeurs() const { return transpondeurs_; }
    // The transponders of the race chosen read again from its working folder (none when it has
    // no Transpondeurs.txt). Returns what kept the file from being read, or an empty text.
    QString lire_transpondeurs_de_la_course();

    // How long it waits before connecting again, and how long a decoder of the binary protocol
    // may stay silent before its link is taken as lost (it is asked for its time every third of
    // that). Seconds at the line; shorter in the tests.
    void regler_delais(int reconnexion_ms, int silence_ms);

    Etat etat() const { return etat_; }
    // The decoder told its time since the link came up (binary protocol): its passings can be
    // placed in race time from the start.
    bool heure_recue() const { return heure_recue_; }
    // The fault to tell the operator (the link, the race's transponders that cannot be read),
    // or an empty text when it works (or is off).
    QString defaut() const;
    // The state in a few words, for the decoder window.
    QString texte_etat() const;

    // What came from the decoder since the program started.
    int passages_recus() const { return recus_; }
    int passages_comptes() const { return comptes_; }
    int passages_confirmes() const { return confirmes_; }
    int doublons() const { return doublons_; }
    int illisibles() const;
    // The passings not counted, one line each ("heat;transponder;decoder time;reason"), as the
    // log of its own holds them.
    const QStringList& non_comptes() const { return non_comptes_; }

    // A try of `reglages` on a connection of its own, for `duree_ms`: then `resultat` gets what
    // it received, in words. The link in use is not touched.
    void essayer(const ReglagesDecodeur& reglages, std::function<void(const QString&)> resultat, int duree_ms = 3000);

    // The file of the passings not counted, in the race's working folder.
    static QString nom_fichier_non_comptes();

    // What a burst of passings (a resend of a whole heat) takes of each turn of the event loop:
    // this many records, or this long, at most; the rest waits for the next turns, so that the
    // window keeps painting and the bibs typed meanwhile get into the log.
    static constexpr int ENREGISTREMENTS_PAR_TOUR = 50;
    static constexpr int DUREE_PAR_TOUR_MS = 8;

signals:
    // etat(), defaut() or the counters changed.
    void etat_change();

private:
    struct Lecteurs;

    void connecter();
    void deconnecter();
    void connexion_etablie();
    void connexion_perdue(const QString& raison);
    void lire();
    void traiter(bool tout);
    void demander_heure();
    void demander_renvoi();
    // A passing already taken (received again after a resend); notes it otherwise.
    bool deja_recu(quint32 transpondeur, qint64 heure_us, std::optional<quint32> numero);
    void recevoir(quint32 transpondeur, qint64 heure_us, std::optional<quint32> numero);
    void ne_pas_compter(quint32 transpondeur, qint64 heure_us, const QString& raison);
    void suivre_phase();
    // The decoder's clock placed on the heat on the track, once per start (a start, a heat
    // taken up again, a link turned on during a heat); true when it was placed now.
    bool caler_sur_la_manche();
    void relire_numeros();
    void changer_etat(Etat etat, const QString& defaut);

    SessionCourse& session_;
    std::function<qint64()> maintenant_ms_;
    ReglagesDecodeur reglages_;
    TableTranspondeurs transpondeurs_;
    RecalageDecodeur recalage_;
    QDateTime depart_cale_;

    QTcpSocket* socket_ = nullptr;
    std::unique_ptr<Lecteurs> lecteurs_;
    // What the readers of earlier connections could not read.
    int illisibles_avant_ = 0;
    QTimer* reconnexion_ = nullptr;
    QTimer* veille_ = nullptr;
    QTimer* confirmation_ = nullptr;
    // The records received and not handled yet are handled at the next turn of the loop.
    QTimer* suite_ = nullptr;
    // The link worked since the decoder was set (its fault is then a link lost).
    bool deja_connecte_ = false;
    bool heure_recue_ = false;
    // Since the decoder last said anything (real time, whatever the race's clock does).
    QElapsedTimer depuis_reception_;
    // When the last bytes came, on this computer's clock (the arrival of the decoder's time
    // records among them).
    qint64 recu_ms_ = 0;
    int delai_reconnexion_ms_ = 2000;
    int silence_ms_ = 15000;

    Etat etat_ = Etat::Eteint;
    QString defaut_;
    QString defaut_transpondeurs_;
    // Passing numbers already taken (binary protocol), with what they were (a number read
    // back from the history: transponder 0 and the rider's bib), and the highest; the passings
    // of a protocol without numbers by transponder and time.
    struct NumeroVu {
        quint32 transpondeur = 0;
        qint64 heure_us = 0;
        qint32 dossard = 0;
    };
    QHash<quint32, NumeroVu> numeros_;
    quint32 dernier_numero_ = 0;
    QSet<QPair<quint32, qint64>> sans_numero_;

    int recus_ = 0;
    int comptes_ = 0;
    int confirmes_ = 0;
    int doublons_ = 0;
    QStringList non_comptes_;
    std::unique_ptr<FichierAjout> fichier_non_comptes_;
};
