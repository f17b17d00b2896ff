#include "fenetres/filtre_dossard.h"

#include "plateforme/plateforme.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

QString texte_dossard_trop_long() {
    return QStringLiteral("Un dossard a %1 chiffres au plus : le chiffre tapé en trop n'est pas pris. Vérifiez le "
                          "numéro avant d'appuyer sur Entrée.")
        .arg(NBRE_CHIFFRES_DOSSARD);
}

FiltreDossard::FiltreDossard(QLineEdit* champ, std::function<void(const QKeyEvent&)> entree,
                             std::function<void()> trop_long)
    : QObject(champ), champ_(champ), entree_(std::move(entree)), trop_long_(std::move(trop_long)) {
    champ->installEventFilter(this);
    champ->setMaxLength(NBRE_CHIFFRES_DOSSARD);
    // Text pasted into the field is held to digits too.
    champ->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(NBRE_CHIFFRES_DOSSARD)), champ));
}

bool FiltreDossard::eventFilter(QObject* objet, QEvent* evenement) {
    // A field claims the keys of its own editing commands (Ctrl+Z undoes the typing); here the
    // window's shortcuts come first ("Édition" > "Annuler" while timing). A control key that no
    // shortcut takes still reaches the field.
    if (evenement->type() == QEvent::ShortcutOverride) {
        auto* touche = static_cast<QKeyEvent*>(evenement);
        if (touche->modifiers().testFlag(Qt::ControlModifier))
            return true;
        // The keys of the line answered at once (the field would first compare them with each of
        // its editing commands, a good part of a passage's cost): a digit is the field's, Enter
        // goes on to the window's shortcuts, which take none; the key press follows.
        if ((touche->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter)
                return true;
            if (touche->key() >= Qt::Key_0 && touche->key() <= Qt::Key_9) {
                touche->accept();
                return true;
            }
        }
        return false;
    }
    if (evenement->type() != QEvent::KeyPress)
        return QObject::eventFilter(objet, evenement);
    const auto* touche = static_cast<QKeyEvent*>(evenement);
    if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
        entree_(*touche);
        return true;
    }
    const QString texte = touche->text();
    if (touche->key() == Qt::Key_Backspace || touche->key() == Qt::Key_Escape || texte.isEmpty())
        return false;
    if (!(texte.size() == 1 && texte.at(0) >= QLatin1Char('0') && texte.at(0) <= QLatin1Char('9')))
        return true;
    // A digit that would make the bib too long (none of the text selected to be replaced).
    if (champ_->text().size() >= NBRE_CHIFFRES_DOSSARD && !champ_->hasSelectedText()) {
        trop_long_();
        return true;
    }
    return false;
}

ChampDialogueDossard::ChampDialogueDossard(QDialog& dialogue, QLineEdit& champ, QLabel& message, Plateforme& plateforme)
    : QObject(&dialogue), dialogue_(dialogue), champ_(champ), message_(message), plateforme_(plateforme) {
    new FiltreDossard(&champ, [this](const QKeyEvent&) { entree(); }, [this]() { dire(texte_dossard_trop_long()); });
    message_.setWordWrap(true);
    message_.setStyleSheet(QStringLiteral("color: #b40000;"));
    message_.hide();
}

QString ChampDialogueDossard::demander(const RefusDossard& refus) {
    refus_ = refus;
    reponse_.clear();
    champ_.clear();
    message_.clear();
    message_.hide();
    dialogue_.exec();
    return reponse_;
}

void ChampDialogueDossard::entree() {
    const QString dossard = champ_.text();
    champ_.clear();
    if (dossard.isEmpty()) {
        dire(QStringLiteral("Tapez un numéro de dossard puis Entrée, ou Échap pour renoncer."));
        return;
    }
    if (const QString refuse = refus_ ? refus_(dossard) : QString(); !refuse.isEmpty()) {
        dire(refuse);
        return;
    }
    reponse_ = dossard;
    dialogue_.accept();
}

void ChampDialogueDossard::dire(const QString& texte) {
    plateforme_.bip();
    message_.setText(texte);
    message_.show();
    // The dialog grows, at its width, to show the whole message.
    const int hauteur = dialogue_.heightForWidth(dialogue_.width());
    if (hauteur > dialogue_.height())
        dialogue_.resize(dialogue_.width(), hauteur);
}
