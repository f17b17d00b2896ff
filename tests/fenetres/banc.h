#pragma once

#include "controles.h"
#include "fenetres/fenetre_sprint.h"
#include "fenetres/fenetres.h"
#include "noyau/fichiers_durables.h"
#include "noyau/planning.h"
#include "noyau/session_course.h"
#include "support/canevas_enregistreur.h"
#include "support/fichiers_test.h"
#include "support/impression_gtest.h"
#include "support/plateforme_factice.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <new>
#include <vector>

// The texts of a list box, in order.
inline QStringList items(const QAbstractItemView* liste) {
    QStringList textes;
    const QAbstractItemModel* modele = liste->model();
    for (int i = 0; i < modele->rowCount(); ++i)
        textes << modele->index(i, 0).data().toString();
    return textes;
}
inline QStringList items(const ListeJournal* liste) {
    QStringList textes;
    for (int i = 0; i < liste->count(); ++i)
        textes << liste->texte(i);
    return textes;
}

// The widget that holds the keyboard focus once a dialog of `fenetre` has closed and the
// window system has made `fenetre` active again (a window manager does it; the offscreen test
// platform does not, so the test does it in its place).
inline QWidget* focus_apres_dialogue(QWidget* fenetre) {
    QApplication::setActiveWindow(fenetre);
    QApplication::processEvents();
    return QApplication::focusWidget();
}

// Runs `action` on the next modal dialog once it is shown (the program's own dialogs are
// real; a test answers them as an operator would).
inline void quand_modal(std::function<void(QWidget*)> action) {
    QTimer::singleShot(0, [action]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) {
            action(modal);
        } else {
            quand_modal(action);
        }
    });
}

// A printer for window tests: each document goes to a recording canvas that the test keeps.
class CanevasPartage : public CanevasImpression {
public:
    explicit CanevasPartage(std::shared_ptr<CanevasEnregistreur> c) : c_(std::move(c)) {}
    void debut_document() override { c_->debut_document(); }
    void nouvelle_page() override { c_->nouvelle_page(); }
    void fin_document() override { c_->fin_document(); }
    int largeur_page() const override { return c_->largeur_page(); }
    int hauteur_page() const override { return c_->hauteur_page(); }
    int largeur_texte(const QString& t) const override { return c_->largeur_texte(t); }
    int hauteur_texte(const QString& t) const override { return c_->hauteur_texte(t); }
    void ecrire(int x, int y, const QString& t) override { c_->ecrire(x, y, t); }
    void taille_police(int p) override { c_->taille_police(p); }
    void couleur_police(Couleur c) override { c_->couleur_police(c); }

private:
    std::shared_ptr<CanevasEnregistreur> c_;
};

// A test bench: the ten windows created as the program creates them, on the fake platform,
// with a working directory for the race's files.
struct Banc {
    PlateformeFactice plateforme;
    // The race being run, and the windows that show it.
    SessionCourse session{plateforme.dossier_donnees()};
    std::unique_ptr<Fenetres> fenetres = creer_fenetres(plateforme, session);
    QTemporaryDir dossier;
    std::vector<std::shared_ptr<CanevasEnregistreur>> feuilles;
    QString message_imprimante_en_panne;

    TFenetre_Sprint& sprint() { return *fenetres->Fenetre_Sprint; }

    // The program stopped without ending anything (killed, or the power cut) and started again
    // on the same machine: a new race session and new windows, the files as they were left.
    void relancer_programme() {
        fenetres.reset();
        std::destroy_at(&session);
        std::construct_at(&session, plateforme.dossier_donnees());
        fenetres = creer_fenetres(plateforme, session);
    }
    // "Reprise Course" > "Reprise", the configuration `chemin` chosen with "Chargement", then
    // "Confirmer".
    void reprendre(const QString& chemin) {
        plateforme.reponses_choix.push_back(chemin);
        quand_modal([](QWidget* dialogue) {
            if (dialogue->objectName() != QLatin1String("Fenetre_reprise_course"))
                return;
            controle<QPushButton>(dialogue, "Button_cherche_course1")->click();
            controle<QPushButton>(dialogue, "Button_confirmer")->click();
        });
        controle<QAction>(&sprint(), "Reprise1")->trigger();
    }
    // The end-of-heat confirmation when it is the modal dialog shown, otherwise null.
    static QWidget* fin_manche() { return modal_nomme("Fenetre_fin_manche"); }

    // The race's working directory, ending with its separator.
    QString rep() const { return dossier.path() + QLatin1Char('/'); }
    void ecrire(const QString& nom, const QStringList& lignes) const { reecrire_fichier(rep() + nom, lignes); }
    QStringList lire(const QString& nom) const { return lire_lignes(rep() + nom); }
    QByteArray octets(const QString& nom) const { return octets_du_fichier(rep() + nom); }
    bool existe(const QString& nom) const { return QFile::exists(rep() + nom); }

