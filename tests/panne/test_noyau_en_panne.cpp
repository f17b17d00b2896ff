// The core's writers on a disk that really fails: the USB stick holding the race folder stops
// answering (input/output errors), or the disk fills up. Every failure is reported in words
// with the file's full path, no file is ever left torn, and once the disk writes again the
// same calls bring everything back.

#include "noyau/erreurs.h"
#include "noyau/fichiers_durables.h"
#include "noyau/historique.h"
#include "panne/panne_systeme.h"
#include "support/fichiers_test.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <cerrno>

namespace {

struct Panne {
    const char* quoi;
    int numero;
    // What the operator's message says of it.
    const char* dit;
};

const Panne pannes[] = {
    {"clé USB qui ne répond plus", EIO, "ne répond plus (erreur d'entrée-sortie)"},
    {"disque plein", ENOSPC, "le disque est plein"},
};

// The race folder on the disk that will fail, in a temporary folder.
class DossierCourse {
public:
    DossierCourse() {
        EXPECT_TRUE(racine_.isValid());
        EXPECT_TRUE(QDir(racine_.path()).mkdir(QStringLiteral("Clé USB")));
    }
    QString chemin() const { return racine_.filePath(QStringLiteral("Clé USB")); }
    QString fichier(const QString& nom) const { return chemin() + QLatin1Char('/') + nom; }
    QStringList contenu() const { return QDir(chemin()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }

private:
    QTemporaryDir racine_;
};

// A write of `chemin` refused because of `panne`: the message names the file by its full path,
// says what happened and what to do.
void verifier_message(const QString& message, const QString& chemin, const Panne& panne) {
    EXPECT_TRUE(message.startsWith(QStringLiteral("Le fichier « %1 » ne peut pas être enregistré : ")
                                       .arg(QDir::toNativeSeparators(chemin))))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(panne.dit))) << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral(", puis recommencez."))) << message.toStdString();
}

QDateTime depart() {
    return QDateTime(QDate(2024, 6, 15), QTime(14, 3, 27));
}

void passer(JournalPassages& journal, qint32 dossard, qint32 temps) {
    journal.ajouter(Passage{dossard, temps});
}

// The history file that the log must give: the header, then "bib;time" for every passage.
QByteArray historique_attendu(const JournalPassages& journal) {
    QStringList lignes{texte_heure_depart(depart())};
    for (const Passage& p : journal)
        lignes.append(QString::number(p.dossard) + QLatin1Char(';') + QString::number(p.temps));
    return octets_crlf(lignes);
}

TEST(NoyauEnPanne, AjoutEtReecritureRefusesPuisReussisQuandLeDisqueRevient) {
    for (const Panne& panne : pannes) {
        SCOPED_TRACE(panne.quoi);
        DossierCourse dossier;
        const QString historique = dossier.fichier(QStringLiteral("Historique Manche 1"));
        const QString engages = dossier.fichier(QStringLiteral("Liste des engagés"));
        FichierAjout ajout;
        ajout.creer(historique);
        ajout.ajouter_ligne(QStringLiteral("14:03:27"));
        const QStringList anciens{QStringLiteral("12;Quad;Junior;M;PILOTE A;250 cm3;0")};
        const QStringList nouveaux{QStringLiteral("12;Quad;Junior;M;PILOTE A;250 cm3;20"),
                                   QStringLiteral("7;Quad;Vétéran;F;PILOTE É;450 cm3;18")};
        reecrire_fichier(engages, anciens);

        {
            const PanneSysteme panne_en_cours(dossier.chemin(), panne.numero);
            verifier_message(message_de<ErreurFichier>([&] { ajout.ajouter_ligne(QStringLiteral("12;00:01:02.50")); }), historique,
                             panne);
            verifier_message(message_de<ErreurFichier>([&] { reecrire_fichier(engages, nouveaux); }), engages, panne);
            EXPECT_GE(panne_systeme_refus(), 2);
            // Nothing torn, nothing left behind: the old contents, and no temporary file.
            EXPECT_EQ(octets_du_fichier(historique), QByteArray("14:03:27\r\n"));
            EXPECT_EQ(octets_du_fichier(engages), octets_crlf(anciens));
            EXPECT_EQ(dossier.contenu(),
                      (QStringList{QStringLiteral("Historique Manche 1"), QStringLiteral("Liste des engagés")}));
        }

        // The disk writes again: the same calls, on the same open file, succeed.
        ajout.ajouter_ligne(QStringLiteral("12;00:01:02.50"));
        EXPECT_EQ(octets_du_fichier(historique), QByteArray("14:03:27\r\n12;00:01:02.50\r\n"));
        reecrire_fichier(engages, nouveaux);
        EXPECT_EQ(octets_du_fichier(engages), octets_crlf(nouveaux));
    }
}

