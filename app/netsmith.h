#pragma once

#include <memory>

#include <QList>
#include <QMainWindow>
#include <QString>

#include "app/netsmithui.h"
#include "editor/clustertool.h"
#include "editor/documentcontroller.h"
#include "editor/editingcontext.h"

class Command;
class ComponentInspector;
class DrawingTools;
class NetworkTools;
class OutputTools;
class QActionGroup;
class HelpCommands;
class QGraphicsScene;
class RouteView;
class RunController;
class RunWatch;
class SceneEditor;
class Selection;
class SelectionDragger;
class SimgridSimulation;
class SimulationGraphic;
class SweepDialog;
class UndoHistory;

// The main window: owns the network document being edited, the actions and the run, and
// carries the slots of every subsystem. Each slot forwards to the class that does the work;
// the window sets its own actions, dock and status bar from what those classes report.
class Netsmith : public QMainWindow
{
    Q_OBJECT

public:
    // When the last network is reopened: at once, before the constructor returns, or once the
    // window has been shown and painted, so that it appears at once however long that takes;
    // or not at all, when the caller opens another.
    enum class StartUp { ReopenAtOnce, ReopenWhenShown, NoReopen };

    explicit Netsmith(QWidget *parent = nullptr, StartUp startUp = StartUp::ReopenAtOnce);
    ~Netsmith() override;

    EditingContext &document() { return context; }
    QGraphicsScene *scene() const { return context.scene(); }
    NetsmithUi &ui() { return form; }

    bool isDirty() const { return context.isModified(); }
    QString networkName() const { return context.networkName(); }
    QString filePath() const { return context.filePath(); }
    // A null path means the network has never been saved.
    void setFilePath(const QString &path) { context.setFilePath(path); }
    void setNetworkName(const QString &name) { context.setNetworkName(name); }
    void updateTitle();

    // Gives every new scene item its id; never reset while the window exists.
    int takeNextId() { return context.takeNextId(); }

    bool promptToSave();
    bool writeDocument();
    // Opens a document named on the command line, reporting every failure.
    bool openFile(const QString &path);
    DocumentController &documentController() { return documents; }
    HelpCommands &helpCommands() { return *help; }

    // Writes the network as a SimGrid platform description, or reuses a fresh one; returns
    // its absolute path, empty after a failure already reported to the user.
    QString createPlatformFile();

    void executeCommand(Command *command) { context.executeCommand(command); }
    void clearNetwork() { context.clearNetwork(); }
    void updateDirty() { context.updateModified(); }
    void markSaved() { context.markSaved(); }

    SimgridSimulation *simulation() const;
    RunController *runController() const { return runControl.get(); }
    // The graphs built by the script of the last run, in creation order.
    const QList<SimulationGraphic *> &graphics() const;
    Selection &selection() { return context.selection(); }
    UndoHistory &undoHistory() { return context.history(); }
    SceneEditor &sceneEditor() { return *editor; }
    SelectionDragger &selectionDragger() { return *dragger; }
    DrawingTools &drawingTools() { return *tools; }
    NetworkTools &networkTools() { return *networkChecks; }
    RouteView &routeView() { return *routes; }
    SweepDialog &sweepDialog() { return *sweeps; }
    RunWatch &runWatch() { return *watch; }
    OutputTools &outputPanelTools() { return *outputTools; }
    ComponentInspector &componentInspector() { return *inspector; }

Q_SIGNALS:
    void dirty(bool dirty);

public Q_SLOTS:
    void clearSimulation();
    void stopSimulation();
    void changePauseSimulationState();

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
    void checkNetwork();
    void exportSimgridPlatform();
    void runSweep();

    // Offers the unsaved changes that a crashed or killed Tarvello left behind.
    void offerRecovery();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void connectActions();
    void connectDesktopActions();
    void restoreWindowState();
    void saveWindowState();
    void connectRun();
    void connectNetworkTools();
    void connectRunWatch();
    void setRunActions(bool runGoingOn);
    void showPauseState();
    void offerResults();
    void setUpDrawingTools();
    void showUndoTips();

    NetsmithUi form;
    // Declared before everything that works on it, so that it is built first and goes last.
    EditingContext context;
    DocumentController documents{&context, this};
    ClusterTool clusters{&context, this};

    QActionGroup *modeGroup = nullptr;
    QActionGroup *templateGroup = nullptr;
    QAction *templateSeparator = nullptr;
    // A child of the window.
    HelpCommands *help = nullptr;

    // Network editing: pointer gestures and the editing modes.
    std::unique_ptr<SelectionDragger> dragger;
    std::unique_ptr<SceneEditor> editor;
    // The simulation runs: the simulation object, the script host with its graphs, the display.
    std::unique_ptr<RunController> runControl;

    // Zoom and pan, find, the clipboard, the arrow keys and export; a child of the window.
    DrawingTools *tools = nullptr;
    // The last network, to be reopened after the first paint; empty once it has been.
    QString reopenPending;
    // The network check with its marks, the SimGrid export and the sweeps; it goes before
    // the document, whose scene holds the marks.
    std::unique_ptr<NetworkTools> networkChecks;
    std::unique_ptr<RouteView> routes;
    std::unique_ptr<SweepDialog> sweeps;
    // Run speed, Step and the timeline; after the run, whose record the timeline shows.
    std::unique_ptr<RunWatch> watch;
    OutputTools *outputTools = nullptr; // in the output dock, in place of the panel
    ComponentInspector *inspector = nullptr; // a child of the window
};
