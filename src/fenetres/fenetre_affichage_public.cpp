#include "fenetres/fenetre_affichage_public.h"

#include "fenetres/code_qr.h"
#include "fenetres/rafraichissement.h"

#include "noyau/session_course.h"
#include "plateforme/plateforme.h"
#include "fenetres/vues_course.h"
#include "noyau/temps.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The widths of the ranking's columns, in em (the type's pixel size): rank, bib, name, laps,
// last lap, best lap; the gap between two columns of lines.
constexpr double largeurs_em[] = {2.2, 3.4, 11.0, 2.6, 6.6, 6.6};
constexpr double ecart_colonnes_em = 1.5;
constexpr double largeur_ligne_em = [] {
    double somme = 0;
    for (const double largeur : largeurs_em)
        somme += largeur;
    return somme;
}();
// The smallest type the ranking is drawn with: below it, the last lines are left out.
constexpr int police_mini = 14;
// The headings over each column of lines.
const char* const entetes[] = {"", "N°", "Pilote", "Tours", "Dernier tour", "Meilleur tour"};

QFont police(int pixels, bool gras = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(1, pixels));
    f.setBold(gras);
    return f;
}

} // namespace

const QString TFenetre_affichage_public::cle_reprise = QStringLiteral("affichage_public/reprise");

TFenetre_affichage_public::TFenetre_affichage_public(const SessionCourse& session, Plateforme& plateforme,
                                                     QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowDoesNotAcceptFocus), session_(session), plateforme_(plateforme) {
    setObjectName(QStringLiteral("Fenetre_affichage_public"));
    setWindowTitle(QStringLiteral("Trelvane — Affichage public"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The program ends with the race window, whether the display is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, QColor(10, 20, 40));
    fond.setColor(QPalette::WindowText, Qt::white);
    setPalette(fond);

    classement_session_ = new ModeleClassement(session, this);
    modele_classement = new ModeleClassementPublic(*classement_session_, session.pilotes(), session.journal(), this);
    const auto libelle = [this](const char* nom, Qt::Alignment alignement) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(nom));
        label->setAlignment(alignement);
        label->setFocusPolicy(Qt::NoFocus);
        label->setTextFormat(Qt::PlainText);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        return label;
    };
    Label_course = libelle("Label_course", Qt::AlignLeft | Qt::AlignVCenter);
    Label_manche = libelle("Label_manche", Qt::AlignRight | Qt::AlignVCenter);
    Label_chrono = libelle("Label_chrono", Qt::AlignCenter);
    Label_chrono->setStyleSheet(QStringLiteral("color: #ff4040;"));
    Label_meilleur_tour = libelle("Label_meilleur_tour", Qt::AlignCenter);
    Label_meilleur_tour->setStyleSheet(QStringLiteral("color: #ffd060;"));
    Label_titre_passages = libelle("Label_titre_passages", Qt::AlignLeft | Qt::AlignBottom);
    Label_titre_passages->setStyleSheet(QStringLiteral("color: #a0c8ff;"));
    Label_titre_passages->setText(QStringLiteral("Derniers passages"));
    Label_titre_passages->hide();
    Label_derniers_passages = libelle("Label_derniers_passages", Qt::AlignLeft | Qt::AlignVCenter);
    Label_derniers_passages->setStyleSheet(QStringLiteral("color: #ffffff;"));
    classement = new VueClassementPublic(*modele_classement, this);
    classement->setObjectName(QStringLiteral("classement"));

    auto* noms = new QHBoxLayout;
    noms->addWidget(Label_course, 1);
    noms->addWidget(Label_manche, 1);
    auto* colonne = new QVBoxLayout(this);
    // The window takes any size: its texts follow it (see ajuster_polices), not the other way.
    colonne->setSizeConstraint(QLayout::SetNoConstraint);
    colonne->setContentsMargins(16, 8, 16, 8);
    colonne->setSpacing(4);
    colonne->addLayout(noms);
    colonne->addWidget(Label_chrono);
    colonne->addWidget(Label_meilleur_tour);
    colonne->addWidget(classement, 1);
    // The bottom strip: the last passages, and the live results' address when it is served.
    Label_code_direct = new QLabel(this);
    Label_code_direct->setObjectName(QStringLiteral("Label_code_direct"));
    Label_adresse_directe = libelle("Label_adresse_directe", Qt::AlignRight | Qt::AlignVCenter);
    Label_adresse_directe->setStyleSheet(QStringLiteral("color: #ffffff;"));
    // As wide as its address: the strip of passages gives way to it.
    Label_adresse_directe->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    Label_code_direct->hide();
    Label_adresse_directe->hide();
    // The strip of passages takes the width that is left: its type shrinks to fit it (see
    // ajuster_derniers_passages), it never pushes the address out.
    Label_derniers_passages->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The band of the last passages: its heading over its rows, beside the address.
    auto* passages = new QVBoxLayout;
    passages->setSpacing(0);
    passages->addWidget(Label_titre_passages);
    passages->addWidget(Label_derniers_passages);
    auto* bas = new QHBoxLayout;
    bas->addLayout(passages, 1);
    bas->addWidget(Label_adresse_directe);
    bas->addWidget(Label_code_direct);
    colonne->addLayout(bas);

    // The last passages follow the log, once per turn of the event loop for a burst of passages.
    auto* derniers_passages = new Rafraichissement(this, [this]() { afficher_derniers_passages(); });
    for (auto signal : {&SessionCourse::passage_ajoute, &SessionCourse::passage_insere, &SessionCourse::passage_supprime,
                        &SessionCourse::passage_modifie})
        connect(&session, signal, derniers_passages, &Rafraichissement::demander);
    connect(&session, &SessionCourse::journal_recharge, derniers_passages, &Rafraichissement::demander);
    // A heat started, halted, ended or loaded: what is shown of its timing follows.
    connect(&session, &SessionCourse::phase_changee, this, &TFenetre_affichage_public::suivre_manche);
    connect(&session, &SessionCourse::manche_chargee, this, &TFenetre_affichage_public::suivre_manche);
    // Open when a race is chosen: it now shows that race.
    connect(&session, &SessionCourse::course_choisie, this, [this]() {
        if (isVisible())
            noter_etat(true);
    });
    classement->montrer_lignes(session_.manche_en_piste());

    suivi_ = new QTimer(this);
    suivi_->setInterval(40);
    connect(suivi_, &QTimer::timeout, this, &TFenetre_affichage_public::suivre);
    resize(1024, 640);
}

