#pragma once

#include "noyau/canevas_impression.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPrinter;

// The printer canvas on a Qt paged device (a printer or a PDF writer), painted with QPainter.
// Device units are the device's own pixels (its resolution); font sizes are points; a text
// is written with its top at y, as on a GDI printer canvas. The typeface is the
// application's default. Failures of the device throw ErreurImpression.
class CanevasQt : public CanevasImpression {
public:
    // `chemin_pdf` is the file a PDF device writes to (checked once the document ends); it is
    // empty for a printer.
    explicit CanevasQt(std::unique_ptr<QPagedPaintDevice> appareil, const QString& chemin_pdf = {});
    ~CanevasQt() override;

    CanevasQt(const CanevasQt&) = delete;
    CanevasQt& operator=(const CanevasQt&) = delete;

    void debut_document() override;
    void nouvelle_page() override;
    void fin_document() override;

    int largeur_page() const override;
    int hauteur_page() const override;
    int largeur_texte(const QString& texte) const override;
    int hauteur_texte(const QString& texte) const override;

    void ecrire(int x, int y, const QString& texte) override;
    void taille_police(int points) override;
    void couleur_police(Couleur couleur) override;

private:
    QString description() const;

    std::unique_ptr<QPagedPaintDevice> appareil_;
    QPrinter* imprimante_ = nullptr; // the same device when it is a printer
    QString chemin_pdf_;
    QFont police_;
    QColor couleur_ = Qt::black;
    QPainter peintre_; // after appareil_: ends before the device goes
};

// The system's default printer, high resolution, without a dialog; nullptr when the system
// has no default printer.
std::unique_ptr<CanevasImpression> creer_imprimante_par_defaut();

// A PDF document written to `chemin` (A4 portrait, 600 dpi), titled by the file's base name.
std::unique_ptr<CanevasImpression> creer_document_pdf(const QString& chemin);
