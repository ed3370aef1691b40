#include "app/netsmith.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDockWidget>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTextEdit>

#include "editor/propertyeditor.h"
#include "editor/sceneeditor.h"
#include "editor/selectiondragger.h"
#include "graphs/simulationgraphic.h"
#include "graphs/simulationresults.h"
#include "platform/platformgenerator.h"
#include "settings/preferences.h"
#include "settings/removetemplate.h"
#include "settings/rundlg.h"
#include "settings/scriptprefs.h"
#include "settings/settingsstore.h"
#include "settings/templatemenu.h"
#include "settings/updatetemplatesevent.h"
#include "simulation/runcontroller.h"
#include "simulation/simgridsimulation.h"
#include "simulation/simulationdisplay.h"
#include "simulation/simulationevent.h"

Netsmith::Netsmith(QWidget *parent)
    : QMainWindow(parent)
{
    form.setupUi(this);

    form.actionPencil->setCheckable(true);
    form.actionNew_Node->setCheckable(true);
    form.actionNew_Link->setCheckable(true);
    form.actionNew_Connection->setCheckable(true);

    form.dockOutput->hide();
    connect(form.outputEdit, &QTextEdit::customContextMenuRequested, this,
            &Netsmith::outputContextMenuRequested);
    form.menu_View->addAction(form.dockOutput->toggleViewAction());

    templateGroup = new QActionGroup(this);
    modeGroup = new QActionGroup(this);
    modeGroup->setExclusive(true);
    modeGroup->addAction(form.actionNew_Node);
    modeGroup->addAction(form.actionNew_Link);
    modeGroup->addAction(form.actionNew_Connection);
    modeGroup->addAction(form.actionPencil);

    form.actionCopy->setVisible(false);
    form.action_Paste->setVisible(false);
    form.actionCu_t->setVisible(false);

    templateSeparator = new QAction(this);
    templateSeparator->setSeparator(true);

    simulationObject = new SimgridSimulation(this, this);
    connect(simulationObject, &SimgridSimulation::simulationFinished, this,
            &Netsmith::simulationFinished, Qt::DirectConnection);

    form.menuTemplates->insertAction(form.actionAddTemplate, templateSeparator);
    updateTemplates();

    dragger = std::make_unique<SelectionDragger>(this);
    editor = std::make_unique<SceneEditor>(this, dragger.get());

    auto *networkScene = new QGraphicsScene(form.graphicsView);
    form.graphicsView->setScene(networkScene);
    networkScene->setSceneRect(0, 0, 1000, 1000);
    form.graphicsView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    networkScene->installEventFilter(this);

    runControl = new RunController(this, simulationObject);

    connectActions();
    connect(this, &Netsmith::dirty, this, &Netsmith::dirtyChanged);

    form.actionDisplay_Graphics->setEnabled(false);

    form.actionCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(form.actionCancel);
    form.actionFile_Open->setShortcut(QKeySequence::Open);
    form.actionFile_Save->setShortcut(QKeySequence::Save);
    form.actionEditUndo->setShortcut(QKeySequence::Undo);
    form.actionEditRedo->setShortcut(QKeySequence::Redo);
    form.actionCopy->setShortcut(QKeySequence::Copy);
    form.action_Paste->setShortcut(QKeySequence::Paste);
    form.actionCu_t->setShortcut(QKeySequence::Cut);
    form.actionSelect_All->setShortcut(QKeySequence::SelectAll);
    form.actionDelete_Components->setShortcut(QKeySequence::Delete);
    form.action_New->setShortcut(QKeySequence::New);

    form.actionPencil->trigger();

    fileNew();
    const QString last = lastOpenedDocument();
    if (!last.isEmpty())
        fileOpen(last);

    updateTitle();
    form.actionFile_Save->setEnabled(false);
}

Netsmith::~Netsmith()
{
    // A run still going on is stopped and a thread held at an event released first: the
    // simulation object waits for its thread when it goes.
    runControl->shutdown();
    clearSimulation();
    clearNetwork();
    // Waits for a run still going on, so that no script can reach the graphs deleted below.
    delete simulationObject;
    simulationObject = nullptr;
    deleteGraphics();
}

