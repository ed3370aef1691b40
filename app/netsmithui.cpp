/*
 * Builds the main window's actions, widgets, menus, toolbar and status bar in code, then gives
 * them their translatable texts. setupUi creates the actions through makeAction and lays out a
 * vertical splitter, with the graphics view above the output dock. It fills the menus and toolbar,
 * calls setupDesktopActions and setupDrawingActions to add further entries and the zoom label, and
 * ends with retranslateUi. The setup helpers insert next to actions that must already be in their
 * menus, and retranslateUi touches every action and the zoom label, so it has to come last.
 * drawingActions, redoShortcuts, showZoom and showUndoTips are used afterwards to hand actions on
 * and to refresh labels and tips.
 */
#include "app/netsmithui.h"

#include <QAction>
#include <QDockWidget>
#include <QFontDatabase>
#include <QGraphicsView>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Creates an action whose parent is the window, so the window deletes it, and gives it an object
// name. Given an icon file name such as "stop-icon.png", the icon is loaded from the resource
// prefix below. Given none, the action has no icon.
QAction *makeAction(QMainWindow *window, const char *objectName, const char *icon = nullptr)
{
    auto *action = new QAction(window);
    action->setObjectName(QLatin1String(objectName));
    if (icon)
        action->setIcon(QIcon(QStringLiteral(":/Netsmith/images/images/") + QLatin1String(icon)));
    return action;
}

} // namespace

