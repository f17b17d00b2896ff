#include "decodeur/source_decodeur.h"

#include "decodeur/protocole_texte.h"
#include "decodeur/trame_decodeur.h"
#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "noyau/session_course.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <limits>

// What the decoder says, read in the protocol in use, made anew for each connection: what a
// cut link left half read is not joined to what the next connection sends. The link and the
// try of the decoder window read through it alike.
struct SourceDecodeur::Lecteurs {
    // One whole record or line: a passing (its number in the binary protocol), the decoder's
    // time, or neither (a record of another kind, skipped).
    struct Lu {
        std::optional<PassageDecodeur> passage;
        std::optional<qint64> heure;
    };

    explicit Lecteurs(ReglagesDecodeur::Protocole p) : protocole(p) {}

    void ajouter(QByteArrayView octets) {
        if (protocole == ReglagesDecodeur::Protocole::Binaire)
            trames.ajouter(octets);
        else
            lignes.ajouter(octets);
    }
    // The next thing said in full, or none while nothing whole is left.
    std::optional<Lu> suivant() {
        if (protocole == ReglagesDecodeur::Protocole::Binaire) {
            const std::optional<EnregistrementDecodeur> enregistrement = trames.suivant();
            if (!enregistrement)
                return std::nullopt;
            return Lu{lire_passage(*enregistrement), lire_heure_decodeur(*enregistrement)};
        }
        const std::optional<PassageTexte> ligne = lignes.suivant();
        if (!ligne)
            return std::nullopt;
        PassageDecodeur passage;
        passage.transpondeur = ligne->transpondeur;
        passage.heure_us = ligne->heure_us;
        return Lu{passage, std::nullopt};
    }
    int illisibles() const { return trames.trames_corrompues() + lignes.lignes_illisibles(); }

    ReglagesDecodeur::Protocole protocole;
    LecteurTrames trames;
    LecteurLignesDecodeur lignes;
};

namespace {


QString adresse_de(const ReglagesDecodeur& reglages) {
    return QStringLiteral("%1:%2").arg(reglages.adresse).arg(reglages.port);
}

} // namespace

SourceDecodeur::SourceDecodeur(SessionCourse& session, std::function<qint64()> maintenant_ms, QObject* parent)
    : QObject(parent), session_(session), maintenant_ms_(std::move(maintenant_ms)),
      lecteurs_(std::make_unique<Lecteurs>(ReglagesDecodeur::Protocole::Binaire)) {
    reconnexion_ = new QTimer(this);
    reconnexion_->setSingleShot(true);
    connect(reconnexion_, &QTimer::timeout, this, &SourceDecodeur::connecter);
    suite_ = new QTimer(this);
    suite_->setSingleShot(true);
    connect(suite_, &QTimer::timeout, this, [this]() { traiter(false); });
    confirmation_ = new QTimer(this);
    confirmation_->setSingleShot(true);
    connect(confirmation_, &QTimer::timeout, this, [this]() {
        if (socket_ && socket_->state() == QAbstractSocket::ConnectedState && etat_ != Etat::Connecte)
            changer_etat(Etat::Connecte, QString());
    });
    // The binary protocol's decoders answer a time request at once: asked regularly, a decoder
    // that says nothing any more has lost its link, even when the cable was pulled and the
    // system has not noticed yet.
    veille_ = new QTimer(this);
    connect(veille_, &QTimer::timeout, this, [this]() {
        if (etat_ != Etat::Connecte)
            return;
        if (depuis_reception_.elapsed() > silence_ms_)
            connexion_perdue(QStringLiteral("le décodeur ne répond plus"));
        else
            demander_heure();
    });
    connect(&session_, &SessionCourse::phase_changee, this, &SourceDecodeur::suivre_phase);
    connect(&session_, &SessionCourse::journal_recharge, this, &SourceDecodeur::relire_numeros);
    // The transponders are the race's: read again at each heat loaded (a race launched or
    // resumed, a file put right between two heats).
    connect(&session_, &SessionCourse::manche_chargee, this, [this]() { lire_transpondeurs_de_la_course(); });
}

