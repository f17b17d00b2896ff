#pragma once

#include "plateforme/plateforme.h"

class QCommandLineParser;
class QTranslator;

// The platform seam on the real system: Qt's clock, message boxes, file dialogs,
// printers and process start.
class PlateformeQt : public Plateforme {
public:
    QDateTime maintenant() const override;
    quint64 horloge_evenements() const override;
    void bip() override;
    void bip_double_saisie() override;
    void bip_alerte() override;
    QVariant reglage(const QString& cle, const QVariant& defaut) const override;
    void enregistrer_reglage(const QString& cle, const QVariant& valeur) override;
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
    QString dossier_trelvane() const override;
    QString dossier_donnees() const override;
    QString dossier_programme() const override;
    bool programme_present(const QString& chemin) const override;
    void lancer_visualiseur(const QString& programme, const QStringList& arguments) override;
    void ouvrir_dossier(const QString& dossier) override;

    // The setting that keeps the folder of the last choice of a file chooser.
    static inline const QString CLE_DOSSIER_CHOISI = QStringLiteral("fichiers/dernier_dossier");

private:
    // Where the next chooser opens: the folder chosen last, while it exists.
    QString dossier_de_depart() const;
    void garder_dossier(const QString& dossier);
};

// The programs speak French: so do Qt's own texts (file choosers, message boxes, the
// "Usage" of the help). `traduction` must live as long as the application object, which must
// exist already.
void parler_francais(QTranslator& traduction);

// The arguments of the command line as texts, the program's name first.
QStringList arguments_programme(int argc, char* argv[]);

// The options both programs take: -h/--help and -v/--version, explained in French; the
// caller asks `analyse.isSet("help")` and `analyse.isSet("version")`.
void ajouter_aide_version(QCommandLineParser& analyse);

// What a command line that `analyse` could not read holds wrong, in French: "Option inconnue :
// --vite." ("-x" for a one-letter option), or an empty text when every option is known.
QString options_inconnues(const QCommandLineParser& analyse);
