#include "settings/startfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "graphs/exportfile.h"
#include "settings/settingsstore.h"

namespace {

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The dialogs that save results sit below the settings and cannot ask them: Qt hands them
// this rule as the application object is made. The rule comes with this file, which every
// program with file dialogs links, since they all start in StartFolder's folders.
void giveResultsTheirFolder()
{
    ExportFile::setFolderRule({&StartFolder::forResults, &StartFolder::rememberResults});
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(giveResultsTheirFolder)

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

QString StartFolder::forResults()
{
    const QString remembered = lastResultsFolder();
    if (isFolder(remembered))
        return QFileInfo(remembered).absoluteFilePath();
    return lastDocumentFolder();
}

void StartFolder::rememberResults(const QString &folder)
{
    setLastResultsFolder(QFileInfo(folder).absoluteFilePath());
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