void Netsmith::connectActions()
{
    connect(form.actionE_xit, &QAction::triggered, this, &Netsmith::close);
    connect(form.actionNew_Node, &QAction::triggered, this, &Netsmith::addGridNode);
    connect(form.actionNew_Link, &QAction::triggered, this, &Netsmith::addLink);
    connect(form.actionNew_Connection, &QAction::triggered, this, &Netsmith::addConnection);
    connect(form.actionRun, &QAction::triggered, this, qOverload<>(&Netsmith::run));
    connect(form.actionStop, &QAction::triggered, this, &Netsmith::stopSimulation);
    connect(form.actionDelete_Components, &QAction::triggered, this, &Netsmith::deleteComponents);
    connect(form.actionEdit_Component, &QAction::triggered, this, &Netsmith::editComponent);
    connect(form.actionEditUndo, &QAction::triggered, this, &Netsmith::editUndo);
    connect(form.actionEditRedo, &QAction::triggered, this, &Netsmith::editRedo);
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
    connect(form.action_New, &QAction::triggered, this, &Netsmith::fileNew);
    connect(form.actionDisplay_Graphics, &QAction::triggered, this, &Netsmith::displayGraphics);
}

QGraphicsScene *Netsmith::scene() const
{
    return form.graphicsView->scene();
}

// ---- Title and modified state ------------------------------------------------------------

void Netsmith::setDirty(bool value)
{
    if (value == dirtyFlag)
        return;
    dirtyFlag = value;
    Q_EMIT dirty(value);
}

void Netsmith::dirtyChanged(bool value)
{
    updateTitle();
    form.actionFile_Save->setEnabled(value);
}

void Netsmith::updateTitle()
{
    setWindowTitle(netName + (dirtyFlag ? QStringLiteral(" * - ") : QStringLiteral(" - "))
                   + QStringLiteral("Tarvello"));
}

void Netsmith::setNetworkName(const QString &name)
{
    netName = name;
    updateTitle();
}

void Netsmith::closeEvent(QCloseEvent *event)
{
    if (promptToSave())
        event->ignore();
    else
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

void Netsmith::clearNetwork()
{
    editor->abandonGesture();
    editor->forgetContext();
    dragger->removeRubberBand();
    editSelection.forget();
    history.clear();
    // Every top-level item goes; child items (markers, segments, labels) go with them.
    scene()->clear();
}

void Netsmith::executeCommand(Command *command)
{
    editor->abandonGesture();
    history.execute(command);
    scene()->update();
    updateDirty();
}

void Netsmith::updateDirty()
{
    setDirty(history.isModified());
}

void Netsmith::markSaved()
{
    history.markSaved();
    updateDirty();
}

void Netsmith::clearSelection()
{
    editSelection.clearSelection();
}

void Netsmith::discardDragCopies()
{
    dragger->discardDragCopies();
}

bool Netsmith::eventFilter(QObject *watched, QEvent *event)
{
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
    if (!history.canUndo())
        return;
    editor->abandonGesture();
    history.undo();
    scene()->update();
    updateDirty();
}

void Netsmith::editRedo()
{
    if (!history.canRedo())
        return;
    editor->abandonGesture();
    history.redo();
    scene()->update();
    updateDirty();
}

void Netsmith::editSelectAll()
{
    editor->abandonGesture();
    dragger->selectAll();
}

void Netsmith::addConnectionPoint()
{
    editor->addConnectionPoint();
}

void Netsmith::cancel()
{
    editor->cancel();
}

// ---- Property dialogs --------------------------------------------------------------------

void Netsmith::componentProperties()
{
    PropertyEditor::editComponent(this);
}

void Netsmith::networkProperties()
{
    PropertyEditor::editNetwork(this);
}

void Netsmith::preferences()
{
    Preferences dialog(this);
    dialog.exec();
}

// ---- Templates ---------------------------------------------------------------------------

void Netsmith::addTemplate()
{
    ScriptPrefs dialog(this, QString());
    if (dialog.exec() == QDialog::Accepted)
        postUpdateTemplates();
}

void Netsmith::templateProperties()
{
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
    QCoreApplication::postEvent(this, new UpdateTemplatesEvent);
}

void Netsmith::updateTemplates()
{
    const TemplateMenu menu(form.menuTemplates, templateGroup, templateSeparator,
                            form.actionRemoveTemplate);
    const QList<QAction *> actions = menu.rebuild();
    for (QAction *action : actions)
        connect(action, &QAction::triggered, this, &Netsmith::templateProperties);
}

void Netsmith::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case UpdateTemplatesEvent::Type:
        updateTemplates();
        break;
    case SimulationEvent::Type:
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
    PlatformGenerator generator(scene(), filePath(), [this](int percent) {
        statusBar()->showMessage(PlatformGenerator::progressMessage(percent), 10000);
    });
    const PlatformGenerator::Result result = generator.createPlatformFile();
    if (result.failure == PlatformGenerator::Failure::Folder)
        QMessageBox::critical(this, tr("Simgrid Simulation Error"), result.error);
    else if (result.failure == PlatformGenerator::Failure::File)
        QMessageBox::warning(this, QStringLiteral("Tarvello"), result.error);
    return result.path;
}

void Netsmith::run()
{
    RunDlg dialog(this);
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
    if (runControl->clear())
        deleteGraphics();
}

