#pragma once

#include <QLabel>
#include <QString>

class Plateforme;
class QTimer;
class SessionCourse;

// The banner's looks: a fault (white on red) and a fault cleared (dark green on light green).
inline const QString STYLE_BANDEAU_DEFAUT =
    QStringLiteral("QLabel { color: white; background: #b40000; font-weight: bold; padding: 4px; }");
inline const QString STYLE_BANDEAU_RETABLI =
    QStringLiteral("QLabel { color: #0a4a0a; background: #c8f0c8; padding: 4px; }");

// The banner of a fault at the line, across the foot of the race window: red while the heat's
// history cannot be written in the working folder or a provisional sheet cannot be printed
// (what failed, where the passages are kept, what to do) or the decoder's link is lost, then a
// short word once the fault has
// cleared. What was typed at the line and not taken is said there too, for a few seconds.
// Never a box: keys typed at the line would go to it. It follows the history's state itself.
class PanneauBandeau : public QLabel {
    Q_OBJECT

public:
    PanneauBandeau(SessionCourse& session, Plateforme& plateforme, QWidget* parent);

    // No fault any more to show (a heat starts, ends or is false-started).
    void effacer();
    // The fault of the provisional sheet just printed, or empty when it was printed.
    void signaler_impression(const QString& defaut);
    // The fault of the decoder's link (lost, a frame refused), or empty once it works again.
    void signaler_decodeur(const QString& defaut);
    // What was typed at the line and not taken (a bib outside timing, a digit too many): said
    // in red with a beep for a few seconds, or until timing begins.
    void refuser(const QString& refus);
    void oublier_refus();

signals:
    // A fault shown, changed or cleared: the keyboard goes back where it belongs.
    void defaut_signale();

private:
    // After every change of the history's state: the banner shown, changed or cleared.
    void suivre_historique();
    // The banner after a fault came, changed or went, with the alarm when a fault begins.
    void afficher();
    // The banner as it stands: the faults and a refusal, or the word of a fault cleared, or
    // nothing.
    void montrer();

    SessionCourse& session_;
    Plateforme& plateforme_;
    // How long the word of a fault cleared stays.
    QTimer* minuterie_retabli_ = nullptr;
    // How long a bib refused at the line is said.
    QTimer* minuterie_refus_ = nullptr;
    QString defaut_historique_;
    QString defaut_impression_;
    QString defaut_decodeur_;
    QString refus_a_la_ligne_;
    QString texte_retabli_;
    // The fault that the banner showed last, to beep once per new fault and to say when it
    // has cleared, and which faults it showed: the word of a fault cleared names them.
    bool en_defaut_ = false;
    bool defaut_historique_montre_ = false;
    bool defaut_impression_montre_ = false;
    bool defaut_decodeur_montre_ = false;
};
