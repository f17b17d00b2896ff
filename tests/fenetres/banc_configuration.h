#pragma once

#include "banc.h"
#include "fenetres/fenetre_configuration.h"
#include "fenetres/fenetre_configuration_groupes.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

// The lines of a multi-line text (none when it is empty).
inline QStringList lignes_memo(const QPlainTextEdit* memo) {
    const QString texte = memo->toPlainText();
    return texte.isEmpty() ? QStringList() : texte.split(QLatin1Char('\n'));
}

// Windows-1252 bytes of lines ended by CR LF, as the program writes its files.
inline QByteArray fichier(const QStringList& lignes) {
    QByteArray octets;
    for (const QString& l : lignes)
        octets += encoder_windows1252(l) + QByteArrayLiteral("\r\n");
    return octets;
}

// Types `texte` into `widget`, accents included, one key per character.
inline void taper(QWidget* widget, const QString& texte) {
    for (const QChar c : texte)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A double click on line `ligne` of `liste`, as the operator does it.
inline void double_clic(QListWidget* liste, int ligne) {
    const QPoint point = liste->visualItemRect(liste->item(ligne)).center();
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, point);
}

// Runs `declencher`, which is expected to show `fenetre` modally; while it is open,
// `dans_la_fenetre` runs, then the window is closed with its close box. Returns whether the
// window was opened. A modal window other than `fenetre` is closed as well, and counts as not
// opened.
inline bool pendant_modal(QDialog& fenetre, const std::function<void()>& declencher,
                          const std::function<void()>& dans_la_fenetre) {
    bool ouverte = false;
    QTimer::singleShot(0, [&]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == &fenetre) {
            ouverte = true;
            dans_la_fenetre();
        }
        if (modal) {
            modal->close();
            // A window that keeps itself open (a question answered "Annuler") would never give
            // the test back.
            if (modal->isVisible()) {
                ADD_FAILURE() << "la fenêtre " << modal->objectName().toStdString() << " est restée ouverte";
                modal->hide();
            }
        }
    });
    declencher();
    // When nothing was shown, the check above runs here.
    QApplication::processEvents();
    return ouverte;
}

// The test bench with the configuration window at hand and the files a race is prepared from.
struct BancConfiguration : Banc {
    TFenetre_Configuration& config() { return *fenetres->Fenetre_Configuration; }
    TFenetre_configuration_groupes& groupes() { return *fenetres->Fenetre_configuration_groupes; }

    // An edit of the configuration window, and the lines of its entrants listing.
    QLineEdit* edit(const char* nom) { return controle<QLineEdit>(&config(), nom); }
    QStringList listing() { return lignes_memo(controle<QPlainTextEdit>(&config(), "Memo_listing_pilotes")); }

    // Opens the window as the race window does (shown, not modal, so that the test goes on).
    void ouvrir() { config().show(); }
    // The close box.
    void fermer() { config().close(); }

    // An entrants file in the working directory; returns its path.
    QString ecrire_engages(const QStringList& lignes, const QString& nom = QStringLiteral("engages.csv")) const {
        ecrire(nom, lignes);
        return rep() + nom;
    }
    // A configuration file of the given type naming `engages`; returns its path.
    QString ecrire_cfg(const QString& nom_course, const QString& type, const QString& engages,
                       const QString& fichier = QStringLiteral("course.cfg")) const {
        ecrire(fichier, {nom_course, engages, rep(), type});
        return rep() + fichier;
    }

    // "Modification", the open dialog answered with `cfg` (empty: cancelled).
    void modifier(const QString& cfg) {
        plateforme.reponses_choix.push_back(cfg);
        cliquer(&config(), "boutton_modification_course");
    }
    // The close box, what was typed and not saved given up ("Ne pas enregistrer").
    void fermer_sans_enregistrer() {
        plateforme.reponses_boutons.push_back(QStringLiteral("Ne pas enregistrer"));
        fermer();
        plateforme.reponses_boutons.clear();
    }
    // "Création", then the race name typed and both choosers answered. When "Création" is
    // already selected, the window is closed without saving and opened again first, as an
    // operator would.
    void creer(const QString& nom_course, const QString& engages, const QString& repertoire) {
        if (controle<QRadioButton>(&config(), "boutton_creation_course")->isChecked()) {
            fermer_sans_enregistrer();
            ouvrir();
        }
        cliquer(&config(), "boutton_creation_course");
        taper(edit("Edit_nom_de_course"), nom_course);
        plateforme.reponses_choix.push_back(engages);
        cliquer(&config(), "chercher_fichier_pilotes");
        plateforme.reponses_choix.push_back(repertoire);
        cliquer(&config(), "chercher_rep_de_travail");
    }
    // The heat count typed over the selected text.
    void taper_nbre_manches(const QString& texte) {
        QLineEdit* champ = edit("Edit_nbre_manche");
        champ->setFocus();
        champ->selectAll();
        taper(champ, texte);
    }
};
