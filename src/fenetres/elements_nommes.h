#pragma once

// Small pieces the windows and their panels make in code the same way.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QString>

// An item of `menu`, with the name tests and assistive technology find it by.
inline QAction* action_nommee(QMenu* menu, const QString& texte, const QString& nom) {
    QAction* action = menu->addAction(texte);
    action->setObjectName(nom);
    return action;
}

// A line of messages made ready: word-wrapped, never taking the focus (a message is read, never
// clicked into: the keyboard stays where it is), hidden until it has something to say, in the
// colours of `style`.
inline QLabel* ligne_de_message(QLabel* ligne, Qt::Alignment alignement, const QString& style = QString()) {
    ligne->setWordWrap(true);
    ligne->setAlignment(Qt::AlignLeft | alignement);
    ligne->setFocusPolicy(Qt::NoFocus);
    if (!style.isEmpty())
        ligne->setStyleSheet(style);
    ligne->hide();
    return ligne;
}