void Netsmith::stopSimulation()
{
    runControl->stop();
}

void Netsmith::changePauseSimulationState()
{
    runControl->changePauseState();
}

void Netsmith::simulationFinished(bool stopped, bool error, int)
{
    runControl->simulationFinished(stopped, error);
}

void Netsmith::onTaskPut(const QString &who, const QString &dest, const QString &task, int)
{
    runControl->deliver(SimulationDisplay::progressEvent(SimulationEvent::TaskPut, who, task, dest));
}

void Netsmith::onTaskExecuteStart(const QString &host, const QString &, int, const QString &task)
{
    runControl->deliver(SimulationDisplay::progressEvent(SimulationEvent::TaskExecuteStart, host, task));
}

void Netsmith::onTaskExecuteFinish(const QString &host, const QString &, int, const QString &task, const QString &)
{
    runControl->deliver(SimulationDisplay::progressEvent(SimulationEvent::TaskExecuteFinish, host, task));
}

void Netsmith::onProcessCreate(const QString &whoHost, const QString &, const QString &destHost)
{
    runControl->deliver(SimulationDisplay::progressEvent(SimulationEvent::ProcessCreate, whoHost, destHost));
}

void Netsmith::onProcessStart(const QString &, const QString &host, const QString &, int)
{
    runControl->deliver(SimulationDisplay::progressEvent(SimulationEvent::ProcessStart, host));
}

void Netsmith::onProcessTerminate(const QString &, const QString &host, const QString &, int, int)
{
    runControl->deliver(SimulationDisplay::progressEvent(SimulationEvent::ProcessTerminate, host));
}

void Netsmith::onProcessSuspend(const QString &host, const QString &, int)
{
    runControl->deliver(SimulationDisplay::progressEvent(SimulationEvent::ProcessSuspend, host));
}

void Netsmith::onProcessResume(const QString &host, const QString &, int)
{
    runControl->deliver(SimulationDisplay::progressEvent(SimulationEvent::ProcessResume, host));
}

void Netsmith::onFunctionEntry(const QString &fncName)
{
    runControl->deliver(SimulationDisplay::progressEvent(SimulationEvent::FunctionEntry, QString(), fncName));
}

void Netsmith::onFunctionExit(const QString &fncName)
{
    runControl->deliver(SimulationDisplay::progressEvent(SimulationEvent::FunctionExit, QString(), fncName));
}

void Netsmith::scriptOutput(const QString &msg)
{
    runControl->scriptOutput(msg);
}

void Netsmith::scriptError(const QString &msg)
{
    runControl->scriptError(msg);
}

void Netsmith::outputContextMenuRequested(const QPoint &pos)
{
    QMenu *menu = form.outputEdit->createStandardContextMenu();
    menu->addSeparator();
    menu->addAction(form.actionClearOutput);
    menu->exec(form.outputEdit->mapToGlobal(pos));
    delete menu;
}

void Netsmith::displayGraphics()
{
    SimulationResults results(this);
    results.setGraphics(graphics());
    results.exec();
}

// ---- Script requests ---------------------------------------------------------------------

void Netsmith::setComponentMessage(const char *name, const char *message)
{
    if (runControl->display().flags().customSimulationProgress)
        runControl->deliver(new SimulationEvent(SimulationEvent::ComponentMessage, QString::fromUtf8(name),
                                                QString::fromUtf8(message)));
}

void Netsmith::setComponentRedLevel(const char *name, int level)
{
    if (runControl->display().flags().customSimulationProgress)
        runControl->deliver(
            new SimulationEvent(SimulationEvent::ComponentRedLevel, QString::fromUtf8(name), QString(), level));
}

void Netsmith::incComponentRedLevel(const char *name)
{
    if (runControl->display().flags().customSimulationProgress)
        runControl->deliver(new SimulationEvent(SimulationEvent::IncComponentRedLevel, QString::fromUtf8(name), QString()));
}

void Netsmith::decComponentRedLevel(const char *name)
{
    if (runControl->display().flags().customSimulationProgress)
        runControl->deliver(new SimulationEvent(SimulationEvent::DecComponentRedLevel, QString::fromUtf8(name), QString()));
}

void Netsmith::scriptStdoutMsg(const char *msg)
{
    scriptOutput(QString::fromUtf8(msg));
}

void Netsmith::scriptStderrMsg(const char *msg)
{
    scriptError(QString::fromUtf8(msg));
}

SimulationGraphic *Netsmith::createGraphic()
{
    graphicList.append(new SimulationGraphic);
    return graphicList.last();
}

void Netsmith::deleteGraphics()
{
    form.actionDisplay_Graphics->setEnabled(false);
    qDeleteAll(graphicList);
    graphicList.clear();
}