void TFenetre_affichage_public::afficher_adresse_directe(const QString& adresse) {
    if (adresse.isEmpty()) {
        Label_code_direct->hide();
        Label_adresse_directe->hide();
        return;
    }
    Label_code_direct->setPixmap(pixmap_code_qr(adresse, 4, devicePixelRatioF()));
    Label_adresse_directe->setFont(police(std::max(12, height() / 40)));
    Label_adresse_directe->setText(QStringLiteral("Résultats en direct :\n") + adresse);
    Label_code_direct->show();
    Label_adresse_directe->show();
    // The strip of passages is narrower now: its type fits it again.
    layout()->activate();
    ajuster_derniers_passages();
}

void TFenetre_affichage_public::suivre_manche() {
    classement->montrer_lignes(session_.manche_en_piste());
    suivre();
    afficher_derniers_passages();
}

void TFenetre_affichage_public::showEvent(QShowEvent* evenement) {
    QWidget::showEvent(evenement);
    noter_etat(true);
    classement->montrer_lignes(session_.manche_en_piste());
    suivre();
    afficher_derniers_passages();
    ajuster_polices();
    suivi_->start();
}

void TFenetre_affichage_public::hideEvent(QHideEvent* evenement) {
    QWidget::hideEvent(evenement);
    suivi_->stop();
    // Hidden by the operator while the program runs (the program that stops or dies does not
    // come here: the display is open still when it starts again).
    noter_etat(false);
    emit cachee();
}

void TFenetre_affichage_public::changeEvent(QEvent* evenement) {
    QWidget::changeEvent(evenement);
    if (evenement->type() == QEvent::WindowStateChange && isVisible())
        noter_etat(true);
}

void TFenetre_affichage_public::noter_etat(bool ouverte) {
    const EtatCourse& etat = session_.etat();
    const QString mode = !ouverte ? QString() : isFullScreen() ? QStringLiteral("plein_ecran") : QStringLiteral("fenetre");
    plateforme_.enregistrer_reglage(cle_reprise, QStringList{etat.nom_course, etat.repertoire_travail, mode});
}

void TFenetre_affichage_public::reprendre() {
    const EtatCourse& etat = session_.etat();
    const QStringList note = plateforme_.reglage(cle_reprise, QStringList()).toStringList();
    if (note.size() != 3 || note[0] != etat.nom_course || note[1] != etat.repertoire_travail)
        return;
    if (note[2] == QLatin1String("plein_ecran"))
        showFullScreen();
    else if (note[2] == QLatin1String("fenetre"))
        show();
}