SourceDecodeur::~SourceDecodeur() {
    // Closing the link now is no fault to tell: the views may be gone already.
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

void SourceDecodeur::regler(const ReglagesDecodeur& reglages) {
    const bool meme_liaison = reglages == reglages_;
    reglages_ = reglages;
    if (meme_liaison && (etat_ != Etat::Eteint || !reglages_.actif))
        return;
    deconnecter();
    if (reglages_.actif && !reglages_.adresse.isEmpty())
        connecter();
    else
        changer_etat(Etat::Eteint, QString());
}

void SourceDecodeur::regler_transpondeurs(const TableTranspondeurs& transpondeurs) {
    transpondeurs_ = transpondeurs;
    emit etat_change();
}

QString SourceDecodeur::lire_transpondeurs_de_la_course() {
    defaut_transpondeurs_.clear();
    const QString repertoire = session_.etat().repertoire_travail;
    if (repertoire.isEmpty()) {
        regler_transpondeurs(TableTranspondeurs());
        return QString();
    }
    const QString chemin = chemin_transpondeurs(repertoire);
    if (!QFileInfo::exists(chemin)) {
        regler_transpondeurs(TableTranspondeurs());
        return QString();
    }
    try {
        regler_transpondeurs(lire_transpondeurs(chemin));
        return QString();
    } catch (const ErreurTrelvane& e) {
        // Without its transponders the decoder counts nobody: said at the line, not only in the
        // decoder window.
        defaut_transpondeurs_ = QStringLiteral("Décodeur : les transpondeurs de la course ne sont pas lus, ses "
                                               "passages ne comptent pas. %1 Corrigez-les dans « Configuration » > "
                                               "« Décodeur… » et saisissez les dossards au clavier en attendant.")
                                    .arg(e.message());
        regler_transpondeurs(TableTranspondeurs());
        return e.message();
    }
}

QString SourceDecodeur::defaut() const {
    if (!reglages_.actif)
        return defaut_;
    QStringList defauts;
    for (const QString& d : {defaut_, defaut_transpondeurs_})
        if (!d.isEmpty())
            defauts << d;
    return defauts.join(QLatin1Char('\n'));
}

void SourceDecodeur::regler_delais(int reconnexion_ms, int silence_ms) {
    delai_reconnexion_ms_ = reconnexion_ms;
    silence_ms_ = silence_ms;
}

int SourceDecodeur::illisibles() const {
    return illisibles_avant_ + lecteurs_->illisibles();
}

QString SourceDecodeur::nom_fichier_non_comptes() {
    return QStringLiteral("Passages non comptés du décodeur.txt");
}

QString SourceDecodeur::texte_etat() const {
    switch (etat_) {
    case Etat::Eteint: return QStringLiteral("Décodeur non utilisé.");
    case Etat::Connexion: return QStringLiteral("Connexion au décodeur %1…").arg(adresse_de(reglages_));
    case Etat::Connecte:
        return QStringLiteral("Décodeur %1 connecté%2.\nPassages : %3 reçus, %4 comptés, %5 confirmés au clavier, "
                              "%6 non comptés, %7 en double, %8 illisibles.")
            .arg(adresse_de(reglages_),
                 reglages_.protocole == ReglagesDecodeur::Protocole::Binaire && heure_recue_
                     ? QStringLiteral(", à l'heure")
                     : QString())
            .arg(recus_)
            .arg(comptes_)
            .arg(confirmes_)
            .arg(non_comptes_.size())
            .arg(doublons_)
            .arg(illisibles());
    case Etat::Perdu: return defaut_;
    }
    return QString();
}

// ---------------------------------------------------------------------------------------
// The link

void SourceDecodeur::connecter() {
    reconnexion_->stop();
    if (!reglages_.actif || reglages_.adresse.isEmpty())
        return;
    if (socket_) {
        socket_->abort();
        socket_->deleteLater();
    }
    // What a connection left half read is dropped, once what it received whole is handled; the
    // counts of what could not be read stay.
    traiter(true);
    illisibles_avant_ = illisibles();
    lecteurs_ = std::make_unique<Lecteurs>(reglages_.protocole);
    socket_ = new QTcpSocket(this);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    connect(socket_, &QTcpSocket::connected, this, &SourceDecodeur::connexion_etablie);
    connect(socket_, &QTcpSocket::readyRead, this, &SourceDecodeur::lire);
    QTcpSocket* socket = socket_;
    connect(socket_, &QTcpSocket::errorOccurred, this, [this, socket]() {
        if (socket == socket_)
            connexion_perdue(socket->errorString());
    });
    connect(socket_, &QTcpSocket::disconnected, this, [this, socket]() {
        if (socket == socket_)
            connexion_perdue(QStringLiteral("le décodeur a fermé la liaison"));
    });
    if (etat_ != Etat::Perdu)
        changer_etat(Etat::Connexion, QString());
    socket_->connectToHost(reglages_.adresse, reglages_.port);
}

void SourceDecodeur::deconnecter() {
    heure_recue_ = false;
    reconnexion_->stop();
    confirmation_->stop();
    veille_->stop();
    if (socket_) {
        QTcpSocket* socket = socket_;
        socket_ = nullptr;
        socket->abort();
        socket->deleteLater();
    }
}

void SourceDecodeur::connexion_etablie() {
    depuis_reception_.start();
    // A link turned on while a heat is on the track: placed on it like at its start.
    caler_sur_la_manche();
    // After a fault, the link counts as back once the decoder speaks or the connection holds
    // a moment: a decoder that accepts and closes at once (restarting) must not make the
    // banner come and go at each try.
    if (etat_ == Etat::Perdu)
        confirmation_->start(std::min(1000, std::max(delai_reconnexion_ms_, 50)));
    else
        changer_etat(Etat::Connecte, QString());
    if (reglages_.protocole == ReglagesDecodeur::Protocole::Binaire) {
        demander_heure();
        // What the decoder kept while the link was down (or while the program was stopped in
        // the middle of a heat) is asked for again; what was already taken is recognised by
        // its number.
        if (dernier_numero_ > 0)
            demander_renvoi();
        veille_->start(std::max(silence_ms_ / 3, 50));
    }
}

void SourceDecodeur::connexion_perdue(const QString& raison) {
    if (!socket_)
        return;
    deconnecter();
    const int secondes = std::max(1, (delai_reconnexion_ms_ + 999) / 1000);
    const QString suite = reglages_.protocole == ReglagesDecodeur::Protocole::Binaire
                            ? QStringLiteral("les passages manqués seront redemandés au décodeur")
                            : QStringLiteral("les passages de la coupure sont perdus pour le décodeur");
    const QString quoi = deja_connecte_ ? QStringLiteral("liaison perdue") : QStringLiteral("pas de liaison");
    changer_etat(Etat::Perdu,
                 QStringLiteral("Décodeur %1 : %2 (%3). Nouvel essai dans %4 s ; %5. "
                                "Saisissez les dossards au clavier en attendant.")
                     .arg(adresse_de(reglages_), quoi, raison)
                     .arg(secondes)
                     .arg(suite));
    reconnexion_->start(delai_reconnexion_ms_);
}

void SourceDecodeur::changer_etat(Etat etat, const QString& defaut) {
    if (etat == Etat::Connecte)
        deja_connecte_ = true;
    else if (etat == Etat::Eteint)
        deja_connecte_ = false;
    etat_ = etat;
    defaut_ = defaut;
    emit etat_change();
}

void SourceDecodeur::demander_heure() {
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState)
        socket_->write(demande_heure());
}

