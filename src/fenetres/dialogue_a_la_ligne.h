#pragma once

#include <QDialog>

// A window the operator opens while riders are being timed (the record edit, the penalty): not
// modal, it appears without taking the keyboard, so that the bibs typed at the line keep reaching
// the race window's bib entry until the operator clicks into it. Each time it is made active
// (shown active, or clicked into), quand_active() lets it put the keyboard where typing starts.
class DialogueALaLigne : public QDialog {
    Q_OBJECT

public:
    explicit DialogueALaLigne(QWidget* parent = nullptr);

protected:
    virtual void quand_active() = 0;
    void showEvent(QShowEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;
};
