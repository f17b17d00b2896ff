#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <type_traits>

// The control named `nom` (its objectName) among the children of `parent`, found as an
// operator finds it on the screen. A missing control, or one of another type, fails the test;
// the test then goes on with a detached stand-in, so that one missing name reports itself
// instead of ending the whole run.
template <class T>
T* controle(const QObject* parent, const char* nom) {
    T* trouve = parent ? parent->findChild<T*>(QString::fromLatin1(nom)) : nullptr;
    if (trouve)
        return trouve;
    ADD_FAILURE() << "no control \"" << nom << "\" of the expected type in "
                  << (parent ? parent->objectName().toStdString() : std::string("(none)"));
    if constexpr (std::is_default_constructible_v<T>)
        return new T; // deliberately kept: the test may still hold it
    else
        return nullptr;
}

// The modal dialog shown now if its objectName is `nom`, otherwise null.
inline QWidget* modal_nomme(const char* nom) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == QLatin1String(nom) ? modal : nullptr;
}

// A click on the button named `nom` among the children of `parent`.
inline void cliquer(const QObject* parent, const char* nom) {
    if (QAbstractButton* bouton = controle<QAbstractButton>(parent, nom))
        bouton->click();
}

#include <QTest>
#include <QWidget>

// Waiting for what the event loop brings (a timer's tick, a posted event), in place of a fixed
// wait: the loop runs until the condition holds, for 5 s at most, then the values are compared
// as EXPECT_EQ / EXPECT_TRUE compare them, so that a value that never comes fails the test
// with both values shown. (QTRY_COMPARE reports to QtTest's own log, which a GoogleTest run
// does not read.)
inline constexpr int DELAI_ATTENTE_MS = 5000;
#define ATTENDRE_EQ(a, b)                                                                  \
    do {                                                                                   \
        (void)QTest::qWaitFor([&]() { return (a) == (b); }, DELAI_ATTENTE_MS);             \
        EXPECT_EQ(a, b);                                                                   \
    } while (false)
#define ATTENDRE_VRAI(condition)                                                           \
    do {                                                                                   \
        (void)QTest::qWaitFor([&]() { return bool(condition); }, DELAI_ATTENTE_MS);        \
        EXPECT_TRUE(condition);                                                            \
    } while (false)

// The program's window named `nom` (its objectName), among the windows of the application:
// a window of its own (the public display), not a child of another one.
template <class T>
T* fenetre_nommee(const char* nom) {
    for (QWidget* fenetre : QApplication::topLevelWidgets())
        if (fenetre->objectName() == QLatin1String(nom))
            if (T* trouvee = qobject_cast<T*>(fenetre))
                return trouvee;
    ADD_FAILURE() << "no window \"" << nom << "\"";
    return nullptr;
}
