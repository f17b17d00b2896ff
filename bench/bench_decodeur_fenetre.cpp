// The race window, offscreen on the test platform, fed by a transponder decoder at 1,000
// passings a second while the operator types bibs.
//
// - BM_DecodeurFenetre/saisie:1: a heat of 210 riders started, 200 of them with transponders
//   1001…1200 (Transpondeurs.txt of the race), the 10 others timed at the keyboard (a transponder
//   that failed). The simulated decoder runs in a thread of its own, as a decoder is a machine of
//   its own, on 127.0.0.1 with the binary protocol. Each iteration is one second of racing, in
//   race time that keeps growing: the decoder sends 1,000 passings, one a millisecond at the
//   moment its riders cross the line, and every 100 passings a bib is typed into the entry
//   ("saisie_dossard": digits then Enter, the key events queued as the keyboard queues them,
//   stamped with the moment of the key). The iteration ends once the session's log holds all of
//   them. Timed: the whole iteration, in real time.
// - BM_DecodeurFenetre/saisie:0: the same without typing, the decoder alone.
//
// Counters: items_per_second, the decoder passings handled a second (1,000 when the window keeps
// up: the iteration then lasts the second it plays); ecart_boucle_max_ms, the longest the
// window's event loop did not turn (the worst gap between two ticks of a 1 ms timer of the
// window's thread: 60 images a second need it under 16 ms); latence_saisie_max_ms, the worst
// delay from a typed bib's Enter key to its passage in the log; retard_fin_ms, the worst delay
// from the end of a second to the last of its passings in the log; insertions, the decoder
// passings that came after a typed bib of a later time and went to their place in the log (the
// history rewritten once per turn of the loop that had some). Each passage of the log is
// synced to disk: on a slow disk the figures are the disk's.
//
// The race's files are written in a temporary directory ($TMPDIR, else /tmp).

#include "decodeur/reglages_decodeur.h"
#include "fenetres/fenetre_sprint.h"
#include "fenetres/fenetre_tour_minimum.h"
#include "fenetres/fenetres.h"
#include "noyau/fichiers_durables.h"
#include "noyau/planning.h"
#include "noyau/session_course.h"
#include "noyau/transpondeurs.h"
#include "simulateur_decodeur.h"
#include "support/plateforme_factice.h"
#include "principal_fenetres.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <memory>

namespace {

constexpr int PILOTES_TRANSPONDEURS = 200;
constexpr int PILOTES_CLAVIER = 10;
constexpr quint32 PREMIER_TRANSPONDEUR = 1001;
constexpr int PASSAGES_PAR_SECONDE = 1000;
constexpr int PASSAGES_PAR_SAISIE = 100;
constexpr int SAISIES_PAR_SECONDE = PASSAGES_PAR_SECONDE / PASSAGES_PAR_SAISIE;
// How long the passings of one second may take to reach the log before the run is taken as
// failed.
constexpr qint64 ATTENTE_MAXI_MS = 30000;

const QDateTime depart(QDate(2026, 6, 14), QTime(14, 0, 0));
// The decoder's clock at the start (microseconds: 10:00 of its day, its own clock).
constexpr qint64 HEURE_DECODEUR_DEPART_US = 36'000'000'000;

// Riders 1…200 carry transponders 1001…1200; riders 201…210 have none. The decoder's passing
// number n is the first passing (rider 1) for n = 1, then passing k = n - 2 of the seconds
// played, rider k % 200 + 1.
qint32 dossard_du_numero(quint32 numero) {
    return numero == 1 ? 1 : qint32((numero - 2) % PILOTES_TRANSPONDEURS) + 1;
}

// The simulated decoder in a thread of its own: what the window's thread asks of it runs there.
struct DecodeurDistant {
    QThread fil;
    SimulateurDecodeur* simulateur = new SimulateurDecodeur(ReglagesDecodeur::Protocole::Binaire);

    DecodeurDistant() {
        simulateur->moveToThread(&fil);
        fil.start();
    }
    ~DecodeurDistant() {
        QMetaObject::invokeMethod(simulateur, [this]() { delete simulateur; }, Qt::BlockingQueuedConnection);
        fil.quit();
        fil.wait();
    }
    template <typename F>
    auto dans_le_fil(F f) {
        decltype(f()) resultat{};
        QMetaObject::invokeMethod(simulateur, [&]() { resultat = f(); }, Qt::BlockingQueuedConnection);
        return resultat;
    }

