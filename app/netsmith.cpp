/*
 * Builds the main window and wires its menus, tool bars and panels to the helpers that do the
 * work. The editing context holds the network and its history, documents carries out the file
 * commands, and the run controller owns simulation runs. The scene editor, dragger, drawing tools,
 * inspector, network tools, route view and run watch each handle one part of editing or display.
 * The constructor creates these in dependency order, connects the actions, starts a new network
 * and may schedule the last one to reopen. Most slots only forward to a helper. The window itself
 * keeps action states, the title, the template menu and the saved layout in step with the helpers'
 * signals.
 */
#include "app/netsmith.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/helpcommands.h"
#include "app/recentmenu.h"
#include "editor/componentinspector.h"
#include "rundisplay/networktools.h"
#include "rundisplay/sweepdialog.h"
#include "editor/drawingtools.h"
#include "editor/propertyeditor.h"
#include "editor/routeview.h"
#include "editor/sceneeditor.h"
#include "editor/selectiondragger.h"
#include "graphs/simulationresults.h"
#include "model/windowtexts.h"
#include "settings/preferences.h"
#include "settings/removetemplate.h"
#include "settings/rundlg.h"
#include "settings/scriptprefs.h"
#include "settings/settingsstore.h"
#include "settings/templatemenu.h"
#include "settings/updatetemplatesevent.h"
#include "rundisplay/outputtools.h"
#include "rundisplay/runcontroller.h"
#include "rundisplay/runspeedcontrol.h"
#include "rundisplay/runwatch.h"
#include "simulation/simulationevent.h"

