#pragma once

#include <QString>

// The private folder "Netsmith" under the temporary directory (QDir::tempPath, which follows
// TMPDIR) where platform files are kept between runs. The temporary directory is shared with
// other users, so the folder is only used when it is a real directory owned by this user and
// closed to everyone else; a platform file found in it is only reused when it is a regular
// file of ours, and a new one replaces the old name by renaming, never by writing through it.
class PlatformFolder
{
public:
    PlatformFolder();

    // The folder's path, whether or not it exists yet.
    QString path() const { return folderPath; }

    // Creates the folder with owner-only permissions when it is missing, and closes a folder
    // of ours that is open to others. False when it cannot be created, or is a symbolic link,
    // not a directory, or owned by another user.
    bool prepare() const;

    // The platform file of a network document: its base name (up to the first '.') followed
    // by "_platform.xml", in this folder.
    QString platformFilePath(const QString &documentPath) const;

    // True when the platform file can be used as it is: a regular file of ours, not a link,
    // strictly newer than the document, which must exist.
    static bool isFresh(const QString &platformPath, const QString &documentPath);

private:
    QString basePath;
    QString folderPath;
};
