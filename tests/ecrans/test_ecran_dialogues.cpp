// The small dialogs on the screens organisers have: each one, filled with long real-life
// content, is laid out without a control cut off or over another, and stays on the screen.
#include "fenetres/banc.h"
#include "fenetres/port_libre.h"

#include "fenetres/fenetre_decodeur.h"
#include "fenetres/fenetre_detail_tour.h"
#include "fenetres/fenetre_fin_manche.h"
#include "fenetres/fenetre_insere_dossard.h"
#include "fenetres/fenetre_logo.h"
#include "fenetres/fenetre_modif_dossard.h"
#include "fenetres/fenetre_modif_info_pilote.h"
#include "fenetres/fenetre_penalite.h"
#include "fenetres/fenetre_reprise_course.h"
#include "fenetres/fenetre_resultats_direct.h"
#include "fenetres/fenetre_tour_minimum.h"
#include "fenetres/fenetre_verification.h"
#include "noyau/verification.h"
#include "support/disposition.h"

#include <QCoreApplication>
#include <QScreen>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The program's version as main() sets it, for the time of a test (the test runner sets none).
struct VersionProgramme {
    explicit VersionProgramme(const QString& version) { QCoreApplication::setApplicationVersion(version); }
    ~VersionProgramme() { QCoreApplication::setApplicationVersion(avant); }
    QString avant = QCoreApplication::applicationVersion();
};

// A rider record that pushes every field: a long name, long categories and genres offered.
void remplir_fiche_longue(TFenetre_modif_info_pilote& fiche) {
    fiche.remplir(1047, QStringLiteral("Jean-Baptiste-Marie de La Tour d'Auvergne-Lauraguais"),
                  QStringLiteral("Vétérans Super Élite plus de cinquante ans"), QStringLiteral("Féminin"),
                  QStringLiteral("Husqvarna FC 450 Rockstar Edition Factory Replica"),
                  {QString(), QStringLiteral("Vétérans Super Élite plus de cinquante ans"),
                   QStringLiteral("Espoirs Open Quad 250 cm3 deux temps"), QStringLiteral("Féminin"),
                   QStringLiteral("Masculin")});
}

// A checker's report on a badly prepared race: some forty findings, several longer than the
// window is wide.
RapportVerification rapport_long() {
    RapportVerification rapport;
    rapport.chemin_configuration =
        QStringLiteral("/home/organisateur/Courses 2026/Trophée des Écureuils de Haute-Savoie/course.cfg");
    rapport.nom_course = QStringLiteral("Trophée des Écureuils de Haute-Savoie");
    rapport.nbre_manches = 14;
    rapport.nbre_calculs = 3;
    rapport.nbre_fichiers_lus = 9;
    for (int i = 0; i < 40; ++i)
        rapport.constats << Constat{i % 3 ? Constat::Defaut : Constat::Avertissement,
                                    QStringLiteral("« Groupe %1 Quad Espoirs et Vétérans Super Élite », ligne %2 : le "
                                                   "dossard %3 de « Jean-Baptiste-Marie de La Tour d'Auvergne-"
                                                   "Lauraguais » figure déjà à la ligne %4 de ce fichier")
                                        .arg(QChar(u'A' + i % 6))
                                        .arg(i + 12)
                                        .arg(100 + i)
                                        .arg(i + 2)};
    return rapport;
}

struct CasDialogue {
    const char* nom;
    // Brings the dialog up as the program does, its content filled, and returns it shown.
    std::function<QWidget*(Banc&)> montrer;
};

// Shows `dialogue` as it opens in the program (the modal ones without their own event loop).
QWidget* ouvrir(QWidget* dialogue) {
    dialogue->show();
    return dialogue;
}

