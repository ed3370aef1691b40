/*
 * Opens the file, parses it and checks its root tag before touching the context, so any failure
 * returns with a message and the context unchanged.
 */
#include "batch/networkfile.h"

#include <QFile>
#include <QFileInfo>

#include "editor/editingcontext.h"
#include "model/networkdocument.h"

bool NetworkFile::read(const QString &path, EditingContext *context, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("Cannot read the network %1: %2.").arg(path, file.errorString());
        return false;
    }
    NetworkContent content;
    NetworkDocument::ParseError parseError;
    if (!NetworkDocument::parse(&file, &content, &parseError)) {
        *error = tr("The network %1 cannot be read: %2 (line %3, column %4).")
                     .arg(path, parseError.message)
                     .arg(parseError.line)
                     .arg(parseError.column);
        return false;
    }
    // A document of another kind can parse without error and is refused here.
    if (content.rootTag != QLatin1String("network")) {
        *error = tr("%1 is not a network document.").arg(path);
        return false;
    }
    // On success the context takes the absolute path and the parsed network, and is marked saved
    // since it matches the file.
    context->setFilePath(QFileInfo(path).absoluteFilePath());
    context->loadNetwork(content, QString());
    context->markSaved();
    return true;
}
