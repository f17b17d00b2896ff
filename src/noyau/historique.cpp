#include "historique.h"

#include "composition.h"
#include "erreurs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace {

const QString FORMAT_HEURE = QStringLiteral("HH:mm:ss");

bool interdit_dans_un_nom(QChar c) {
    switch (c.unicode()) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return c.category() == QChar::Other_Control;
    }
}

} // namespace

QString ligne_passage(const Passage& passage) {
    QString ligne = QString::number(passage.dossard) + QLatin1Char(';') + QString::number(passage.temps);
    if (passage.source == SourcePassage::Decodeur) {
        ligne += QStringLiteral(";D");
        if (passage.numero_decodeur != 0)
            ligne += QString::number(passage.numero_decodeur);
    }
    return ligne;
}

void lire_marque_source(const QString& champ, Passage& passage) {
    if (!champ.startsWith(QLatin1Char('D')))
        return;
    bool lu = true;
    const quint32 numero = champ.size() == 1 ? 0 : champ.mid(1).toUInt(&lu);
    if (!lu)
        return;
    passage.source = SourcePassage::Decodeur;
    passage.numero_decodeur = numero;
}

QString nom_sans_separateur(const QString& texte) {
    QString nom = texte;
    for (QChar& c : nom)
        if (interdit_dans_un_nom(c))
            c = QLatin1Char('_');
    return nom;
}

QString defaut_nom_windows(const QString& nom) {
    const auto refus = [&nom](const QString& raison) {
        return QStringLiteral("« %1 » ne peut pas nommer un fichier sous Windows : %2").arg(citation(nom), raison);
    };
    // The characters nom_sans_separateur replaces.
    for (const QChar c : nom)
        if (interdit_dans_un_nom(c))
            return refus(c.category() == QChar::Other_Control ? QStringLiteral("les caractères de contrôle y sont refusés")
                                                               : QStringLiteral("le caractère « %1 » y est refusé").arg(c));
    if (nom.endsWith(QLatin1Char('.')))
        return refus(QStringLiteral("Windows ôterait son point final, et le fichier porterait un autre nom"));
    if (nom.endsWith(QLatin1Char(' ')))
        return refus(QStringLiteral("Windows ôterait son espace finale, et le fichier porterait un autre nom"));
    // The device names are reserved whatever follows their first dot, and in any case.
    static const QRegularExpression peripherique(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9]) *(\\..*)?$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (const auto trouve = peripherique.match(nom); trouve.hasMatch())
        return refus(QStringLiteral("« %1 » est réservé aux périphériques de Windows").arg(trouve.captured(1).toUpper()));
    return {};
}

QString nom_fichier_historique(const QString& nom_manche) {
    const QString nom = nom_sans_separateur(nom_manche);
    // The fixed prefix also keeps a name such as ".." from naming a folder.
    return QStringLiteral("Historique ") + nom;
}

QString chemin_fichier_historique(const QString& repertoire_travail, const QString& nom_manche) {
    return repertoire_travail + nom_fichier_historique(nom_manche);
}

QString texte_heure_depart(const QDateTime& heure_depart) {
    return heure_depart.time().toString(FORMAT_HEURE);
}

QTime lire_heure_depart(const QString& texte) {
    const QTime heure = QTime::fromString(texte, FORMAT_HEURE);
    if (!heure.isValid())
        throw ErreurHeure(texte);
    return heure;
}

HistoriqueManche::HistoriqueManche()
    : HistoriqueManche([](FichierAjout& fichier, const QString& ligne) { fichier.ajouter_ligne(ligne); }) {}

HistoriqueManche::HistoriqueManche(Ecriture ecriture) : ecriture_(std::move(ecriture)) {}

void HistoriqueManche::creer(const QString& chemin, const QDateTime& heure_depart) {
    fichier_.fermer();
    chemin_ = chemin;
    entete_ = texte_heure_depart(heure_depart);
    // Until the header is on disk the file is behind an empty log; the new file replaces
    // any old one atomically, so a failure never leaves a half-made history.
    en_retard_ = true;
    rattraper(JournalPassages{});
}