const CasDialogue cas_dialogues[] = {
    {"Information", [](Banc& b) -> QWidget* { return ouvrir(b.fenetres->Fenetre_Logo.get()); }},
    {"ModificationDossard",
     [](Banc& b) -> QWidget* {
         QWidget* d = ouvrir(b.fenetres->Fenetre_modif_dossard.get());
         controle<QLineEdit>(d, "Edit_ancien_dossard")->setText(QStringLiteral("10470"));
         controle<QLineEdit>(d, "Edit_nouveau_dossard")->setText(QStringLiteral("10471"));
         return d;
     }},
    {"InsertionDossard",
     [](Banc& b) -> QWidget* {
         QWidget* d = ouvrir(b.fenetres->fenetre_insere_dossard.get());
         controle<QLineEdit>(d, "Edit_insere_dossard")->setText(QStringLiteral("10470"));
         return d;
     }},
    {"RepriseCourse",
     [](Banc& b) -> QWidget* {
         QWidget* d = ouvrir(b.fenetres->Fenetre_reprise_course.get());
         controle<QLineEdit>(d, "Edit_fichier_config")
             ->setText(QStringLiteral("/home/organisateur/Courses 2026/Trophée des Écureuils de Haute-Savoie/course.cfg"));
         return d;
     }},
    {"FinManche", [](Banc& b) -> QWidget* { return ouvrir(b.fenetres->Fenetre_fin_manche.get()); }},
    {"DetailTour", [](Banc& b) -> QWidget* { return ouvrir(b.fenetres->fenetre_detail_tour.get()); }},
    {"FichePilote",
     [](Banc& b) -> QWidget* {
         remplir_fiche_longue(*b.fenetres->Fenetre_modif_info_pilote);
         return ouvrir(b.fenetres->Fenetre_modif_info_pilote.get());
     }},
    {"TourMinimum",
     [](Banc& b) -> QWidget* {
         b.plateforme.reglages.insert(TFenetre_tour_minimum::cle, 3600);
         return ouvrir(new TFenetre_tour_minimum(b.plateforme, &b.sprint()));
     }},
    {"Penalite",
     [](Banc& b) -> QWidget* {
         // A rider with a long name and every kind of penalty at once.
         auto* d = new TFenetre_penalite(&b.sprint());
         d->preparer(10470, QStringLiteral("Jean-Baptiste de La Tour-d'Auvergne-Lauraguais"),
                     Penalites{3600, 99, true, true, true});
         return ouvrir(d);
     }},
    {"Verification",
     [](Banc& b) -> QWidget* { return ouvrir(new TFenetre_verification(rapport_long(), &b.sprint())); }},
    {"Decodeur",
     [](Banc& b) -> QWidget* {
         // A race chosen, its transponders beside a rider of a long name; a long address and the
         // answer of a test that failed, at length.
         b.ecrire(QStringLiteral("Engagés"),
                  {QStringLiteral("1047;Quad;Vétérans;M;Jean-Baptiste-Marie de La Tour d'Auvergne-Lauraguais;450 cm3;0")});
         b.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés")});
         b.ecrire(QStringLiteral("Transpondeurs.txt"), {QStringLiteral("4294967295;1047"), QStringLiteral("12;1047")});
         b.montrer();
         b.lancer_course(b.ecrire_configuration(QStringLiteral("Trophée des Écureuils de Haute-Savoie")));
         controle<QAction>(&b.sprint(), "Decodeur1")->trigger();
         auto* d = b.sprint().findChild<FenetreDecodeur*>(QStringLiteral("Fenetre_decodeur"));
         if (!d)
             return nullptr;
         controle<QLineEdit>(d, "edit_adresse_decodeur")->setText(QStringLiteral("decodeur-ligne-arrivee.circuit.local"));
         d->montrer_essai(QStringLiteral("Le décodeur « decodeur-ligne-arrivee.circuit.local » n'a pas répondu sur le port "
                                         "5403 en 5 secondes : vérifiez qu'il est allumé, branché au même réseau que cet "
                                         "ordinateur, et que son adresse est la bonne."));
         return d;
     }},
    {"ResultatsDirect",
     [](Banc& b) -> QWidget* {
         // Started: the addresses and their QR codes are shown.
         controle<QAction>(&b.sprint(), "Resultats_direct1")->trigger();
         auto* d = fenetre_nommee<TFenetre_resultats_direct>("Fenetre_resultats_direct");
         if (!d)
             return nullptr;
         demarrer_sur_port_libre(d);
         return d;
     }},
};

class DialogueALEcran : public ::testing::TestWithParam<CasDialogue> {};

std::string decrire(const QWidget& d) {
    const QRect ecran = d.screen() ? d.screen()->availableGeometry() : QRect();
    const QRect f = d.frameGeometry();
    return QStringLiteral("window %1,%2 %3x%4 on a screen of %5x%6")
        .arg(f.x())
        .arg(f.y())
        .arg(f.width())
        .arg(f.height())
        .arg(ecran.width())
        .arg(ecran.height())
        .toStdString();
}

TEST_P(DialogueALEcran, RienDeCoupeNiDeSuperposeEtDansLEcran) {
    const VersionProgramme version(QStringLiteral("12.40.3"));
    Banc banc;
    QWidget* d = GetParam().montrer(banc);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    QCoreApplication::processEvents();
    EXPECT_EQ(defauts_disposition(d).join(QStringLiteral("; ")).toStdString(), "");
    EXPECT_TRUE(dans_l_ecran(d)) << decrire(*d);
}

INSTANTIATE_TEST_SUITE_P(Dialogues, DialogueALEcran, ::testing::ValuesIn(cas_dialogues),
                         [](const ::testing::TestParamInfo<CasDialogue>& cas) { return std::string(cas.param.nom); });