void SourceDecodeur::demander_renvoi() {
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState)
        socket_->write(demande_renvoi(dernier_numero_ + 1, std::numeric_limits<quint32>::max()));
}

void SourceDecodeur::lire() {
    if (!socket_)
        return;
    const QByteArray octets = socket_->readAll();
    depuis_reception_.start();
    recu_ms_ = maintenant_ms_();
    if (etat_ != Etat::Connecte)
        changer_etat(Etat::Connecte, QString());
    lecteurs_->ajouter(octets);
    // Records still waiting from an earlier read go first, at their turn.
    if (!suite_->isActive())
        traiter(false);
}

void SourceDecodeur::traiter(bool tout) {
    const int illisibles_avant = illisibles();
    QElapsedTimer duree;
    duree.start();
    bool reste = true;
    // The passings of this turn are one run for the session: those that go among later
    // passages (typed while they were on their way) cost one rewrite of the history, not one
    // each.
    session_.commencer_lot();
    for (int traites = 0; tout || (traites < ENREGISTREMENTS_PAR_TOUR && duree.elapsed() < DUREE_PAR_TOUR_MS);
         ++traites) {
        const std::optional<Lecteurs::Lu> lu = lecteurs_->suivant();
        if (!lu) {
            reste = false;
            break;
        }
        if (lu->passage) {
            // A protocol without numbers gives 0: no number then.
            const quint32 numero = lu->passage->numero;
            recevoir(lu->passage->transpondeur, lu->passage->heure_us,
                     numero != 0 ? std::optional<quint32>(numero) : std::nullopt);
        } else if (lu->heure) {
            recalage_.noter_heure(*lu->heure, recu_ms_);
            if (!heure_recue_) {
                heure_recue_ = true;
                emit etat_change();
            }
        }
    }
    try {
        session_.terminer_lot();
    } catch (const ErreurTrelvane& e) {
        changer_etat(etat_, QStringLiteral("Décodeur : des passages reçus n'ont pas pu être enregistrés : %1")
                                .arg(e.message()));
    }
    if (reste)
        suite_->start(0);
    else
        suite_->stop();
    if (illisibles() != illisibles_avant)
        emit etat_change();
}

