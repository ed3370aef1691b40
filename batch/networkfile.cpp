#include "batch/networkfile.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include "editor/editingcontext.h"
#include "model/itemset.h"
#include "model/networkdocument.h"

bool NetworkFile::read(const QString &path, EditingContext *context, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("Cannot read the network %1: %2.").arg(path, file.errorString());
        return false;
    }
    QDomDocument document;
    NetworkDocument::ParseError parseError;
    if (!NetworkDocument::parse(&file, &document, &parseError)) {
        *error = tr("The network %1 cannot be read: %2 (line %3, column %4).")
                     .arg(path, parseError.message)
                     .arg(parseError.line)
                     .arg(parseError.column);
        return false;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("network")) {
        *error = tr("%1 is not a network document.").arg(path);
        return false;
    }
    context->clearNetwork();
    context->setFilePath(QFileInfo(path).absoluteFilePath());
    context->setNetworkName(root.attribute(QStringLiteral("name")));
    ItemSet items;
    items.loadItems(context->scene(), [context] { return context->takeNextId(); }, root.firstChildElement());
    context->markSaved();
    return true;
}
