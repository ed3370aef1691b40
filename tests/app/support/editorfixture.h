#pragma once

#include <QPointF>
#include <QStringList>

#include "app/netsmith.h"
#include "model/itemset.h"
#include "support/viewmouse.h"

class Connection;
class DesignerComponent;
class GridNode;
class Link;
class QAction;

// A shown main window and a mouse on its view, with the gestures that build a network: every
// item is made the way a user makes it, through the editing modes.
class EditorFixture
{
public:
    EditorFixture();

    // False when the window could not be shown.
    bool isReady() const { return ready; }

    GridNode *placeNode(const QPointF &centre);
    Link *placeLink(const QPointF &centre);
    // Drags from one component to the other in connection mode; the new connection, or null
    // when none was made. Leaves the window in pointer mode.
    Connection *drawConnection(DesignerComponent *from, DesignerComponent *to);
    void pointerMode();
    // A right click at a scene position: the object names of the context menu's actions, empty
    // when no menu opened. The action named by choose is chosen with the keyboard; any other
    // value closes the menu with Escape.
    QStringList rightClick(const QPointF &pos, const QString &choose = QString());

    // Where connections meet the component: the centre of its picture.
    static QPointF anchorOf(const DesignerComponent *component);
    ItemSet networkItems(int type = 0);
    QList<int> selectedIds();

    Netsmith window;
    ViewMouse mouse;

private:
    DesignerComponent *place(QAction *mode, const QPointF &centre);

    bool ready = false;
};
