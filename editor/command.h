#pragma once

#include <QString>

// An undoable change to the network. Every edit goes through one: the history applies it with
// redo(), reverts it with undo(), and destroys it when it drops out of the history. A command
// that holds items outside the scene owns them and deletes them in its destructor.
class Command
{
public:
    Command();
    virtual ~Command();

    Command(const Command &) = delete;
    Command &operator=(const Command &) = delete;

    virtual void redo() = 0;
    virtual void undo() = 0;

    bool isDone() const { return done; }
    // What the command does, in a word or two, for the Undo and Redo actions ("Move",
    // "Delete"); each command sets its own.
    QString actionText() const { return text; }
    void setActionText(const QString &value) { text = value; }
    // Unique for the life of the process and never reused, so that a history can remember a
    // command after it has been destroyed without ever mistaking a newer one for it.
    quint64 serial() const { return serialNumber; }

protected:
    // True after redo(), false after undo() and after construction.
    bool done = false;

private:
    quint64 serialNumber;
    QString text;
};
