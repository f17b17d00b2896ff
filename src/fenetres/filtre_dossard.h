#pragma once

#include <QObject>
#include <QString>

#include <functional>

class Plateforme;
class QDialog;
class QKeyEvent;
class QLabel;
class QLineEdit;

// The most digits a bib has: any nine digits fit the program's integers, a tenth may not.
inline constexpr int NBRE_CHIFFRES_DOSSARD = 9;

// What is said when a digit is typed into a bib field that already holds a whole bib.
QString texte_dossard_trop_long();

// The keyboard rule of every bib field: only the digits and backspace are typed (keys that
// type nothing, such as the arrows, keep their use), never more than NBRE_CHIFFRES_DOSSARD of
// them, and Enter never reaches the field: it calls `entree` with its key event instead. A digit
// typed into a full field is not taken: `trop_long` says so. Escape is left to the window (a
// dialog closes with it).
class FiltreDossard : public QObject {
public:
    FiltreDossard(QLineEdit* champ, std::function<void(const QKeyEvent&)> entree, std::function<void()> trop_long);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    QLineEdit* champ_;
    std::function<void(const QKeyEvent&)> entree_;
    std::function<void()> trop_long_;
};

// Why a bib typed in a bib dialog is refused (a sentence for the operator), or empty when it is
// taken.
using RefusDossard = std::function<QString(const QString& dossard)>;

// The bib field of a bib dialog (the insertion, the correction of a passage) with its message
// line. Enter in the field: an empty field, or a bib that `refus` refuses, is said on the message
// line with a beep, and the dialog stays open for another bib; a bib taken closes the dialog
// with it. Escape or the close box gives up.
class ChampDialogueDossard : public QObject {
public:
    ChampDialogueDossard(QDialog& dialogue, QLineEdit& champ, QLabel& message, Plateforme& plateforme);

    // Shows the dialog modally, its field empty and no message; returns the bib taken, or an
    // empty text when the operator gave up.
    QString demander(const RefusDossard& refus);

private:
    void entree();
    void dire(const QString& texte);

    QDialog& dialogue_;
    QLineEdit& champ_;
    QLabel& message_;
    Plateforme& plateforme_;
    RefusDossard refus_;
    QString reponse_;
};
