#include "plateforme/plateforme_qt.h"

#include "plateforme/impression_qt.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace {
const QString TITRE_APPLICATION = QStringLiteral("Trelvane");
}

QDateTime PlateformeQt::maintenant() const {
    return QDateTime::currentDateTime();
}

void PlateformeQt::bip() {
    QApplication::beep();
}

void PlateformeQt::information(QWidget* parent, const QString& texte) {
    QMessageBox::information(parent, TITRE_APPLICATION, texte, QMessageBox::Ok);
}

void PlateformeQt::erreur(QWidget* parent, const QString& texte) {
    QMessageBox::critical(parent, TITRE_APPLICATION, texte, QMessageBox::Ok);
}

QString PlateformeQt::ouvrir_fichier(QWidget* parent, const QString& titre, const QString& filtres) {
    return QDir::toNativeSeparators(QFileDialog::getOpenFileName(parent, titre, QString(), filtres));
}

QString PlateformeQt::enregistrer_fichier(QWidget* parent, const QString& titre, const QString& filtres,
                                          const QString& nom_propose) {
    // The race files are replaced without a confirmation, as the operator expects from this program.
    return QDir::toNativeSeparators(QFileDialog::getSaveFileName(parent, titre, nom_propose, filtres, nullptr,
                                                                 QFileDialog::DontConfirmOverwrite));
}

QString PlateformeQt::choisir_dossier(QWidget* parent, const QString& titre) {
    return QDir::toNativeSeparators(QFileDialog::getExistingDirectory(
        parent, titre, QString(), QFileDialog::ShowDirsOnly));
}

std::unique_ptr<CanevasImpression> PlateformeQt::imprimante_par_defaut() {
    return creer_imprimante_par_defaut();
}

std::unique_ptr<CanevasImpression> PlateformeQt::document_pdf(const QString& chemin) {
    return creer_document_pdf(chemin);
}

void PlateformeQt::lancer_visualiseur(const QString& programme) {
    // The shell's "open" action; the program neither waits for the viewer nor uses the result.
    QDesktopServices::openUrl(QUrl::fromLocalFile(programme));
}