// The order of steps matters: the menus must exist before they are filled, and the status bar must
// exist before setupDrawingActions adds the zoom label to it. Texts are set only at the end, by
// retranslateUi.
void NetsmithUi::setupUi(QMainWindow *window)
{
    window->setObjectName(QStringLiteral("Netsmith"));
    window->setWindowIcon(QIcon(QStringLiteral(":/Netsmith/images/images/designer-icon-32.png")));
    // Toolbar buttons in this window are drawn at 24 by 24 pixels.
    window->setIconSize(QSize(24, 24));

    actionE_xit = makeAction(window, "actionE_xit");
    actionNew_Node = makeAction(window, "actionNew_Node", "gridnode-icon.png");
    actionNew_Link = makeAction(window, "actionNew_Link", "link-icon.png");
    actionNew_Connection = makeAction(window, "actionNew_Connection", "arrow-icon.png");
    actionRun = makeAction(window, "actionRun");
    actionStop = makeAction(window, "actionStop", "stop-icon.png");
    // Stop, Save, Pause, Resume and Display Graphics start disabled, and nothing in this file
    // enables them. Other code has to turn them on.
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
    // Checked while the run is held, or about to be held at its next event.
    actionPause->setCheckable(true);
    actionResume = makeAction(window, "actionResume", "run-icon.png");
    actionResume->setEnabled(false);
    action_New = makeAction(window, "action_New", "new_net.png");
    actionDisplay_Graphics = makeAction(window, "actionDisplay_Graphics");
    actionDisplay_Graphics->setEnabled(false);
    actionCheck_Network = makeAction(window, "actionCheck_Network");
    actionExport_SimGrid_Platform = makeAction(window, "actionExport_SimGrid_Platform");
    actionImport_SimGrid_Platform = makeAction(window, "actionImport_SimGrid_Platform");
    actionAdd_Cluster = makeAction(window, "actionAdd_Cluster");
    actionRun_Sweep = makeAction(window, "actionRun_Sweep");

    // The central widget holds a single splitter that fills it, inside 9-pixel margins.
    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    gridLayout = new QGridLayout(centralwidget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);

    // Vertical, so the drawing sits above the output and the user can drag the boundary between
    // them.
    splitter = new QSplitter(Qt::Vertical, centralwidget);
    splitter->setObjectName(QStringLiteral("splitter"));

    drawingArea = new QWidget(splitter);
    drawingArea->setObjectName(QStringLiteral("drawingArea"));
    drawingLayout = new QVBoxLayout(drawingArea);
    drawingLayout->setObjectName(QStringLiteral("drawingLayout"));
    drawingLayout->setSpacing(0);
    // With zero margins and spacing, the view fills the whole drawing area.
    drawingLayout->setContentsMargins(0, 0, 0, 0);
    graphicsView = new QGraphicsView(drawingArea);
    graphicsView->setObjectName(QStringLiteral("graphicsView"));
    graphicsView->setFrameShadow(QFrame::Plain);
    graphicsView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // When the scene is smaller than the view, it is drawn from the top-left corner rather than
    // centred.
    graphicsView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    graphicsView->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                 | QPainter::SmoothPixmapTransform);
    drawingLayout->addWidget(graphicsView);
    splitter->addWidget(drawingArea);

    // The dock is a child of the splitter rather than being added with addDockWidget, so it sits
    // in the splitter below the drawing.
    dockOutput = new QDockWidget(splitter);
    dockOutput->setObjectName(QStringLiteral("dockOutput"));
    // Only closable: the dock cannot be floated or moved by the user.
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
    // The edit does not show its built-in menu. It emits customContextMenuRequested with the click
    // position instead, for a slot taking a QPoint to answer.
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
    // Each menu is parented to the menu bar and appended to it, so the order of these calls is the
    // order of the menus in the bar.
    auto makeMenu = [this](const char *objectName) {
        auto *menu = new QMenu(menubar);
        menu->setObjectName(QLatin1String(objectName));
        menubar->addAction(menu->menuAction());
        return menu;
    };
    menu_File = makeMenu("menu_File");
    menuEdit = makeMenu("menuEdit");
    // The View menu stays empty here; setupDrawingActions fills it. The Help menu is filled by
    // setupDesktopActions.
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
    menu_File->addAction(actionImport_SimGrid_Platform);
    menu_File->addAction(actionExport_SimGrid_Platform);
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
    // This trailing separator divides Select All from Find, which setupDrawingActions appends
    // after it.
    menuEdit->addSeparator();

    menuNetwork->addAction(actionNew_Node);
    menuNetwork->addAction(actionNew_Link);
    menuNetwork->addAction(actionNew_Connection);
    menuNetwork->addAction(actionAdd_Cluster);
    menuNetwork->addSeparator();
    menuNetwork->addAction(actionCheck_Network);

    menuTemplates->addAction(actionAddTemplate);
    menuTemplates->addAction(actionRemoveTemplate);

    menuSimulation->addAction(actionRun);
    menuSimulation->addAction(actionRunAgain);
    menuSimulation->addAction(actionPause);
    menuSimulation->addAction(actionResume);
    menuSimulation->addAction(actionStop);
    menuSimulation->addSeparator();
    menuSimulation->addAction(actionRun_Sweep);
    menuSimulation->addSeparator();
    menuSimulation->addAction(actionClear);
    menuSimulation->addSeparator();
    menuSimulation->addAction(actionDisplay_Graphics);

    menu_Tools->addAction(action_Preferences);
    // Runs after the File menu is filled, because Open Recent is inserted before Save. Qt appends
    // an action whose anchor is not in the menu, so calling this earlier would put Open Recent at
    // the end.
    setupDesktopActions(window);

    // The toolbar shows only a subset of the actions, and the same action objects as the menus, so
    // enabling or checking one updates both.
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

    // Must follow the status bar's creation, since the zoom label is created on it, and follow the
    // menus, since it inserts next to Delete and Import.
    setupDrawingActions(window);

    // Sets every text only after all three setup steps have created the objects it touches.
    retranslateUi(window);

    // Starts at 714 by 652, but never below the layout's minimum size hint; expandedTo keeps the
    // larger value in each dimension.
    window->resize(QSize(714, 652).expandedTo(window->minimumSizeHint()));
}