void TFenetre_affichage_public::suivre() {
    if (!isVisible()) {
        suivi_->stop();
        return;
    }
    // Only what changed is set again (a label laid out anew costs more than a comparison).
    const auto mettre = [](QLabel* label, const QString& texte) {
        if (label->text() != texte)
            label->setText(texte);
    };
    const EtatCourse& etat = session_.etat();
    mettre(Label_course, etat.nom_course);
    mettre(Label_manche, session_.nom_manche());
    // The race over: said where the chronometer was, in its large type.
    mettre(Label_chrono, session_.phase() == SessionCourse::Phase::Finie
                             ? QStringLiteral("Course terminée")
                             : session_.chronometre(plateforme_.maintenant()).texte());
    // The session keeps an ended heat's best lap until the next start: it is not shown then.
    mettre(Label_meilleur_tour, etat.texte_meilleur_tour.isEmpty() || !session_.manche_en_piste()
                                    ? QString()
                                    : QStringLiteral("Meilleur tour : ") + etat.texte_meilleur_tour);
}

void TFenetre_affichage_public::afficher_derniers_passages() {
    if (!isVisible())
        return;
    // Nothing of a heat that is over. Rows of a few passages, the most recent first, each with
    // the rider's name (a bib the heat does not know shows under the name of its row).
    const JournalPassages& journal = session_.journal();
    const TableauPilotes& pilotes = session_.pilotes();
    const int premier = session_.manche_en_piste() ? journal.taille() - 1 : -1;
    QStringList textes;
    for (int j = premier; j >= 0 && textes.size() < nbre_derniers_passages; --j) {
        const qint32 dossard = journal[j].dossard;
        const int rang = pilotes.rang_du_dossard(dossard);
        textes << QStringLiteral("N° %1  %2%3").arg(QString::number(dossard),
                                                   rang == 0 ? QString() : pilotes[rang].nom + QStringLiteral("  "),
                                                   conversion_temps(journal[j].temps));
    }
    QStringList rangees;
    for (qsizetype i = 0; i < textes.size(); i += passages_par_rangee)
        rangees << textes.mid(i, passages_par_rangee).join(QStringLiteral("       "));
    Label_derniers_passages->setText(rangees.join(QLatin1Char('\n')));
    Label_titre_passages->setVisible(!textes.isEmpty());
    ajuster_derniers_passages();
}

void TFenetre_affichage_public::ajuster_derniers_passages() {
    // As large as the band's width lets its longest row be, up to a size that keeps the ranking
    // its room: the rows of the band take about a fifth of the window's height.
    // The width of a text grows with its type size: one measure at the largest size gives the
    // size that fits, and a step or two down corrects the rounding (shaping the rows again at
    // every size down from the largest cost more than the rest of a passage).
    int taille = std::max(8, std::min(height() / 15, width() / 24));
    const int largeur = std::max(1, Label_derniers_passages->contentsRect().width());
    const QStringList rangees = Label_derniers_passages->text().split(QLatin1Char('\n'));
    const auto largeur_texte = [&rangees](int t) {
        const QFontMetrics mesure(police(t, true));
        int plus_large = 0;
        for (const QString& rangee : rangees)
            plus_large = std::max(plus_large, mesure.horizontalAdvance(rangee));
        return plus_large;
    };
    if (const int mesure = largeur_texte(taille); mesure > largeur)
        taille = std::max(8, int(qint64(taille) * largeur / mesure));
    while (taille > 8 && largeur_texte(taille) > largeur)
        --taille;
    if (Label_derniers_passages->font().pixelSize() != taille) {
        Label_derniers_passages->setFont(police(taille, true));
        Label_titre_passages->setFont(police(std::max(8, taille * 2 / 3)));
    }
}

void TFenetre_affichage_public::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    ajuster_polices();
}

void TFenetre_affichage_public::ajuster_polices() {
    // Every text in proportion to the window: the chronometer the largest, then the names.
    const int h = height();
    const int w = width();
    Label_course->setFont(police(std::min(h / 18, w / 40), true));
    Label_manche->setFont(police(std::min(h / 18, w / 40), true));
    Label_chrono->setFont(police(std::min(h / 8, w / 9), true));
    Label_meilleur_tour->setFont(police(std::min(h / 26, w / 45)));
    ajuster_derniers_passages();
}

void TFenetre_affichage_public::basculer_plein_ecran() {
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

// ---------------------------------------------------------------------------------------

VueClassementPublic::VueClassementPublic(const ModeleClassementPublic& modele, QWidget* parent)
    : QWidget(parent), modele_(modele) {
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(3 * police_mini);
    // A line that changed is drawn again alone; a line added or a new ranking, the whole list.
    connect(&modele, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& haut, const QModelIndex& bas) {
        const int montrees = nbre_lignes_montrees();
        for (int ligne = haut.row(); ligne <= bas.row() && ligne < montrees; ++ligne)
            update(rectangle_ligne(ligne));
    });
    const auto tout = [this]() {
        calculer_disposition();
        update();
    };
    connect(&modele, &QAbstractItemModel::rowsInserted, this, tout);
    connect(&modele, &QAbstractItemModel::modelReset, this, tout);
}

