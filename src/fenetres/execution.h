#pragma once

#include <QWidget>

#include <functional>

class Plateforme;

// Runs a window handler under the application's error model: a core error (ErreurTrelvane)
// stops the handler at the failing step, keeping what it already did, and its message goes to
// the error box; any other exception is a fault of the program, reported the same way.
void executer_gestionnaire(Plateforme& plateforme, QWidget* fenetre, const std::function<void()>& gestionnaire);

// The question of a window closed with work not saved, `texte` saying what would be lost:
// "Enregistrer", "Ne pas enregistrer" or "Annuler" (the box closed is "Annuler").
enum class ReponseFermeture { Enregistrer, NePasEnregistrer, Annuler };
ReponseFermeture demander_enregistrement(Plateforme& plateforme, QWidget* fenetre, const QString& texte);
