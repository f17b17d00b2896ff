#include "fenetres/rafraichissement.h"

#include <utility>

Rafraichissement::Rafraichissement(QObject* parent, std::function<void()> rafraichir)
    : QObject(parent), rafraichir_(std::move(rafraichir)) {}

void Rafraichissement::demander() {
    if (demande_)
        return;
    demande_ = true;
    // A queued call is an event of ordinary priority: it comes before the window's paint,
    // which the toolkit posts at low priority, so the refresh is painted in the same frame.
    QMetaObject::invokeMethod(this, &Rafraichissement::achever, Qt::QueuedConnection);
}

void Rafraichissement::achever() {
    if (!demande_)
        return;
    demande_ = false;
    rafraichir_();
}
