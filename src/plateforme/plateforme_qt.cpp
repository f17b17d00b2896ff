/*
 * Carries out the platform seam with Qt calls, with Windows branches for the event clock and the
 * program's fixed folder. The three choosers share one stored setting: each starts from the folder
 * that dossier_de_depart() reads and hands its result to garder_dossier(), so a choice made in one
 * moves the others too. Message boxes and choosers block their caller until closed, while beeps,
 * the viewer and the file manager return at once. The free functions at the end serve program
 * start: Qt's texts in French, then the command line.
 */
#include "plateforme/plateforme_qt.h"

#include "plateforme/impression_qt.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDesktopServices>
#include <QUrl>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <time.h>
#endif

namespace {
const QString TITRE_APPLICATION = QStringLiteral("Trelvane");
}

// Wall-clock time, which jumps when the system clock is set; it shares no origin with
// horloge_evenements(), so readings of the two cannot be subtracted from each other.
QDateTime PlateformeQt::maintenant() const {
    return QDateTime::currentDateTime();
}

quint64 PlateformeQt::horloge_evenements() const {
#ifdef Q_OS_WIN
    // Window messages are stamped with the tick count (GetMessageTime).
    return GetTickCount();
#else
    // X11 servers and Wayland compositors stamp input events with the monotonic clock, in
    // milliseconds.
    timespec instant{};
    clock_gettime(CLOCK_MONOTONIC, &instant);
    // Whole seconds and nanoseconds both become milliseconds, the rest being cut off: 12 s and
    // 345678901 ns give 12000 + 345 = 12345. The cast comes before the multiplication so that the
    // product is computed in 64 bits.
    return static_cast<quint64>(instant.tv_sec) * 1000 + static_cast<quint64>(instant.tv_nsec) / 1000000;
#endif
}

void PlateformeQt::bip() {
    QApplication::beep();
}

// The box runs its own event loop until it is closed, so timers and other events are still handled
// while the caller waits here.
void PlateformeQt::information(QWidget* parent, const QString& texte) {
    QMessageBox::information(parent, TITRE_APPLICATION, texte, QMessageBox::Ok);
}

void PlateformeQt::erreur(QWidget* parent, const QString& texte) {
    QMessageBox::critical(parent, TITRE_APPLICATION, texte, QMessageBox::Ok);
}

void PlateformeQt::bip_double_saisie() {
    // Two beeps in quick succession, so that the operator hears it is not a refusal.
    QApplication::beep();
    // The second beep comes from the event loop 160 ms later, so the call returns after the first;
    // without a running loop only one beep is heard.
    QTimer::singleShot(160, []() { QApplication::beep(); });
}

void PlateformeQt::bip_alerte() {
    // Three beeps, a long pause between them: neither a refusal nor a double entry.
    QApplication::beep();
    // Both delays count from this call, not from one another: beeps at 0, 350 and 700 ms.
    QTimer::singleShot(350, []() { QApplication::beep(); });
    QTimer::singleShot(700, []() { QApplication::beep(); });
}

QString PlateformeQt::dossier_donnees() const {
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dossier.isEmpty())
        dossier = QDir::homePath() + QStringLiteral("/.trelvane");
    // cleanPath() drops a trailing separator, so the one added here is not doubled. The folder is
    // only named, not created.
    return QDir::cleanPath(dossier) + QLatin1Char('/');
}

QVariant PlateformeQt::reglage(const QString& cle, const QVariant& defaut) const {
    return QSettings(QStringLiteral("Ostaric"), QStringLiteral("Trelvane")).value(cle, defaut);
}

void PlateformeQt::enregistrer_reglage(const QString& cle, const QVariant& valeur) {
    // The organisation and application names must stay the same as in reglage(), or saved values
    // would no longer be found. The temporary object writes its pending change when it is
    // destroyed, at the end of the statement.
    QSettings(QStringLiteral("Ostaric"), QStringLiteral("Trelvane")).setValue(cle, valeur);
}

bool PlateformeQt::question(QWidget* parent, const QString& texte) {
    QMessageBox boite(QMessageBox::Question, TITRE_APPLICATION, texte, QMessageBox::NoButton, parent);
    QPushButton* oui = boite.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
    boite.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
    boite.setDefaultButton(oui);
    boite.exec();
    // Compares with the button itself, so every way out other than clicking "Oui" gives false.
    return boite.clickedButton() == oui;
}

