#pragma once

#include <memory>

#include <QList>
#include <QMainWindow>
#include <QString>

#include "app/documentcontroller.h"
#include "app/netsmithui.h"
#include "editor/selection.h"
#include "editor/undohistory.h"
#include "simulation/simgridsimulationinterface.h"

class Command;
class QActionGroup;
class QGraphicsScene;
class RunController;
class SceneEditor;
class SelectionDragger;
class SimgridSimulation;
class SimulationGraphic;

// The main window: owns the scene with the network, the actions and the document state, and
// hosts the slots of every subsystem. Each slot forwards to the class that does the work.
// It is also what simulation scripts act on (SimgridSimulationInterface).
class Netsmith : public QMainWindow, public SimgridSimulationInterface
{
    Q_OBJECT

public:
    explicit Netsmith(QWidget *parent = nullptr);
    ~Netsmith() override;

    QGraphicsScene *scene() const;
    NetsmithUi &ui() { return form; }

    bool isDirty() const { return dirtyFlag; }
    QString networkName() const { return netName; }
    QString filePath() const { return docPath; }
    // A null path means the network has never been saved.
    void setFilePath(const QString &path) { docPath = path; }
    void setNetworkName(const QString &name);
    void updateTitle();

    // Gives every new scene item its id; never reset while the window exists.
    int takeNextId() { return nextId++; }

    bool promptToSave();
    bool writeDocument();

    // Writes the network as a SimGrid platform description, or reuses a fresh one; returns
    // its absolute path, empty after a failure already reported to the user.
    QString createPlatformFile();

    // Editing history and selection, kept by the editor; the document commands use these.
    void executeCommand(Command *command);
    void clearNetwork();
    void updateDirty();
    void markSaved();
    void clearSelection();
    void discardDragCopies();

    SimgridSimulation *simulation() const { return simulationObject; }
    RunController *runController() const { return runControl; }
    // The graphs built by the script of the last run, in creation order.
    const QList<SimulationGraphic *> &graphics() const { return graphicList; }

    // What scripts ask of the window, entered on the simulation thread. Strings are UTF-8.
    void setComponentMessage(const char *name, const char *message) override;
    void setComponentRedLevel(const char *name, int level) override;
    void incComponentRedLevel(const char *name) override;
    void decComponentRedLevel(const char *name) override;
    void scriptStdoutMsg(const char *msg) override;
    void scriptStderrMsg(const char *msg) override;
    SimulationGraphic *createGraphic() override;
    Selection &selection() { return editSelection; }
    UndoHistory &undoHistory() { return history; }
    SceneEditor &sceneEditor() { return *editor; }
    SelectionDragger &selectionDragger() { return *dragger; }

Q_SIGNALS:
    void dirty(bool dirty);

public Q_SLOTS:
    void clearSimulation();
    void stopSimulation();
    void changePauseSimulationState();
    void simulationFinished(bool stopped, bool error, int retCode);

    void onTaskPut(const QString &who, const QString &dest, const QString &task, int channel);
    void onTaskExecuteStart(const QString &host, const QString &procName, int procId, const QString &task);
    void onTaskExecuteFinish(const QString &host, const QString &procName, int procId, const QString &task,
                             const QString &errorStr);
    void onProcessCreate(const QString &whoHost, const QString &fncName, const QString &destHost);
    void onProcessStart(const QString &fncName, const QString &host, const QString &procName, int procId);
    void onProcessTerminate(const QString &fncName, const QString &host, const QString &procName, int procId,
                            int retCode);
    void onProcessSuspend(const QString &host, const QString &procName, int procId);
    void onProcessResume(const QString &host, const QString &procName, int procId);
    void onFunctionEntry(const QString &fncName);
    void onFunctionExit(const QString &fncName);

    void setPointer();
    void addGridNode();
    void addLink();
    void addConnection();
    void removeConnectionPoint();
    void editComponent();
    void deleteComponents();
    void editUndo();
    void editRedo();
    void editSelectAll();
    void addConnectionPoint();
    void componentProperties();
    void fileOpen(const QString &docName = QString());
    void fileNew();
    bool fileSave(bool force = false);
    bool fileSaveAs();
    void setDirty(bool dirty);
    void networkProperties();
    void preferences();
    void addTemplate();
    void removeTemplate();
    void postUpdateTemplates();
    void updateTemplates();
    void templateProperties();
    void run();
    void run(const QString &tempEntry, const QString &scriptFile, const QString &deployFile = QString());
    void runAgain();
    void scriptOutput(const QString &msg);
    void scriptError(const QString &msg);
    void dirtyChanged(bool dirty);
    void cancel();
    void displayGraphics();
    void outputContextMenuRequested(const QPoint &pos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void connectActions();
    void deleteGraphics();

    NetsmithUi form;
    DocumentController documents{this};

    QString docPath;
    QString netName;
    bool dirtyFlag = false;
    int nextId = 0;

    QActionGroup *modeGroup = nullptr;
    QActionGroup *templateGroup = nullptr;
    QAction *templateSeparator = nullptr;

    SimgridSimulation *simulationObject = nullptr; // owned
    RunController *runControl = nullptr;           // child object
    // Owned. Filled by the script on the simulation thread during a run without a lock; the
    // GUI thread reads it only after the run and empties it only when no run goes on.
    QList<SimulationGraphic *> graphicList;
    // Network editing: the history, the selection, pointer gestures and the editing modes.
    UndoHistory history;
    Selection editSelection;
    std::unique_ptr<SelectionDragger> dragger;
    std::unique_ptr<SceneEditor> editor;
};
