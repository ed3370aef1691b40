#pragma once

#include <QObject>
#include <QPointer>

#include "app/userguidewindow.h"

class QMainWindow;

// The Help menu's commands for one main window: the user guide shipped with the application,
// the list of keyboard shortcuts made from the window's actions, and the About box.
class HelpCommands : public QObject
{
    Q_OBJECT

public:
    explicit HelpCommands(QMainWindow *window);

    // Shows the guide in its window, raising the one already open; a guide that is not
    // installed is reported.
    void userGuide();
    void keyboardShortcuts();
    void about();

    UserGuideWindow *guideWindow() const { return guide; }

private:
    QMainWindow *window;
    // Made on first use; a child of the main window, so it goes with it.
    QPointer<UserGuideWindow> guide;
};