// ---------------------------------------------------------------------------------------
// Passings

bool SourceDecodeur::deja_recu(quint32 transpondeur, qint64 heure_us, std::optional<quint32> numero) {
    if (!numero) {
        const QPair<quint32, qint64> cle(transpondeur, heure_us);
        if (sans_numero_.contains(cle))
            return true;
        sans_numero_.insert(cle);
        return false;
    }
    const auto vu = numeros_.constFind(*numero);
    if (vu != numeros_.cend()) {
        // The same passing again (a resend) has the same transponder and time; one read back
        // from the history, the same rider.
        const bool meme = vu->transpondeur != 0 ? vu->transpondeur == transpondeur && vu->heure_us == heure_us
                                                : transpondeurs_.dossard(transpondeur) == vu->dossard;
        if (meme)
            return true;
        // Another passing under a number already taken: the decoder numbers its passings anew
        // (restarted with its memory emptied). It counts, and a resend starts from it.
        dernier_numero_ = *numero;
    }
    numeros_.insert(*numero, NumeroVu{transpondeur, heure_us, 0});
    dernier_numero_ = std::max(dernier_numero_, *numero);
    return false;
}

void SourceDecodeur::recevoir(quint32 transpondeur, qint64 heure_us, std::optional<quint32> numero) {
    ++recus_;
    if (deja_recu(transpondeur, heure_us, numero)) {
        ++doublons_;
        emit etat_change();
        return;
    }

    const qint64 recu_ms = maintenant_ms_();
    const SessionCourse::Phase phase = session_.phase();
    if (!session_.manche_en_piste()) {
        ne_pas_compter(transpondeur, heure_us,
                       phase == SessionCourse::Phase::Prete ? QStringLiteral("avant le départ")
                                                            : QStringLiteral("aucune manche en piste"));
        return;
    }
    const std::optional<qint32> dossard = transpondeurs_.dossard(transpondeur);
    if (!dossard) {
        ne_pas_compter(transpondeur, heure_us, QStringLiteral("transpondeur absent de Transpondeurs.txt"));
        return;
    }
    if (session_.pilotes().rang_du_dossard(*dossard) == 0) {
        ne_pas_compter(transpondeur, heure_us, QStringLiteral("dossard %1 absent de la manche").arg(*dossard));
        return;
    }
    const std::optional<qint32> temps = recalage_.temps_de_course(heure_us, recu_ms);
    if (!temps) {
        ne_pas_compter(transpondeur, heure_us, QStringLiteral("avant le départ"));
        return;
    }
    // After "Arrivée" only a passing of before the halt counts (one that was on its way, or
    // resent after a cut); the later ones are after the finish.
    if (phase == SessionCourse::Phase::Arretee && *temps > session_.chronometre(QDateTime()).temps_passage()) {
        ne_pas_compter(transpondeur, heure_us, QStringLiteral("après l'arrivée"));
        return;
    }
    try {
        const SessionCourse::ResultatPassage resultat =
            session_.enregistrer_passage_decodeur(*dossard, *temps, numero.value_or(0));
        if (resultat.nature == SessionCourse::ResultatPassage::Nature::Confirme)
            ++confirmes_;
        else
            ++comptes_;
    } catch (const ErreurTrelvane& e) {
        // The session keeps what it could (a history refused goes to its fallback copy): what
        // is left is told in the banner, never in a box.
        changer_etat(etat_, QStringLiteral("Décodeur : le passage du transpondeur %1 (dossard %2) n'a pas pu être "
                                           "enregistré : %3")
                                .arg(transpondeur)
                                .arg(*dossard)
                                .arg(e.message()));
        return;
    }
    emit etat_change();
}