// ---------------------------------------------------------------------------------------
// The dialogs opened at a fixed place on the desktop

struct CasPlace {
    const char* nom;
    QWidget* (*dialogue)(Fenetres&);
    // Where the dialog has always opened.
    QPoint place;
};

const CasPlace cas_places[] = {
    {"ModificationDossard", [](Fenetres& f) -> QWidget* { return f.Fenetre_modif_dossard.get(); }, {350, 300}},
    {"InsertionDossard", [](Fenetres& f) -> QWidget* { return f.fenetre_insere_dossard.get(); }, {400, 400}},
    {"RepriseCourse", [](Fenetres& f) -> QWidget* { return f.Fenetre_reprise_course.get(); }, {300, 300}},
    {"FinManche", [](Fenetres& f) -> QWidget* { return f.Fenetre_fin_manche.get(); }, {350, 300}},
};

class DialogueAPlaceFixe : public ::testing::TestWithParam<CasPlace> {};

TEST_P(DialogueAPlaceFixe, IlGardeSaPlaceOuIlTientEtRevientDansLEcranAilleurs) {
    Banc banc;
    QWidget* d = GetParam().dialogue(*banc.fenetres);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    // Every screen here has room for it at its usual place.
    EXPECT_EQ(d->frameGeometry().topLeft(), GetParam().place);
    d->hide();

    // Moved by the operator over the screen's bottom right corner (or left there by a larger
    // screen): shown again, it comes back whole, against that corner.
    const QRect zone = d->screen()->availableGeometry();
    d->move(zone.bottomRight() - QPoint(40, 30));
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    EXPECT_TRUE(dans_l_ecran(d)) << decrire(*d);
    EXPECT_EQ(d->frameGeometry().bottomRight(), zone.bottomRight()) << decrire(*d);
}

INSTANTIATE_TEST_SUITE_P(Dialogues, DialogueAPlaceFixe, ::testing::ValuesIn(cas_places),
                         [](const ::testing::TestParamInfo<CasPlace>& cas) { return std::string(cas.param.nom); });

// ---------------------------------------------------------------------------------------
// "Information"

// The logo's picture fills its label, whichever side limits it, and is drawn for the screen's
// density (sharp at 200 %).
void verifier_logo(const QLabel& image) {
    const QPixmap logo = image.pixmap();
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.devicePixelRatio(), image.devicePixelRatioF());
    EXPECT_EQ(logo.devicePixelRatio(), image.screen()->devicePixelRatio());
    const QSize taille = logo.deviceIndependentSize().toSize();
    const QSize cadre = image.contentsRect().size();
    EXPECT_TRUE(taille.width() <= cadre.width() && taille.height() <= cadre.height())
        << taille.width() << "x" << taille.height() << " in " << cadre.width() << "x" << cadre.height();
    EXPECT_TRUE(taille.width() >= cadre.width() - 1 || taille.height() >= cadre.height() - 1)
        << taille.width() << "x" << taille.height() << " in " << cadre.width() << "x" << cadre.height();
}

TEST(DialogueInformation, LeNomEtLaVersionDuProgrammeACoteDuLogo) {
    const VersionProgramme version(QStringLiteral("3.14.159"));
    Banc banc;
    TFenetre_Logo& info = *banc.fenetres->Fenetre_Logo;
    info.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));

    QLabel* nom = controle<QLabel>(&info, "Label_programme");
    QLabel* numero = controle<QLabel>(&info, "Label_version");
    EXPECT_EQ(nom->text(), QStringLiteral("Trelvane"));
    EXPECT_EQ(numero->text(), QStringLiteral("Version 3.14.159"));
    EXPECT_TRUE(nom->isVisible() && numero->isVisible());
    // Beside the maker's card, the name above the version.
    const QRect carte = rect_global(controle<QGroupBox>(&info, "GroupBox1"));
    EXPECT_GT(rect_global(nom).left(), carte.right());
    EXPECT_LT(rect_global(nom).bottom(), rect_global(numero).top());
    EXPECT_EQ(defauts_disposition(&info).join(QStringLiteral("; ")).toStdString(), "");

    QLabel* image = controle<QLabel>(&info, "Image1");
    verifier_logo(*image);
    // The window made larger: the logo follows its label, drawn again, still sharp.
    const qreal avant = image->pixmap().deviceIndependentSize().width();
    info.resize(info.size() + QSize(160, 120));
    QCoreApplication::processEvents();
    verifier_logo(*image);
    EXPECT_GT(image->pixmap().deviceIndependentSize().width(), avant);
}

} // namespace
