// The passage log as assistive technology reads it: a list of its lines, each named by its
// text, the selected one in the "selected" state, and the changes announced while assistive
// technology listens. The list is read through QAccessible as a screen reader's bridge reads
// it; the events are caught by a listener in the process (the offscreen platform has no
// bridge, and the toolkit passes events to its update handler only while one is active).
#include "fenetres/accessibilite_journal.h"
#include "fenetres/vues_course.h"
#include "noyau/session_course.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

namespace {

// An event as the bridge would have received it.
struct Evenement {
    QAccessible::Event type;
    QObject* objet;
    int enfant;
    QAccessibleTableModelChangeEvent::ModelChangeType changement;
    int premiere;
    int derniere;
};

std::vector<Evenement>& evenements() {
    static std::vector<Evenement> vus;
    return vus;
}

void noter(QAccessibleEvent* evenement) {
    Evenement e{evenement->type(), evenement->object(), evenement->child(),
                QAccessibleTableModelChangeEvent::ModelReset, -1, -1};
    if (evenement->type() == QAccessible::TableModelChanged) {
        const auto* changement = static_cast<QAccessibleTableModelChangeEvent*>(evenement);
        e.changement = changement->modelChangeType();
        e.premiere = changement->firstRow();
        e.derniere = changement->lastRow();
    }
    evenements().push_back(e);
}

// Assistive technology listening for the length of a test.
class Ecoute {
public:
    Ecoute() {
        evenements().clear();
        installer_ecouteur_journal(&noter);
    }
    ~Ecoute() {
        installer_ecouteur_journal(nullptr);
        evenements().clear();
    }
    Ecoute(const Ecoute&) = delete;
    Ecoute& operator=(const Ecoute&) = delete;

    // The events posted about `objet`.
    static std::vector<Evenement> de(const QObject* objet) {
        std::vector<Evenement> retenus;
        for (const Evenement& e : evenements())
            if (e.objet == objet)
                retenus.push_back(e);
        return retenus;
    }
};

// The passage log of a race session shown in one list box, as the race window shows its two
// columns (bibs, and race times in hundredths).
struct Journal {
    SessionCourse session;
    ModeleJournal modele{session};
    ListeJournal liste;

    explicit Journal(ModeleJournal::Colonne colonne = ModeleJournal::Dossard) {
        liste.afficher(&modele, colonne);
    }
    void ajouter(qint32 dossard, qint32 temps) { session.enregistrer_passage(dossard, temps); }
    // Bibs 100, 101, … at race times 0, 100, 200, …
    void remplir(int n) {
        for (int j = 0; j < n; ++j)
            ajouter(100 + j, 100 * j);
    }
    // On screen, with the keyboard focus, `lignes` lines high.
    void montrer(int lignes) {
        liste.resize(200, liste.rectangle_ligne(0).height() * lignes + 2 * liste.frameWidth());
        liste.show();
        QApplication::setActiveWindow(&liste);
        liste.setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&liste));
    }
    QAccessibleInterface* acces() const { return QAccessible::queryAccessibleInterface(const_cast<ListeJournal*>(&liste)); }
    QAccessibleInterface* ligne(int j) const { return acces()->child(j); }
};

// The lines whose interface says "selected".
std::vector<int> selectionnees(const QAccessibleInterface* liste) {
    std::vector<int> lignes;
    for (int j = 0; j < liste->childCount(); ++j)
        if (liste->child(j)->state().selected)
            lignes.push_back(j);
    return lignes;
}

