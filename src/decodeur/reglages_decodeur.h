#pragma once

#include <QString>
#include <QtGlobal>

class Plateforme;

// How this workstation reaches a transponder decoder at the line. Off unless the organiser
// turns it on: the keyboard alone is the usual way to time a race.
struct ReglagesDecodeur {
    // The two ways decoders speak. Binaire: the framed passing records of the common
    // motor-sport decoders (the program connects to the decoder, port 5403 by default).
    // Texte: one line per passing, "transponder;time", for other readers.
    enum class Protocole { Binaire, Texte };

    bool actif = false;
    QString adresse;
    quint16 port = 5403;
    Protocole protocole = Protocole::Binaire;

    bool operator==(const ReglagesDecodeur&) const = default;
};

inline constexpr quint16 PORT_DECODEUR_DEFAUT = 5403;

// The settings kept in the program's own settings from one run to the next.
ReglagesDecodeur lire_reglages_decodeur(const Plateforme& plateforme);
void enregistrer_reglages_decodeur(Plateforme& plateforme, const ReglagesDecodeur& reglages);
