#pragma once

#include "plateforme/plateforme.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>

// The platform seam for tests: a clock the test sets, beeps and message boxes recorded
// instead of shown, file and folder choosers answered from a script, printers supplied by
// the test.
class PlateformeFactice : public Plateforme {
public:
    PlateformeFactice();

    // Clock. The clock of the input events follows it: its reading is the time of day in
    // milliseconds since the epoch, so a test stamps a key event with horodatage(t) for
    // the moment t.
    QDateTime heure;
    void regler_heure(const QDateTime& h) { heure = h; }
    void avancer(qint64 millisecondes) { heure = heure.addMSecs(millisecondes); }
    static quint64 horodatage(const QDateTime& instant) { return static_cast<quint64>(instant.toMSecsSinceEpoch()); }

    // What the program showed, in order.
    int nbre_bips = 0;
    int nbre_bips_double_saisie = 0;
    int nbre_bips_alerte = 0;
    // The program's settings, as the test sets them (none at first: the defaults apply).
    QHash<QString, QVariant> reglages;
    QStringList informations;
    QStringList erreurs;
    // Every box, information and error alike, in the order shown ("I: text" / "E: text").
    QStringList messages;
    // Called when an information box is shown (for instance to check the window's state
    // while the box would be open).
    std::function<void(const QString&)> a_l_information;
    // Questions asked ("Q: text" in `messages` too) and their answers, taken in order; a
    // question with no answer left is answered "Non".
    QStringList questions;
    std::deque<bool> reponses_questions;
    // The answers to the questions of several buttons ("Q: text" in `messages` and in
    // `questions` too), by the button's text, taken in order; a question with no answer left,
    // or whose buttons have none of its text (an empty answer), is closed without an answer
    // (-1). Each question's buttons are kept.
    std::deque<QString> reponses_boutons;
    QList<QStringList> boutons_proposes;

    // Answers of the file and folder choosers, taken in order; an empty answer is a cancel.
    // A chooser asked with no answer left is a cancel too, and is counted.
    std::deque<QString> reponses_choix;
    QStringList titres_choix;
    QStringList filtres_choix;
    // The file names proposed by the save chooser, in order.
    QStringList noms_proposes;
    int choix_sans_reponse = 0;

    // Printers. Null factories mean "no default printer" and "no PDF writer".
    std::function<std::unique_ptr<CanevasImpression>()> fabrique_imprimante;
    std::function<std::unique_ptr<CanevasImpression>(const QString&)> fabrique_pdf;
    QStringList documents_pdf;

    // The application data folder: a temporary folder of this platform's own, unless the test
    // points it elsewhere (a second platform resuming the same race, for instance).
    QTemporaryDir donnees_temporaires;
    QString dossier_donnees_factice = donnees_temporaires.path() + QLatin1Char('/');
    // The program's own folder (the same temporary folder unless a test points it elsewhere:
    // what the program writes there never lands in the folder the tests run from), the programs
    // that "are there", and every viewer start: the program followed by its arguments.
    QString dossier_trelvane_factice = dossier_donnees_factice;
    QString dossier_programme_factice = QStringLiteral("/opt/trelvane/bin/");
    QStringList programmes_presents;
    QList<QStringList> visualiseurs_lances;

    QDateTime maintenant() const override { return heure; }
    quint64 horloge_evenements() const override { return horodatage(heure); }
    void bip() override { ++nbre_bips; }
    void bip_double_saisie() override { ++nbre_bips_double_saisie; }
    void bip_alerte() override { ++nbre_bips_alerte; }
    QVariant reglage(const QString& cle, const QVariant& defaut) const override { return reglages.value(cle, defaut); }
    void enregistrer_reglage(const QString& cle, const QVariant& valeur) override { reglages.insert(cle, valeur); }
    void information(QWidget* parent, const QString& texte) override;
    void erreur(QWidget* parent, const QString& texte) override;
    bool question(QWidget* parent, const QString& texte) override;
    int choix(QWidget* parent, const QString& texte, const QStringList& boutons) override;
    QString ouvrir_fichier(QWidget* parent, const QString& titre, const QString& filtres) override;
    QString enregistrer_fichier(QWidget* parent, const QString& titre, const QString& filtres,
                                const QString& nom_propose) override;
    QString choisir_dossier(QWidget* parent, const QString& titre) override;
    std::unique_ptr<CanevasImpression> imprimante_par_defaut() override;
    std::unique_ptr<CanevasImpression> document_pdf(const QString& chemin) override;
    QString dossier_trelvane() const override { return dossier_trelvane_factice; }
    QString dossier_donnees() const override { return dossier_donnees_factice; }
    QString dossier_programme() const override { return dossier_programme_factice; }
    bool programme_present(const QString& chemin) const override { return programmes_presents.contains(chemin); }
    void lancer_visualiseur(const QString& programme, const QStringList& arguments) override {
        visualiseurs_lances << (QStringList{programme} + arguments);
    }
    // The folders shown in the file manager, in order.
    QStringList dossiers_ouverts;
    void ouvrir_dossier(const QString& dossier) override { dossiers_ouverts << dossier; }

private:
    QString prochaine_reponse(const QString& titre, const QString& filtres);
};