int PlateformeQt::choix(QWidget* parent, const QString& texte, const QStringList& boutons) {
    QMessageBox boite(QMessageBox::Question, TITRE_APPLICATION, texte, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> ajoutes;
    for (const QString& bouton : boutons)
        ajoutes << boite.addButton(bouton, QMessageBox::ActionRole);
    // An empty list has no first button to make the default; the box then holds only the hidden
    // one and can only give -1.
    if (!ajoutes.isEmpty())
        boite.setDefaultButton(static_cast<QPushButton*>(ajoutes.first()));
    // Escape and the close box give up: a hidden button of their own, so that none of the
    // caller's answers is taken without being clicked.
    QPushButton* abandon = boite.addButton(QMessageBox::Cancel);
    abandon->hide();
    boite.setEscapeButton(abandon);
    boite.exec();
    // The hidden button was not put in `ajoutes`, so indexOf() gives -1 for it; with three
    // answers, a click on the second gives 1.
    return int(ajoutes.indexOf(boite.clickedButton()));
}

// A folder since deleted, or on a drive no longer mounted, gives an empty text, which leaves the
// starting place to Qt.
QString PlateformeQt::dossier_de_depart() const {
    const QString dossier = reglage(CLE_DOSSIER_CHOISI, QString()).toString();
    return !dossier.isEmpty() && QFileInfo(dossier).isDir() ? dossier : QString();
}

// An empty text is a cancelled choice and leaves the earlier folder in place; choisir_dossier()
// relies on this and calls without testing.
void PlateformeQt::garder_dossier(const QString& dossier) {
    if (!dossier.isEmpty())
        enregistrer_reglage(CLE_DOSSIER_CHOISI, QDir::cleanPath(dossier));
}

QString PlateformeQt::ouvrir_fichier(QWidget* parent, const QString& titre, const QString& filtres) {
    const QString chemin = QFileDialog::getOpenFileName(parent, titre, dossier_de_depart(), filtres);
    if (!chemin.isEmpty())
        garder_dossier(QFileInfo(chemin).absolutePath());
    // Only the returned path takes the system's separators; a cancelled choice stays empty through
    // the conversion.
    return QDir::toNativeSeparators(chemin);
}

QString PlateformeQt::enregistrer_fichier(QWidget* parent, const QString& titre, const QString& filtres,
                                          const QString& nom_propose) {
    // A bare name is proposed in the folder chosen last.
    const QString depart = dossier_de_depart();
    // With "/courses" chosen last, "feuille.pdf" becomes "/courses/feuille.pdf", while an absolute
    // name keeps its own folder.
    const QString propose = depart.isEmpty() || QDir::isAbsolutePath(nom_propose) ? nom_propose
                                                                                : QDir(depart).filePath(nom_propose);
    // The race files are replaced without a confirmation, as the operator expects from this program.
    const QString chemin = QFileDialog::getSaveFileName(parent, titre, propose, filtres, nullptr,
                                                       QFileDialog::DontConfirmOverwrite);
    if (!chemin.isEmpty())
        garder_dossier(QFileInfo(chemin).absolutePath());
    return QDir::toNativeSeparators(chemin);
}

QString PlateformeQt::choisir_dossier(QWidget* parent, const QString& titre) {
    const QString dossier = QFileDialog::getExistingDirectory(parent, titre, dossier_de_depart(), QFileDialog::ShowDirsOnly);
    garder_dossier(dossier);
    return QDir::toNativeSeparators(dossier);
}

std::unique_ptr<CanevasImpression> PlateformeQt::imprimante_par_defaut() {
    return creer_imprimante_par_defaut();
}

std::unique_ptr<CanevasImpression> PlateformeQt::document_pdf(const QString& chemin) {
    return creer_document_pdf(chemin);
}

QString PlateformeQt::dossier_trelvane() const {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Trelvane\\");
#else
    return QDir::toNativeSeparators(QDir::homePath() + QStringLiteral("/Trelvane/"));
#endif
}

QString PlateformeQt::dossier_programme() const {
    // The slash is added before the conversion, so that it too becomes a backslash on Windows. The
    // application object must exist for Qt to know this folder.
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

bool PlateformeQt::programme_present(const QString& chemin) const {
    const QFileInfo fichier(chemin);
    // isFile() is needed besides isExecutable(): on Unix a directory usually carries the execute
    // permission as well.
    return fichier.isFile() && fichier.isExecutable();
}

void PlateformeQt::lancer_visualiseur(const QString& programme, const QStringList& arguments) {
    // A separate process: the program neither waits for the viewer nor uses the result.
    QProcess::startDetached(programme, arguments);
}

void PlateformeQt::ouvrir_dossier(const QString& dossier) {
    // fromLocalFile() escapes characters such as "#" or "%", which a URL built from the raw text
    // would misread.
    QDesktopServices::openUrl(QUrl::fromLocalFile(dossier));
}

void parler_francais(QTranslator& traduction) {
    // Must come before the load: QLocale() below is the default locale set here, and it selects
    // the French qtbase file. If that file is not found, nothing is installed and Qt's texts stay
    // untranslated.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    if (traduction.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traduction);
}

QStringList arguments_programme(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// These are ordinary options, not the parser's built-in ones, so QCommandLineParser::process()
// does not print and exit for them; the caller has to test them. Either name of a pair answers
// isSet().
void ajouter_aide_version(QCommandLineParser& analyse) {
    analyse.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Affiche cette aide.")});
    analyse.addOption({{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Affiche la version.")});
}

// Call it after the parser has parsed the arguments, since the names come from that pass. They
// arrive without dashes, which are put back by length: "x" and "vite" give "Option inconnue : -x,
// --vite."
QString options_inconnues(const QCommandLineParser& analyse) {
    QStringList options;
    for (const QString& nom : analyse.unknownOptionNames())
        options << (nom.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nom;
    return options.isEmpty() ? QString()
                             : QStringLiteral("Option inconnue : %1.").arg(options.join(QStringLiteral(", ")));
}