    // Shows the race window and makes it the active window, so that focus changes are real.
    void montrer() {
        sprint().show();
        QApplication::setActiveWindow(&sprint());
        (void)QTest::qWaitForWindowActive(&sprint());
    }

    // A default printer whose documents are recorded in `feuilles` (one canvas per print).
    // With a message, the printer fails at the beginning of every document.
    void installer_imprimante(const QString& panne = QString()) {
        message_imprimante_en_panne = panne;
        plateforme.fabrique_imprimante = [this]() -> std::unique_ptr<CanevasImpression> {
            auto canevas = std::make_shared<CanevasEnregistreur>();
            // Wide enough for a final ranking's line (laps, best lap, the heat's points) to keep
            // the riders' names whole, as on a real page.
            canevas->largeur_page_ = 1200;
            if (!message_imprimante_en_panne.isEmpty())
                canevas->echec_au_debut = message_imprimante_en_panne;
            feuilles.push_back(canevas);
            return std::make_unique<CanevasPartage>(canevas);
        };
    }
    // Title line of every printed sheet, in print order.
    QStringList titres_imprimes() const {
        QStringList titres;
        for (const auto& f : feuilles) {
            const QStringList textes = f->textes_page(1);
            titres << (textes.size() > 1 ? textes.at(1) : QString());
        }
        return titres;
    }

    // A race configuration file in the working directory.
    QString ecrire_configuration(const QString& nom_course, const QString& type = QStringLiteral("Sprint"),
                                 const QString& fichier = QStringLiteral("course.cfg")) const {
        ecrire(fichier, {nom_course, rep() + QStringLiteral("engages.csv"), rep(), type});
        return rep() + fichier;
    }
    // "Lancement" with the file chooser answered, then "Confirmer".
    void lancer_course(const QString& chemin_cfg) {
        plateforme.reponses_choix.push_back(chemin_cfg);
        controle<QAction>(&sprint(), "Course_a_lancer")->trigger();
        controle<QPushButton>(&sprint(), "Boutton_valider_chargement_course")->click();
    }

    // The clock set to `ms` after the heat's start.
    void top(qint64 ms) { plateforme.regler_heure(session.heure_depart().addMSecs(ms)); }
    // The chronometer's label once its timer has shown the clock's time.
    QString chrono() {
        QLabel* label = controle<QLabel>(&sprint(), "Label10");
        ATTENDRE_EQ(label->text(), session.chronometre(plateforme.maintenant()).texte());
        return label->text();
    }
    // A bib typed in the entry and confirmed with Enter, and the window as the operator then
    // sees it (it shows the passage at the next turn of its event loop).
    void saisir(const QString& dossard) {
        QTest::keyClicks(controle<QLineEdit>(&sprint(), "saisie_dossard"), dossard);
        QTest::keyClick(controle<QLineEdit>(&sprint(), "saisie_dossard"), Qt::Key_Return);
        QApplication::processEvents();
    }
    // A passage `dossard` at `ms` after the start.
    void passage(const QString& dossard, qint64 ms) {
        top(ms);
        saisir(dossard);
    }
    // A right click on passage `j` of the log, then a click on `entree` of its pop-up menu,
    // as the operator does it.
    void menu_passage(int j, QAction* entree) {
        ListeJournal* journal = controle<ListeJournal>(&sprint(), "chronologie_de_passage");
        const QPoint point = journal->rectangle_ligne(j).center();
        // The right button selects the passage, then asks for the context menu (the test
        // platform does not turn the click into the menu request itself).
        QTest::mouseClick(journal->viewport(), Qt::RightButton, {}, point);
        QContextMenuEvent demande(QContextMenuEvent::Mouse, point, journal->viewport()->mapToGlobal(point));
        QApplication::sendEvent(journal->viewport(), &demande);
        QMenu* menu = controle<QMenu>(&sprint(), "menu_modif_passage");
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entree).center());
        // The window as the operator then sees it.
        QApplication::processEvents();
    }
    // The answers typed into the next showings of a bib dialog (insertion or correction), one
    // per showing: digits then Enter; an empty answer closes the dialog with its close box.
    // `dialogue` and `champ` are the objectNames of the dialog and of its bib field.
    void repondre_dialogue_dossard(const char* dialogue, const char* champ, QStringList reponses) {
        if (reponses.isEmpty())
            return;
        quand_modal([this, dialogue, champ, reponses](QWidget* modal) mutable {
            if (modal->objectName() != QLatin1String(dialogue))
                return;
            const QString reponse = reponses.takeFirst();
            repondre_dialogue_dossard(dialogue, champ, reponses);
            if (reponse.isEmpty()) {
                modal->close();
                return;
            }
            QLineEdit* saisie = controle<QLineEdit>(modal, champ);
            QTest::keyClicks(saisie, reponse);
            QTest::keyClick(saisie, Qt::Key_Return);
        });
    }
    void inserer(int j, const QStringList& reponses) {
        repondre_dialogue_dossard("fenetre_insere_dossard", "Edit_insere_dossard", reponses);
        menu_passage(j, controle<QAction>(&sprint(), "Inserer_passage"));
    }
    void modifier(int j, const QStringList& reponses) {
        repondre_dialogue_dossard("Fenetre_modif_dossard", "Edit_nouveau_dossard", reponses);
        menu_passage(j, controle<QAction>(&sprint(), "Modifier_passage"));
    }
    void supprimer(int j) { menu_passage(j, controle<QAction>(&sprint(), "Supprimer_passage")); }
    // A double click on line `ligne` (from 0) of the scratch ranking, as the system delivers it:
    // a click, then the double-click event.
    void double_clic_classement(int ligne) {
        QAbstractItemView* liste = controle<QAbstractItemView>(&sprint(), "affichage_classement");
        const QPoint point = liste->visualRect(liste->model()->index(ligne, 0)).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, point);
    }
    // "Pénalité" of the ranking's pop-up menu on the line `ligne` (from 0).
    void penalite_classement(int ligne) {
        QAbstractItemView* liste = controle<QAbstractItemView>(&sprint(), "affichage_classement");
        const QPoint point = liste->visualRect(liste->model()->index(ligne, 0)).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, point);
        controle<QAction>(&sprint(), "M1")->trigger();
    }

    // "Stop", answering the end-of-heat question with Confirmer (true) or Annuler (false).
    void stop(bool confirmer) {
        quand_modal([confirmer](QWidget* modal) {
            if (modal != fin_manche())
                return;
            controle<QPushButton>(modal, confirmer ? "boutton_confirmer" : "boutton_annuler")->click();
        });
        controle<QPushButton>(&sprint(), "Stop")->click();
    }
};

