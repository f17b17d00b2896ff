/*
 * Controls the results web server from a dialog and remembers in the settings what it was doing.
 * Starting and stopping act on the server first, then redraw from its real state with
 * afficher_etat(), record it with noter_etat() and announce the address by signal. Two settings
 * are kept: the port last asked for, and a note tying the port served to a race. reprendre()
 * compares that note with the race now loaded and, on a match, goes through the same path as the
 * start button.
 */
#include "fenetres/fenetre_resultats_direct.h"

#include "diffusion/serveur_resultats.h"
#include "fenetres/code_qr.h"
#include "noyau/session_course.h"
#include "plateforme/plateforme.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkInterface>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

const QString TFenetre_resultats_direct::cle_port = QStringLiteral("diffusion/port");
const QString TFenetre_resultats_direct::cle_reprise = QStringLiteral("diffusion/reprise");

int TFenetre_resultats_direct::port_regle(const Plateforme& plateforme) {
    // A setting that is not a number, or lies outside 1 to 65535, falls back to the default: "abc"
    // and 70000 both give 8080, while 80 is kept.
    bool lu = false;
    const int port = plateforme.reglage(cle_port, port_defaut).toInt(&lu);
    return lu && port >= 1 && port <= 65535 ? port : port_defaut;
}

QStringList TFenetre_resultats_direct::adresses(quint16 port) {
    QStringList liste;
    const auto adresse = [port](const QHostAddress& hote) {
        return QStringLiteral("http://%1:%2/").arg(hote.toString()).arg(port);
    };
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto drapeaux = interface.flags();
        if (!drapeaux.testFlag(QNetworkInterface::IsUp) || !drapeaux.testFlag(QNetworkInterface::IsRunning)
            || drapeaux.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entree : interface.addressEntries())
            if (entree.ip().protocol() == QAbstractSocket::IPv4Protocol && !entree.ip().isLoopback())
                liste << adresse(entree.ip());
    }
    // The list is thus never empty, which Boutton_demarrerClick() relies on when it takes the
    // first address.
    if (liste.isEmpty())
        liste << adresse(QHostAddress(QHostAddress::LocalHost));
    return liste;
}

TFenetre_resultats_direct::TFenetre_resultats_direct(ServeurResultats& serveur, Plateforme& plateforme, QWidget* parent)
    : QDialog(parent), serveur_(serveur), plateforme_(plateforme) {
    setObjectName(QStringLiteral("Fenetre_resultats_direct"));
    setWindowTitle(QStringLiteral("Résultats en direct"));
    auto* explication = new QLabel(
        QStringLiteral("Les spectateurs suivent la course sur leur téléphone : qu'ils se connectent au même réseau "
                       "(Wi-Fi) que cet ordinateur, puis scannent le code ou tapent l'adresse dans leur navigateur. "
                       "La page montre la manche en cours, son classement et les derniers passages ; « Résultats » "
                       "donne les manches finies."),
        this);
    explication->setWordWrap(true);

    auto* libelle_port = new QLabel(QStringLiteral("Port :"), this);
    Edit_port = new QSpinBox(this);
    Edit_port->setObjectName(QStringLiteral("Edit_port"));
    Edit_port->setRange(1, 65535);
    libelle_port->setBuddy(Edit_port);
    Boutton_demarrer = new QPushButton(QStringLiteral("Démarrer"), this);
    Boutton_demarrer->setObjectName(QStringLiteral("Boutton_demarrer"));
    Boutton_arreter = new QPushButton(QStringLiteral("Arrêter"), this);
    Boutton_arreter->setObjectName(QStringLiteral("Boutton_arreter"));
    connect(Boutton_demarrer, &QPushButton::clicked, this, [this]() { Boutton_demarrerClick(); });
    connect(Boutton_arreter, &QPushButton::clicked, this, [this]() { Boutton_arreterClick(); });

    Label_etat = new QLabel(this);
    Label_etat->setObjectName(QStringLiteral("Label_etat"));
    Label_etat->setWordWrap(true);

    Groupe_adresses = new QWidget(this);
    Groupe_adresses->setObjectName(QStringLiteral("Groupe_adresses"));
    lignes_adresses_ = new QVBoxLayout(Groupe_adresses);
    lignes_adresses_->setContentsMargins(0, 0, 0, 0);

    auto* boutons = new QDialogButtonBox(this);
    boutons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("boutton_fermer"));
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* ligne = new QHBoxLayout;
    ligne->addWidget(libelle_port);
    ligne->addWidget(Edit_port);
    ligne->addWidget(Boutton_demarrer);
    ligne->addWidget(Boutton_arreter);
    ligne->addStretch();
    auto* colonne = new QVBoxLayout(this);
    // Never smaller than its rows: every QR code whole.
    colonne->setSizeConstraint(QLayout::SetMinimumSize);
    colonne->addWidget(explication);
    colonne->addLayout(ligne);
    colonne->addWidget(Label_etat);
    colonne->addWidget(Groupe_adresses);
    colonne->addStretch();
    colonne->addWidget(boutons);
    setMinimumWidth(480);
    // Serving when a race is chosen: it now serves that race.
    connect(&serveur_.session(), &SessionCourse::course_choisie, this, [this]() {
        if (serveur_.en_marche())
            noter_etat();
    });
}

