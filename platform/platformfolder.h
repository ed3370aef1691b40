#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

// The private folder "Netsmith" under the temporary directory (QDir::tempPath, which follows
// TMPDIR) where platform files are written. The temporary directory is shared with other
// users, so the folder is only used when it is a real directory owned by this user and closed
// to everyone else.
//
// Each process writes its own file for each document, named after the document's path and
// the process id, so that neither two documents with the same name nor two processes running
// the same document ever write to the same file. Files of processes that have ended are
// removed by the next process that writes one.
class PlatformFolder
{
    Q_DECLARE_TR_FUNCTIONS(PlatformFolder)

public:
    PlatformFolder();

    // The folder's path, whether or not it exists yet.
    QString path() const { return folderPath; }

    // Creates the folder with owner-only permissions when it is missing, and closes a folder
    // of ours that is open to others. False when the folder cannot be used, with the reason
    // in the user's terms: a missing temporary directory, a symbolic link, something that is
    // not a folder, a folder of another user, or what the system said.
    bool prepare(QString *reason = nullptr) const;

    // The platform file of a network document for this process: the document's base name (up
    // to the first '.'), eight hexadecimal digits that tell documents in different folders
    // apart, the process id, then "_platform.xml": grid-1f0c9a2e-4711_platform.xml.
    QString platformFilePath(const QString &documentPath) const;

    // Removes the files of processes that no longer run: platform files (finished or half
    // written) with their zone descriptions, output transcripts (output-PID.txt) and run logs
    // (run-output-PID.log). Only this user's own regular files are touched.
    void removeLeftovers() const;
    // Removes the same files of this process, as it ends.
    void removeOwnFiles() const;

private:
    void removeFilesOf(const std::function<bool(qint64 pid)> &chosen) const;

    QString basePath;
    QString folderPath;
};