Netsmith::Netsmith(QWidget *parent, StartUp startUp)
    : QMainWindow(parent)
{
    form.setupUi(this);

    // These are made checkable so the exclusive mode group below keeps at most one of the placing
    // modes and the pointer checked.
    form.actionPencil->setCheckable(true);
    form.actionNew_Node->setCheckable(true);
    form.actionNew_Link->setCheckable(true);
    form.actionNew_Connection->setCheckable(true);

    // The panel is hidden at start; restoreWindowState shows it again if it was left open.
    form.dockOutput->hide();
    connect(form.outputEdit, &QTextEdit::customContextMenuRequested, this,
            &Netsmith::outputContextMenuRequested);
    form.dockOutput->toggleViewAction()->setObjectName(QStringLiteral("actionShow_Output"));
    form.menu_View->addAction(form.dockOutput->toggleViewAction());
    // Shown again, the panel shows the newest lines, never an earlier run's middle.
    connect(form.dockOutput, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            form.outputEdit->moveCursor(QTextCursor::End);
    });

    // templateGroup and templateSeparator are handed to TemplateMenu on every rebuild; the
    // separator is added to the Templates menu once, before the first rebuild.
    templateGroup = new QActionGroup(this);
    modeGroup = new QActionGroup(this);
    modeGroup->setExclusive(true);
    modeGroup->addAction(form.actionNew_Node);
    modeGroup->addAction(form.actionNew_Link);
    modeGroup->addAction(form.actionNew_Connection);
    modeGroup->addAction(form.actionPencil);

    templateSeparator = new QAction(this);
    templateSeparator->setSeparator(true);

    // The run owns the simulation object and the script host that scripts act on.
    runControl = std::make_unique<RunController>(
        &context, &documents, form.outputEdit, form.graphicsView, this);
    connectRun();
    connectNetworkTools();
    connectRunWatch();

    form.menuTemplates->addAction(templateSeparator);
    updateTemplates();

    // The dragger is made before the editor, which keeps a pointer to it.
    dragger = std::make_unique<SelectionDragger>(&context);
    SceneEditor::MenuActions menuActions;
    menuActions.deleteItems = form.actionDelete_Components;
    menuActions.properties = form.action_Properties;
    menuActions.addPoint = form.actionAdd_Point;
    menuActions.removePoint = form.actionRemove_Point;
    editor = std::make_unique<SceneEditor>(&context, dragger.get(), menuActions, this);

    form.graphicsView->setScene(context.scene());
    form.graphicsView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The drawing starts at its top-left corner, where new networks are drawn.
    form.graphicsView->centerOn(0, 0);
    // The window filters the scene's events so that eventFilter can offer them to the editor
    // first.
    context.scene()->installEventFilter(this);

    connectActions();
    connectDesktopActions();
    connect(&context, &EditingContext::modifiedChanged, this, &Netsmith::dirty);
    connect(&context, &EditingContext::networkNameChanged, this, &Netsmith::updateTitle);
    connect(this, &Netsmith::dirty, this, &Netsmith::dirtyChanged);

    // This stays off until a run reports graphics (offerResults) and goes off again when the run
    // is cleared.
    form.actionDisplay_Graphics->setEnabled(false);

    form.actionCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    // Added to the window so its Escape shortcut works anywhere in it, whatever menus hold the
    // action.
    addAction(form.actionCancel);
    form.actionFile_Open->setShortcut(QKeySequence::Open);
    form.actionFile_Save->setShortcut(QKeySequence::Save);
    form.actionEditUndo->setShortcut(QKeySequence::Undo);
    form.actionEditRedo->setShortcuts(NetsmithUi::redoShortcuts());
    form.actionCopy->setShortcut(QKeySequence::Copy);
    form.action_Paste->setShortcut(QKeySequence::Paste);
    form.actionCu_t->setShortcut(QKeySequence::Cut);
    form.actionSelect_All->setShortcut(QKeySequence::SelectAll);
    form.actionDelete_Components->setShortcut(QKeySequence::Delete);
    form.action_New->setShortcut(QKeySequence::New);

    setUpDrawingTools();
    // The values of the components: the Properties panel, tool tips and Show Parameters.
    inspector = new ComponentInspector(&context, this);
    form.menu_View->addAction(inspector->propertiesAction());
    form.menu_View->addAction(inspector->showParametersAction());

    // Triggering the action, rather than only checking it, runs setPointer through the connection
    // made in connectActions, so the editor starts in pointer mode.
    form.actionPencil->trigger();

    // Starts from an empty "New Network", so the window has a document even when nothing is
    // reopened.
    fileNew();
    // Example: with ReopenWhenShown, the reopen setting on and a last document of nets/a.net,
    // reopenPending becomes its absolute path, which still names the right file after main changes
    // the current folder.
    const QString last = startUp != StartUp::NoReopen && openLastNetwork() ? lastOpenedDocument() : QString();
    if (!last.isEmpty()) {
        if (startUp == StartUp::ReopenAtOnce)
            fileOpen(last);
        else
            reopenPending = QFileInfo(last).absoluteFilePath(); // before the current folder changes
    }

    updateTitle();
    // Save stays disabled until the document is first marked modified, which reaches dirtyChanged.
    form.actionFile_Save->setEnabled(false);
    // Restored last, once the docks, tool bars and splitter it refers to exist.
    restoreWindowState();
}

Netsmith::~Netsmith()
{
    // A run still going on is stopped and a thread held at an event released first; the run
    // waits for its thread when it goes, before the graphs the script could reach.
    runControl->shutdown();
    // After shutdown, the run's display and the network are cleared while the helpers they use
    // still exist; members are destroyed only after this body.
    clearSimulation();
    clearNetwork();
}

