#include "model/networkdocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include "model/designeritem.h"
#include "model/domwriter.h"
#include "model/itemset.h"
#include "model/networkreader.h"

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

bool NetworkDocument::parse(QIODevice *device, NetworkContent *content, ParseError *error,
                            const LoadProgress &progress)
{
    return NetworkReader::read(device, content, error, progress);
}

bool NetworkDocument::writeFile(const QString &path, const QByteArray &content, QString *errorText)
{
    QSaveFile file(path);
    // A folder that refuses the temporary file (a writable document in a folder the user may
    // not write to) gets the file written in place: not atomic, but saved.
    file.setDirectWriteFallback(true);
    // Unbuffered: a buffered write that fails while the file is being closed goes unnoticed by
    // QSaveFile (Qt 6.4), which would then replace the old file with a truncated one. Written
    // directly, every short write shows at once, and the next attempt reports its reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered)) {
        *errorText = file.errorString();
        // Where the folder refused the temporary file and the file could not be written in place
        // either, the reason alone ("Permission denied") would not show that the folder is locked.
        const QString folder = QFileInfo(path).absolutePath();
        if (!QFileInfo(folder).isWritable()) {
            *errorText = QCoreApplication::translate("NetworkDocument", "%1; the folder %2 allows no new file in it")
                             .arg(*errorText, QDir::toNativeSeparators(folder));
        }
        return false;
    }
    qint64 done = 0;
    while (done < content.size()) {
        const qint64 written = file.write(content.constData() + done, content.size() - done);
        if (written <= 0) {
            *errorText = file.errorString();
            file.cancelWriting();
            return false;
        }
        done += written;
    }
    if (!file.commit()) {
        *errorText = file.errorString();
        return false;
    }
    return true;
}
