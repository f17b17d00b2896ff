#include "support/fichiers_test.h"
#include "noyau/erreurs.h"
#include "noyau/texte.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// ---------------------------------------------------------------------------------------
// Encoding

TEST(Texte, DecodageDesOctetsWindows1252) {
    EXPECT_EQ(decoder_windows1252(QByteArray("\x80", 1)), QString(QChar(0x20AC)));
    EXPECT_EQ(decoder_windows1252(QByteArray("\xE9", 1)), QStringLiteral("é"));
    EXPECT_EQ(decoder_windows1252(QByteArray("engag\xE9s N\xB0 7 \x9C", 14)),
              QStringLiteral("engagés N° 7 œ"));
}

TEST(Texte, LesDeuxCentCinquanteSixOctetsFontLAllerRetour) {
    QByteArray tous(256, '\0');
    for (int i = 0; i < 256; ++i)
        tous[i] = static_cast<char>(i);
    const QString texte = decoder_windows1252(tous);
    ASSERT_EQ(texte.size(), 256);
    EXPECT_EQ(encoder_windows1252(texte), tous);
}

TEST(Texte, EncodageDesAccents) {
    EXPECT_EQ(encoder_windows1252(QStringLiteral("Hélène N°2 € œ")),
              QByteArray("H\xE9l\xE8ne N\xB0" "2 \x80 \x9C"));
}

TEST(Texte, UnCaractereHorsWindows1252EstRefuse) {
    const QString textes[] = {
        QStringLiteral("Łukasz"),
        QStringLiteral("PILOTE ł"),
        QStringLiteral("车手"),
        QStringLiteral("A 😀 B"),
    };
    for (const QString& texte : textes) {
        SCOPED_TRACE(texte.toStdString());
        try {
            encoder_windows1252(texte);
            ADD_FAILURE() << "aucune exception";
        } catch (const ErreurEncodage& e) {
            EXPECT_TRUE(e.message().contains(texte));
        }
    }
}

// ---------------------------------------------------------------------------------------
// Lines

TEST(Texte, DecoupageEnLignes) {
    struct Cas {
        QString contenu;
        QStringList lignes;
    };
    const Cas cas[] = {
        {QString(), {}},
        {QStringLiteral("a"), {QStringLiteral("a")}},
        {QStringLiteral("a\r\n"), {QStringLiteral("a")}},
        {QStringLiteral("a\n"), {QStringLiteral("a")}},
        {QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\nb\r\nc\n"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("a\n\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("\n"), {QString()}},
        {QStringLiteral("\r\n\r\n"), {QString(), QString()}},
        // A lone CR ends a line too (files from old Mac editors).
        {QStringLiteral("a\rb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r"), {QStringLiteral("a")}},
        {QStringLiteral("a\r\r\n"), {QStringLiteral("a"), QString()}},
        {QStringLiteral("a\rb\rc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("a\n\rb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.contenu.toStdString());
        EXPECT_EQ(decouper_lignes(c.contenu), c.lignes);
    }
}

TEST(Texte, LectureDUnFichierCrLfEtLf) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("lignes.txt"));
    ecrire_octets(chemin, QByteArray("Liste des engag\xE9s\r\nN\xB0;7\n\r\nderni\xE8re"));
    EXPECT_EQ(lire_lignes(chemin),
              (QStringList{QStringLiteral("Liste des engagés"), QStringLiteral("N°;7"), QString(),
                           QStringLiteral("dernière")}));
}

TEST(Texte, LectureDUnFichierAbsent) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    try {
        lire_lignes(dossier.filePath(QStringLiteral("absent.txt")));
        ADD_FAILURE() << "aucune exception";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fichier introuvable"));
    }
}

TEST(Texte, LectureDUnRepertoireDonneLeMessageDuSysteme) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    try {
        lire_lignes(dossier.path());
        ADD_FAILURE() << "aucune exception";
    } catch (const ErreurFichier& e) {
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_NE(e.message(), QStringLiteral("Fichier introuvable"));
    }
}

// ---------------------------------------------------------------------------------------
// Whole-file rewrite