// Only sets texts and tips, so a second call reapplies them. It also resets the zoom label to 100%
// through retranslateDrawingActions, whatever the current zoom is.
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
    // The shortcut passes through tr, so a translation can change the key as well as the text.
    actionRunAgain->setShortcut(QKeySequence(tr("F5")));
    actionAddTemplate->setText(tr("&Add"));
    actionRemoveTemplate->setText(tr("&Remove"));
    actionSave_As->setText(tr("Save &As"));
    action_NetworkProperties->setText(tr("&Properties"));
    action_Preferences->setText(tr("&Preferences..."));
    actionClear->setText(tr("Clear"));
    actionClearOutput->setText(tr("Clear"));
    actionPause->setText(tr("Pause"));
    actionResume->setText(tr("Resume"));
    action_New->setText(tr("&New"));
    actionDisplay_Graphics->setText(tr("Display &Graphics"));
    actionCheck_Network->setText(tr("&Check Network"));
    actionCheck_Network->setToolTip(tr("Find what would keep the network from running"));
    actionExport_SimGrid_Platform->setText(tr("&Export SimGrid Platform..."));
    actionImport_SimGrid_Platform->setText(tr("&Import SimGrid Platform..."));
    actionAdd_Cluster->setText(tr("Add C&luster..."));
    actionAdd_Cluster->setToolTip(tr("Add the hosts, private links and backbone of a SimGrid cluster in one step"));
    actionImport_SimGrid_Platform->setToolTip(tr("Bring a SimGrid platform in as a new network, laid out"));
    actionRun_Sweep->setText(tr("Run S&weep..."));

    dockOutput->setWindowTitle(tr("Output"));
    // Gives the output's document a title as well as the dock, so the document carries a name of
    // its own.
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
    retranslateDrawingActions();
}

// Open Recent under Open in the File menu; the user guide (F1) and the shortcut list above
// About in the Help menu.
void NetsmithUi::setupDesktopActions(QMainWindow *window)
{
    // Inserted before Save, Open Recent appears directly under Open.
    menuOpen_Recent = new QMenu(menu_File);
    menuOpen_Recent->setObjectName(QStringLiteral("menuOpen_Recent"));
    menu_File->insertMenu(actionFile_Save, menuOpen_Recent);

    actionUser_Guide = makeAction(window, "actionUser_Guide");
    // HelpContents resolves to the platform's usual help key rather than to a fixed key.
    actionUser_Guide->setShortcut(QKeySequence::HelpContents);
    actionKeyboard_Shortcuts = makeAction(window, "actionKeyboard_Shortcuts");
    menu_Help->addAction(actionUser_Guide);
    menu_Help->addAction(actionKeyboard_Shortcuts);
    menu_Help->addSeparator();
    // About comes after the separator, so it stays last in the Help menu.
    menu_Help->addAction(action_About);
}

void NetsmithUi::retranslateDesktopActions()
{
    menuOpen_Recent->setTitle(tr("Open &Recent"));
    actionUser_Guide->setText(tr("&User Guide"));
    actionKeyboard_Shortcuts->setText(tr("&Keyboard Shortcuts"));
    action_About->setText(tr("&About Tarvello"));
}

