#pragma once

// What a view shows of the race, brought up to date at most once per turn of the event loop.
// The session tells each passage as it is recorded; a burst of passages (riders crossing the
// line together, keys that waited behind a slow disk) is shown once, before the window is laid
// out and painted, not once per passage. Nothing is lost on the way: the refresh reads the
// session's state as it is then.

#include <QObject>

#include <functional>

class Rafraichissement : public QObject {
public:
    Rafraichissement(QObject* parent, std::function<void()> rafraichir);

    // A refresh at the next turn of the event loop, once however often it is asked for.
    void demander();
    // The refresh asked for and not made yet, now (for what reads or prints the view at once).
    void achever();
    bool en_attente() const { return demande_; }

private:
    std::function<void()> rafraichir_;
    bool demande_ = false;
};