void SourceDecodeur::ne_pas_compter(quint32 transpondeur, qint64 heure_us, const QString& raison) {
    const QString ligne = QStringLiteral("%1;%2;%3;%4")
                              .arg(session_.nom_manche(), QString::number(transpondeur), texte_heure_decodeur(heure_us), raison);
    non_comptes_.append(ligne);
    // Kept on disk beside the race's files, as the passages are; a disk that refuses it loses
    // nothing the heat counts (the lines stay in memory, in the decoder window).
    const QString repertoire = session_.etat().repertoire_travail;
    if (!repertoire.isEmpty()) {
        try {
            const QString chemin = repertoire + nom_fichier_non_comptes();
            if (!fichier_non_comptes_)
                fichier_non_comptes_ = std::make_unique<FichierAjout>();
            if (!fichier_non_comptes_->ouvert() || fichier_non_comptes_->chemin() != chemin)
                fichier_non_comptes_->ouvrir_en_ajout(chemin);
            fichier_non_comptes_->ajouter_ligne(ligne);
        } catch (const ErreurTrelvane&) {
            fichier_non_comptes_.reset();
        }
    }
    emit etat_change();
}

bool SourceDecodeur::caler_sur_la_manche() {
    if (!session_.manche_en_piste()) {
        depart_cale_ = QDateTime();
        recalage_.arreter();
        return false;
    }
    // Timing again after "Arrivée" keeps the start, and the clock as it was placed.
    if (session_.heure_depart() == depart_cale_)
        return false;
    depart_cale_ = session_.heure_depart();
    recalage_.demarrer(depart_cale_.toMSecsSinceEpoch());
    relire_numeros();
    return true;
}

void SourceDecodeur::suivre_phase() {
    // A start, or a heat taken up again: the decoder's time asked for now, and what it kept
    // since the last passing taken.
    if (caler_sur_la_manche()) {
        demander_heure();
        if (dernier_numero_ > 0)
            demander_renvoi();
    }
}

