/*
 * Replaces the operator with a script: each question or chooser call first records what was asked,
 * then takes the front answer of its queue, or a refusal when the queue is empty. Nothing waits,
 * so answers must be queued before the call that needs them.
 */
#include "support/plateforme_factice.h"

// The same instant as CourseDeDeuxManches::depart, until a test moves the clock.
PlateformeFactice::PlateformeFactice()
    : heure(QDate(2026, 6, 14), QTime(14, 0, 0)) {}

void PlateformeFactice::information(QWidget*, const QString& texte) {
    informations << texte;
    messages << QStringLiteral("I: ") + texte;
    // Runs after the recording, so the callback already finds this text last in both lists.
    if (a_l_information)
        a_l_information(texte);
}

void PlateformeFactice::erreur(QWidget*, const QString& texte) {
    erreurs << texte;
    messages << QStringLiteral("E: ") + texte;
}

bool PlateformeFactice::question(QWidget*, const QString& texte) {
    questions << texte;
    messages << QStringLiteral("Q: ") + texte;
    if (reponses_questions.empty())
        return false;
    const bool reponse = reponses_questions.front();
    reponses_questions.pop_front();
    return reponse;
}

int PlateformeFactice::choix(QWidget*, const QString& texte, const QStringList& boutons) {
    questions << texte;
    messages << QStringLiteral("Q: ") + texte;
    boutons_proposes << boutons;
    QString reponse;
    if (!reponses_boutons.empty()) {
        reponse = reponses_boutons.front();
        reponses_boutons.pop_front();
    }
    // With buttons Oui and Non, the answer Non gives 1; a text on no button gives -1.
    return static_cast<int>(boutons.indexOf(reponse));
}

QString PlateformeFactice::prochaine_reponse(const QString& titre, const QString& filtres) {
    titres_choix << titre;
    filtres_choix << filtres;
    if (reponses_choix.empty()) {
        // Tells a script that ran out from a cancel scripted as an empty answer.
        ++choix_sans_reponse;
        return QString();
    }
    QString reponse = reponses_choix.front();
    reponses_choix.pop_front();
    return reponse;
}

QString PlateformeFactice::ouvrir_fichier(QWidget*, const QString& titre, const QString& filtres) {
    return prochaine_reponse(titre, filtres);
}

QString PlateformeFactice::enregistrer_fichier(QWidget*, const QString& titre, const QString& filtres,
                                               const QString& nom_propose) {
    noms_proposes << nom_propose;
    return prochaine_reponse(titre, filtres);
}

QString PlateformeFactice::choisir_dossier(QWidget*, const QString& titre) {
    // The empty filter keeps titres_choix and filtres_choix aligned index by index.
    return prochaine_reponse(titre, QString());
}

std::unique_ptr<CanevasImpression> PlateformeFactice::imprimante_par_defaut() {
    // Tested first because calling an empty std::function throws.
    return fabrique_imprimante ? fabrique_imprimante() : nullptr;
}

std::unique_ptr<CanevasImpression> PlateformeFactice::document_pdf(const QString& chemin) {
    documents_pdf << chemin;
    return fabrique_pdf ? fabrique_pdf(chemin) : nullptr;
}
