/*
 * Converts the decoder settings between the struct and text-keyed entries held by the platform;
 * reading replaces an unusable port or protocol with a default, while writing checks neither.
 */
#include "decodeur/reglages_decodeur.h"

#include "plateforme/plateforme.h"

namespace {

const QString CLE_ACTIF = QStringLiteral("decodeur/actif");
const QString CLE_ADRESSE = QStringLiteral("decodeur/adresse");
const QString CLE_PORT = QStringLiteral("decodeur/port");
const QString CLE_PROTOCOLE = QStringLiteral("decodeur/protocole");

// Stored values, compared exactly on reading: changing either word makes settings already saved
// under it read as Binaire.
const QString BINAIRE = QStringLiteral("binaire");
const QString TEXTE = QStringLiteral("texte");

} // namespace

ReglagesDecodeur lire_reglages_decodeur(const Plateforme& plateforme) {
    ReglagesDecodeur reglages;
    reglages.actif = plateforme.reglage(CLE_ACTIF, false).toBool();
    reglages.adresse = plateforme.reglage(CLE_ADRESSE, QString()).toString().trimmed();
    bool lu = false;
    const int port = plateforme.reglage(CLE_PORT, PORT_DECODEUR_DEFAUT).toInt(&lu);
    // The range is checked before narrowing: 70000 would otherwise wrap to 4464. Text that is no
    // number, 0 and 70000 all give 5403.
    reglages.port = lu && port >= 1 && port <= 65535 ? quint16(port) : PORT_DECODEUR_DEFAUT;
    reglages.protocole = plateforme.reglage(CLE_PROTOCOLE, BINAIRE).toString() == TEXTE
                           ? ReglagesDecodeur::Protocole::Texte
                           : ReglagesDecodeur::Protocole::Binaire;
    return reglages;
}

void enregistrer_reglages_decodeur(Plateforme& plateforme, const ReglagesDecodeur& reglages) {
    plateforme.enregistrer_reglage(CLE_ACTIF, reglages.actif);
    plateforme.enregistrer_reglage(CLE_ADRESSE, reglages.adresse.trimmed());
    // Port 0 is written as it stands, but comes back as 5403.
    plateforme.enregistrer_reglage(CLE_PORT, int(reglages.port));
    plateforme.enregistrer_reglage(CLE_PROTOCOLE,
                                   reglages.protocole == ReglagesDecodeur::Protocole::Texte ? TEXTE : BINAIRE);
}