void SourceDecodeur::relire_numeros() {
    // A heat taken up again: its decoder passages are in its log, with their numbers.
    for (const Passage& passage : session_.journal()) {
        if (passage.source != SourcePassage::Decodeur || passage.numero_decodeur == 0)
            continue;
        if (!numeros_.contains(passage.numero_decodeur))
            numeros_.insert(passage.numero_decodeur, NumeroVu{0, 0, passage.dossard});
        dernier_numero_ = std::max(dernier_numero_, passage.numero_decodeur);
    }
}

// ---------------------------------------------------------------------------------------
// The try of the decoder window

void SourceDecodeur::essayer(const ReglagesDecodeur& reglages, std::function<void(const QString&)> resultat,
                             int duree_ms) {
    struct Essai {
        explicit Essai(ReglagesDecodeur::Protocole protocole) : lecteurs(protocole) {}
        Lecteurs lecteurs;
        QList<quint32> transpondeurs;
        std::optional<qint64> heure;
        bool connecte = false;
        QString erreur;
    };
    auto essai = std::make_shared<Essai>(reglages.protocole);
    auto* socket = new QTcpSocket(this);
    auto* fin = new QTimer(socket);
    fin->setSingleShot(true);
    const auto conclure = [socket, essai, reglages, resultat]() {
        if (socket->property("conclu").toBool())
            return;
        socket->setProperty("conclu", true);
        QString texte;
        if (!essai->connecte) {
            texte = QStringLiteral("Aucune liaison avec %1 : %2. Vérifiez l'adresse, le port, le câble réseau et que "
                                   "le décodeur est allumé.")
                        .arg(adresse_de(reglages), essai->erreur.isEmpty() ? QStringLiteral("pas de réponse") : essai->erreur);
        } else {
            QStringList vus;
            for (quint32 t : essai->transpondeurs)
                if (!vus.contains(QString::number(t)))
                    vus << QString::number(t);
            texte = QStringLiteral("Liaison établie avec %1. ").arg(adresse_de(reglages));
            if (essai->heure)
                texte += QStringLiteral("Le décodeur a donné son heure. ");
            texte += essai->transpondeurs.isEmpty()
                       ? QStringLiteral("Aucun passage reçu pendant l'essai.")
                       : QStringLiteral("%1 passage(s) reçu(s), transpondeurs %2.")
                             .arg(essai->transpondeurs.size())
                             .arg(vus.join(QStringLiteral(", ")));
            const int illisibles = essai->lecteurs.illisibles();
            if (illisibles > 0)
                texte += QStringLiteral(" %1 message(s) illisible(s) : le protocole choisi est-il le bon ?").arg(illisibles);
        }
        socket->abort();
        socket->deleteLater();
        resultat(texte);
    };
    connect(fin, &QTimer::timeout, socket, conclure);
    connect(socket, &QTcpSocket::connected, socket, [socket, essai, reglages]() {
        essai->connecte = true;
        if (reglages.protocole == ReglagesDecodeur::Protocole::Binaire)
            socket->write(demande_heure());
    });
    connect(socket, &QTcpSocket::readyRead, socket, [socket, essai]() {
        essai->lecteurs.ajouter(socket->readAll());
        while (const std::optional<Lecteurs::Lu> lu = essai->lecteurs.suivant()) {
            if (lu->passage)
                essai->transpondeurs << lu->passage->transpondeur;
            else if (lu->heure)
                essai->heure = lu->heure;
        }
    });
    connect(socket, &QTcpSocket::errorOccurred, socket, [socket, essai, conclure]() {
        if (!essai->connecte) {
            essai->erreur = socket->errorString();
            conclure();
        }
    });
    fin->start(duree_ms);
    socket->connectToHost(reglages.adresse, reglages.port);
}
