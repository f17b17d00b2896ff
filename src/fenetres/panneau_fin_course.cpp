/*
 * Builds the closing summary of a race as one block of text: a headline with the number of heats
 * run, the podiums by category, the files of each heat and the race folder. The session supplies
 * the data and nothing of it is kept here. No session signal is connected, so afficher() has to be
 * called again whenever the results change. Of the two buttons, one only emits journee_demandee
 * for others to act on, while the other opens the folder through the platform.
 */
#include "fenetres/panneau_fin_course.h"

#include "noyau/classement_journee.h"
#include "noyau/feuille_classement.h"
#include "noyau/session_course.h"
#include "noyau/texte.h"
#include "plateforme/plateforme.h"
#include "ui_panneau_fin_course.h"

#include <QDir>
#include <QPushButton>

PanneauFinCourse::PanneauFinCourse(SessionCourse& session, Plateforme& plateforme, QWidget* parent)
    : QGroupBox(parent), session_(session), plateforme_(plateforme), ui_(std::make_unique<Ui::PanneauFinCourse>()) {
    ui_->setupUi(this);
    connect(ui_->Boutton_imprime_journee, &QPushButton::clicked, this, &PanneauFinCourse::journee_demandee);
    // The folder is read from the session at the click, so a race opened after this panel was
    // built still opens its own folder.
    connect(ui_->Boutton_dossier_course, &QPushButton::clicked, this,
            [this]() { plateforme_.ouvrir_dossier(session_.etat().repertoire_travail); });
}

PanneauFinCourse::~PanneauFinCourse() = default;

void PanneauFinCourse::afficher() {
    const QString dossier = QDir::toNativeSeparators(session_.etat().repertoire_travail);
    QStringList lignes;
    const QList<ResultatsManche>& courues = session_.resultats_courus();
    const QString manches = pluriel(courues.size(), QStringLiteral("manche courue"), QStringLiteral("manches courues"));
    lignes << QStringLiteral("La course « %1 » est finie : %2.").arg(session_.etat().nom_course, manches);
    lignes << QString();
    // Each category's podium, from the day's standings.
    const ClassementJournee& journee = session_.classement_journee();
    if (!journee.vide()) {
        // The heat beside the points: a final's riders stand first, whatever their points.
        lignes << QStringLiteral("Podiums de la journée (points de la dernière manche courue par chacun) :");
        for (const CategorieJournee& categorie : journee.categories) {
            // The place shown is the line's own rang, not its position in the list: 1 gives "1er",
            // 2 gives "2e". Name, points and heat go through a single arg() call, so a "%4" inside
            // a rider's name stays as typed.
            QStringList marches;
            for (const LigneJournee& ligne : podium(categorie))
                marches << QStringLiteral("%1 N° %2 %3 (%4, %5)")
                               .arg(ligne.rang == 1 ? QStringLiteral("1er") : QStringLiteral("%1e").arg(ligne.rang))
                               .arg(ligne.dossard)
                               .arg(ligne.nom, texte_points(ligne.total), ligne.manche);
            lignes << QStringLiteral("%1 : %2")
                          .arg(categorie.categorie.isEmpty() ? QStringLiteral("Sans catégorie") : categorie.categorie,
                               marches.join(QStringLiteral(", ")));
        }
        lignes << QString();
    }
    for (const ResultatsManche& manche : courues) {
        // The PDF's name is derived from the heat's title and always listed; with both other names
        // empty it stands alone, without a comma.
        QStringList fichiers{QStringLiteral("« %1 »").arg(nom_fichier_pdf(manche.titre))};
        for (const QString& fichier : {manche.fichier_html, manche.fichier_csv})
            if (!fichier.isEmpty())
                fichiers << QStringLiteral("« %1 »").arg(fichier);
        lignes << QStringLiteral("%1 : %2").arg(manche.nom_manche, fichiers.join(QStringLiteral(", ")));
    }
    // Without heats, the blank line added above already separates the closing sentence.
    if (!courues.isEmpty())
        lignes << QString();
    lignes << QStringLiteral("Les feuilles de classement (PDF), les résultats (HTML et CSV), les historiques des "
                             "manches et les fichiers d'engagés avec leurs points sont dans le dossier de la course :")
           << dossier;
    ui_->Label_fin_course->setText(lignes.join(QLatin1Char('\n')));
    ui_->Boutton_dossier_course->setToolTip(dossier);
    // The day's standings can still be printed, for the prize-giving.
    ui_->Boutton_imprime_journee->setVisible(!journee.vide());
    // Measured again with its lines, before the window places it.
    updateGeometry();
}