// The actions that look at and reuse the drawing, in the File, Edit and View menus, and the
// zoom in the status bar. Cut, Copy and Paste are in the Edit menu already.
void NetsmithUi::setupDrawingActions(QMainWindow *window)
{
    // Besides the platform's Zoom In binding, Ctrl+= is added, so the unshifted key also zooms in
    // on keyboards where plus needs Shift.
    actionZoom_In = makeAction(window, "actionZoom_In");
    actionZoom_In->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    actionZoom_Out = makeAction(window, "actionZoom_Out");
    actionZoom_Out->setShortcuts(QKeySequence::ZoomOut);
    actionActual_Size = makeAction(window, "actionActual_Size");
    actionActual_Size->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    actionFit_Network = makeAction(window, "actionFit_Network");
    actionFit_Network->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    actionFind = makeAction(window, "actionFind");
    actionFind->setShortcut(QKeySequence::Find);
    actionDuplicate = makeAction(window, "actionDuplicate");
    actionDuplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    actionExport_Drawing = makeAction(window, "actionExport_Drawing");

    menu_View->addAction(actionZoom_In);
    menu_View->addAction(actionZoom_Out);
    menu_View->addAction(actionActual_Size);
    menu_View->addAction(actionFit_Network);
    menu_View->addSeparator();
    // Duplicate goes just above Delete, Find goes at the end of Edit, and Export Drawing goes just
    // above Import in the File menu.
    menuEdit->insertAction(actionDelete_Components, actionDuplicate);
    menuEdit->addAction(actionFind);
    menu_File->insertAction(actionImport_SimGrid_Platform, actionExport_Drawing);

    zoomLabel = new QLabel(statusbar);
    zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    // As a permanent widget, the zoom label stays at the right of the status bar and is not
    // covered by temporary messages.
    statusbar->addPermanentWidget(zoomLabel);
}

void NetsmithUi::retranslateDrawingActions()
{
    actionZoom_In->setText(tr("Zoom &In"));
    actionZoom_Out->setText(tr("Zoom &Out"));
    actionActual_Size->setText(tr("&Actual Size"));
    actionFit_Network->setText(tr("&Fit Network"));
    actionFind->setText(tr("&Find..."));
    actionDuplicate->setText(tr("D&uplicate"));
    actionExport_Drawing->setText(tr("&Export Drawing..."));
    zoomLabel->setToolTip(tr("Zoom of the drawing"));
    // Starts the label at a zoom of 1, that is "100%".
    showZoom(1);
}

// Collects the actions DrawingTools works on. Copy, Cut and Paste are the Edit menu's own objects
// from setupUi, so DrawingTools drives the same actions the menu shows. It must be called only
// after setupUi.
DrawingTools::Actions NetsmithUi::drawingActions() const
{
    DrawingTools::Actions actions;
    actions.zoomIn = actionZoom_In;
    actions.zoomOut = actionZoom_Out;
    actions.actualSize = actionActual_Size;
    actions.fitNetwork = actionFit_Network;
    actions.find = actionFind;
    actions.copy = actionCopy;
    actions.cut = actionCu_t;
    actions.paste = action_Paste;
    actions.duplicate = actionDuplicate;
    actions.exportDrawing = actionExport_Drawing;
    return actions;
}

// Takes the platform's Redo bindings and appends Ctrl+Y when it is missing. A platform listing
// only Ctrl+Shift+Z yields both keys, and one already listing Ctrl+Y gets no duplicate.
QList<QKeySequence> NetsmithUi::redoShortcuts()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    if (!keys.contains(ctrlY))
        keys << ctrlY;
    return keys;
}

void NetsmithUi::showZoom(double zoom)
{
    // Rounds to a whole percent: 1.25 shows "125%" and 0.333 shows "33%". The % after %1 is
    // literal text.
    zoomLabel->setText(tr("%1%").arg(qRound(zoom * 100)));
}

void NetsmithUi::showUndoTips(const QString &undoCommand, const QString &redoCommand)
{
    // An empty command name gives plain "Undo" or "Redo", while "Move" gives "Undo Move". The
    // tooltip and the status tip both get the text, so the toolbar and the status bar show the
    // same words.
    const QString undoTip = undoCommand.isEmpty() ? tr("Undo") : tr("Undo %1").arg(undoCommand);
    const QString redoTip = redoCommand.isEmpty() ? tr("Redo") : tr("Redo %1").arg(redoCommand);
    actionEditUndo->setToolTip(undoTip);
    actionEditUndo->setStatusTip(undoTip);
    actionEditRedo->setToolTip(redoTip);
    actionEditRedo->setStatusTip(redoTip);
}
