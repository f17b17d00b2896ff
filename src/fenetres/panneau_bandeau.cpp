/*
 * Keeps four texts, three faults and one refusal, and makes the text of a single label from them.
 * A fault that comes, changes or goes passes through afficher, which compares it with what was
 * shown last to ring the alarm, prepare the word of a fault cleared and emit defaut_signale. It
 * ends in montrer, the one place that writes the label. A refusal goes straight to montrer, so it
 * neither counts as a fault nor emits the signal. Two single-shot timers call back when a passing
 * text has had its time.
 */
#include "fenetres/panneau_bandeau.h"

#include "noyau/session_course.h"
#include "plateforme/plateforme.h"

#include <QDir>
#include <QStringList>
#include <QTimer>

PanneauBandeau::PanneauBandeau(SessionCourse& session, Plateforme& plateforme, QWidget* parent)
    : QLabel(parent), session_(session), plateforme_(plateforme) {
    setObjectName(QStringLiteral("Bandeau_defaut"));
    // Read, never clicked into: the keyboard stays at the bib entry. It grows upwards over
    // the lower panels when its text needs more lines.
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(40);
    hide();
    minuterie_retabli_ = new QTimer(this);
    minuterie_retabli_->setSingleShot(true);
    minuterie_retabli_->setInterval(8000);
    // A single-shot timer is already inactive when it fires, so montrer no longer finds the word
    // of a fault cleared to show and hides the banner if nothing else is left.
    connect(minuterie_retabli_, &QTimer::timeout, this, &PanneauBandeau::montrer);
    minuterie_refus_ = new QTimer(this);
    minuterie_refus_->setObjectName(QStringLiteral("Timer_refus"));
    minuterie_refus_->setSingleShot(true);
    minuterie_refus_->setInterval(8000);
    connect(minuterie_refus_, &QTimer::timeout, this, &PanneauBandeau::oublier_refus);
    connect(&session_, &SessionCourse::etat_historique_change, this, &PanneauBandeau::suivre_historique);
}

// Builds the whole text again from the session's state at each signal; it stays empty when the
// history is not at fault, which is how the end of a fault reaches afficher.
void PanneauBandeau::suivre_historique() {
    const HistoriqueAvecSecours& historique = session_.historique();
    QString defaut;
    if (session_.historique_en_defaut()) {
        const QString fichier = QDir::toNativeSeparators(historique.chemin());
        defaut = QStringLiteral("L'historique de la manche ne peut plus être écrit dans le répertoire de la course : %1")
                     .arg(historique.erreur());
        if (historique.secours_a_jour())
            defaut += QStringLiteral("\nAucun passage n'est perdu : ils sont tous dans la copie de secours « %1 », sur le "
                                     "disque de cet ordinateur. Continuez à saisir les passages. Remettez la clé ou "
                                     "le disque en état : « %2 » sera réécrit en entier dès qu'il pourra l'être.")
                           .arg(QDir::toNativeSeparators(historique.chemin_secours()), fichier);
        else
            defaut += QStringLiteral("\nLa copie de secours n'a pas pu être écrite non plus : %1\nLes passages sont "
                                     "gardés en mémoire seulement : continuez à saisir, ne fermez pas le programme, "
                                     "et libérez ou remettez en état un des deux disques au plus vite.")
                           .arg(historique.erreur_secours());
    }
    // The same text again changes nothing. After effacer the kept text is empty, so a history
    // still at fault is shown again at the next signal.
    if (defaut == defaut_historique_)
        return;
    defaut_historique_ = defaut;
    afficher();
}

// Unlike the two other faults, this one is not compared with the previous text: each call emits
// defaut_signale, even an empty one when no fault was shown.
void PanneauBandeau::signaler_impression(const QString& defaut) {
    defaut_impression_ = defaut;
    afficher();
}

void PanneauBandeau::signaler_decodeur(const QString& defaut) {
    if (defaut == defaut_decodeur_)
        return;
    defaut_decodeur_ = defaut;
    afficher();
}