void Netsmith::connectActions()
{
    connect(form.actionE_xit, &QAction::triggered, this, &Netsmith::close);
    connect(form.actionNew_Node, &QAction::triggered, this, &Netsmith::addGridNode);
    connect(form.actionNew_Link, &QAction::triggered, this, &Netsmith::addLink);
    connect(form.actionNew_Connection, &QAction::triggered, this, &Netsmith::addConnection);
    // qOverload picks the run() that asks for its settings in a dialog over the three-argument
    // one.
    connect(form.actionRun, &QAction::triggered, this, qOverload<>(&Netsmith::run));
    connect(form.actionStop, &QAction::triggered, this, &Netsmith::stopSimulation);
    connect(form.actionDelete_Components, &QAction::triggered, this, &Netsmith::deleteComponents);
    connect(form.actionEdit_Component, &QAction::triggered, this, &Netsmith::editComponent);
    connect(form.actionEditUndo, &QAction::triggered, this, &Netsmith::editUndo);
    connect(form.actionEditRedo, &QAction::triggered, this, &Netsmith::editRedo);
    // The lambdas call fileOpen and fileSave with their default arguments instead of receiving the
    // checked flag that triggered(bool) would pass.
    connect(form.actionFile_Open, &QAction::triggered, this, [this] { fileOpen(); });
    connect(form.actionFile_Save, &QAction::triggered, this, [this] { fileSave(); });
    connect(form.actionPencil, &QAction::triggered, this, &Netsmith::setPointer);
    connect(form.action_Properties, &QAction::triggered, this, &Netsmith::componentProperties);
    connect(form.actionAdd_Point, &QAction::triggered, this, &Netsmith::addConnectionPoint);
    connect(form.actionRemove_Point, &QAction::triggered, this, &Netsmith::removeConnectionPoint);
    connect(form.actionCancel, &QAction::triggered, this, &Netsmith::cancel);
    connect(form.actionSelect_All, &QAction::triggered, this, &Netsmith::editSelectAll);
    connect(form.actionRunAgain, &QAction::triggered, this, &Netsmith::runAgain);
    connect(form.actionAddTemplate, &QAction::triggered, this, &Netsmith::addTemplate);
    connect(form.actionRemoveTemplate, &QAction::triggered, this, &Netsmith::removeTemplate);
    connect(form.actionSave_As, &QAction::triggered, this, &Netsmith::fileSaveAs);
    connect(form.action_NetworkProperties, &QAction::triggered, this, &Netsmith::networkProperties);
    connect(form.action_Preferences, &QAction::triggered, this, &Netsmith::preferences);
    connect(form.actionClear, &QAction::triggered, this, &Netsmith::clearSimulation);
    connect(form.actionClearOutput, &QAction::triggered, form.outputEdit, &QTextEdit::clear);
    connect(form.actionPause, &QAction::triggered, this, &Netsmith::changePauseSimulationState);
    connect(form.actionResume, &QAction::triggered, this, &Netsmith::changePauseSimulationState);
    connect(form.action_New, &QAction::triggered, this, &Netsmith::fileNew);
    connect(form.actionDisplay_Graphics, &QAction::triggered, this, &Netsmith::displayGraphics);
    connect(form.actionCheck_Network, &QAction::triggered, this, &Netsmith::checkNetwork);
    connect(form.actionExport_SimGrid_Platform, &QAction::triggered, this, &Netsmith::exportSimgridPlatform);
    connect(form.actionRun_Sweep, &QAction::triggered, this, &Netsmith::runSweep);
}

// The network check runs from its menu entry and before every run; its marks go with Clear.
void Netsmith::connectNetworkTools()
{
    networkChecks = std::make_unique<NetworkTools>(&context, form.outputEdit, form.graphicsView, this);
    sweeps = std::make_unique<SweepDialog>(this);
    // Every run first checks the network against its deployment file through NetworkTools, and the
    // check's result goes back to the run controller.
    runControl->setPlatformCheck([this](const QString &deployFile) { return networkChecks->checkBeforeRun(deployFile); });
    networkChecks->setDocuments(&documents);
    // A platform file that documents wants imported is handed to NetworkTools.
    documents.setPlatformImport([this](const QString &platform) { networkChecks->importSimgridPlatform(platform); });
    connect(form.actionImport_SimGrid_Platform, &QAction::triggered, networkChecks.get(),
            [this] { networkChecks->importSimgridPlatform(); });
    connect(form.actionAdd_Cluster, &QAction::triggered, this, [this] {
        // A new cluster is placed at the scene point under the centre of the view.
        clusters.addCluster(form.graphicsView->mapToScene(form.graphicsView->viewport()->rect().center()));
    });
    connect(networkChecks.get(), &NetworkTools::outputWanted, form.dockOutput, &QWidget::show);
    // Queued: the output panel shown with the import's notes takes its room from the view first.
    connect(networkChecks.get(), &NetworkTools::networkImported, form.actionFit_Network, &QAction::trigger,
            Qt::QueuedConnection);
    connect(networkChecks.get(), &NetworkTools::statusMessage, statusBar(), &QStatusBar::showMessage);
    // Clearing the run also removes the check's marks from the drawing.
    connect(runControl.get(), &RunController::cleared, networkChecks.get(), &NetworkTools::clearMarks);
    routes = std::make_unique<RouteView>(&context, form.graphicsView, this);
    form.menuNetwork->insertAction(form.actionCheck_Network, routes->showRouteAction());
    connect(routes.get(), &RouteView::statusMessage, statusBar(), &QStatusBar::showMessage);
}