TEST(Texte, ReecritureEnCrLfWindows1252) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Planning Courses.txt"));
    ecrire_octets(chemin, QByteArray("ancien contenu plus long que le nouveau\r\n\r\n\r\n"));

    reecrire_fichier(chemin, {QStringLiteral("Manche 1;Liste des engagés"), QString(),
                              QStringLiteral("N°2 € ")});

    EXPECT_EQ(octets_du_fichier(chemin),
              QByteArray("Manche 1;Liste des engag\xE9s\r\n\r\nN\xB0" "2 \x80 \r\n"));
    // The temporary file of the rewrite is gone.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("Planning Courses.txt")});
}

TEST(Texte, ReecritureSansLigneDonneUnFichierVide) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("vide.txt"));
    ecrire_octets(chemin, QByteArray("x\r\n"));
    reecrire_fichier(chemin, {});
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray());
    EXPECT_TRUE(lire_lignes(chemin).isEmpty());
}

TEST(Texte, ReecritureRefuseeParLEncodageLaisseLAncienContenu) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("engagés.csv"));
    const QByteArray ancien("12;Quad;Junior;M;PILOTE A;250 cm3;0\r\n");
    ecrire_octets(chemin, ancien);

    EXPECT_THROW(reecrire_fichier(chemin, {QStringLiteral("1;Quad;Junior;M;PILOTE B;KTM;0"),
                                           QStringLiteral("2;Quad;Junior;M;Łukasz;KTM;0")}),
                 ErreurEncodage);

    EXPECT_EQ(octets_du_fichier(chemin), ancien);
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("engagés.csv")});
}

TEST(Texte, ReecritureImpossibleLeveLErreurDuSysteme) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    QDir(dossier.path()).mkdir(QStringLiteral("un répertoire"));
    ecrire_octets(dossier.filePath(QStringLiteral("un répertoire/dedans.txt")), "garde\r\n");
    struct Cas {
        const char* quoi;
        QString chemin;
    };
    const Cas cas[] = {
        {"répertoire parent absent", dossier.filePath(QStringLiteral("absent/fichier.txt"))},
        {"la cible est un répertoire", dossier.filePath(QStringLiteral("un répertoire"))},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        try {
            reecrire_fichier(c.chemin, {QStringLiteral("ligne")});
            ADD_FAILURE() << "aucune exception";
        } catch (const ErreurFichier& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath(QStringLiteral("absent"))));
    EXPECT_TRUE(QFileInfo(dossier.filePath(QStringLiteral("un répertoire"))).isDir());
    EXPECT_EQ(octets_du_fichier(dossier.filePath(QStringLiteral("un répertoire/dedans.txt"))),
              QByteArray("garde\r\n"));
}

#ifdef Q_OS_UNIX
// A write that the system refuses half-way (the file size limit applies to every user,
// root included): the old file must come out of it untouched.
TEST(Texte, EcritureRefuseeEnCoursLaisseLAncienContenu) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Liste des engagés"));
    const QByteArray ancien("12;Quad;Junior;M;PILOTE A;250 cm3;0\r\n");
    ecrire_octets(chemin, ancien);
    const QStringList nouvelles(2000, QStringLiteral("13;Quad;Junior;M;PILOTE B;450 cm3;0"));

    QString message;
    try {
        LimiteTailleFichiers limite(4096);
        reecrire_fichier(chemin, nouvelles);
    } catch (const ErreurFichier& e) {
        message = e.message();
    }

    EXPECT_FALSE(message.isEmpty()) << "la réécriture aurait dû échouer";
    EXPECT_EQ(octets_du_fichier(chemin), ancien);
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("Liste des engagés")});
}
#endif

TEST(Texte, CopieALIdentiqueRemplaceLaCible) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // Bytes that a reading and rewriting of lines would change: LF alone, no final line end,
    // a UTF-8 name.
    const QByteArray source_octets("1;Quad;Junior;M;H\xC3\xA9l\xC3\xA8ne;250;0\n2;Quad;Senior;F;Zo\xE9;450;0\r\n3;x");
    const QString source = dossier.filePath(QStringLiteral("engages.csv"));
    const QString cible = dossier.filePath(QStringLiteral("Liste des engagés"));
    ecrire_octets(source, source_octets);
    ecrire_octets(cible, "ancien\r\n");
    copier_fichier(source, cible);
    EXPECT_EQ(octets_du_fichier(cible), source_octets);
    EXPECT_EQ(octets_du_fichier(source), source_octets);
}

