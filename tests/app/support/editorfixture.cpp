/*
 * Drives a real main window in tests, through its editing actions and a mouse on its view, to
 * build networks. Each gesture triggers a mode, acts with the mouse and then goes back to pointer
 * mode. It counts as done only when the undo history has grown by exactly one step.
 */
#include "support/editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QTest>

#include "editor/selection.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"

EditorFixture::EditorFixture()
    : mouse(window.ui().graphicsView)
{
    window.show();
    // ready stays false when the window is not exposed within QTest's wait.
    ready = QTest::qWaitForWindowExposed(&window);
}

DesignerComponent *EditorFixture::place(QAction *mode, const QPointF &centre)
{
    mode->trigger();
    const int before = window.undoHistory().undoCount();
    mouse.click(centre);
    pointerMode();
    // With 3 undo steps before, a click that made a component leaves 4 steps and selects only that
    // component. Any other outcome returns null.
    if (window.undoHistory().undoCount() != before + 1 || window.selection().size() != 1)
        return nullptr;
    return DesignerComponent::fromItem(window.selection().items().first());
}

GridNode *EditorFixture::placeNode(const QPointF &centre)
{
    return static_cast<GridNode *>(place(window.ui().actionNew_Node, centre));
}

Link *EditorFixture::placeLink(const QPointF &centre)
{
    return static_cast<Link *>(place(window.ui().actionNew_Link, centre));
}

Connection *EditorFixture::drawConnection(DesignerComponent *from, DesignerComponent *to)
{
    window.ui().actionNew_Connection->trigger();
    const int before = window.undoHistory().undoCount();
    mouse.drag(anchorOf(from), anchorOf(to));
    pointerMode();
    if (window.undoHistory().undoCount() != before + 1)
        return nullptr;
    return qgraphicsitem_cast<Connection *>(window.selection().items().first());
}

void EditorFixture::pointerMode()
{
    window.ui().actionPencil->trigger();
}

QPointF EditorFixture::anchorOf(const DesignerComponent *component)
{
    return Connection::anchor(component);
}

ItemSet EditorFixture::networkItems(int type)
{
    return ItemQueries::itemsOfType(window.scene(), type);
}

QList<int> EditorFixture::selectedIds()
{
    return window.selection().items().keys();
}

QStringList EditorFixture::rightClick(const QPointF &pos, const QString &choose)
{
    QStringList names;
    // The zero timer is queued before the click and fires at the next processing of events,
    // reading whatever popup is active at that moment. names and choose are captured by reference,
    // so it must run before this function returns.
    QTimer::singleShot(0, &window, [&names, &choose] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            names << action->objectName();
            if (action->objectName() == choose)
                chosen = action;
        }
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    mouse.press(pos, Qt::RightButton);
    mouse.contextMenu(pos);
    mouse.release(pos, Qt::RightButton);
    QCoreApplication::processEvents(); // no menu: the timer finds none now, not in a later test
    return names;
}
