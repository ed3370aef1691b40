#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class EditingContext;
class QLockFile;

// A recovery copy of one document's unsaved changes. While the document is modified, the copy
// is rewritten at the interval of the preferences into the user's private data folder, never
// beside the user's file; it goes as soon as the document is saved or its changes are
// discarded, and when this object goes at a normal exit. A lock file held by the writing
// process tells the copies of running windows (of this and other processes) from those left by
// a process that crashed or was killed, which the next start offers to recover.
class RecoveryCopy : public QObject
{
    Q_OBJECT

public:
    // A copy whose writer is gone. While an Orphan exists this process holds its lock, so
    // that two starts never offer the same copy; the lock goes with the last Orphan.
    struct Orphan
    {
        QString copyFile;     // a network document
        QString documentFile; // the file the changes belong to; empty for a never saved network
        QString networkName;
        QDateTime written;
        std::shared_ptr<QLockFile> lock;
    };

    explicit RecoveryCopy(EditingContext *context, QObject *parent = nullptr);
    ~RecoveryCopy() override;

    // Reads the on/off switch and the interval of the preferences again.
    void applySettings();
    // Writes the copy at once; false (and failed emitted) when it cannot be written.
    bool writeNow();
    // The copy's network document; empty while there is none.
    QString copyFile() const;

    // Where every process keeps its copies.
    static QString folder();
    // The copies no running process owns, newest first. Leftovers that cannot be recovered
    // (half written, unreadable) are removed on the way.
    static QList<Orphan> orphans();
    // Deletes the copy's files and releases its lock.
    static void discard(const Orphan &orphan);

Q_SIGNALS:
    // A copy could not be written; the reason in the user's terms.
    void failed(const QString &reason);

private:
    void modifiedChanged(bool modified);
    void tick();
    void remove();
    QString filePath(const char *suffix) const;

    EditingContext *context;
    QTimer timer;
    // The copy's name in the folder; unique among all processes and windows.
    const QString id;
    // Held from the first copy written until the copy is removed; null in between.
    std::unique_ptr<QLockFile> lock;
};
