#pragma once

#include <QCoreApplication>
#include <QKeySequence>
#include <QList>

#include "editor/drawingtools.h"

class QAction;
class QDockWidget;
class QGraphicsView;
class QGridLayout;
class QLabel;
class QVBoxLayout;
class QMainWindow;
class QMenu;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QTextEdit;
class QToolBar;
class QWidget;

// The main window's form: every action, menu, the tool bar and the widgets, with their fixed
// object names. Built in code in two steps, the widgets and layouts, then the texts.
class NetsmithUi
{
    Q_DECLARE_TR_FUNCTIONS(Netsmith)

public:
    void setupUi(QMainWindow *window);
    void retranslateUi(QMainWindow *window);

    // The actions of the drawing's tools.
    DrawingTools::Actions drawingActions() const;
    // The platform's Redo keys and Ctrl+Y.
    static QList<QKeySequence> redoShortcuts();
    void showZoom(double zoom);
    // The tips of Undo and Redo name the command each would take; the texts stay.
    void showUndoTips(const QString &undoCommand, const QString &redoCommand);

private:
    void setupDrawingActions(QMainWindow *window);
    void retranslateDrawingActions();

public:

    QAction *actionE_xit = nullptr;
    QAction *actionNew_Node = nullptr;
    QAction *actionNew_Link = nullptr;
    QAction *actionNew_Connection = nullptr;
    QAction *actionRun = nullptr;
    QAction *actionStop = nullptr;
    QAction *actionDelete_Components = nullptr;
    QAction *actionEdit_Component = nullptr;
    QAction *actionEditUndo = nullptr;
    QAction *actionEditRedo = nullptr;
    QAction *action_About = nullptr;
    QAction *actionFile_Open = nullptr;
    QAction *actionFile_Save = nullptr;
    QAction *actionPencil = nullptr;
    QAction *action_Properties = nullptr;
    QAction *actionAdd_Point = nullptr;
    QAction *actionRemove_Point = nullptr;
    QAction *actionCancel = nullptr;
    QAction *actionCopy = nullptr;
    QAction *action_Paste = nullptr;
    QAction *actionCu_t = nullptr;
    QAction *actionSelect_All = nullptr;
    QAction *action_DeleteComponent = nullptr;
    QAction *actionRunAgain = nullptr;
    QAction *actionAddTemplate = nullptr;
    QAction *actionRemoveTemplate = nullptr;
    QAction *actionSave_As = nullptr;
    QAction *action_NetworkProperties = nullptr;
    QAction *action_Preferences = nullptr;
    QAction *actionClear = nullptr;
    QAction *actionClearOutput = nullptr;
    QAction *actionPause = nullptr;
    QAction *actionResume = nullptr;
    QAction *action_New = nullptr;
    QAction *actionDisplay_Graphics = nullptr;
    // Checking, exporting and sweeping networks.
    QAction *actionCheck_Network = nullptr;
    QAction *actionExport_SimGrid_Platform = nullptr;
    QAction *actionImport_SimGrid_Platform = nullptr;
    QAction *actionAdd_Cluster = nullptr;
    QAction *actionRun_Sweep = nullptr;

    // Zoom, find, duplicate and export of the drawing.
    QAction *actionZoom_In = nullptr;
    QAction *actionZoom_Out = nullptr;
    QAction *actionActual_Size = nullptr;
    QAction *actionFit_Network = nullptr;
    QAction *actionFind = nullptr;
    QAction *actionDuplicate = nullptr;
    QAction *actionExport_Drawing = nullptr;

    // Desktop integration: the recent documents and the help beyond About.
    QMenu *menuOpen_Recent = nullptr;
    QAction *actionUser_Guide = nullptr;
    QAction *actionKeyboard_Shortcuts = nullptr;

    QWidget *centralwidget = nullptr;
    QGridLayout *gridLayout = nullptr;
    QSplitter *splitter = nullptr;
    // The drawing: the view, with room under it for the find bar.
    QWidget *drawingArea = nullptr;
    QVBoxLayout *drawingLayout = nullptr;
    QGraphicsView *graphicsView = nullptr;
    QDockWidget *dockOutput = nullptr;
    QWidget *dockWidgetContents = nullptr;
    QGridLayout *gridLayout1 = nullptr;
    QTextEdit *outputEdit = nullptr;

    QMenuBar *menubar = nullptr;
    QMenu *menu_File = nullptr;
    QMenu *menuEdit = nullptr;
    QMenu *menu_View = nullptr;
    QMenu *menuNetwork = nullptr;
    QMenu *menuTemplates = nullptr;
    QMenu *menuSimulation = nullptr;
    QMenu *menu_Tools = nullptr;
    QMenu *menu_Help = nullptr;
    QToolBar *toolBar = nullptr;
    QStatusBar *statusbar = nullptr;
    // The zoom of the drawing, at the right of the status bar.
    QLabel *zoomLabel = nullptr;

private:
    void setupDesktopActions(QMainWindow *window);
    void retranslateDesktopActions();
};
