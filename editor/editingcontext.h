#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include "editor/selection.h"
#include "editor/undohistory.h"
#include "model/networkcontent.h"
#include "model/routingrule.h"

class Command;
class QGraphicsScene;

// One network document being edited: the scene with its items, the selection, the undo
// history, the id counter and default-name counters, the file it was read from or saved to,
// its name and whether it differs from that file. Commands, gestures, property editing and the
// document commands work on it; the main window owns one and shows it.
class EditingContext : public QObject
{
    Q_OBJECT

public:
    explicit EditingContext(QObject *parent = nullptr);
    ~EditingContext() override;

    // The scene with every item of the network; owned. It starts as 1000 x 1000 and grows
    // with the network (extendSceneRect).
    QGraphicsScene *scene() const { return networkScene; }
    Selection &selection() { return editSelection; }
    const Selection &selection() const { return editSelection; }
    // The selected grid nodes and links with every connection between two of them, selected
    // or not: the part of the network that copy and export take. A connection to a component
    // outside it stays out.
    ItemSet selectedPart() const;
    UndoHistory &history() { return undoHistory; }
    const UndoHistory &history() const { return undoHistory; }

    // Gives every new scene item its id; never reset while the context exists.
    int takeNextId() { return nextId++; }
    // The next default names of new components that no component of the network has (those
    // taken, or all the network's when none are given); the counters start again with each
    // network.
    QString newGridNodeName() { return newGridNodeName(componentNames()); }
    QString newLinkName() { return newLinkName(componentNames()); }
    QString newGridNodeName(const QSet<QString> &taken);
    QString newLinkName(const QSet<QString> &taken);
    // The names of every grid node and link.
    QSet<QString> componentNames() const;

    // A null path means the network has never been saved.
    QString filePath() const { return docPath; }
    void setFilePath(const QString &path) { docPath = path; }
    QString networkName() const { return netName; }
    // Names the network as it was read or written; renameNetwork is the user's own change,
    // which makes the document differ from its file until the next save.
    void setNetworkName(const QString &name);
    void renameNetwork(const QString &name);
    // The rule of the network's routes as read or written; changeRoutingRule is the user's own
    // change, which makes the document differ from its file until the next save.
    RoutingRule::Rule routingRule() const { return routing; }
    void setRoutingRule(RoutingRule::Rule rule) { routing = rule; }
    void changeRoutingRule(RoutingRule::Rule rule);
    bool isModified() const { return modified; }
    void setModified(bool value);

    // Ends every gesture in progress, applies the command and records it.
    void executeCommand(Command *command);
    // Both do nothing when their list is empty.
    void undo();
    void redo();
    // The modified state derived from the history, the name, and the state last marked as
    // saved.
    void updateModified();
    // The newest applied command (or none) and the current name become the saved state.
    void markSaved();
    // The network as it stands differs from its file (a recovered copy of unsaved changes):
    // it counts as modified, whatever is undone, until the next markSaved.
    void markUnsaved();
    // Every item, the selection and both histories go, and the scene is 1000 x 1000 again; the
    // modified state is the caller's.
    void clearNetwork();
    // Replaces the network with the one read: its items, its name (fallbackName for a root
    // of another tag without one) and its routing rule; the file path, the scene rectangle
    // and the modified state are the caller's. False when an item cannot be made or progress
    // cancelled the loading.
    bool loadNetwork(const NetworkContent &content, const QString &fallbackName,
                     const LoadProgress &progress = LoadProgress());
    // Lets the scene rectangle grow until it holds every network item, with a margin to the
    // right and below, so that nothing is ever clipped and the scroll bars reach everything. It
    // never shrinks: a drag clamps the pointer to it. Called after every change of the network.
    void extendSceneRect();
    // The same for an area where something is drawn now, when only that area may have grown.
    void extendSceneRect(const QRectF &drawn);
    // Asks whoever has a gesture in progress (a drag, a connection being drawn) to drop it,
    // so that no copy or half-drawn connection is taken for a network item.
    void interruptGestures() { Q_EMIT gesturesInterrupted(); }

Q_SIGNALS:
    void modifiedChanged(bool modified);
    void networkNameChanged(const QString &name);
    // Emitted before the network changes or is looked at as a whole.
    void gesturesInterrupted();
    // Emitted before every item of the network goes.
    void aboutToClear();
    // Emitted after a command was executed, undone or redone, and after the history was
    // cleared.
    void historyChanged();
    // Emitted after every change of the selection, whatever made it.
    void selectionChanged();

private:
    // After the command stepped was applied or reverted.
    void afterHistoryStep(const Command *stepped);
    void polishScene();

    QGraphicsScene *networkScene;
    Selection editSelection;
    UndoHistory undoHistory;
    int nextId = 0;
    int gridNodeNameCounter = 0;
    int linkNameCounter = 0;
    QString docPath;
    QString netName;
    // The name at the last save, open or new document.
    QString savedName;
    RoutingRule::Rule routing = RoutingRule::Shortest;
    RoutingRule::Rule savedRouting = RoutingRule::Shortest;
    bool modified = false;
};
