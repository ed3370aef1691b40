#include "editor/editingcontext.h"

#include <QGraphicsScene>

#include "model/windowtexts.h"

EditingContext::EditingContext(QObject *parent)
    : QObject(parent)
    , networkScene(new QGraphicsScene(this))
{
    networkScene->setSceneRect(0, 0, 1000, 1000);
}

// The history goes before the scene: commands own items that are outside it.
EditingContext::~EditingContext()
{
    undoHistory.clear();
}

QString EditingContext::newGridNodeName()
{
    return WindowTexts::tr("NewGridNode%1").arg(gridNodeNameCounter++);
}

QString EditingContext::newLinkName()
{
    return WindowTexts::tr("NewLink%1").arg(linkNameCounter++);
}

void EditingContext::setNetworkName(const QString &name)
{
    netName = name;
    Q_EMIT networkNameChanged(name);
}

void EditingContext::renameNetwork(const QString &name)
{
    setNetworkName(name);
    updateModified();
}

void EditingContext::setModified(bool value)
{
    if (value == modified)
        return;
    modified = value;
    Q_EMIT modifiedChanged(value);
}

void EditingContext::executeCommand(Command *command)
{
    interruptGestures();
    undoHistory.execute(command);
    networkScene->update();
    updateModified();
}

void EditingContext::undo()
{
    if (!undoHistory.canUndo())
        return;
    interruptGestures();
    undoHistory.undo();
    networkScene->update();
    updateModified();
}

void EditingContext::redo()
{
    if (!undoHistory.canRedo())
        return;
    interruptGestures();
    undoHistory.redo();
    networkScene->update();
    updateModified();
}

void EditingContext::updateModified()
{
    setModified(undoHistory.isModified() || netName != savedName);
}

void EditingContext::markSaved()
{
    undoHistory.markSaved();
    savedName = netName;
    updateModified();
}

void EditingContext::markUnsaved()
{
    undoHistory.forgetSavedState();
    updateModified();
}

void EditingContext::clearNetwork()
{
    interruptGestures();
    Q_EMIT aboutToClear();
    editSelection.forget();
    undoHistory.clear();
    // Every top-level item goes; child items (markers, segments, labels) go with them.
    networkScene->clear();
}