// Watching a run: its speed and Step in the tool bar, Step and the timeline in the menu; find,
// filter and save over the output panel.
void Netsmith::connectRunWatch()
{
    watch = std::make_unique<RunWatch>(runControl.get(), &context, form.graphicsView, this);
    // Step goes just before Stop in both the Simulation menu and the tool bar.
    form.menuSimulation->insertAction(form.actionStop, watch->stepAction());
    form.menuSimulation->addAction(watch->timelineAction());
    form.toolBar->insertAction(form.actionStop, watch->stepAction());
    form.toolBar->addSeparator();
    form.toolBar->addWidget(watch->speedControl())->setObjectName(QStringLiteral("actionRunSpeed"));
    outputTools = new OutputTools(&runControl->outputPanel());
}

void Netsmith::checkNetwork()
{
    networkChecks->checkNetwork();
}

void Netsmith::exportSimgridPlatform()
{
    networkChecks->exportSimgridPlatform();
}

void Netsmith::runSweep()
{
    // The sweep works from the current document's path.
    sweeps->chooseAndRun(context.filePath());
}

// Help, recent documents, and what the recovery copy reports.
void Netsmith::connectDesktopActions()
{
    // HelpCommands is parented to the window, so it is destroyed with it.
    help = new HelpCommands(this);
    connect(form.actionUser_Guide, &QAction::triggered, help, &HelpCommands::userGuide);
    connect(form.actionKeyboard_Shortcuts, &QAction::triggered, help, &HelpCommands::keyboardShortcuts);
    connect(form.action_About, &QAction::triggered, help, &HelpCommands::about);
    auto *recentMenu = new RecentMenu(form.menuOpen_Recent);
    connect(recentMenu, &RecentMenu::documentChosen, this, [this](const QString &path) { documents.openRecent(path); });
    // Failures of the recovery copy show in the status bar for ten seconds.
    connect(&documents.recovery(), &RecoveryCopy::failed, this,
            [this](const QString &reason) { statusBar()->showMessage(reason, 10000); });
}

// The window comes back as the user left it: size, place, tool bar, splitter, output panel.
void Netsmith::restoreWindowState()
{
    restoreGeometry(mainWindowGeometry());
    restoreState(mainWindowState());
    // The panel first: the splitter divides the room among the widgets shown.
    if (outputPanelShown())
        form.dockOutput->show();
    form.splitter->restoreState(mainSplitterState());
}

void Netsmith::saveWindowState()
{
    setMainWindowGeometry(saveGeometry());
    setMainWindowState(saveState());
    setMainSplitterState(form.splitter->saveState());
    // The panel's visibility is saved on its own because restoreWindowState shows the panel before
    // restoring the splitter.
    setOutputPanelShown(form.dockOutput->isVisible());
}

