#include "settings/startfolder.h"

#include <QDir>
#include <QFileInfo>

#include "settings/settingsstore.h"

namespace {

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString StartFolder::forDocuments(const QString &currentDocument)
{
    if (!currentDocument.isEmpty()) {
        const QString folder = QFileInfo(currentDocument).absolutePath();
        if (isFolder(folder))
            return folder;
    }
    return lastDocumentFolder();
}

QString StartFolder::forFiles(const QString &rememberedDir)
{
    if (isFolder(rememberedDir))
        return QFileInfo(rememberedDir).absoluteFilePath();
    return lastDocumentFolder();
}

QString StartFolder::lastDocumentFolder()
{
    const QString lastDocument = lastOpenedDocument();
    if (!lastDocument.isEmpty() && isFolder(QFileInfo(lastDocument).absolutePath()))
        return QFileInfo(lastDocument).absolutePath();
    const QString lastFolder = lastOpenedDocumentPath();
    if (isFolder(lastFolder))
        return QFileInfo(lastFolder).absoluteFilePath();
    return QDir::homePath();
}
