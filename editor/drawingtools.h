#pragma once

#include <QObject>

class EditingContext;
class FindBar;
class NetworkClipboard;
class QAction;
class QBoxLayout;
class QGraphicsView;
class QWidget;
class SelectionNudger;
class ViewNavigator;

// The tools that work on the drawing beside its editing: zoom and pan, the find bar, the
// clipboard with duplicate, the arrow keys, the arrangement of the whole network and the
// export of pictures. Made for a window's view and handed the window's actions, which it
// connects and keeps enabled as fits; the action of Arrange is its own.
class DrawingTools : public QObject
{
    Q_OBJECT

public:
    struct Actions
    {
        QAction *zoomIn = nullptr;
        QAction *zoomOut = nullptr;
        QAction *actualSize = nullptr;
        QAction *fitNetwork = nullptr;
        QAction *find = nullptr;
        QAction *copy = nullptr;
        QAction *cut = nullptr;
        QAction *paste = nullptr;
        QAction *duplicate = nullptr;
        QAction *exportDrawing = nullptr;
    };

    // The find bar goes at the end of findBarLayout; dialogs and messages show over window.
    DrawingTools(EditingContext *context, QGraphicsView *view, QBoxLayout *findBarLayout, const Actions &actions,
                 QWidget *window);

    ViewNavigator &navigator() const { return *viewNavigator; }
    FindBar &findBar() const { return *finder; }
    NetworkClipboard &clipboard() const { return *networkClipboard; }
    SelectionNudger &nudger() const { return *selectionNudger; }
    // Network > Arrange.
    QAction *arrangeAction() const { return arrange; }

public Q_SLOTS:
    void exportDrawing();
    // Lays the network out again as one command, and fits the view to it; says so in a
    // message when there is nothing to arrange.
    void arrangeNetwork();

Q_SIGNALS:
    void zoomChanged(double zoom);
    // A short note for the status bar.
    void message(const QString &text);

private:
    EditingContext *context;
    QWidget *window;
    // Children of this object.
    ViewNavigator *viewNavigator;
    FindBar *finder;
    NetworkClipboard *networkClipboard;
    SelectionNudger *selectionNudger;
    QAction *arrange;
};