TEST(Texte, CopieSansSourceLaisseLaCible) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString cible = dossier.filePath(QStringLiteral("Liste des engagés"));
    ecrire_octets(cible, "ancien\r\n");
    try {
        copier_fichier(dossier.filePath(QStringLiteral("absent.csv")), cible);
        ADD_FAILURE() << "aucune exception";
    } catch (const ErreurFichier& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fichier introuvable"));
    }
    EXPECT_EQ(octets_du_fichier(cible), QByteArray("ancien\r\n"));
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("Liste des engagés")});
}

// ---------------------------------------------------------------------------------------
// Appending file

TEST(Texte, FichierAjoutEcritChaqueLigneEnCrLf) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Historique Manche 1"));
    ecrire_octets(chemin, "contenu d'une course précédente\r\n");

    FichierAjout fichier;
    EXPECT_FALSE(fichier.ouvert());
    fichier.creer(chemin);
    EXPECT_TRUE(fichier.ouvert());
    EXPECT_EQ(fichier.chemin(), chemin);
    fichier.ajouter_ligne(QStringLiteral("14:03:27"));
    fichier.ajouter_ligne(QStringLiteral("12;00:01:02.50"));
    // On disk while the file is still open.
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray("14:03:27\r\n12;00:01:02.50\r\n"));
    fichier.fermer();
    EXPECT_FALSE(fichier.ouvert());
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray("14:03:27\r\n12;00:01:02.50\r\n"));
}

TEST(Texte, FichierAjoutRouvertGardeLesLignesPrecedentes) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Historique Manche été"));
    {
        FichierAjout fichier;
        fichier.creer(chemin);
        fichier.ajouter_ligne(QStringLiteral("14:03:27"));
        fichier.ajouter_ligne(QStringLiteral("12;00:01:02.50"));
    } // closed by the destructor
    FichierAjout fichier;
    fichier.ouvrir_en_ajout(chemin);
    fichier.ajouter_ligne(QStringLiteral("N°7;00:02:00.00"));
    fichier.fermer();
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray("14:03:27\r\n12;00:01:02.50\r\nN\xB0" "7;00:02:00.00\r\n"));
}

TEST(Texte, FichierAjoutSurUnFichierAbsentLeCree) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("nouveau"));
    FichierAjout fichier;
    fichier.ouvrir_en_ajout(chemin);
    fichier.ajouter_ligne(QStringLiteral("a"));
    fichier.fermer();
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray("a\r\n"));
}

TEST(Texte, FichierAjoutRefuseUneLigneInencodableSansRienEcrire) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("Historique"));
    FichierAjout fichier;
    fichier.creer(chemin);
    fichier.ajouter_ligne(QStringLiteral("14:03:27"));
    EXPECT_THROW(fichier.ajouter_ligne(QStringLiteral("12;Łódź")), ErreurEncodage);
    fichier.ajouter_ligne(QStringLiteral("12;00:01:02.50"));
    fichier.fermer();
    EXPECT_EQ(octets_du_fichier(chemin), QByteArray("14:03:27\r\n12;00:01:02.50\r\n"));
}

TEST(Texte, FichierAjoutEnErreur) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    FichierAjout fichier;
    EXPECT_THROW(fichier.creer(dossier.filePath(QStringLiteral("absent/Historique"))), ErreurFichier);
    EXPECT_FALSE(fichier.ouvert());
    EXPECT_THROW(fichier.ouvrir_en_ajout(dossier.path()), ErreurFichier);
    EXPECT_FALSE(fichier.ouvert());
    try {
        fichier.ajouter_ligne(QStringLiteral("12;00:01:02.50"));
        ADD_FAILURE() << "aucune exception";
    } catch (const ErreurFichier& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}

} // namespace
