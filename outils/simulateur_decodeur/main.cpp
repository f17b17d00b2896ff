// simulateur_decodeur: a transponder decoder on the loopback address, for trying Trelvane's
// decoder input by hand. It waits for a client, plays a heat in (sped-up) real time, says what it
// sends, serves the resend requests, and can lose, duplicate and cut.

#include "decodeur/protocole_texte.h"
#include "simulateur_decodeur.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTime>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <type_traits>

namespace {

// One stream is built at the first call and shared by the later ones, so the messages and the help
// text go through the same buffer and keep their order.
QTextStream& sortie() {
    static QTextStream flux(stdout);
    return flux;
}

// Qt::endl flushes the stream as well as ending the line, so a message shows at once even when the
// output goes to a pipe or a file.
void dire(const QString& texte) {
    sortie() << texte << Qt::endl;
}

// Ends the program with exit code 2 after writing to the error stream. Since it never returns,
// callers need no branch after it: the code below a refused option can rely on the option being
// good.
[[noreturn]] void refuser(const QString& texte) {
    QTextStream(stderr) << texte << Qt::endl;
    std::exit(2);
}

// An option's value as a number from `minimum` to `maximum` (a whole one for an integer type);
// stops with a message otherwise.
template <typename Nombre>
Nombre valeur(const QCommandLineParser& options, const QString& nom, Nombre minimum, Nombre maximum) {
    bool lu = false;
    const QString texte = options.value(nom);
    // `lu` turns false when the text is empty, is not a number, or has decimals where a whole one
    // is asked for ("1.5" for a qint64), so a failed conversion is not mistaken for a zero.
    const Nombre lue = std::is_integral_v<Nombre> ? Nombre(texte.toLongLong(&lu)) : Nombre(texte.toDouble(&lu));
    if (!lu || lue < minimum || lue > maximum)
        refuser(QStringLiteral("--%1 : « %2 » n'est pas un nombre%3 de %4 à %5.")
                    .arg(nom, texte, std::is_integral_v<Nombre> ? QStringLiteral(" entier") : QString())
                    .arg(minimum)
                    .arg(maximum));
    return lue;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("simulateur_decodeur"));
    sortie().setEncoding(QStringConverter::System);

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral(
        "Simule un décodeur de transpondeurs sur l'adresse locale 127.0.0.1 : attend qu'un client se "
        "connecte, puis joue une manche en temps réel (accéléré avec --vitesse) en envoyant chaque "
        "passage. Les demandes de renvoi sont servies depuis sa mémoire (protocole binaire)."));
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Affiche cette aide."));
    options.addOption(aide);
    const QList<QCommandLineOption> liste = {
        {QStringLiteral("port"), QStringLiteral("Port d'écoute (5403 par défaut)."), QStringLiteral("port"), QStringLiteral("5403")},
        {QStringLiteral("protocole"), QStringLiteral("binaire (trames, par défaut) ou texte (une ligne « transpondeur;heure » par passage)."),
         QStringLiteral("protocole"), QStringLiteral("binaire")},
        {QStringLiteral("pilotes"), QStringLiteral("Nombre de pilotes, transpondeurs 1001, 1002… (20 par défaut)."), QStringLiteral("nombre"), QStringLiteral("20")},
        {QStringLiteral("tours"), QStringLiteral("Nombre de tours de chaque pilote (10 par défaut)."), QStringLiteral("nombre"), QStringLiteral("10")},
        {QStringLiteral("tour"), QStringLiteral("Durée moyenne d'un tour, en secondes (60 par défaut)."), QStringLiteral("secondes"), QStringLiteral("60")},
        {QStringLiteral("vitesse"), QStringLiteral("Accélération du temps : 10 joue une minute en 6 secondes (1 par défaut)."), QStringLiteral("facteur"), QStringLiteral("1")},
        {QStringLiteral("graine"), QStringLiteral("Graine du hasard des temps : la même graine rejoue la même manche (1 par défaut)."), QStringLiteral("N"), QStringLiteral("1")},
        {QStringLiteral("couper-a"), QStringLiteral("Coupe la liaison S secondes de course après le départ."), QStringLiteral("S")},
        {QStringLiteral("couper-pendant"), QStringLiteral("Durée de la coupure, en secondes de course (10 par défaut)."), QStringLiteral("S"), QStringLiteral("10")},
        {QStringLiteral("perdre"), QStringLiteral("Perd N passages à mi-manche (gardés en mémoire : un renvoi les redonne)."), QStringLiteral("N"), QStringLiteral("0")},
        {QStringLiteral("dupliquer"), QStringLiteral("Envoie deux fois N passages à mi-manche."), QStringLiteral("N"), QStringLiteral("0")},
    };
    options.addOptions(liste);
    // parse() only reports a failure and leaves the program running, where process() would print
    // its own message and exit; that leaves the wording and the exit code to refuser().
    if (!options.parse(QCoreApplication::arguments())) {
        // Said in French whatever the translations installed.
        QStringList inconnues;
        // The parser gives the names without dashes, so they are put back: "x" becomes "-x" and
        // "xyz" becomes "--xyz".
        for (const QString& nom : options.unknownOptionNames())
            inconnues << (nom.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nom;
        // With no unknown name, the failure is put down to an option given last without its value.
        refuser((inconnues.isEmpty() ? QStringLiteral("Il manque une valeur après une option.")
                                     : QStringLiteral("Option inconnue : %1.").arg(inconnues.join(QStringLiteral(", "))))
                + QStringLiteral(" (simulateur_decodeur --help pour l'aide)"));
    }
    // Help comes before the values are checked, so that `--help --port abc` still prints the help
    // instead of refusing the port.
    if (options.isSet(aide)) {
        sortie() << options.helpText();
        return 0;
    }

    const QString nom_protocole = options.value(QStringLiteral("protocole"));
    if (nom_protocole != QStringLiteral("binaire") && nom_protocole != QStringLiteral("texte"))
        refuser(QStringLiteral("--protocole : « %1 » n'est pas un protocole connu ; choisissez binaire ou texte.").arg(nom_protocole));
    const auto protocole = nom_protocole == QStringLiteral("texte") ? ReglagesDecodeur::Protocole::Texte
                                                                    : ReglagesDecodeur::Protocole::Binaire;
    // Numbers are read as qint64 and narrowed only once the range is checked, so the casts here
    // and below lose nothing. Port 0 is refused although ecouter() accepts it, since there it
    // means a port chosen by the system.
    const auto port = quint16(valeur<qint64>(options, QStringLiteral("port"), 1, 65535));
    const int pilotes = int(valeur<qint64>(options, QStringLiteral("pilotes"), 1, 10000));
    const int tours = int(valeur<qint64>(options, QStringLiteral("tours"), 1, 10000));
    const double tour_s = valeur<double>(options, QStringLiteral("tour"), 0.1, 86400);
    const double vitesse = valeur<double>(options, QStringLiteral("vitesse"), 0.01, 10000);
    // The range is exactly that of a quint32, 0 to 4,294,967,295.
    const auto graine = quint32(valeur<qint64>(options, QStringLiteral("graine"), 0, 0xFFFFFFFFLL));
    const bool avec_coupure = options.isSet(QStringLiteral("couper-a"));
    // This option has no default value: read when it is not set, its text would be empty and
    // valeur() would stop the program. Hence the test of isSet() first.
    const double couper_a_s = avec_coupure ? valeur<double>(options, QStringLiteral("couper-a"), 0, 1e6) : 0;
    const double couper_pendant_s = valeur<double>(options, QStringLiteral("couper-pendant"), 0, 1e6);
    const int perdre = int(valeur<qint64>(options, QStringLiteral("perdre"), 0, 1000000));
    const int dupliquer = int(valeur<qint64>(options, QStringLiteral("dupliquer"), 0, 1000000));

    SimulateurDecodeur simulateur(protocole);
    if (!simulateur.ecouter(port))
        refuser(QStringLiteral("Le port %1 de 127.0.0.1 est déjà pris : fermez le programme qui l'occupe "
                               "ou choisissez-en un autre avec --port.").arg(port));
    dire(QStringLiteral("Décodeur simulé (protocole %1) à l'écoute sur 127.0.0.1:%2 ; en attente d'un client.")
             .arg(nom_protocole).arg(simulateur.port()));

    // The decoder's clock starts at the time of day and runs at the chosen speed; the heat starts
    // when the first client comes.
    const qint64 allumage_us = qint64(QTime::currentTime().msecsSinceStartOfDay()) * 1000;
    // The clock is set before the event loop runs, so a client that connects before the first tick
    // finds the time of day and not zero.
    simulateur.regler_heure(allumage_us);
    QElapsedTimer ecoule;
    ecoule.start();
    // Empty until the first client comes. This and the variables below are captured by reference
    // in the handlers, which is sound because exec() runs inside main() while they are alive.
    std::optional<qint64> depart_us;
    QList<PassageDecodeur> manche;
    qsizetype prochain = 0;
    bool fautes_posees = false;
    bool finie = false;
    // Without --couper-a the state starts at Finie, so neither branch of the cut is taken and the
    // end of the heat does not wait for one.
    enum class Coupure { Attendue, EnCours, Finie } coupure = avec_coupure ? Coupure::Attendue : Coupure::Finie;
    QTimer horloge;
    // A tick every 10 ms of real time is worth 100 ms of race at speed 10. A late or coarse tick
    // loses no passing, as the timer handler catches up on those due.
    horloge.setInterval(10);

    QObject::connect(&simulateur, &SimulateurDecodeur::client_connecte, [&] {
        dire(QStringLiteral("Client connecté."));
        // Only the first client starts the heat; one that comes back after a cut joins it where it
        // stands.
        if (!depart_us) {
            depart_us = simulateur.heure();
            // The lap goes from seconds to microseconds: the default 60 gives 60,000,000. The
            // passings then carry absolute decoder times, comparable with simulateur.heure().
            manche = passages_de_manche(pilotes, tours, *depart_us, qint64(tour_s * 1e6), graine);
            dire(QStringLiteral("Départ à %1 : %2 pilotes, %3 tours, %4 passages.")
                     .arg(texte_heure_decodeur(*depart_us))
                     .arg(pilotes)
                     .arg(tours)
                     .arg(manche.size()));
        }
    });
    QObject::connect(&simulateur, &SimulateurDecodeur::client_deconnecte,
                     [] { dire(QStringLiteral("Client déconnecté.")); });
    QObject::connect(&simulateur, &SimulateurDecodeur::renvoi_demande, [](quint32 depuis, quint32 jusqua) {
        dire(QStringLiteral("Renvoi demandé des passages %1 à %2.").arg(depuis).arg(jusqua));
    });
    QObject::connect(&horloge, &QTimer::timeout, [&] {
        // The time is computed from the start and not added up tick by tick, so late ticks cause
        // no drift. After 2 s at speed 10: 2,000,000,000 ns / 1000 * 10 = 20,000,000 µs, or 20 s
        // on the clock. It moves on before the test below, so time requests get a current answer
        // before the start and after the end too.
        simulateur.regler_heure(allumage_us + qint64(double(ecoule.nsecsElapsed()) / 1000.0 * vitesse));
        if (!depart_us || finie)
            return;
        const qint64 course_us = simulateur.heure() - *depart_us;
        // The cut is handled before the passings, so those due in the same tick already count as
        // unsent. With a client present, couper() emits client_deconnecte at once, and its message
        // comes out before the one below.
        if (coupure == Coupure::Attendue && course_us >= qint64(couper_a_s * 1e6)) {
            simulateur.couper();
            coupure = Coupure::EnCours;
            dire(QStringLiteral("Liaison coupée pour %1 s de course.").arg(couper_pendant_s));
        } else if (coupure == Coupure::EnCours && course_us >= qint64((couper_a_s + couper_pendant_s) * 1e6)) {
            simulateur.retablir();
            coupure = Coupure::Finie;
            dire(QStringLiteral("Liaison rétablie : le client peut se reconnecter."));
        }
        // The list is in time order, so the loop can stop at the first passing still to come;
        // several can fall due in one tick at a high speed.
        while (prochain < manche.size() && manche[prochain].heure_us <= simulateur.heure()) {
            // The faults are armed once, just before the first passing of the second half: with
            // 200 passings, before index 100, the 101st. Armed again at later passings, the
            // counters would never run down.
            if (!fautes_posees && prochain >= manche.size() / 2) {
                fautes_posees = true;
                simulateur.perdre(perdre);
                simulateur.dupliquer(dupliquer);
            }
            const PassageDecodeur& passage = manche[prochain++];
            // The fate is read before passer(), which uses up the counters: afterwards, the last
            // passing lost would be shown as sent. The tests follow the order passer() applies:
            // link, then loss, then duplication.
            const QString sort = simulateur.coupe() || !simulateur.client_present()
                                     ? QStringLiteral(" (gardé en mémoire, non envoyé)")
                                 : simulateur.passages_a_perdre() > 0 ? QStringLiteral(" (perdu en route : un renvoi le redonnera)")
                                 : simulateur.passages_a_dupliquer() > 0 ? QStringLiteral(" (envoyé deux fois)")
                                                                         : QString();
            const quint32 numero = simulateur.passer(passage.transpondeur, passage.heure_us);
            dire(QStringLiteral("Passage %1 : transpondeur %2 à %3%4")
                     .arg(numero)
                     .arg(passage.transpondeur)
                     .arg(texte_heure_decodeur(passage.heure_us), sort));
        }
        // The end waits for a cut in progress: once `finie` is set the handler returns early, so
        // retablir() would never be called and the client could not come back for its resends.
        if (prochain == manche.size() && coupure != Coupure::EnCours) {
            finie = true;
            dire(QStringLiteral("Manche terminée : %1 passages. Le décodeur reste à l'écoute pour les renvois "
                                "(Ctrl+C pour arrêter).").arg(manche.size()));
        }
    });
    // Started once the handlers are in place. Nothing here ends the event loop, so the program
    // goes on serving resends until it is interrupted.
    horloge.start();
    return application.exec();
}
