#include "platform/platformfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where a base name is cut so that the whole file name stays within the 255 bytes a file
// system allows, even in UTF-8.
constexpr int MaxBaseLength = 64;

// The name of a platform file of some process, and of the file it writes before renaming it
// (QTemporaryFile's six characters after a dot); the first group is the process id.
// The files a process leaves in the folder, each naming the process: platform files (with
// their zone descriptions, finished or half written), the output panel's transcript and the
// log of the runs.
const QRegularExpression &processFileName()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?:-[0-9a-f]{8}-([0-9]+)_platform\\.xml(?:\\.zones)?(?:\\.[A-Za-z0-9]{6})?"
                       "|^(?:run-)?output-([0-9]+)\\.(?:txt|log))$"));
    return pattern;
}

// The process a file of the folder belongs to; 0 for a file that names none.
qint64 processOf(const QString &name)
{
    const QRegularExpressionMatch match = processFileName().match(name);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qint64 pid = (match.hasCaptured(1) ? match.captured(1) : match.captured(2)).toLongLong(&ok);
    return ok && pid > 0 && pid == qint64(pid_t(pid)) ? pid : 0;
}

bool isRunning(pid_t pid)
{
    // A process of another user answers EPERM and counts as running.
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

PlatformFolder::PlatformFolder()
    : basePath(QDir::tempPath())
    , folderPath(basePath + QStringLiteral("/Netsmith"))
{
}

bool PlatformFolder::prepare(QString *reason) const
{
    QString why;
    const auto refuse = [&](const QString &text) {
        if (reason)
            *reason = text;
        return false;
    };

    // Qt answers an empty path for a temporary directory that does not exist or cannot be
    // reached; the folder would then land at the root of the file system.
    if (basePath.isEmpty()) {
        const QString named = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"));
        return refuse(tr("The temporary folder %1 does not exist or cannot be reached.").arg(named));
    }
    const QByteArray native = QFile::encodeName(folderPath);
    struct stat info;
    if (::lstat(native.constData(), &info) != 0) {
        if (errno != ENOENT)
            return refuse(tr("%1 cannot be reached: %2.").arg(folderPath, qt_error_string(errno)));
        // Created closed from the start; someone else creating it first is caught below.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
            if (errno == EACCES || errno == EPERM)
                return refuse(tr("You do not have permission to create folders in %1.").arg(basePath));
            if (errno == ENOTDIR)
                return refuse(tr("The temporary folder %1 is not a folder.").arg(basePath));
            return refuse(tr("%1 cannot be created: %2.").arg(folderPath, qt_error_string(errno)));
        }
    }

    // The checks and the permission fix apply to the folder opened here, without following a
    // link, and not to whatever the name pointed to a moment earlier.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // What the name is now, for the message only.
        if (::lstat(native.constData(), &info) == 0 && S_ISLNK(info.st_mode))
            return refuse(tr("%1 is a symbolic link; it is not followed, as it could lead anywhere.")
                              .arg(folderPath));
        if (error == ENOTDIR)
            return refuse(tr("%1 is not a folder.").arg(folderPath));
        if (error == EACCES)
            return refuse(tr("You do not have permission to open %1.").arg(folderPath));
        return refuse(tr("%1 cannot be opened: %2.").arg(folderPath, qt_error_string(error)));
    }
    if (::fstat(fd, &info) != 0)
        why = tr("%1 cannot be examined: %2.").arg(folderPath, qt_error_string(errno));
    else if (info.st_uid != ::geteuid())
        why = tr("%1 belongs to another user.").arg(folderPath);
    else if ((info.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
        why = tr("%1 cannot be closed to other users: %2.").arg(folderPath, qt_error_string(errno));
    ::close(fd);
    if (!why.isEmpty())
        return refuse(why);
    return true;
}

QString PlatformFolder::platformFilePath(const QString &documentPath) const
{
    const QFileInfo document(documentPath);
    QString base = document.baseName();
    if (base.isEmpty())
        base = QStringLiteral("untitled");
    if (base.size() > MaxBaseLength)
        base.truncate(base.at(MaxBaseLength - 1).isHighSurrogate() ? MaxBaseLength - 1 : MaxBaseLength);
    const QByteArray digest =
        QCryptographicHash::hash(document.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    // Joined, not formatted: a base name may hold "%1".
    return folderPath + QLatin1Char('/') + base + QLatin1Char('-') + QString::fromLatin1(digest.left(8))
           + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("_platform.xml");
}

void PlatformFolder::removeLeftovers() const
{
    const qint64 self = QCoreApplication::applicationPid();
    removeFilesOf([self](qint64 pid) { return pid != self && !isRunning(pid_t(pid)); });
}

void PlatformFolder::removeOwnFiles() const
{
    const qint64 self = QCoreApplication::applicationPid();
    removeFilesOf([self](qint64 pid) { return pid == self; });
}

void PlatformFolder::removeFilesOf(const std::function<bool(qint64 pid)> &chosen) const
{
    const QStringList names = QDir(folderPath).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const qint64 pid = processOf(name);
        if (pid == 0 || !chosen(pid))
            continue;
        const QByteArray path = QFile::encodeName(folderPath + QLatin1Char('/') + name);
        struct stat info;
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlink(path.constData());
    }
}