void HistoriqueManche::ajouter_passage(const JournalPassages& journal) {
    verifier_fichier_nomme();
    if (en_retard_) {
        rattraper(journal);
        return;
    }
    if (journal.vide())
        return;
    try {
        ecriture_(fichier_, ligne_passage(journal[journal.taille() - 1]));
    } catch (...) {
        // The line may be missing or torn on disk: only a whole rewrite can be trusted now.
        en_retard_ = true;
        throw;
    }
}

void HistoriqueManche::rattraper(const JournalPassages& journal) {
    verifier_fichier_nomme();
    if (!en_retard_)
        return;
    QStringList lignes;
    lignes.reserve(journal.taille() + 1 + lignes_penalites_.size());
    lignes.append(entete_);
    for (const Passage& passage : journal)
        lignes.append(ligne_passage(passage));
    lignes.append(lignes_penalites_);
    // Closed first: a file still open could not be replaced on every system, and the
    // handle would keep writing to the replaced file.
    fichier_.fermer();
    reecrire_fichier(chemin_, lignes);
    fichier_.ouvrir_en_ajout(chemin_);
    en_retard_ = false;
}

void HistoriqueManche::reecrire(const QDateTime& heure_depart, const JournalPassages& journal) {
    verifier_fichier_nomme();
    entete_ = texte_heure_depart(heure_depart);
    en_retard_ = true;
    rattraper(journal);
}

void HistoriqueManche::reecrire(const QString& chemin, const QDateTime& heure_depart,
                                const JournalPassages& journal) {
    fichier_.fermer();
    chemin_ = chemin;
    reecrire(heure_depart, journal);
}

void HistoriqueManche::reprendre(const QString& chemin, const QDateTime& heure_depart) {
    fichier_.fermer();
    chemin_ = chemin;
    entete_ = texte_heure_depart(heure_depart);
    en_retard_ = true;
}

void HistoriqueManche::fermer() {
    // Forget the file first: even when the close reports an error, the handle is gone.
    chemin_.clear();
    entete_.clear();
    en_retard_ = false;
    fichier_.fermer();
}

bool HistoriqueManche::ouvert() const {
    return fichier_.ouvert();
}

void HistoriqueManche::verifier_fichier_nomme() const {
    if (chemin_.isEmpty())
        throw std::logic_error("HistoriqueManche: aucun fichier d'historique");
}