// What the run reports, shown in the window's own actions, status bar and output dock.
void Netsmith::connectRun()
{
    RunController *run = runControl.get();
    connect(run, &RunController::runningChanged, this, &Netsmith::setRunActions);
    connect(run, &RunController::pausedChanged, this, &Netsmith::showPauseState);
    connect(run, &RunController::statusMessage, statusBar(), &QStatusBar::showMessage);
    connect(run, &RunController::outputWanted, form.dockOutput, &QWidget::show);
    // Clearing a run hides the output and withdraws its graphics.
    connect(run, &RunController::cleared, this, [this] {
        form.dockOutput->hide();
        form.actionDisplay_Graphics->setEnabled(false);
    });
    connect(run, &RunController::graphicsReady, this, &Netsmith::offerResults);
}

// Zoom and pan, find, the clipboard, arrow keys and export: the tools of the drawing itself.
void Netsmith::setUpDrawingTools()
{
    tools = new DrawingTools(&context, form.graphicsView, form.drawingLayout, form.drawingActions(), this);
    connect(tools, &DrawingTools::zoomChanged, this, [this](double zoom) { form.showZoom(zoom); });
    connect(tools, &DrawingTools::message, this, [this](const QString &text) { statusBar()->showMessage(text, 5000); });
    // Network > Arrange ends the group of the commands that draw.
    const QList<QAction *> networkEntries = form.menuNetwork->actions();
    // Arrange goes just after Add Cluster; if Add Cluster is the last entry, value() returns null
    // and insertAction appends Arrange at the end.
    form.menuNetwork->insertAction(networkEntries.value(networkEntries.indexOf(form.actionAdd_Cluster) + 1),
                                   tools->arrangeAction());
    connect(&context, &EditingContext::historyChanged, this, &Netsmith::showUndoTips);
    // The tips are set once here; historyChanged keeps them current afterwards.
    showUndoTips();
}

void Netsmith::showUndoTips()
{
    form.showUndoTips(context.history().undoText(), context.history().redoText());
}

void Netsmith::setRunActions(bool runGoingOn)
{
    // While a run goes on, only Pause and Stop are offered; showPauseState then adjusts Run Again
    // and Resume.
    form.actionRun->setEnabled(!runGoingOn);
    form.actionRunAgain->setEnabled(!runGoingOn);
    form.actionPause->setEnabled(runGoingOn);
    form.actionStop->setEnabled(runGoingOn);
    form.actionClear->setEnabled(!runGoingOn);
    showPauseState();
}

// Pause is checked while the run is held or about to be held; Resume (and Run Again, which
// resumes a held run) is offered only while it is held.
void Netsmith::showPauseState()
{
    const bool held = runControl->isPaused();
    // Pause shows as checked from the moment a pause is asked for, before the run is actually
    // held.
    form.actionPause->setChecked(held || runControl->isPauseRequested());
    form.actionResume->setEnabled(held);
    // When the run is neither held nor running, Run Again keeps the state setRunActions gave it.
    if (held)
        form.actionRunAgain->setEnabled(true);
    else if (runControl->isRunning())
        form.actionRunAgain->setEnabled(false);
}

// ---- Title and modified state ------------------------------------------------------------

void Netsmith::setDirty(bool value)
{
    // The change comes back through modifiedChanged, dirty and dirtyChanged, which update the
    // title and Save.
    context.setModified(value);
}

void Netsmith::dirtyChanged(bool value)
{
    updateTitle();
    form.actionFile_Save->setEnabled(value);
}

void Netsmith::updateTitle()
{
    // Example: a modified network named "Grid A" gives the title "Grid A * - Tarvello".
    setWindowTitle(context.networkName() + (context.isModified() ? QStringLiteral(" * - ") : QStringLiteral(" - "))
                   + QStringLiteral("Tarvello"));
}

// The last network is reopened once the window has been painted: a long opening then shows
// its progress over a window that is already there.
void Netsmith::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (reopenPending.isEmpty())
        return;
    // std::exchange empties reopenPending before the call is queued, so later paints queue
    // nothing; the zero-delay timer runs the opening after this paint has returned.
    QTimer::singleShot(0, this, [this, path = std::exchange(reopenPending, QString())] { fileOpen(path); });
}

