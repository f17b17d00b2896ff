// Puts the race window into typical states on the fake platform and saves a picture of the
// screen for each, so that the look of the windows can be checked by eye under Xvfb.
#include "fenetres/fenetre_logo.h"
#include "fenetres/fenetre_sprint.h"
#include "fenetres/fenetres.h"
#include "support/plateforme_factice.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTest>

namespace {

void capturer(const QString& dossier, const QString& nom) {
    QTest::qWait(200);
    QApplication::processEvents();
    const QPixmap image = QGuiApplication::primaryScreen()->grabWindow(0);
    image.save(QDir(dossier).filePath(nom + QStringLiteral(".png")));
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    PlateformeFactice plateforme;
    auto fenetres = creer_fenetres(plateforme);
    TFenetre_Sprint& s = *fenetres->Fenetre_Sprint;
    s.show();
    capturer(dossier, QStringLiteral("demarrage"));

    // Every group of a running heat, with sample texts in the labels that hold the longest ones.
    s.ui.Edit_en_course->setText(QStringLiteral("Manche 1 Groupe A"));
    s.phase_manche_prete();
    s.etat.heure_depart = plateforme.heure;
    s.phase_manche_en_cours();
    s.ui.Boutton_faux_depart->show();
    s.ui.Boutton_imprime->show();
    s.ui.Boutton_histo_pilote->show();
    s.ui.Edit_comparatif->show();
    s.ui.Boutton_valider_comparatif->show();
    s.ui.Label_meilleur_tour2->show();
    s.ui.Label_meilleur_tour->show();
    s.ui.Label_Meilleur_tour_absolu2->show();
    s.ui.Label_meilleur_tour_absolu->show();
    s.ui.Label_meilleur_tour->setText(QStringLiteral("Dossard N° 123 en 00:01:05.23"));
    s.ui.Label_meilleur_tour_absolu->setText(QStringLiteral("Manche 1 Groupe A  Dossard N° 123 en 00:01:05.23"));
    s.ui.affichage_course_en_cours->setText(QStringLiteral("Manche 1 Groupe A  En course"));
    s.ui.TList_courses_a_courrir->addItems({QStringLiteral("Manche 1 Groupe B;Groupe B"),
                                            QStringLiteral("Finale;Finale")});
    s.ui.saisie_dossard->setText(QStringLiteral("123"));
    plateforme.avancer(3723049);
    capturer(dossier, QStringLiteral("tous_les_groupes"));

    s.hide();
    fenetres->Fenetre_Logo->show();
    capturer(dossier, QStringLiteral("a_propos"));
    return 0;
}
