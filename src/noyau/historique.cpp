#include "historique.h"

#include "erreurs.h"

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

QString ligne_passage(const Passage& passage) {
    return passage.dossard + QLatin1Char(';') + passage.temps;
}

} // namespace

QString nom_fichier_historique(const QString& nom_manche) {
    QString nom = nom_manche;
    for (QChar& c : nom)
        if (interdit_dans_un_nom(c))
            c = QLatin1Char('_');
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
    lignes.reserve(journal.taille() + 1);
    lignes.append(entete_);
    for (const Passage& passage : journal)
        lignes.append(ligne_passage(passage));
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