    // Sends, from `debut_course_us` of race time on, the passings of one second: passing k at
    // k ms after now, transponders in turn (from the decoder's thread, by a 1 ms timer there).
    void jouer_une_seconde(qint64 debut_course_us) {
        QMetaObject::invokeMethod(simulateur, [this, debut_course_us]() {
            auto* cadence = new QTimer(simulateur);
            cadence->setTimerType(Qt::PreciseTimer);
            auto horloge = std::make_shared<QElapsedTimer>();
            horloge->start();
            auto suivant = std::make_shared<int>(0);
            const auto envoyer_dus = [this, cadence, horloge, suivant, debut_course_us]() {
                const qint64 ecoule_us = horloge->nsecsElapsed() / 1000;
                while (*suivant < PASSAGES_PAR_SECONDE && qint64(*suivant) * 1000 <= ecoule_us) {
                    const int k = (*suivant)++;
                    simulateur->passer(PREMIER_TRANSPONDEUR + quint32(k % PILOTES_TRANSPONDEURS),
                                       HEURE_DECODEUR_DEPART_US + debut_course_us + qint64(k) * 1000);
                }
                if (*suivant == PASSAGES_PAR_SECONDE)
                    cadence->deleteLater();
            };
            QObject::connect(cadence, &QTimer::timeout, simulateur, envoyer_dus);
            envoyer_dus();
            cadence->start(1);
        });
    }
};

// A race of one heat in a temporary folder, its transponders file written, launched in the race
// window shown offscreen, the decoder link on the simulator, the heat started and the decoder's
// clock placed on the race's by a first passing.
struct CourseAuDecodeur {
    QTemporaryDir dossier;
    DecodeurDistant decodeur;
    PlateformeFactice plateforme;
    SessionCourse session{plateforme.dossier_donnees()};
    std::unique_ptr<Fenetres> fenetres;
    QLineEdit* saisie = nullptr;
    QString erreur;

