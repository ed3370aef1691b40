#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

// Assembles text that arrives in pieces into complete lines. What follows the last line feed
// waits in the buffer for the rest of its line, across runs. Safe to use from several
// threads: script output arrives on the simulation thread, messages about preparing or
// stopping a run on the GUI thread.
class LineBuffer
{
public:
    // Appends text and returns the lines it completed, without their line feeds.
    QStringList append(const QString &text);
    QString pending() const;

private:
    mutable QMutex mutex;
    QString buffer; // shared between the GUI and the simulation thread; guarded by mutex
};
