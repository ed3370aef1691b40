#include "platform/platformfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PlatformFolder::PlatformFolder()
    : basePath(QDir::tempPath())
    , folderPath(basePath + QStringLiteral("/Netsmith"))
{
}

bool PlatformFolder::prepare() const
{
    // Qt answers an empty path for a temporary directory that does not exist; the folder
    // would then land at the root of the file system.
    if (basePath.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(folderPath);
    struct stat info;
    if (::lstat(native.constData(), &info) != 0) {
        if (errno != ENOENT || !QDir().mkpath(basePath))
            return false;
        // Created closed from the start; someone else creating it first is caught below.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }

    // The checks and the permission fix apply to the folder opened here, without following a
    // link, and not to whatever the name pointed to a moment earlier.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool usable = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    if (usable && (info.st_mode & 07777) != 0700)
        usable = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return usable;
}

QString PlatformFolder::platformFilePath(const QString &documentPath) const
{
    return folderPath + QLatin1Char('/') + QFileInfo(documentPath).baseName()
           + QStringLiteral("_platform.xml");
}

bool PlatformFolder::isFresh(const QString &platformPath, const QString &documentPath)
{
    struct stat info;
    if (::lstat(QFile::encodeName(platformPath).constData(), &info) != 0 || !S_ISREG(info.st_mode)
        || info.st_uid != ::geteuid())
        return false;
    if (documentPath.isEmpty())
        return false;
    const QFileInfo document(documentPath);
    if (!document.exists())
        return false;
    return document.lastModified() < QFileInfo(platformPath).lastModified();
}