TEST(JournalAccessible, UneListeDeSesLignesDansLesDeuxColonnes) {
    struct Cas {
        ModeleJournal::Colonne colonne;
        QStringList textes;
    };
    const std::vector<Cas> cas{
        {ModeleJournal::Dossard, {QStringLiteral("12"), QStringLiteral("7"), QStringLiteral("12")}},
        {ModeleJournal::Temps, {QStringLiteral("6200"), QStringLiteral("6500"), QStringLiteral("13100")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.colonne);
        Journal journal(c.colonne);
        journal.ajouter(12, 6200);
        journal.ajouter(7, 6500);
        journal.ajouter(12, 13100);

        QAccessibleInterface* liste = journal.acces();
        ASSERT_NE(liste, nullptr);
        EXPECT_EQ(liste->role(), QAccessible::List);
        ASSERT_EQ(liste->childCount(), 3);
        for (int j = 0; j < 3; ++j) {
            QAccessibleInterface* ligne = liste->child(j);
            ASSERT_NE(ligne, nullptr);
            EXPECT_EQ(ligne->role(), QAccessible::ListItem);
            EXPECT_EQ(ligne->text(QAccessible::Name), c.textes[j]);
            EXPECT_EQ(ligne->parent(), liste);
            EXPECT_EQ(liste->indexOfChild(ligne), j);
            // Asked again, the same line is the same object (one id for the bridge).
            EXPECT_EQ(liste->child(j), ligne);
        }
        EXPECT_EQ(liste->child(3), nullptr);
        EXPECT_EQ(liste->child(-1), nullptr);
    }
}

TEST(JournalAccessible, LaSelectionSuitLeClicEtLesFleches) {
    Journal journal;
    journal.remplir(6);
    journal.montrer(10);
    Ecoute ecoute;
    QAccessibleInterface* liste = journal.acces();
    EXPECT_TRUE(selectionnees(liste).empty());

    QTest::mouseClick(journal.liste.viewport(), Qt::LeftButton, {}, journal.liste.rectangle_ligne(2).center());
    EXPECT_EQ(selectionnees(liste), std::vector<int>{2});
    ASSERT_TRUE(journal.liste.hasFocus());
    EXPECT_TRUE(liste->child(2)->state().focused);
    EXPECT_EQ(liste->focusChild(), liste->child(2));

    QTest::keyClick(&journal.liste, Qt::Key_Down);
    EXPECT_EQ(selectionnees(liste), std::vector<int>{3});
    EXPECT_EQ(liste->focusChild(), liste->child(3));
    QTest::keyClick(&journal.liste, Qt::Key_Up);
    QTest::keyClick(&journal.liste, Qt::Key_Up);
    EXPECT_EQ(selectionnees(liste), std::vector<int>{1});

    // Each move told the bridge which line is now selected and holds the focus.
    std::vector<std::pair<QAccessible::Event, int>> annonces;
    for (const Evenement& e : Ecoute::de(&journal.liste))
        annonces.emplace_back(e.type, e.enfant);
    const std::vector<std::pair<QAccessible::Event, int>> attendues{
        {QAccessible::Selection, 2}, {QAccessible::Focus, 2}, {QAccessible::Selection, 3}, {QAccessible::Focus, 3},
        {QAccessible::Selection, 2}, {QAccessible::Focus, 2}, {QAccessible::Selection, 1}, {QAccessible::Focus, 1},
    };
    EXPECT_EQ(annonces, attendues);

    // Clearing the selection is announced as well.
    journal.liste.clearSelection();
    EXPECT_TRUE(selectionnees(liste).empty());
    ASSERT_FALSE(Ecoute::de(&journal.liste).empty());
    EXPECT_EQ(Ecoute::de(&journal.liste).back().type, QAccessible::SelectionRemove);
    EXPECT_EQ(Ecoute::de(&journal.liste).back().enfant, 1);
}

TEST(JournalAccessible, UnPassageAjouteEstUnNouvelEnfantAnnonce) {
    Journal journal(ModeleJournal::Temps);
    journal.remplir(3);
    QAccessibleInterface* liste = journal.acces();
    QAccessibleInterface* troisieme = liste->child(2);

    // Nobody listening: the lines handed out follow all the same.
    journal.ajouter(41, 25000);
    ASSERT_EQ(liste->childCount(), 4);
    EXPECT_EQ(liste->child(3)->text(QAccessible::Name), QStringLiteral("25000"));

    Ecoute ecoute;
    journal.ajouter(42, 26000);
    ASSERT_EQ(liste->childCount(), 5);
    EXPECT_EQ(liste->child(4)->text(QAccessible::Name), QStringLiteral("26000"));
    EXPECT_EQ(liste->child(4)->role(), QAccessible::ListItem);
    EXPECT_EQ(liste->child(2), troisieme);
    EXPECT_EQ(troisieme->text(QAccessible::Name), QStringLiteral("200"));

    const std::vector<Evenement> vus = Ecoute::de(&journal.liste);
    ASSERT_EQ(vus.size(), 1u);
    EXPECT_EQ(vus[0].type, QAccessible::TableModelChanged);
    EXPECT_EQ(vus[0].changement, QAccessibleTableModelChangeEvent::RowsInserted);
    EXPECT_EQ(vus[0].premiere, 4);
    EXPECT_EQ(vus[0].derniere, 4);
}

TEST(JournalAccessible, LesLignesSuiventLeurPassage) {
    Journal journal;
    journal.remplir(8); // bibs 100 to 107
    QAccessibleInterface* liste = journal.acces();
    QAccessibleInterface* cinquieme = liste->child(4);
    ASSERT_EQ(cinquieme->text(QAccessible::Name), QStringLiteral("104"));
    Ecoute ecoute;

    // A passage inserted before it: the same line is one further down.
    journal.session.inserer_passage(1, Passage{99, 0});
    EXPECT_EQ(liste->indexOfChild(cinquieme), 5);
    EXPECT_EQ(liste->child(5), cinquieme);
    EXPECT_EQ(cinquieme->text(QAccessible::Name), QStringLiteral("104"));
    EXPECT_EQ(liste->child(1)->text(QAccessible::Name), QStringLiteral("99"));

    // One removed before it: one further up.
    journal.session.supprimer_passage(0);
    EXPECT_EQ(liste->indexOfChild(cinquieme), 4);
    EXPECT_EQ(cinquieme->text(QAccessible::Name), QStringLiteral("104"));

    // Its bib corrected: its name changes, and the bridge is told.
    journal.session.modifier_passage(4, 140);
    EXPECT_EQ(cinquieme->text(QAccessible::Name), QStringLiteral("140"));

    // Its own passage removed: its interface goes with it; the next line takes its place.
    const QAccessible::Id id = QAccessible::uniqueId(cinquieme);
    journal.session.supprimer_passage(4);
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
    ASSERT_EQ(liste->childCount(), 7);
    EXPECT_EQ(liste->child(4)->text(QAccessible::Name), QStringLiteral("105"));

    // The whole log replaced (emptied by a false start, then a first passage): the lines
    // handed out go, the new ones are read.
    QAccessibleInterface* premiere = liste->child(0);
    const QAccessible::Id id_premiere = QAccessible::uniqueId(premiere);
    journal.session.faux_depart();
    journal.ajouter(1, 1000);
    EXPECT_EQ(QAccessible::accessibleInterface(id_premiere), nullptr);
    ASSERT_EQ(liste->childCount(), 1);
    EXPECT_EQ(liste->child(0)->text(QAccessible::Name), QStringLiteral("1"));

    std::vector<std::tuple<QAccessible::Event, int, int, int>> annonces;
    for (const Evenement& e : Ecoute::de(&journal.liste)) {
        if (e.type == QAccessible::TableModelChanged)
            annonces.emplace_back(e.type, int(e.changement), e.premiere, e.derniere);
        else
            annonces.emplace_back(e.type, e.enfant, -1, -1);
    }
    const std::vector<std::tuple<QAccessible::Event, int, int, int>> attendues{
        {QAccessible::TableModelChanged, QAccessibleTableModelChangeEvent::RowsInserted, 1, 1},
        {QAccessible::TableModelChanged, QAccessibleTableModelChangeEvent::RowsRemoved, 0, 0},
        {QAccessible::NameChanged, 4, -1, -1},
        {QAccessible::TableModelChanged, QAccessibleTableModelChangeEvent::RowsRemoved, 4, 4},
        {QAccessible::TableModelChanged, QAccessibleTableModelChangeEvent::ModelReset, -1, -1},
        {QAccessible::TableModelChanged, QAccessibleTableModelChangeEvent::RowsInserted, 0, 0},
    };
    EXPECT_EQ(annonces, attendues);
}

TEST(JournalAccessible, UneMarqueNeChangePasLeNom) {
    Journal journal;
    journal.remplir(3);
    Ecoute ecoute;
    // Bib 101 again one second after its passage: marked as a double entry. Only the new line
    // is announced; the mark changes colours, not names.
    journal.ajouter(101, 200);
    ASSERT_TRUE(journal.session.marque(3));
    const std::vector<Evenement> vus = Ecoute::de(&journal.liste);
    ASSERT_EQ(vus.size(), 1u);
    EXPECT_EQ(vus[0].changement, QAccessibleTableModelChangeEvent::RowsInserted);
}

TEST(JournalAccessible, PositionEtActionsDesLignes) {
    Journal journal;
    journal.remplir(100);
    journal.montrer(10);
    QAccessibleInterface* liste = journal.acces();
    const QWidget* vue = journal.liste.viewport();

    // A line in view stands where it is drawn, on the screen; one out of view has no place.
    QAccessibleInterface* deuxieme = liste->child(1);
    const QRect dessin = journal.liste.rectangle_ligne(1);
    EXPECT_EQ(deuxieme->rect(), QRect(vue->mapToGlobal(dessin.topLeft()), dessin.size()));
    EXPECT_FALSE(deuxieme->state().invisible);
    EXPECT_EQ(liste->childAt(deuxieme->rect().center().x(), deuxieme->rect().center().y()), deuxieme);
    QAccessibleInterface* loin = liste->child(50);
    EXPECT_TRUE(loin->rect().isEmpty());
    EXPECT_TRUE(loin->state().invisible);

    // Pressing it selects it, and brings it into view.
    ASSERT_NE(loin->actionInterface(), nullptr);
    EXPECT_TRUE(loin->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    loin->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(journal.liste.ligne_selectionnee(), 50);
    EXPECT_TRUE(loin->state().selected);
    EXPECT_FALSE(loin->state().invisible);
    EXPECT_FALSE(loin->rect().isEmpty());
    EXPECT_EQ(liste->childAt(loin->rect().center().x(), loin->rect().center().y()), loin);

    // Giving a line the focus selects it and gives the list the keyboard.
    journal.liste.clearFocus();
    liste->child(2)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(journal.liste.ligne_selectionnee(), 2);
    EXPECT_TRUE(journal.liste.hasFocus());
    EXPECT_EQ(liste->focusChild(), liste->child(2));
}

TEST(JournalAccessible, CentMillePassages) {
    constexpr int N = 100000;
    Journal journal;
    for (int j = 0; j < N - 1; ++j)
        journal.ajouter(j % 1000 + 1, j);
    QAccessibleInterface* liste = journal.acces();
    Ecoute ecoute;
    journal.ajouter(777, 99999);
    ASSERT_EQ(liste->childCount(), N);
    EXPECT_EQ(liste->child(N - 1)->text(QAccessible::Name), QStringLiteral("777"));
    EXPECT_EQ(liste->child(N - 2)->text(QAccessible::Name), QStringLiteral("999"));
    EXPECT_EQ(liste->indexOfChild(liste->child(N - 1)), N - 1);
    EXPECT_EQ(liste->child(N), nullptr);
    ASSERT_EQ(Ecoute::de(&journal.liste).size(), 1u);
    EXPECT_EQ(Ecoute::de(&journal.liste)[0].premiere, N - 1);
}

} // namespace