void TFenetre_resultats_direct::showEvent(QShowEvent* evenement) {
    // While serving, the field keeps the port in use. The state is redrawn at each showing, as the
    // machine's network addresses may have changed since.
    if (!serveur_.en_marche())
        Edit_port->setValue(port_regle(plateforme_));
    afficher_etat();
    QDialog::showEvent(evenement);
}

void TFenetre_resultats_direct::Boutton_demarrerClick() {
    // The field's range fits a quint16, so the cast loses nothing. The port is saved before the
    // attempt and so kept even if the start fails.
    const auto port = static_cast<quint16>(Edit_port->value());
    plateforme_.enregistrer_reglage(cle_port, Edit_port->value());
    if (!serveur_.demarrer(port)) {
        afficher_etat();
        // Set after afficher_etat(), which writes its own text in this label; reprendre() also
        // reads the failure from here. The early return leaves the note under cle_reprise as it
        // was.
        Label_etat->setText(QStringLiteral("Le serveur n'a pas pu démarrer sur le port %1. %2 Changez le port, puis "
                                           "cliquez à nouveau sur « Démarrer ».")
                                .arg(port)
                                .arg(serveur_.erreur()));
        return;
    }
    afficher_etat();
    noter_etat();
    emit adresse_changee(adresses(serveur_.port()).constFirst());
}

void TFenetre_resultats_direct::Boutton_arreterClick() {
    // Stopped first, because the two calls after it read en_marche(): the note then gets an empty
    // port, and the next resume starts nothing.
    serveur_.arreter();
    afficher_etat();
    noter_etat();
    emit adresse_changee(QString());
}

void TFenetre_resultats_direct::noter_etat() {
    const EtatCourse& etat = serveur_.session().etat();
    // There are three entries in either case, since reprendre() rejects any other size. A race
    // "Sprint" served on 8080 gives "Sprint", its folder and "8080"; once stopped, only the last
    // entry becomes empty.
    plateforme_.enregistrer_reglage(cle_reprise, QStringList{etat.nom_course, etat.repertoire_travail,
                                                             serveur_.en_marche() ? QString::number(serveur_.port())
                                                                                  : QString()});
}

QString TFenetre_resultats_direct::reprendre() {
    const EtatCourse& etat = serveur_.session().etat();
    const QStringList note = plateforme_.reglage(cle_reprise, QStringList()).toStringList();
    // The size is tested before the entries are indexed. Name and folder must both match, so a
    // race of the same name in another folder does not start the server.
    if (serveur_.en_marche() || note.size() != 3 || note[0] != etat.nom_course || note[1] != etat.repertoire_travail
        || note[2].isEmpty())
        return {};
    // The start handler takes its port from this field, so the noted one goes there first; it
    // thereby also becomes the saved port setting.
    Edit_port->setValue(note[2].toInt());
    Boutton_demarrerClick();
    return serveur_.en_marche() ? QString() : QStringLiteral("Résultats en direct : ") + Label_etat->text();
}

void TFenetre_resultats_direct::afficher_etat() {
    const bool en_marche = serveur_.en_marche();
    Edit_port->setEnabled(!en_marche);
    Boutton_demarrer->setEnabled(!en_marche);
    Boutton_arreter->setEnabled(en_marche);
    // The rows of the addresses are made again at each change.
    while (QLayoutItem* element = lignes_adresses_->takeAt(0)) {
        // takeAt() hands over the layout item but does not delete its widget, so both are deleted
        // here; the row widget takes its code and link with it.
        delete element->widget();
        delete element;
    }
    if (!en_marche) {
        Label_etat->setText(QStringLiteral("Le serveur est arrêté : aucune page n'est servie."));
        adjustSize();
        return;
    }
    Label_etat->setText(QStringLiteral("Le serveur fonctionne sur le port %1. Adresses à ouvrir sur un téléphone :")
                            .arg(serveur_.port()));
    for (const QString& adresse : adresses(serveur_.port())) {
        auto* ligne = new QWidget(Groupe_adresses);
        auto* disposition = new QHBoxLayout(ligne);
        auto* code = new QLabel(ligne);
        const QPixmap image = pixmap_code_qr(adresse, 4, devicePixelRatioF());
        code->setPixmap(image);
        // The size is in logical pixels: an image 300 pixels wide at a ratio of 2 takes 150.
        // Fixing it keeps the layout from cutting the code.
        code->setFixedSize(image.deviceIndependentSize().toSize());
        auto* lien = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(adresse.toHtmlEscaped()), ligne);
        lien->setOpenExternalLinks(true);
        lien->setTextInteractionFlags(Qt::TextBrowserInteraction);
        QFont police = lien->font();
        police.setPointSizeF(police.pointSizeF() * 1.3);
        lien->setFont(police);
        disposition->addWidget(code);
        disposition->addWidget(lien, 1);
        lignes_adresses_->addWidget(ligne);
        // A child added to a parent already visible starts hidden, and layouts skip hidden
        // widgets, so adjustSize() below would not count this row.
        ligne->show();
    }
    // Room for the codes: the window grows with its rows.
    adjustSize();
}
