#include "model/networkdocument.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "model/designeritem.h"
#include "model/domwriter.h"
#include "model/itemset.h"
#include "model/networkreader.h"
#include "model/textelementwriter.h"

namespace {

// What written text gathers before it goes to the device: large enough that the writes cost
// little, small beside any network worth writing a piece at a time.
constexpr qsizetype writeChunk = 1 << 20;

bool writeAll(QIODevice *device, const QByteArray &bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = device->write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

QDomDocument NetworkDocument::build(const ItemSet &items, const QString &name, RoutingRule::Rule rule)
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("network"));
    document.appendChild(root);
    root.setAttribute(QStringLiteral("name"), name);
    if (rule != RoutingRule::Shortest)
        root.setAttribute(QStringLiteral("routing"), RoutingRule::documentValue(rule));
    for (DesignerItem *item : items)
        item->save(document, root);
    return document;
}

QByteArray NetworkDocument::toXml(const QDomDocument &document)
{
    return DomWriter::write(document);
}

bool NetworkDocument::write(QIODevice *device, const ItemSet &items, const QString &name, RoutingRule::Rule rule)
{
    QByteArray text;
    text.reserve(writeChunk + writeChunk / 4);
    TextElementWriter writer(&text);
    writer.startElement(QStringLiteral("network"));
    writer.attribute(QStringLiteral("name"), name);
    if (rule != RoutingRule::Shortest)
        writer.attribute(QStringLiteral("routing"), RoutingRule::documentValue(rule));
    for (const DesignerItem *item : items) {
        item->write(writer);
        if (text.size() >= writeChunk) {
            if (!writeAll(device, text))
                return false;
            text.resize(0);
        }
    }
    writer.endElement();
    return writeAll(device, text);
}

QByteArray NetworkDocument::toXml(const ItemSet &items, const QString &name, RoutingRule::Rule rule)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(&buffer, items, name, rule);
    return bytes;
}

bool NetworkDocument::parse(QIODevice *device, NetworkContent *content, ParseError *error,
                            const LoadProgress &progress)
{
    return NetworkReader::read(device, content, error, progress);
}

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("NetworkDocument", text);
}

// Writes content over the file at path, which exists, in place. The space the new content
// needs is reserved first: on a full disk the old file stays whole and the write is refused.
bool writeInPlace(const QString &path, const QByteArray &content, QString *errorText)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        *errorText = errno == EACCES || errno == EPERM || errno == EROFS
            ? tr("Existing file %1 is not writable").arg(QDir::toNativeSeparators(path))
            : qt_error_string(errno);
        return false;
    }
    const auto fail = [&](const QString &text) {
        *errorText = text;
        ::close(fd);
        return false;
    };
    // Blocks for the whole new content, beside those the file has, without changing it.
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(content.size())) != 0) {
        if (errno == ENOSPC || errno == EDQUOT)
            return fail(tr("There is not enough free space on the disk for the %1 bytes of the network; the file "
                           "on disk was left as it was")
                            .arg(content.size()));
        // A file system that reserves nothing: written as it comes.
        if (errno != EOPNOTSUPP && errno != ENOSYS)
            return fail(qt_error_string(errno));
    }
    for (qint64 done = 0; done < content.size();) {
        const ssize_t written = ::pwrite(fd, content.constData() + done, size_t(content.size() - done), off_t(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(qt_error_string(errno));
        done += written;
    }
    if (::ftruncate(fd, off_t(content.size())) != 0 || ::fsync(fd) != 0)
        return fail(qt_error_string(errno));
    if (::close(fd) != 0) {
        *errorText = qt_error_string(errno);
        return false;
    }
    return true;
}

} // namespace

bool NetworkDocument::writeFile(const QString &path, const QByteArray &content, QString *errorText)
{
    return writeFile(path, [&content](QIODevice *device) { return writeAll(device, content); }, errorText);
}

bool NetworkDocument::writeFile(const QString &path, const ContentWriter &writeContent, QString *errorText)
{
    QSaveFile file(path);
    // Unbuffered: a buffered write that fails while the file is being closed goes unnoticed by
    // QSaveFile (Qt 6.4), which would then replace the old file with a truncated one. Written
    // directly, every short write shows at once, and the next attempt reports its reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // A folder that refuses the temporary file (a writable document in a folder the user
        // may not write to) gets the file written in place: not atomic, but saved.
        const QString folder = QFileInfo(path).absolutePath();
        const bool folderLocked = !QFileInfo(folder).isWritable();
        if (folderLocked && QFileInfo::exists(path)) {
            QByteArray content;
            QBuffer buffer(&content);
            buffer.open(QIODevice::WriteOnly);
            if (writeContent(&buffer) && writeInPlace(path, content, errorText))
                return true;
        }
        if (!folderLocked || !QFileInfo::exists(path))
            *errorText = file.errorString();
        // The reason alone ("Permission denied") would not show that the folder is locked.
        if (folderLocked) {
            *errorText = tr("%1; the folder %2 allows no new file in it")
                             .arg(*errorText, QDir::toNativeSeparators(folder));
        }
        return false;
    }
    if (!writeContent(&file)) {
        *errorText = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *errorText = file.errorString();
        return false;
    }
    return true;
}