QString chemin_historique_secours(const QString& dossier_donnees, const QString& repertoire_travail,
                                  const QString& nom_manche) {
    // The folder's own name for the operator who looks for the copy, and a key of its whole
    // path so that two races in folders of the same name keep apart.
    // The key is lower case on Windows, where names differ by case only: the name keeps the
    // folder's own letters.
    const QString cle = cle_fichier(repertoire_travail);
    QString nom_course =
        nom_sans_separateur(QFileInfo(QDir::cleanPath(QFileInfo(repertoire_travail).absoluteFilePath())).fileName());
    if (nom_course.isEmpty())
        nom_course = QStringLiteral("Course");
    const QString empreinte =
        QString::fromLatin1(QCryptographicHash::hash(cle.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    return dossier_donnees + QStringLiteral("Secours/") + nom_course + QLatin1Char(' ') + empreinte + QLatin1Char('/')
           + nom_fichier_historique(nom_manche);
}

HistoriqueAvecSecours::HistoriqueAvecSecours() = default;

HistoriqueAvecSecours::HistoriqueAvecSecours(HistoriqueManche::Ecriture ecriture) : principal_(std::move(ecriture)) {}

void HistoriqueAvecSecours::nommer_secours(const QString& chemin_secours, const QDateTime& heure_depart) {
    fermer_secours();
    chemin_secours_ = chemin_secours;
    heure_depart_ = heure_depart;
    erreur_.clear();
}

void HistoriqueAvecSecours::creer(const QString& chemin, const QString& chemin_secours, const QDateTime& heure_depart) {
    nommer_secours(chemin_secours, heure_depart);
    // A copy left by an earlier run of this heat (a false start, a heat started again) would
    // be taken for this run's by a resume.
    if (!chemin_secours_.isEmpty())
        QFile::remove(chemin_secours_);
    secours_sur_disque_ = false;
    principal_.creer(chemin, heure_depart);
}

void HistoriqueAvecSecours::reprendre(const QString& chemin, const QString& chemin_secours,
                                      const QDateTime& heure_depart) {
    nommer_secours(chemin_secours, heure_depart);
    // The copy a resume may have read goes once the working folder holds the whole log again.
    secours_sur_disque_ = !chemin_secours_.isEmpty() && QFileInfo::exists(chemin_secours_);
    principal_.reprendre(chemin, heure_depart);
}

void HistoriqueAvecSecours::ajouter_passage(const JournalPassages& journal) {
    try {
        principal_.ajouter_passage(journal);
    } catch (const ErreurTrelvane& e) {
        erreur_ = e.message();
    }
    apres_ecriture(journal, true);
}

void HistoriqueAvecSecours::reecrire(const QDateTime& heure_depart, const JournalPassages& journal) {
    heure_depart_ = heure_depart;
    try {
        principal_.reecrire(heure_depart, journal);
    } catch (const ErreurTrelvane& e) {
        erreur_ = e.message();
    }
    apres_ecriture(journal, false);
}

void HistoriqueAvecSecours::rattraper(const JournalPassages& journal) {
    if (!principal_.en_retard())
        return;
    try {
        principal_.rattraper(journal);
    } catch (const ErreurTrelvane& e) {
        erreur_ = e.message();
    }
    // The fallback copy already holds the log, unless it was refused too: then it is tried again.
    if (!principal_.en_retard() || !secours_a_jour_)
        apres_ecriture(journal, false);
}

void HistoriqueAvecSecours::apres_ecriture(const JournalPassages& journal, bool ajout) {
    if (!principal_.en_retard()) {
        // The working folder holds the whole log: the fallback copy holds nothing more and goes,
        // so that a copy found by a resume is always newer than the working folder's history (a
        // penalty it holds and the history lacks was refused by the working folder). A new
        // fault writes it whole again.
        erreur_.clear();
        if (secours_sur_disque_)
            retirer_secours();
        secours_a_jour_ = false;
        erreur_secours_.clear();
        return;
    }
    if (chemin_secours_.isEmpty()) {
        erreur_secours_ = QStringLiteral("aucune copie de secours n'est prévue pour cette manche");
        return;
    }
    try {
        const QString dossier = QFileInfo(chemin_secours_).absolutePath();
        if (!QDir().mkpath(dossier))
            throw ErreurFichier(QStringLiteral("Le dossier « %1 » n'a pas pu être créé.").arg(QDir::toNativeSeparators(dossier)));
        if (ajout && secours_a_jour_ && secours_.ouvert())
            secours_.ajouter_passage(journal);
        else
            secours_.reecrire(chemin_secours_, heure_depart_, journal);
        secours_sur_disque_ = true;
        secours_a_jour_ = true;
        erreur_secours_.clear();
    } catch (const ErreurTrelvane& e) {
        secours_a_jour_ = false;
        erreur_secours_ = e.message();
    }
}

void HistoriqueAvecSecours::terminer(const JournalPassages& journal) {
    rattraper(journal);
    const bool complet = !principal_.en_retard();
    fermer_secours();
    try {
        principal_.fermer();
    } catch (const ErreurTrelvane&) {
        // Every line was synced when it was written: a failing close loses nothing.
    }
    if (complet && !chemin_secours_.isEmpty())
        retirer_secours();
    chemin_secours_.clear();
    erreur_.clear();
}

void HistoriqueAvecSecours::fermer() {
    fermer_secours();
    chemin_secours_.clear();
    erreur_.clear();
    principal_.fermer();
}

void HistoriqueAvecSecours::retirer_secours() {
    fermer_secours();
    // A copy that cannot be removed now is tried again after the next write of the history.
    secours_sur_disque_ = !QFile::remove(chemin_secours_) && QFileInfo::exists(chemin_secours_);
    // The race's folder of fallback copies goes once it holds no copy (rmdir refuses a folder
    // that is not empty).
    QDir().rmdir(QFileInfo(chemin_secours_).absolutePath());
}

void HistoriqueAvecSecours::fermer_secours() {
    secours_a_jour_ = false;
    erreur_secours_.clear();
    try {
        secours_.fermer();
    } catch (const ErreurTrelvane&) {
        // As in terminer(): the copy's lines are already on disk.
    }
}