void Netsmith::closeEvent(QCloseEvent *event)
{
    // If the user cancels the save, or it fails, the window stays open; the layout is saved only
    // when the window really closes.
    if (promptToSave()) {
        event->ignore();
        return;
    }
    saveWindowState();
    event->accept();
}

// ---- Document commands -------------------------------------------------------------------

bool Netsmith::promptToSave()
{
    return documents.promptToSave();
}

bool Netsmith::writeDocument()
{
    return documents.writeDocument();
}

bool Netsmith::openFile(const QString &path)
{
    return documents.openFile(path);
}

void Netsmith::fileNew()
{
    documents.fileNew();
}

void Netsmith::fileOpen(const QString &docName)
{
    documents.fileOpen(docName);
}

bool Netsmith::fileSave(bool force)
{
    return documents.fileSave(force);
}

bool Netsmith::fileSaveAs()
{
    return documents.fileSaveAs();
}

// ---- Network editing ---------------------------------------------------------------------

bool Netsmith::eventFilter(QObject *watched, QEvent *event)
{
    // Events the editor handles are consumed here; the rest go on to the scene.
    if (watched == scene() && editor->sceneEvent(event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void Netsmith::setPointer()
{
    editor->setEditMode(SceneEditor::PointerMode);
}

void Netsmith::addGridNode()
{
    editor->setEditMode(SceneEditor::GridNodeMode);
}

void Netsmith::addLink()
{
    editor->setEditMode(SceneEditor::LinkMode);
}

void Netsmith::addConnection()
{
    editor->setEditMode(SceneEditor::ConnectionMode);
}

void Netsmith::removeConnectionPoint()
{
    editor->removeConnectionPoint();
}

void Netsmith::editComponent() {}

void Netsmith::deleteComponents()
{
    editor->deleteSelection();
}

void Netsmith::editUndo()
{
    context.undo();
}

void Netsmith::editRedo()
{
    context.redo();
}

void Netsmith::editSelectAll()
{
    // Any gesture in progress is ended before everything is selected.
    editor->abandonGesture();
    dragger->selectAll();
}

void Netsmith::addConnectionPoint()
{
    editor->addConnectionPoint();
}

// Escape ends the gesture in progress; with none, it leaves a placing mode for the pointer, and
// in pointer mode it clears the simulation display.
void Netsmith::cancel()
{
    // Escape first clears a shown route, then a gesture, then a placing mode, and only then the
    // simulation display.
    if (routes->isShowing()) {
        routes->clear();
        return;
    }
    if (editor->cancel())
        return;
    if (editor->editMode() != SceneEditor::PointerMode)
        form.actionPencil->trigger();
    else
        clearSimulation();
}

// ---- Property dialogs --------------------------------------------------------------------

void Netsmith::componentProperties()
{
    PropertyEditor::editComponent(&context, this);
}

void Netsmith::networkProperties()
{
    PropertyEditor::editNetwork(&context, this);
}

void Netsmith::preferences()
{
    Preferences dialog(this);
    // The recovery copy rereads its settings only when the dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        documents.recovery().applySettings();
}

// ---- Templates ---------------------------------------------------------------------------

void Netsmith::addTemplate()
{
    // If the dialog is accepted, the menu is rebuilt later through postUpdateTemplates.
    ScriptPrefs dialog(this, QString());
    if (dialog.exec() == QDialog::Accepted)
        postUpdateTemplates();
}

void Netsmith::templateProperties()
{
    // Only template actions are connected to this slot, each carrying the string that ScriptPrefs
    // opens; called with no sending action, it does nothing.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    ScriptPrefs dialog(this, action->data().toString());
    if (dialog.exec() == QDialog::Accepted)
        postUpdateTemplates();
}

void Netsmith::removeTemplate()
{
    if (RemoveTemplate::removeChosenTemplate(this))
        postUpdateTemplates();
}

// The menu is rebuilt only once the slot that changed the templates has returned: the action
// that triggered it may be one of those the rebuild deletes.
void Netsmith::postUpdateTemplates()
{
    // Qt owns the posted event and deletes it once customEvent has handled it.
    QCoreApplication::postEvent(this, new UpdateTemplatesEvent);
}

void Netsmith::updateTemplates()
{
    const TemplateMenu menu(form.menuTemplates, templateGroup, templateSeparator,
                            form.actionRemoveTemplate);
    // Each rebuild returns new actions, so each has to be connected again.
    const QList<QAction *> actions = menu.rebuild();
    for (QAction *action : actions)
        connect(action, &QAction::triggered, this, &Netsmith::templateProperties);
}

void Netsmith::customEvent(QEvent *event)
{
    // The type is cast to int so the custom event type constants can be used as cases.
    switch (int(event->type())) {
    case UpdateTemplatesEvent::Type:
        updateTemplates();
        break;
    case SimulationEvent::Type:
        // Simulation events posted to the window are handed to the run controller to show.
        runControl->showEvent(static_cast<SimulationEvent *>(event));
        break;
    default:
        QMainWindow::customEvent(event);
        break;
    }
}

// ---- Simulation runs and their display ---------------------------------------------------

QString Netsmith::createPlatformFile()
{
    return runControl->createPlatformFile();
}

void Netsmith::run()
{
    RunDlg dialog(this);
    // A run starts only if the dialog is accepted, and uses its template entry, script and
    // deployment file.
    if (dialog.exec() == QDialog::Accepted)
        run(dialog.tempEntry(), dialog.scriptFile(), dialog.deployFile());
}

void Netsmith::run(const QString &tempEntry, const QString &scriptFile, const QString &deployFile)
{
    runControl->run(tempEntry, scriptFile, deployFile);
}

void Netsmith::runAgain()
{
    runControl->runAgain();
}

void Netsmith::clearSimulation()
{
    runControl->clear();
}

void Netsmith::stopSimulation()
{
    runControl->stop();
}

void Netsmith::changePauseSimulationState()
{
    runControl->changePauseState();
    // Pause and Resume are updated at once from the controller's state after the change.
    showPauseState();
}

SimgridSimulation *Netsmith::simulation() const
{
    return runControl->simulation();
}

const QList<SimulationGraphic *> &Netsmith::graphics() const
{
    return runControl->graphics();
}

void Netsmith::offerResults()
{
    form.actionDisplay_Graphics->setEnabled(true);
    QMessageBox question(QMessageBox::Information, WindowTexts::tr("Simulation Finished"),
                         WindowTexts::tr("Do you want to display results?"), QMessageBox::Yes | QMessageBox::No,
                         this);
    // offerTimeline may add a button to the question and returns it, or null.
    const QPushButton *timeline = watch->offerTimeline(&question);
    // Yes shows the graphics, the timeline button shows the timeline, and any other answer does
    // nothing.
    if (question.exec() == QMessageBox::Yes)
        displayGraphics();
    else if (timeline && question.clickedButton() == timeline)
        watch->showTimeline();
}

void Netsmith::displayGraphics()
{
    SimulationResults results(this);
    results.setGraphics(graphics());
    results.exec();
}

void Netsmith::offerRecovery()
{
    documents.offerRecovery();
}

void Netsmith::outputContextMenuRequested(const QPoint &pos)
{
    // createStandardContextMenu returns a menu the caller owns; exec blocks until it closes, after
    // which it is deleted.
    QMenu *menu = form.outputEdit->createStandardContextMenu();
    menu->addSeparator();
    menu->addAction(form.actionClearOutput);
    menu->addAction(outputTools->saveAction());
    menu->exec(form.outputEdit->mapToGlobal(pos));
    delete menu;
}

void Netsmith::scriptOutput(const QString &msg)
{
    runControl->scriptOutput(msg);
}

void Netsmith::scriptError(const QString &msg)
{
    runControl->scriptError(msg);
}


