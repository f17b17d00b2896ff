#pragma once

// The passage log (ListeJournal) as assistive technology sees it: a list (QAccessible::List)
// whose children are its lines (QAccessible::ListItem, named by the line's text and described
// by what the list shows beside it, "selected" on the selected line). The list is drawn by hand, so the toolkit would show an empty frame.
//
// A line's interface is a small object holding the list and the row, made when a screen
// reader or a test asks for that child and kept until its line goes away: nothing is made or
// kept per passage, so appending a passage costs the same at 100,000 passages, and the
// events below are made only while assistive technology listens: a bridge of the platform
// (QAccessible::isActive()) or a listener in the process (installer_ecouteur_journal).

#include <QList>

class ListeJournal;
class QAccessibleEvent;

// Installs the factory of the log's interfaces (the first call; later calls do nothing).
void installer_accessibilite_journal();

// A reader of the windows inside the process (an automation test, a tool going through
// QAccessible): `ecouteur` receives the log's events as the platform's bridge does. The
// toolkit hands events to its update handler only while a bridge is active, and a platform
// without one (offscreen, or no accessibility bus) never is. nullptr: none.
using EcouteurJournal = void (*)(QAccessibleEvent* evenement);
void installer_ecouteur_journal(EcouteurJournal ecouteur);

// What the list tells after a change of its lines or of its selection: the lines' interfaces
// already handed out follow their passage (or go away with it), and the matching event is
// posted when assistive technology listens.
void annoncer_lignes_inserees(ListeJournal& liste, int premiere, int derniere);
void annoncer_lignes_supprimees(ListeJournal& liste, int premiere, int derniere);
// Lines premiere to derniere changed; `roles` as in QAbstractItemModel::dataChanged (empty:
// everything). Only a change of the text is announced.
void annoncer_lignes_modifiees(ListeJournal& liste, int premiere, int derniere, const QList<int>& roles);
void annoncer_journal_recharge(ListeJournal& liste);
// The selected line went from `ancienne` to `nouvelle` (-1: none).
void annoncer_selection(ListeJournal& liste, int ancienne, int nouvelle);