    CourseAuDecodeur() {
        const QString rep = dossier.path() + QLatin1Char('/');
        QStringList engages;
        TableTranspondeurs transpondeurs;
        for (int d = 1; d <= PILOTES_TRANSPONDEURS + PILOTES_CLAVIER; ++d) {
            engages << QStringLiteral("%1;Quad;Senior;M;Pilote %1;450 cm3;0").arg(d);
            if (d <= PILOTES_TRANSPONDEURS)
                transpondeurs.definir(PREMIER_TRANSPONDEUR + quint32(d - 1), d);
        }
        reecrire_fichier(rep + QStringLiteral("Engagés"), engages);
        reecrire_fichier(rep + NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés")});
        ecrire_transpondeurs(chemin_transpondeurs(rep), transpondeurs);
        const QString cfg = rep + QStringLiteral("course.cfg");
        reecrire_fichier(cfg, {QStringLiteral("Banc décodeur"), rep + QStringLiteral("engages.csv"), rep,
                               QStringLiteral("Sprint")});

        if (!decodeur.dans_le_fil([this]() { return decodeur.simulateur->ecouter(); })) {
            erreur = QStringLiteral("le simulateur n'écoute pas");
            return;
        }
        decodeur.dans_le_fil([this]() {
            decodeur.simulateur->regler_heure(HEURE_DECODEUR_DEPART_US);
            return true;
        });
        ReglagesDecodeur reglages;
        reglages.actif = true;
        reglages.adresse = QStringLiteral("127.0.0.1");
        reglages.port = decodeur.dans_le_fil([this]() { return decodeur.simulateur->port(); });
        reglages.protocole = ReglagesDecodeur::Protocole::Binaire;
        enregistrer_reglages_decodeur(plateforme, reglages);
        // Every rider crosses the line five times a second here: far shorter than a believable
        // lap, the double-entry marks are turned off as the organiser turns them off.
        plateforme.enregistrer_reglage(TFenetre_tour_minimum::cle, 0);
        // The decoder's clock read while the computer's clock stands at the start: its time of
        // the start is HEURE_DECODEUR_DEPART_US.
        plateforme.regler_heure(depart);

        fenetres = creer_fenetres(plateforme, session);
        TFenetre_Sprint& sprint = *fenetres->Fenetre_Sprint;
        sprint.show();
        plateforme.reponses_choix.push_back(cfg);
        sprint.findChild<QAction*>(QStringLiteral("Course_a_lancer"))->trigger();
        sprint.findChild<QPushButton*>(QStringLiteral("Boutton_valider_chargement_course"))->click();
        saisie = sprint.findChild<QLineEdit*>(QStringLiteral("saisie_dossard"));
        if (!attendre([this]() { return decodeur.dans_le_fil([this]() { return decodeur.simulateur->client_present(); }); })) {
            erreur = QStringLiteral("la fenêtre ne s'est pas connectée au décodeur");
            return;
        }
        sprint.findChild<QPushButton*>(QStringLiteral("Start"))->click();
        if (session.phase() != SessionCourse::Phase::EnCours) {
            erreur = QStringLiteral("la manche n'a pas démarré");
            return;
        }
        // A first passing, stamped with the decoder's time of the start, fixes the decoder's
        // clock on the race's: it arrives while the computer's clock stands at the start, so that
        // it is placed at 0 whether the decoder's answer to the time asked at the connection came
        // before it or not.
        decodeur.dans_le_fil([this]() { return decodeur.simulateur->passer(PREMIER_TRANSPONDEUR, HEURE_DECODEUR_DEPART_US); });
        if (!attendre([this]() { return session.journal().taille() == 1; }) || session.journal()[0].temps != 0)
            erreur = QStringLiteral("le premier passage du décodeur n'est pas au journal au départ");
    }

    // The event loop turned until `condition` holds, for ATTENTE_MAXI_MS at most.
    static bool attendre(const std::function<bool()>& condition) {
        QElapsedTimer attente;
        attente.start();
        while (!condition() && attente.elapsed() < ATTENTE_MAXI_MS)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return condition();
    }

    // The bib `dossard` typed and Enter pressed at `instant`: the key events queued for the
    // entry as the window system queues them, the window gets to them when its loop turns.
    void taper(qint32 dossard, const QDateTime& instant) {
        const quint64 horodatage = PlateformeFactice::horodatage(instant);
        const auto poster = [this, horodatage](int touche, const QString& texte) {
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                auto* evenement = new QKeyEvent(type, touche, Qt::NoModifier, texte);
                evenement->setTimestamp(horodatage);
                QCoreApplication::postEvent(saisie, evenement);
            }
        };
        for (const QChar chiffre : QString::number(dossard))
            poster(Qt::Key_0 + chiffre.digitValue(), QString(chiffre));
        poster(Qt::Key_Return, QStringLiteral("\r"));
    }
};

void BM_DecodeurFenetre(benchmark::State& state) {
    CourseAuDecodeur c;
    if (!c.erreur.isEmpty()) {
        const std::string message = c.erreur.toStdString();
        state.SkipWithError(message.c_str());
        return;
    }
    const bool saisir = state.range(0) != 0;
    int envoyes = 1;
    int tapes = 0;
    qint64 debut_course_ms = 1000;
    double ecart_max_ms = 0;
    double latence_max_ms = 0;
    double retard_fin_max_ms = 0;
    int insertions = 0;

    // The typed bibs waiting for their passage in the log: the moment of their Enter key.
    QElapsedTimer horloge;
    horloge.start();
    std::deque<qint64> saisies_en_attente_ns;
    QObject temoin;
    const auto suivre = [&](int j) {
        if (c.session.journal()[j].source == SourcePassage::Clavier && !saisies_en_attente_ns.empty()) {
            latence_max_ms = std::max(latence_max_ms, (horloge.nsecsElapsed() - saisies_en_attente_ns.front()) / 1e6);
            saisies_en_attente_ns.pop_front();
        }
    };
    QObject::connect(&c.session, &SessionCourse::passage_ajoute, &temoin, suivre);
    QObject::connect(&c.session, &SessionCourse::passage_insere, &temoin, [&](int j) {
        if (c.session.journal()[j].source == SourcePassage::Decodeur)
            ++insertions;
        suivre(j);
    });

    for (auto _ : state) {
        const int attendus = c.session.journal().taille() + PASSAGES_PAR_SECONDE + (saisir ? SAISIES_PAR_SECONDE : 0);
        const QDateTime debut_seconde = depart.addMSecs(debut_course_ms);
        QEventLoop boucle;
        QTimer tic;
        tic.setTimerType(Qt::PreciseTimer);
        qint64 debut_ns = horloge.nsecsElapsed();
        qint64 dernier_tic_ns = debut_ns;
        qint64 fin_seconde_ns = debut_ns + 1'000'000'000;
        int saisies = 0;
        bool complet = false;
        // Each tick: the clock of the race moved on, the bibs due typed, the loop's gap noted.
        QObject::connect(&tic, &QTimer::timeout, &boucle, [&]() {
            const qint64 maintenant_ns = horloge.nsecsElapsed();
            ecart_max_ms = std::max(ecart_max_ms, (maintenant_ns - dernier_tic_ns) / 1e6);
            dernier_tic_ns = maintenant_ns;
            const qint64 ecoule_ms = (maintenant_ns - debut_ns) / 1'000'000;
            c.plateforme.regler_heure(debut_seconde.addMSecs(ecoule_ms));
            while (saisir && saisies < SAISIES_PAR_SECONDE && qint64(saisies + 1) * PASSAGES_PAR_SAISIE <= ecoule_ms) {
                const qint64 a_ms = qint64(saisies + 1) * PASSAGES_PAR_SAISIE;
                saisies_en_attente_ns.push_back(debut_ns + a_ms * 1'000'000);
                c.taper(PILOTES_TRANSPONDEURS + 1 + (tapes++ % PILOTES_CLAVIER), debut_seconde.addMSecs(a_ms));
                ++saisies;
            }
            if (c.session.journal().taille() >= attendus) {
                complet = true;
                boucle.quit();
            }
        });
        QTimer::singleShot(int(ATTENTE_MAXI_MS), &boucle, &QEventLoop::quit);
        tic.start(1);
        c.decodeur.jouer_une_seconde(debut_course_ms * 1000);
        envoyes += PASSAGES_PAR_SECONDE;
        boucle.exec();
        const qint64 fin_ns = horloge.nsecsElapsed();
        if (!complet) {
            state.SkipWithError("les passages d'une seconde ne sont pas tous arrivés au journal");
            return;
        }
        retard_fin_max_ms = std::max(retard_fin_max_ms, std::max<qint64>(0, fin_ns - fin_seconde_ns) / 1e6);
        // The next second of racing starts where the race's clock stands, never before.
        debut_course_ms += std::max<qint64>(1000, (fin_ns - debut_ns) / 1'000'000 + 1);
    }

    // Every passing once, every typed bib once.
    QSet<quint32> numeros;
    int clavier = 0;
    for (const Passage& p : c.session.journal()) {
        if (p.source == SourcePassage::Clavier)
            ++clavier;
        else if (p.numero_decodeur > 0 && p.dossard == dossard_du_numero(p.numero_decodeur))
            numeros.insert(p.numero_decodeur);
    }
    if (numeros.size() != envoyes || c.session.journal().taille() != envoyes + tapes || clavier != tapes ||
        *std::min_element(numeros.begin(), numeros.end()) != 1 ||
        *std::max_element(numeros.begin(), numeros.end()) != quint32(envoyes))
        state.SkipWithError("le journal ne tient pas chaque passage une fois");
    if (!c.plateforme.erreurs.isEmpty()) {
        const std::string message = c.plateforme.erreurs.constFirst().toStdString();
        state.SkipWithError(message.c_str());
    }
    state.SetItemsProcessed(state.iterations() * PASSAGES_PAR_SECONDE);
    state.counters["ecart_boucle_max_ms"] = ecart_max_ms;
    state.counters["latence_saisie_max_ms"] = latence_max_ms;
    state.counters["retard_fin_ms"] = retard_fin_max_ms;
    state.counters["insertions"] = insertions;
    state.counters["journal"] = c.session.journal().taille();
}

} // namespace

BENCHMARK(BM_DecodeurFenetre)->ArgName("saisie")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char** argv) {
    return lancer_benchmarks_fenetres(argc, argv);
}