// Forgets the texts without going through afficher, so no fault is announced as cleared and
// defaut_signale is not emitted. The decoder's text and its "montre" flag are kept, so that its
// return can still be announced later.
void PanneauBandeau::effacer() {
    defaut_historique_.clear();
    defaut_impression_.clear();
    refus_a_la_ligne_.clear();
    defaut_historique_montre_ = false;
    defaut_impression_montre_ = false;
    minuterie_retabli_->stop();
    minuterie_refus_->stop();
    // The decoder's link is not the heat's: while it is down, the next heat is told too.
    en_defaut_ = !defaut_decodeur_.isEmpty();
    if (en_defaut_)
        montrer();
    else
        hide();
}

// en_defaut_ and the three "montre" flags still describe the previous display until the end of
// this method; they must be updated only after the alarm and the cleared text have been decided
// from them.
void PanneauBandeau::afficher() {
    const bool en_defaut = !defaut_historique_.isEmpty() || !defaut_impression_.isEmpty() || !defaut_decodeur_.isEmpty();
    // The alarm rings only when the banner goes from no fault to at least one: a second fault
    // joining the first does not ring.
    if (en_defaut) {
        // A new fault rings; the same fault changing its words (the copy refused too) does not.
        if (!en_defaut_)
            plateforme_.bip_alerte();
        minuterie_retabli_->stop();
    } else if (en_defaut_) {
        // Said briefly, then the banner goes.
        QStringList regles;
        if (defaut_historique_montre_)
            regles << QStringLiteral("l'historique « %1 » est de nouveau complet dans le répertoire de la course")
                          .arg(QDir::toNativeSeparators(session_.historique().chemin()));
        if (defaut_impression_montre_)
            regles << QStringLiteral("le classement provisoire a été imprimé");
        if (defaut_decodeur_montre_)
            regles << QStringLiteral("la liaison avec le décodeur est rétablie");
        texte_retabli_ = QStringLiteral("Le problème est réglé : %1.").arg(regles.join(QStringLiteral(" ; ")));
        minuterie_retabli_->start();
    }
    en_defaut_ = en_defaut;
    // Only the faults of the last display are named as cleared: with the history and the printing
    // both at fault, if the history recovers first, the final word mentions the printing alone.
    defaut_historique_montre_ = !defaut_historique_.isEmpty();
    defaut_impression_montre_ = !defaut_impression_.isEmpty();
    defaut_decodeur_montre_ = !defaut_decodeur_.isEmpty();
    montrer();
    emit defaut_signale();
}

void PanneauBandeau::refuser(const QString& refus) {
    plateforme_.bip();
    // A new refusal replaces the previous one, and start() gives it the full eight seconds again.
    refus_a_la_ligne_ = refus;
    // Long enough to be read, whatever happens at the line meanwhile.
    minuterie_refus_->start();
    montrer();
}

void PanneauBandeau::oublier_refus() {
    refus_a_la_ligne_.clear();
    minuterie_refus_->stop();
    montrer();
}

// Red texts come before the green one, whose timer runs on meanwhile: if a refusal is two seconds
// old when the last fault clears, it stays red for six more seconds, then the green word shows for
// the two that remain.
void PanneauBandeau::montrer() {
    // The faults and a refusal in red; otherwise, for a while, the word of a fault cleared.
    QStringList alertes;
    for (const QString& alerte : {defaut_historique_, defaut_impression_, defaut_decodeur_, refus_a_la_ligne_})
        if (!alerte.isEmpty())
            alertes << alerte;
    if (!alertes.isEmpty()) {
        setStyleSheet(STYLE_BANDEAU_DEFAUT);
        setText(alertes.join(QStringLiteral("\n")));
    } else if (minuterie_retabli_->isActive()) {
        setStyleSheet(STYLE_BANDEAU_RETABLI);
        setText(texte_retabli_);
    } else {
        hide();
        return;
    }
    show();
    // The banner may overlap its sibling widgets, so it is put on top of them each time it is
    // shown.
    raise();
}
