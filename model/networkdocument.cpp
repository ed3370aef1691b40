#include "model/networkdocument.h"

#include <QIODevice>
#include <QSaveFile>

#include "model/designeritem.h"
#include "model/domwriter.h"
#include "model/itemset.h"

QDomDocument NetworkDocument::build(const ItemSet &items, const QString &name)
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("network"));
    document.appendChild(root);
    root.setAttribute(QStringLiteral("name"), name);
    for (DesignerItem *item : items)
        item->save(document, root);
    return document;
}

QByteArray NetworkDocument::toXml(const QDomDocument &document)
{
    return DomWriter::write(document);
}

bool NetworkDocument::parse(QIODevice *device, QDomDocument *document, ParseError *error)
{
    QString message;
    int line = 0;
    int column = 0;
    if (document->setContent(device, true, &message, &line, &column))
        return true;
    if (error) {
        error->message = message;
        error->line = line;
        error->column = column;
    }
    return false;
}

bool NetworkDocument::writeFile(const QString &path, const QByteArray &content, QString *errorText)
{
    QSaveFile file(path);
    // Unbuffered: a buffered write that fails while the file is being closed goes unnoticed by
    // QSaveFile (Qt 6.4), which would then replace the old file with a truncated one. Written
    // directly, every short write shows at once, and the next attempt reports its reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered)) {
        *errorText = file.errorString();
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
