#pragma once

#include "plateforme/plateforme.h"

#include <QDateTime>
#include <QStringList>

#include <deque>
#include <functional>

// The platform seam for tests: a clock the test sets, beeps and message boxes recorded
// instead of shown, file and folder choosers answered from a script, printers supplied by
// the test.
class PlateformeFactice : public Plateforme {
public:
    PlateformeFactice();

    // Clock.
    QDateTime heure;
    void regler_heure(const QDateTime& h) { heure = h; }
    void avancer(qint64 millisecondes) { heure = heure.addMSecs(millisecondes); }

    // What the program showed, in order.
    int nbre_bips = 0;
    QStringList informations;
    QStringList erreurs;
    // Every box, information and error alike, in the order shown ("I: text" / "E: text").
    QStringList messages;
    // Called when an information box is shown (for instance to check the window's state
    // while the box would be open).
    std::function<void(const QString&)> a_l_information;

    // Answers of the file and folder choosers, taken in order; an empty answer is a cancel.
    // A chooser asked with no answer left is a cancel too, and is counted.
    std::deque<QString> reponses_choix;
    QStringList titres_choix;
    QStringList filtres_choix;
    int choix_sans_reponse = 0;

    // Printers. Null factories mean "no default printer" and "no PDF writer".
    std::function<std::unique_ptr<CanevasImpression>()> fabrique_imprimante;
    std::function<std::unique_ptr<CanevasImpression>(const QString&)> fabrique_pdf;
    QStringList documents_pdf;

    QStringList visualiseurs_lances;

    QDateTime maintenant() const override { return heure; }
    void bip() override { ++nbre_bips; }
    void information(QWidget* parent, const QString& texte) override;
    void erreur(QWidget* parent, const QString& texte) override;
    QString ouvrir_fichier(QWidget* parent, const QString& titre, const QString& filtres) override;
    QString enregistrer_fichier(QWidget* parent, const QString& titre, const QString& filtres,
                                const QString& nom_propose) override;
    QString choisir_dossier(QWidget* parent, const QString& titre) override;
    std::unique_ptr<CanevasImpression> imprimante_par_defaut() override;
    std::unique_ptr<CanevasImpression> document_pdf(const QString& chemin) override;
    void lancer_visualiseur(const QString& programme) override { visualiseurs_lances << programme; }

private:
    QString prochaine_reponse(const QString& titre, const QString& filtres);
};
