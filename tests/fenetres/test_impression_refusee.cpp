// A printer whose queue refuses the job (a CUPS queue that is not accepting jobs): the race window
// says what the print system answered and where the PDF copy is, never "imprimé".
#include "banc.h"

#include "noyau/erreurs.h"
#include "plateforme/impression_qt.h"

#include <gtest/gtest.h>

namespace {

const QString refus = QStringLiteral("Impression impossible : l'imprimante « Bureau » a refusé la feuille (le système "
                                     "d'impression a répondu : « Destination \"Bureau\" is not accepting jobs. »).");

// The sheet is laid out and sent; the print system refuses it when the document ends, as the
// platform's printer reports a refused job.
class CanevasRefuse : public CanevasEnregistreur {
public:
    void fin_document() override {
        CanevasEnregistreur::fin_document();
        throw ErreurImpression(refus);
    }
};

TEST(ImpressionRefusee, LaFenetreDitCeQueLeSystemeDImpressionARepondu) {
    BancTroisPilotes b;
    b.plateforme.fabrique_imprimante = []() { return std::make_unique<CanevasRefuse>(); };
    b.plateforme.fabrique_pdf = [](const QString& chemin) { return creer_document_pdf(chemin); };
    TFenetre_Sprint& s = b.sprint();
    QLabel* label = controle<QLabel>(&s, "Label_impression");
    const QString dossier = QDir::toNativeSeparators(b.rep());
    const auto texte_attendu = [&](const QString& pdf) {
        return refus
            + QStringLiteral(" Copie « %1 » enregistrée dans le répertoire de la course « %2 » : imprimez-la depuis ce "
                             "fichier une fois l'imprimante remise en état.")
                  .arg(pdf, dossier);
    };

    // At the line: the provisional ranking, no box.
    b.plateforme.regler_heure(QDateTime(QDate(2026, 6, 14), QTime(14, 20, 0)));
    controle<QPushButton>(&s, "Boutton_imprime")->click();
    const QString provisoire = QStringLiteral("Classement provisoire Manche 1 à 14-20-00.pdf");
    EXPECT_TRUE(b.octets(provisoire).startsWith("%PDF"));
    EXPECT_EQ(label->text(), texte_attendu(provisoire));
    EXPECT_TRUE(controle<QLabel>(&s, "Bandeau_defaut")->text().contains(refus));
    EXPECT_TRUE(b.plateforme.messages.isEmpty()) << b.plateforme.messages.join(QLatin1Char('\n')).toStdString();

    // The end of the heat: the results kept, the final sheet in its PDF, the refusal said.
    controle<QPushButton>(&s, "Arrivee")->click();
    b.stop(true);
    const QString finale = QStringLiteral("Classement Final Manche 1.pdf");
    EXPECT_TRUE(b.octets(finale).startsWith("%PDF"));
    // (The line keeps the sheets before it above the last one.)
    EXPECT_EQ(label->text().split(QLatin1Char('\n')).last(), texte_attendu(finale));
    EXPECT_FALSE(label->text().contains(QStringLiteral("imprimé")));
    EXPECT_EQ(b.plateforme.erreurs, QStringList{refus});
}

} // namespace
