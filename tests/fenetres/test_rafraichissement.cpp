// A view refreshed once per turn of the event loop: a burst of changes is one refresh, made
// from the state as it is when it runs, and painted in the same frame.
#include "fenetres/rafraichissement.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A widget that shows a number and remembers what each of its paints showed.
class Compteur : public QWidget {
public:
    int valeur = 0;
    QList<int> peints;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawText(rect(), QString::number(valeur));
        peints << valeur;
    }
};

TEST(Rafraichissement, UneRafaleEstUnSeulRafraichissementPeintDansLaMemeImage) {
    Compteur vue;
    vue.resize(120, 40);
    vue.show();
    QApplication::processEvents();
    vue.peints.clear();

    int etat = 0;
    int rafraichissements = 0;
    Rafraichissement rafraichissement(&vue, [&]() {
        ++rafraichissements;
        vue.valeur = etat;
        vue.update();
    });
    // Fifty changes of the state, each asking for the view; something else in the window asks
    // for a paint before the first.
    vue.update();
    for (int i = 1; i <= 50; ++i) {
        etat = i;
        rafraichissement.demander();
        EXPECT_TRUE(rafraichissement.en_attente());
    }
    EXPECT_EQ(rafraichissements, 0);
    QApplication::processEvents();
    EXPECT_EQ(rafraichissements, 1);
    EXPECT_FALSE(rafraichissement.en_attente());
    // One paint, of the last state.
    EXPECT_EQ(vue.peints, QList<int>{50});
}

TEST(Rafraichissement, AcheverRafraichitTouteDeSuiteEtUneSeuleFois) {
    int rafraichissements = 0;
    QObject parent;
    Rafraichissement rafraichissement(&parent, [&]() { ++rafraichissements; });
    // Nothing asked: nothing to do.
    rafraichissement.achever();
    EXPECT_EQ(rafraichissements, 0);
    rafraichissement.demander();
    rafraichissement.achever();
    EXPECT_EQ(rafraichissements, 1);
    // The turn of the loop that was to make it finds it made.
    QApplication::processEvents();
    EXPECT_EQ(rafraichissements, 1);
    // Asked again afterwards: once more at the next turn.
    rafraichissement.demander();
    QApplication::processEvents();
    EXPECT_EQ(rafraichissements, 2);
}

} // namespace