// A rewrite that the disk stops at any of its steps (the writing of the new content, its sync,
// the renaming over the old file) leaves the old file whole and no temporary file behind.
TEST(NoyauEnPanne, UneReecritureArreteeAChaqueEtapeLaisseLAncienFichier) {
    const struct {
        const char* etape;
        unsigned operations;
    } etapes[] = {
        {"création du fichier temporaire", panne_ouverture_ecriture},
        {"écriture du nouveau contenu", panne_ecriture},
        {"synchronisation sur le disque", panne_synchronisation},
        {"remplacement de l'ancien fichier", panne_renommage},
    };
    const Panne& panne = pannes[0];
    for (const auto& e : etapes) {
        SCOPED_TRACE(e.etape);
        DossierCourse dossier;
        const QString planning = dossier.fichier(QStringLiteral("Planning Courses.txt"));
        const QStringList ancien{QStringLiteral("Manche 1;Quad"), QStringLiteral("Manche 2;Quad")};
        const QStringList nouveau{QStringLiteral("Manche 1;Quad"), QStringLiteral("Finale;Quad")};
        reecrire_fichier(planning, ancien);
        {
            const PanneSysteme panne_en_cours(dossier.chemin(), panne.numero, e.operations);
            verifier_message(message_de<ErreurFichier>([&] { reecrire_fichier(planning, nouveau); }), planning, panne);
            EXPECT_GE(panne_systeme_refus(), 1);
        }
        EXPECT_EQ(octets_du_fichier(planning), octets_crlf(ancien));
        EXPECT_EQ(dossier.contenu(), QStringList{QStringLiteral("Planning Courses.txt")});
        reecrire_fichier(planning, nouveau);
        EXPECT_EQ(octets_du_fichier(planning), octets_crlf(nouveau));
    }
}

// The running heat's history while the disk fails: every passage that cannot reach the file is
// reported and the file marked behind; once the disk writes again, rattraper brings the file
// back whole from the log, and the next passages are appended as usual.
TEST(NoyauEnPanne, HistoriqueEnRetardPuisRattrape) {
    for (const Panne& panne : pannes) {
        SCOPED_TRACE(panne.quoi);
        DossierCourse dossier;
        const QString chemin = chemin_fichier_historique(dossier.chemin() + QLatin1Char('/'), QStringLiteral("Manche 1"));
        HistoriqueManche historique;
        JournalPassages journal;
        historique.creer(chemin, depart());
        passer(journal, 12, 6250);
        historique.ajouter_passage(journal);
        passer(journal, 7, 6512);
        historique.ajouter_passage(journal);
        const QByteArray avant_la_panne = historique_attendu(journal);
        ASSERT_EQ(octets_du_fichier(chemin), avant_la_panne);

        {
            const PanneSysteme panne_en_cours(dossier.chemin(), panne.numero);
            passer(journal, 12, 12490);
            verifier_message(message_de<ErreurFichier>([&] { historique.ajouter_passage(journal); }), chemin, panne);
            EXPECT_TRUE(historique.en_retard());
            passer(journal, 31, 12600);
            verifier_message(message_de<ErreurFichier>([&] { historique.ajouter_passage(journal); }), chemin, panne);
            EXPECT_TRUE(historique.en_retard());
            verifier_message(message_de<ErreurFichier>([&] { historique.rattraper(journal); }), chemin, panne);
            EXPECT_TRUE(historique.en_retard());
            // What reached the disk before the fault is still there, whole.
            EXPECT_EQ(octets_du_fichier(chemin), avant_la_panne);
        }

        historique.rattraper(journal);
        EXPECT_FALSE(historique.en_retard());
        EXPECT_EQ(octets_du_fichier(chemin), historique_attendu(journal));
        passer(journal, 7, 12975);
        historique.ajouter_passage(journal);
        EXPECT_EQ(octets_du_fichier(chemin), historique_attendu(journal));
        EXPECT_EQ(dossier.contenu(), QStringList{QStringLiteral("Historique Manche 1")});
        historique.fermer();
    }
}

// The stick takes the line but cannot sync it (the write landed in the system's cache only):
// the passage is reported, the file marked behind, and catching up gives every passage once,
// never the unsynced line twice.
TEST(NoyauEnPanne, UnPassageEcritMaisNonSynchroniseNEstPasDouble) {
    DossierCourse dossier;
    const QString chemin = chemin_fichier_historique(dossier.chemin() + QLatin1Char('/'), QStringLiteral("Manche 1"));
    HistoriqueManche historique;
    JournalPassages journal;
    historique.creer(chemin, depart());
    passer(journal, 12, 6250);
    historique.ajouter_passage(journal);
    {
        const PanneSysteme panne_en_cours(dossier.chemin(), EIO, panne_synchronisation);
        passer(journal, 7, 6512);
        verifier_message(message_de<ErreurFichier>([&] { historique.ajouter_passage(journal); }), chemin, pannes[0]);
        EXPECT_TRUE(historique.en_retard());
        passer(journal, 31, 6900);
        verifier_message(message_de<ErreurFichier>([&] { historique.ajouter_passage(journal); }), chemin, pannes[0]);
        EXPECT_TRUE(historique.en_retard());
    }
    passer(journal, 12, 12000);
    historique.ajouter_passage(journal);
    EXPECT_FALSE(historique.en_retard());
    EXPECT_EQ(octets_du_fichier(chemin), historique_attendu(journal));
    historique.fermer();
}

// A device gone altogether: reading a race file from it is refused too, in words.
TEST(NoyauEnPanne, LectureSurUnPeripheriqueDisparu) {
    DossierCourse dossier;
    const QString engages = dossier.fichier(QStringLiteral("Liste des engagés"));
    reecrire_fichier(engages, {QStringLiteral("12;Quad;Junior;M;PILOTE A;250 cm3;0")});
    const PanneSysteme panne_en_cours(dossier.chemin(), EIO, panne_totale);
    try {
        lire_lignes(engages);
        ADD_FAILURE() << "aucune erreur";
    } catch (const ErreurFichier& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Le fichier « %1 » ne peut pas être lu : ")
                                               .arg(QDir::toNativeSeparators(engages))))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(pannes[0].dit))) << e.message().toStdString();
    }
}

} // namespace
