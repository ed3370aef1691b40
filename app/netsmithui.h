#pragma once

#include <QCoreApplication>

class QAction;
class QDockWidget;
class QGraphicsView;
class QGridLayout;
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
    QAction *action_New = nullptr;
    QAction *actionDisplay_Graphics = nullptr;

    // Desktop integration: the recent documents and the help beyond About.
    QMenu *menuOpen_Recent = nullptr;
    QAction *actionUser_Guide = nullptr;
    QAction *actionKeyboard_Shortcuts = nullptr;

    QWidget *centralwidget = nullptr;
    QGridLayout *gridLayout = nullptr;
    QSplitter *splitter = nullptr;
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

private:
    void setupDesktopActions(QMainWindow *window);
    void retranslateDesktopActions();
};
