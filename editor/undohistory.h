#pragma once

#include <deque>
#include <memory>

#include "editor/command.h"

// The undo and redo lists of the network editor, with the limit on the undo list and the
// marker of the state that was last saved. The lists own their commands.
class UndoHistory
{
public:
    // The undo list drops its oldest command before a new one is recorded once it holds more
    // than this many; it therefore never holds more than MaxUndoCommands + 1.
    static constexpr int MaxUndoCommands = 200;

    UndoHistory() = default;
    ~UndoHistory();

    UndoHistory(const UndoHistory &) = delete;
    UndoHistory &operator=(const UndoHistory &) = delete;

    // Applies a new command and records it; the redo list is destroyed.
    void execute(Command *command);
    // Both return false, and do nothing, when their list is empty.
    bool undo();
    bool redo();

    bool canUndo() const { return !undoList.empty(); }
    bool canRedo() const { return !redoList.empty(); }
    int undoCount() const { return int(undoList.size()); }
    int redoCount() const { return int(redoList.size()); }
    // The command that undo() or redo() would take; null when none.
    const Command *undoCommand() const { return undoList.empty() ? nullptr : undoList.back().get(); }
    const Command *redoCommand() const { return redoList.empty() ? nullptr : redoList.back().get(); }
    // The action text of the command that undo() or redo() would take; empty when none.
    QString undoText() const { return undoList.empty() ? QString() : undoList.back()->actionText(); }
    QString redoText() const { return redoList.empty() ? QString() : redoList.back()->actionText(); }

    // Remembers the newest applied command (or none) as the saved state.
    void markSaved();
    // No state of the lists is the saved one any more, until the next markSaved.
    void forgetSavedState() { savedSerial = Unreachable; }
    // Whether the network differs from the state last marked as saved.
    bool isModified() const;
    // Destroys both lists and forgets the saved state.
    void clear();

private:
    void clearRedoList();

    // Applied commands, oldest first.
    std::deque<std::unique_ptr<Command>> undoList;
    // Undone commands; the last one is redone first, the first one is the newest command.
    std::deque<std::unique_ptr<Command>> redoList;
    // Serial of the newest applied command at the last save; 0 for none, Unreachable once
    // the saved state can no longer be reached by undoing. Serials are never reused, so a
    // destroyed command can never match again.
    quint64 savedSerial = 0;
    static constexpr quint64 Unreachable = ~quint64(0);
};
