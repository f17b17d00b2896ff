#pragma once

#include <QObject>

#include <functional>

class Plateforme;
class QDialog;
class QKeyEvent;
class QLineEdit;
class QString;

// The keyboard rule of every bib field: only the digits and backspace are typed (keys that
// type nothing, such as the arrows, keep their use), and Enter never reaches the field: it
// calls `entree` with its key event instead.
class FiltreDossard : public QObject {
public:
    FiltreDossard(QLineEdit* champ, std::function<void(const QKeyEvent&)> entree);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    std::function<void(const QKeyEvent&)> entree_;
};

// Enter in the bib field `champ` of a bib dialog: the field is emptied and its text becomes the
// dialog's answer `reponse`; a bib closes the dialog, an empty field beeps and the dialog stays.
void valider_dialogue_dossard(QDialog& dialogue, QLineEdit& champ, QString& reponse, Plateforme& plateforme);
