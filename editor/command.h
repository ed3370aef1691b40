#pragma once

#include <QRectF>
#include <QString>

#include <optional>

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
    // Where the last redo() or undo() drew anything differently, in scene coordinates, when
    // the command knows it without looking at the rest of the network: the scene then grows to
    // hold that area alone, and the items it changed repaint themselves (a null rectangle:
    // nothing drawn changed). By default it is not known, and the whole network is measured
    // and repainted.
    virtual std::optional<QRectF> changedArea() const { return std::nullopt; }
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
