#include "app/netsmithui.h"

#include <QAction>
#include <QDockWidget>
#include <QFontDatabase>
#include <QGraphicsView>
#include <QGridLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>

namespace {

QAction *makeAction(QMainWindow *window, const char *objectName, const char *icon = nullptr)
{
    auto *action = new QAction(window);
    action->setObjectName(QLatin1String(objectName));
    if (icon)
        action->setIcon(QIcon(QStringLiteral(":/Netsmith/images/images/") + QLatin1String(icon)));
    return action;
}

} // namespace

void NetsmithUi::setupUi(QMainWindow *window)
{
    window->setObjectName(QStringLiteral("Netsmith"));
    window->setWindowIcon(QIcon(QStringLiteral(":/Netsmith/images/images/designer-icon-32.png")));
    window->setIconSize(QSize(24, 24));

    actionE_xit = makeAction(window, "actionE_xit");
    actionNew_Node = makeAction(window, "actionNew_Node", "gridnode-icon.png");
    actionNew_Link = makeAction(window, "actionNew_Link", "link-icon.png");
    actionNew_Connection = makeAction(window, "actionNew_Connection", "arrow-icon.png");
    actionRun = makeAction(window, "actionRun");
    actionStop = makeAction(window, "actionStop", "stop-icon.png");
    actionStop->setEnabled(false);
    actionDelete_Components = makeAction(window, "actionDelete_Components", "delete-icon.png");
    actionEdit_Component = makeAction(window, "actionEdit_Component");
    actionEditUndo = makeAction(window, "actionEditUndo", "undo-icon.png");
    actionEditRedo = makeAction(window, "actionEditRedo", "redo-icon.png");
    action_About = makeAction(window, "action_About");
    actionFile_Open = makeAction(window, "actionFile_Open");
    actionFile_Save = makeAction(window, "actionFile_Save");
    actionFile_Save->setEnabled(false);
    actionPencil = makeAction(window, "actionPencil", "edit-icon.png");
    action_Properties = makeAction(window, "action_Properties");
    actionAdd_Point = makeAction(window, "actionAdd_Point");
    actionRemove_Point = makeAction(window, "actionRemove_Point");
    actionCancel = makeAction(window, "actionCancel");
    actionCopy = makeAction(window, "actionCopy", "copy-icon.png");
    action_Paste = makeAction(window, "action_Paste", "paste-icon.png");
    actionCu_t = makeAction(window, "actionCu_t", "cut-icon.png");
    actionSelect_All = makeAction(window, "actionSelect_All");
    action_DeleteComponent = makeAction(window, "action_DeleteComponent", "delete-icon.png");
    actionRunAgain = makeAction(window, "actionRunAgain", "run-icon.png");
    actionAddTemplate = makeAction(window, "actionAddTemplate");
    actionRemoveTemplate = makeAction(window, "actionRemoveTemplate");
    actionSave_As = makeAction(window, "actionSave_As");
    action_NetworkProperties = makeAction(window, "action_NetworkProperties");
    action_Preferences = makeAction(window, "action_Preferences");
    actionClear = makeAction(window, "actionClear");
    actionClearOutput = makeAction(window, "actionClearOutput");
    actionPause = makeAction(window, "actionPause", "pause.png");
    actionPause->setEnabled(false);
    action_New = makeAction(window, "action_New", "new_net.png");
    actionDisplay_Graphics = makeAction(window, "actionDisplay_Graphics");
    actionDisplay_Graphics->setEnabled(false);

    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    gridLayout = new QGridLayout(centralwidget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);

    splitter = new QSplitter(Qt::Vertical, centralwidget);
    splitter->setObjectName(QStringLiteral("splitter"));

    graphicsView = new QGraphicsView(splitter);
    graphicsView->setObjectName(QStringLiteral("graphicsView"));
    graphicsView->setFrameShadow(QFrame::Plain);
    graphicsView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    graphicsView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    graphicsView->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                 | QPainter::SmoothPixmapTransform);
    splitter->addWidget(graphicsView);

    dockOutput = new QDockWidget(splitter);
    dockOutput->setObjectName(QStringLiteral("dockOutput"));
    dockOutput->setFeatures(QDockWidget::DockWidgetClosable);
    dockOutput->setAllowedAreas(Qt::AllDockWidgetAreas);
    dockWidgetContents = new QWidget(dockOutput);
    dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));
    gridLayout1 = new QGridLayout(dockWidgetContents);
    gridLayout1->setObjectName(QStringLiteral("gridLayout1"));
    gridLayout1->setSpacing(6);
    gridLayout1->setContentsMargins(1, 1, 1, 1);
    outputEdit = new QTextEdit(dockWidgetContents);
    outputEdit->setObjectName(QStringLiteral("outputEdit"));
    outputEdit->setReadOnly(true);
    // A log: nothing to undo, and an undo history would keep a copy of every line of every run.
    outputEdit->setUndoRedoEnabled(false);
    outputEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    // Monospace, so that a traceback's caret stands under the character it points at.
    outputEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    gridLayout1->addWidget(outputEdit, 0, 0);
    dockOutput->setWidget(dockWidgetContents);
    splitter->addWidget(dockOutput);

    gridLayout->addWidget(splitter, 0, 0);
    window->setCentralWidget(centralwidget);

    menubar = new QMenuBar(window);
    menubar->setObjectName(QStringLiteral("menubar"));
    auto makeMenu = [this](const char *objectName) {
        auto *menu = new QMenu(menubar);
        menu->setObjectName(QLatin1String(objectName));
        menubar->addAction(menu->menuAction());
        return menu;
    };
    menu_File = makeMenu("menu_File");
    menuEdit = makeMenu("menuEdit");
    menu_View = makeMenu("menu_View");
    menuNetwork = makeMenu("menuNetwork");
    menuTemplates = makeMenu("menuTemplates");
    menuSimulation = makeMenu("menuSimulation");
    menu_Tools = makeMenu("menu_Tools");
    menu_Help = makeMenu("menu_Help");
    window->setMenuBar(menubar);

    menu_File->addAction(action_New);
    menu_File->addAction(actionFile_Open);
    menu_File->addAction(actionFile_Save);
    menu_File->addAction(actionSave_As);
    menu_File->addSeparator();
    menu_File->addAction(action_NetworkProperties);
    menu_File->addSeparator();
    menu_File->addAction(actionE_xit);

    menuEdit->addAction(actionEditUndo);
    menuEdit->addAction(actionEditRedo);
    menuEdit->addSeparator();
    menuEdit->addAction(actionCu_t);
    menuEdit->addAction(actionCopy);
    menuEdit->addAction(action_Paste);
    menuEdit->addAction(actionDelete_Components);
    menuEdit->addSeparator();
    menuEdit->addAction(actionSelect_All);
    menuEdit->addSeparator();

    menuNetwork->addAction(actionNew_Node);
    menuNetwork->addAction(actionNew_Link);
    menuNetwork->addAction(actionNew_Connection);

    menuTemplates->addAction(actionAddTemplate);
    menuTemplates->addAction(actionRemoveTemplate);

    menuSimulation->addAction(actionRun);
    menuSimulation->addAction(actionRunAgain);
    menuSimulation->addAction(actionStop);
    menuSimulation->addSeparator();
    menuSimulation->addAction(actionClear);
    menuSimulation->addSeparator();
    menuSimulation->addAction(actionDisplay_Graphics);

    menu_Tools->addAction(action_Preferences);
    setupDesktopActions(window);

    toolBar = new QToolBar(window);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setOrientation(Qt::Horizontal);
    window->addToolBar(Qt::TopToolBarArea, toolBar);
    toolBar->addAction(actionPencil);
    toolBar->addAction(actionNew_Node);
    toolBar->addAction(actionNew_Link);
    toolBar->addAction(actionNew_Connection);
    toolBar->addSeparator();
    toolBar->addAction(actionDelete_Components);
    toolBar->addSeparator();
    toolBar->addAction(actionEditUndo);
    toolBar->addAction(actionEditRedo);
    toolBar->addSeparator();
    toolBar->addAction(actionRunAgain);
    toolBar->addAction(actionPause);
    toolBar->addAction(actionStop);

    statusbar = new QStatusBar(window);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    window->setStatusBar(statusbar);

    retranslateUi(window);

    window->resize(QSize(714, 652).expandedTo(window->minimumSizeHint()));
}

