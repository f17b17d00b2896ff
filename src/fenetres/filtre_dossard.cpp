#include "fenetres/filtre_dossard.h"

#include "plateforme/plateforme.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

FiltreDossard::FiltreDossard(QLineEdit* champ, std::function<void(const QKeyEvent&)> entree)
    : QObject(champ), entree_(std::move(entree)) {
    champ->installEventFilter(this);
    // Text pasted into the field is held to digits too.
    champ->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), champ));
}

bool FiltreDossard::eventFilter(QObject* objet, QEvent* evenement) {
    // A field claims the keys of its own editing commands (Ctrl+Z undoes the typing); here the
    // window's shortcuts come first ("Édition" > "Annuler" while timing). A control key that no
    // shortcut takes still reaches the field.
    if (evenement->type() == QEvent::ShortcutOverride)
        return static_cast<QKeyEvent*>(evenement)->modifiers().testFlag(Qt::ControlModifier);
    if (evenement->type() != QEvent::KeyPress)
        return QObject::eventFilter(objet, evenement);
    const auto* touche = static_cast<QKeyEvent*>(evenement);
    if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
        entree_(*touche);
        return true;
    }
    const QString texte = touche->text();
    if (touche->key() == Qt::Key_Backspace || texte.isEmpty())
        return false;
    return !(texte.size() == 1 && texte.at(0) >= QLatin1Char('0') && texte.at(0) <= QLatin1Char('9'));
}

void valider_dialogue_dossard(QDialog& dialogue, QLineEdit& champ, QString& reponse, Plateforme& plateforme) {
    reponse = champ.text();
    champ.clear();
    if (reponse.isEmpty()) {
        plateforme.bip();
        return;
    }
    dialogue.accept();
}