// One heat of a single-heat race, riders 12, 7 and 21 (and the entrants lines `autres`), loaded
// and ready: not started yet; the clock at 14:00:00.
struct BancMancheChargee : Banc {
    explicit BancMancheChargee(const QStringList& autres = {}) {
        installer_imprimante();
        ecrire(QStringLiteral("Engagés"), QStringList{QStringLiteral("12;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
                                                      QStringLiteral("7;Quad;Senior;F;Zoé Lefèvre;450 cm3;0"),
                                                      QStringLiteral("21;Quad;Senior;M;Cédric Noël;450 cm3;0")}
                                              + autres);
        ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1;Engagés")});
        montrer();
        lancer_course(ecrire_configuration(QStringLiteral("Trophée")));
        plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(14, 0, 0)));
    }
};

// The same heat started at 14:00:00, with three passages: 12 at one minute, 7 a second later,
// 12 again at 1:59.
struct BancTroisPilotes : BancMancheChargee {
    explicit BancTroisPilotes(const QStringList& autres = {}) : BancMancheChargee(autres) {
        controle<QPushButton>(&sprint(), "Start")->click();
        passage(QStringLiteral("12"), 60000);
        passage(QStringLiteral("7"), 61000);
        passage(QStringLiteral("12"), 119000);
    }
};

// A sprint race of two group heats, a final composed from the best two of each group, then the
// final: groups A (riders 1 to 4) and B (11 to 13), Junior and Senior. The printer installed,
// the window shown and the race launched, its first heat ready. Returns the computation line.
inline QString course_deux_groupes_et_finale(Banc& banc) {
    banc.installer_imprimante();
    banc.ecrire(QStringLiteral("Groupe A"), {QStringLiteral("1;Quad;Junior;M;Hélène Marchal;250 cm3;0"),
                                             QStringLiteral("2;Quad;Junior;M;Loïc Bérard;250 cm3;0"),
                                             QStringLiteral("3;Quad;Senior;F;Zoé Lefèvre;450 cm3;0"),
                                             QStringLiteral("4;Quad;Senior;M;François Dupré;450 cm3;0")});
    banc.ecrire(QStringLiteral("Groupe B"), {QStringLiteral("11;Quad;Junior;F;Maëlle Thébault;250 cm3;0"),
                                             QStringLiteral("12;Quad;Senior;M;Cédric Noël;450 cm3;0"),
                                             QStringLiteral("13;Quad;Senior;M;Noé Gaëtan;450 cm3;0")});
    const QString calcul = QStringLiteral("Calcul;Finale;Finale;Groupe A;Groupe B;2");
    banc.ecrire(NOM_FICHIER_PLANNING, {QStringLiteral("Manche 1 Groupe A;Groupe A"),
                                       QStringLiteral("Manche 1 Groupe B;Groupe B"), calcul,
                                       QStringLiteral("Finale;Finale")});
    banc.montrer();
    banc.lancer_course(banc.ecrire_configuration(QStringLiteral("Trophée des Écureuils")));
    return calcul;
}