void NetsmithUi::retranslateUi(QMainWindow *window)
{
    window->setWindowTitle(tr("Netsmith"));
    actionE_xit->setText(tr("E&xit"));
    actionNew_Node->setText(tr("&New Node"));
    actionNew_Node->setToolTip(tr("New Grid Node"));
    actionNew_Link->setText(tr("New Link"));
    actionNew_Connection->setText(tr("New Connection"));
    actionRun->setText(tr("Run..."));
    actionStop->setText(tr("Stop"));
    actionDelete_Components->setText(tr("Delete"));
    actionEdit_Component->setText(tr("Edit"));
    actionEditUndo->setText(tr("&Undo"));
    actionEditRedo->setText(tr("&Redo"));
    actionFile_Open->setText(tr("&Open"));
    actionFile_Save->setText(tr("&Save"));
    actionPencil->setText(tr("Pencil"));
    action_Properties->setText(tr("&Properties"));
    actionAdd_Point->setText(tr("Add Point"));
    actionRemove_Point->setText(tr("Remove Point"));
    actionCancel->setText(tr("Cancel"));
    actionCopy->setText(tr("&Copy"));
    action_Paste->setText(tr("&Paste"));
    actionCu_t->setText(tr("Cu&t"));
    actionSelect_All->setText(tr("Select A&ll"));
    action_DeleteComponent->setText(tr("&Delete"));
    actionRunAgain->setText(tr("Run Again"));
    actionRunAgain->setShortcut(QKeySequence(tr("F5")));
    actionAddTemplate->setText(tr("&Add"));
    actionRemoveTemplate->setText(tr("&Remove"));
    actionSave_As->setText(tr("Save &As"));
    action_NetworkProperties->setText(tr("&Properties"));
    action_Preferences->setText(tr("&Preferences..."));
    actionClear->setText(tr("Clear"));
    actionClearOutput->setText(tr("Clear"));
    actionPause->setText(tr("Pause"));
    action_New->setText(tr("&New"));
    actionDisplay_Graphics->setText(tr("Display &Graphics"));

    dockOutput->setWindowTitle(tr("Output"));
    outputEdit->document()->setMetaInformation(QTextDocument::DocumentTitle, tr("Output"));

    menu_File->setTitle(tr("&File"));
    menuEdit->setTitle(tr("&Edit"));
    menu_View->setTitle(tr("&View"));
    menuNetwork->setTitle(tr("&Network"));
    menuTemplates->setTitle(tr("&Templates"));
    menuSimulation->setTitle(tr("&Simulation"));
    menu_Tools->setTitle(tr("&Tools"));
    menu_Help->setTitle(tr("&Help"));
    retranslateDesktopActions();
}

// Open Recent under Open in the File menu; the user guide (F1) and the shortcut list above
// About in the Help menu.
void NetsmithUi::setupDesktopActions(QMainWindow *window)
{
    menuOpen_Recent = new QMenu(menu_File);
    menuOpen_Recent->setObjectName(QStringLiteral("menuOpen_Recent"));
    menu_File->insertMenu(actionFile_Save, menuOpen_Recent);

    actionUser_Guide = makeAction(window, "actionUser_Guide");
    actionUser_Guide->setShortcut(QKeySequence::HelpContents);
    actionKeyboard_Shortcuts = makeAction(window, "actionKeyboard_Shortcuts");
    menu_Help->addAction(actionUser_Guide);
    menu_Help->addAction(actionKeyboard_Shortcuts);
    menu_Help->addSeparator();
    menu_Help->addAction(action_About);
}

void NetsmithUi::retranslateDesktopActions()
{
    menuOpen_Recent->setTitle(tr("Open &Recent"));
    actionUser_Guide->setText(tr("&User Guide"));
    actionKeyboard_Shortcuts->setText(tr("&Keyboard Shortcuts"));
    action_About->setText(tr("&About Tarvello"));
}
