#include "editor/undohistory.h"

UndoHistory::~UndoHistory()
{
    clear();
}

void UndoHistory::execute(Command *command)
{
    std::unique_ptr<Command> owned(command);
    if (undoList.size() > size_t(MaxUndoCommands)) {
        undoList.pop_front();
        // A state saved before any command of the list is gone with the oldest one: undoing
        // the whole list now ends elsewhere, which must not pass for the saved network.
        if (savedSerial == 0)
            savedSerial = Unreachable;
    }
    owned->redo();
    undoList.push_back(std::move(owned));
    clearRedoList();
}

bool UndoHistory::undo()
{
    if (undoList.empty())
        return false;
    std::unique_ptr<Command> command = std::move(undoList.back());
    undoList.pop_back();
    command->undo();
    redoList.push_back(std::move(command));
    return true;
}

bool UndoHistory::redo()
{
    if (redoList.empty())
        return false;
    std::unique_ptr<Command> command = std::move(redoList.back());
    redoList.pop_back();
    command->redo();
    undoList.push_back(std::move(command));
    return true;
}

void UndoHistory::markSaved()
{
    savedSerial = undoList.empty() ? 0 : undoList.back()->serial();
}

bool UndoHistory::isModified() const
{
    if (undoList.empty())
        return savedSerial != 0;
    return undoList.back()->serial() != savedSerial;
}

void UndoHistory::clearRedoList()
{
    // Newest first: a newer command may hold items attached to ones an older command owns.
    while (!redoList.empty())
        redoList.pop_front();
}

void UndoHistory::clear()
{
    savedSerial = 0;
    clearRedoList();
    while (!undoList.empty())
        undoList.pop_back();
}
