#include "plateforme/impression_qt.h"

#include "noyau/erreurs.h"

#include <QFileInfo>
#include <QLibrary>
#include <QFontMetrics>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// About the unprintable border of an office printer, so that a PDF copy places the text
// where the paper sheet has it.
constexpr qreal marge_pdf_mm = 6.35;
constexpr int resolution_pdf = 600;

ErreurImpression erreur_impression(const QString& detail) {
    return ErreurImpression(QStringLiteral("Impression impossible : ") + detail);
}

// What the print system answered to the job that the printer just sent, in this thread: empty
// when it took the job. QPrinter does not tell: with CUPS (Linux), Qt's print engine submits the
// job when the painter ends and ignores the answer, which CUPS keeps as its last error of the
// thread. The library is the one Qt's print support already loaded; it is looked up at run time,
// so that nothing more is needed to build or install the program.
QString reponse_systeme_impression() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    using Statut = int (*)();
    using Texte = const char* (*)();
    static QLibrary cups(QStringLiteral("cups"), 2);
    static const auto statut = reinterpret_cast<Statut>(cups.resolve("cupsLastError"));
    static const auto texte = reinterpret_cast<Texte>(cups.resolve("cupsLastErrorString"));
    // IPP statuses from 0x0400 are refusals (client-error-…, server-error-…): among them the
    // queue that is not accepting jobs, the printer that is gone, the job refused.
    constexpr int premier_refus = 0x0400;
    if (statut != nullptr && texte != nullptr && statut() >= premier_refus) {
        const char* message = texte();
        return message != nullptr && *message != '\0' ? QString::fromUtf8(message)
                                                      : QStringLiteral("erreur %1").arg(statut(), 4, 16, QLatin1Char('0'));
    }
#endif
    return {};
}

} // namespace

CanevasQt::CanevasQt(std::unique_ptr<QPagedPaintDevice> appareil, const QString& chemin_pdf)
    : appareil_(std::move(appareil)), chemin_pdf_(chemin_pdf) {
    imprimante_ = dynamic_cast<QPrinter*>(appareil_.get());
}

CanevasQt::~CanevasQt() {
    // A job abandoned by an error still closes the device properly.
    if (peintre_.isActive())
        peintre_.end();
}

QString CanevasQt::description() const {
    if (imprimante_ != nullptr)
        return QStringLiteral("l'imprimante « %1 »").arg(imprimante_->printerName());
    return QStringLiteral("le fichier « %1 »").arg(chemin_pdf_);
}

void CanevasQt::debut_document() {
    if (!peintre_.begin(appareil_.get()))
        throw erreur_impression(description() + QStringLiteral(" ne peut pas commencer le document."));
    peintre_.setFont(police_);
    peintre_.setPen(couleur_);
}

void CanevasQt::nouvelle_page() {
    if (!appareil_->newPage())
        throw erreur_impression(description() + QStringLiteral(" ne peut pas commencer une nouvelle page."));
}

void CanevasQt::fin_document() {
    if (!peintre_.end())
        throw erreur_impression(description() + QStringLiteral(" ne peut pas terminer le document."));
    if (imprimante_ != nullptr) {
        if (const QString reponse = reponse_systeme_impression(); !reponse.isEmpty())
            throw erreur_impression(description() + QStringLiteral(" a refusé la feuille (le système d'impression a répondu : « %1 »).")
                                                        .arg(reponse));
        if (imprimante_->printerState() == QPrinter::Error)
            throw erreur_impression(description() + QStringLiteral(" a signalé une erreur."));
        if (QPrinterInfo::printerInfo(imprimante_->printerName()).state() == QPrinter::Error)
            throw erreur_impression(description() + QStringLiteral(" est à l'arrêt ou en erreur : la feuille attend dans sa file."));
    }
    if (!chemin_pdf_.isEmpty()) {
        const QFileInfo fichier(chemin_pdf_);
        if (!fichier.exists() || fichier.size() == 0)
            throw erreur_impression(description() + QStringLiteral(" n'a pas pu être écrit."));
    }
}

int CanevasQt::largeur_page() const {
    return appareil_->width();
}

int CanevasQt::hauteur_page() const {
    return appareil_->height();
}

int CanevasQt::largeur_texte(const QString& texte) const {
    return QFontMetrics(police_, appareil_.get()).horizontalAdvance(texte);
}

int CanevasQt::hauteur_texte(const QString& texte) const {
    // The height of a line of this font on the device (ascent + descent), whatever the text,
    // as a GDI canvas measures it.
    Q_UNUSED(texte);
    return QFontMetrics(police_, appareil_.get()).height();
}

void CanevasQt::ecrire(int x, int y, const QString& texte) {
    if (!peintre_.isActive())
        throw erreur_impression(description() + QStringLiteral(" n'a pas de document en cours."));
    // QPainter places a text by its baseline; the canvas's y is the top of the text.
    const int ascendante = QFontMetrics(police_, appareil_.get()).ascent();
    peintre_.drawText(QPoint(x, y + ascendante), texte);
}

void CanevasQt::taille_police(int points) {
    police_.setPointSize(points);
    if (peintre_.isActive())
        peintre_.setFont(police_);
}

void CanevasQt::couleur_police(Couleur couleur) {
    switch (couleur) {
    case Couleur::Noir: couleur_ = Qt::black; break;
    case Couleur::Bleu: couleur_ = Qt::blue; break;
    case Couleur::Rouge: couleur_ = Qt::red; break;
    }
    if (peintre_.isActive())
        peintre_.setPen(couleur_);
}

std::unique_ptr<CanevasImpression> creer_imprimante_par_defaut() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    auto imprimante = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    imprimante->setDocName(QStringLiteral("Trelvane"));
    return std::make_unique<CanevasQt>(std::move(imprimante));
}

std::unique_ptr<CanevasImpression> creer_document_pdf(const QString& chemin) {
    auto pdf = std::make_unique<QPdfWriter>(chemin);
    pdf->setResolution(resolution_pdf);
    pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(marge_pdf_mm, marge_pdf_mm, marge_pdf_mm, marge_pdf_mm),
                                   QPageLayout::Millimeter));
    pdf->setTitle(QFileInfo(chemin).completeBaseName());
    pdf->setCreator(QStringLiteral("Trelvane"));
    return std::make_unique<CanevasQt>(std::move(pdf), chemin);
}