int VueClassementPublic::nbre_lignes_montrees() const {
    if (!montrer_lignes_)
        return 0;
    return std::min(modele_.rowCount(), colonnes_ * lignes_par_colonne_);
}

void VueClassementPublic::montrer_lignes(bool montrer) {
    if (montrer == montrer_lignes_)
        return;
    montrer_lignes_ = montrer;
    update();
}

void VueClassementPublic::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    calculer_disposition();
}

void VueClassementPublic::calculer_disposition() {
    // The number of columns of lines that gives the largest type for the riders to show.
    const int n = std::max(1, modele_.rowCount());
    const double w = width();
    const double h = height();
    int meilleures_colonnes = 1;
    double meilleure_police = 0;
    for (int k = 1; k <= 4; ++k) {
        // One more line for the headings.
        const int lignes = (n + k - 1) / k + 1;
        const double par_hauteur = h / lignes / 1.35;
        const double par_largeur = w / (k * largeur_ligne_em + (k - 1) * ecart_colonnes_em);
        const double taille = std::min(par_hauteur, par_largeur);
        if (taille > meilleure_police + 0.5) {
            meilleure_police = taille;
            meilleures_colonnes = k;
        }
    }
    colonnes_ = meilleures_colonnes;
    taille_police_ = std::max(police_mini, static_cast<int>(std::floor(meilleure_police)));
    // Below the smallest type, the list keeps the leaders and leaves out the last lines.
    lignes_par_colonne_ = std::max(1, static_cast<int>(h / (taille_police_ * 1.35)) - 1);
    lignes_par_colonne_ = std::min(lignes_par_colonne_, (n + colonnes_ - 1) / colonnes_);
}

QRect VueClassementPublic::rectangle_ligne(int ligne) const {
    const double em = taille_police_;
    const int hauteur = static_cast<int>(std::lround(em * 1.35));
    const int colonne = ligne < 0 ? -ligne - 1 : ligne / lignes_par_colonne_;
    const int x = static_cast<int>(std::lround(colonne * (largeur_ligne_em + ecart_colonnes_em) * em));
    // Line -1 of a column is its headings.
    const int rang_dans_colonne = ligne < 0 ? -1 : ligne % lignes_par_colonne_;
    return QRect(x, (rang_dans_colonne + 1) * hauteur, static_cast<int>(std::lround(largeur_ligne_em * em)), hauteur);
}

void VueClassementPublic::paintEvent(QPaintEvent* evenement) {
    QPainter peintre(this);
    const double em = taille_police_;
    const int montrees = nbre_lignes_montrees();
    // The headings of each column of lines (rectangle_ligne(-1 - colonne)).
    peintre.setFont(police(static_cast<int>(em * 0.6)));
    peintre.setPen(QColor(160, 200, 255));
    for (int colonne = 0; colonne < colonnes_ && montrees > colonne * lignes_par_colonne_; ++colonne) {
        const QRect rect = rectangle_ligne(-1 - colonne);
        double x = rect.left() + 0.3 * em;
        for (int c = 0; c < ModeleClassementPublic::NbreColonnes; ++c) {
            const double largeur = largeurs_em[c] * em;
            const bool nombre = c != ModeleClassementPublic::Nom;
            peintre.drawText(QRectF(x, rect.top(), largeur - 0.4 * em, rect.height()),
                             (nombre ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom, QString::fromUtf8(entetes[c]));
            x += largeur;
        }
    }
    peintre.setFont(police(taille_police_));
    for (int ligne = 0; ligne < montrees; ++ligne) {
        const QRect rect = rectangle_ligne(ligne);
        if (!evenement->rect().intersects(rect))
            continue;
        peintre.fillRect(rect, ligne % 2 ? QColor(20, 35, 65) : QColor(30, 50, 90));
        double x = rect.left() + 0.3 * em;
        for (int c = 0; c < ModeleClassementPublic::NbreColonnes; ++c) {
            const double largeur = largeurs_em[c] * em;
            const QRectF case_texte(x, rect.top(), largeur - 0.4 * em, rect.height());
            const bool nombre = c != ModeleClassementPublic::Nom;
            peintre.setPen(c == ModeleClassementPublic::Rang ? QColor(255, 208, 96) : QColor(Qt::white));
            const QString texte = modele_.index(ligne, c).data().toString();
            peintre.drawText(case_texte, (nombre ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                             peintre.fontMetrics().elidedText(texte, Qt::ElideRight, static_cast<int>(case_texte.width())));
            x += largeur;
        }
    }
}
