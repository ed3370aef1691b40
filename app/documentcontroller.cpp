/*
 * Carries out the new, open and save commands on the network shown in the Netsmith window, keeping
 * the window's file path, network name and dirty flag in step. promptToSave guards every command
 * that would drop unsaved edits. Opening goes through openForReading and readDocument, which
 * parses the whole file before the scene is cleared. Saving goes from fileSave or fileSaveAs to
 * writeDocument, which serializes the scene's items with NetworkDocument. A successful read or
 * write records the path as the last opened document.
 */
#include "app/documentcontroller.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QMessageBox>

#include "app/netsmith.h"
#include "model/itemqueries.h"
#include "model/itemset.h"
#include "model/networkdocument.h"
#include "settings/settingsstore.h"

namespace {

QString tarvelloTitle()
{
    return QStringLiteral("Tarvello");
}

QString networkFilter()
{
    return Netsmith::tr("Network Files (*.net)");
}

} // namespace

bool DocumentController::promptToSave()
{
    // With nothing unsaved there is no question and the caller goes on.
    if (!window->isDirty())
        return false;
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        window, tarvelloTitle(), Netsmith::tr("The document has been modified.\nDo you want to save your changes?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    switch (answer) {
    case QMessageBox::Save:
        // A document never saved needs a path first; cancelling that dialog or failing the write
        // returns true, so the caller stops.
        if (window->filePath().isNull())
            return !fileSaveAs();
        if (window->isDirty())
            return !writeDocument();
        return false;
    case QMessageBox::Cancel:
        return true;
    // Discard lets the caller go on and drop the changes.
    default:
        return false;
    }
}

void DocumentController::fileNew()
{
    if (promptToSave())
        return;
    window->clearNetwork();
    window->setFilePath(QString());
    window->setNetworkName(Netsmith::tr("New Network"));
    window->updateDirty();
    window->scene()->update();
}

void DocumentController::fileOpen(const QString &docName)
{
    QString path = docName;
    const bool interactive = docName.isEmpty();
    if (interactive) {
        // The dialog starts in the folder of the last opened document, else in the current folder,
        // which main sets to the application's folder.
        QString startDir = lastOpenedDocumentPath();
        if (startDir.isEmpty())
            startDir = QDir::currentPath();
        path = QFileDialog::getOpenFileName(window, Netsmith::tr("Open Grid Network File"), startDir,
                                            networkFilter(), nullptr, QFileDialog::DontUseNativeDialog);
        if (path.isEmpty())
            return;
        // The folder is remembered as soon as a file is chosen, even if reading it then fails.
        setLastOpenedDocumentPath(QFileInfo(path).absolutePath());
    }
    readDocument(path, interactive);
}

bool DocumentController::openForReading(QFile *file, bool interactive)
{
    if (file->open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    if (interactive) {
        QMessageBox::warning(window, tarvelloTitle(),
                             Netsmith::tr("Cannot read file %1:\n%2.").arg(file->fileName(), file->errorString()));
    }
    return false;
}

bool DocumentController::readDocument(const QString &path, bool interactive)
{
    QFile file(path);
    // The file is checked for reading first, so the save question is never asked for a file that
    // cannot be opened.
    if (!openForReading(&file, interactive))
        return false;
    // Saving first may replace this very file with a new one; the document is read from the
    // file as it is after the question, not from the one opened before it.
    file.close();
    // A cancelled or failed save leaves the current network and file as they are.
    if (promptToSave())
        return false;
    if (!openForReading(&file, interactive))
        return false;

    // The whole document is parsed before the current network is touched: a document that is
    // not well-formed leaves it as it is.
    NetworkContent content;
    NetworkDocument::ParseError error;
    if (!NetworkDocument::parse(&file, &content, &error)) {
        QMessageBox::information(window->window(), tarvelloTitle(),
                                 Netsmith::tr("Parse error at line %1, column %2:\n%3")
                                     .arg(QString::number(error.line), QString::number(error.column),
                                          error.message));
        return false;
    }

    // From here the network is replaced: the path is set, the scene cleared, and the name taken
    // from the document, with "New Network" as the fallback.
    window->setFilePath(path);
    window->clearNetwork();
    window->setNetworkName(content.networkName(Netsmith::tr("New Network")));
    ItemSet items;
    // Each loaded item gets a fresh id from the window's counter through the callback.
    items.loadItems(window->scene(), [this] { return window->takeNextId(); }, content);
    setLastOpenedDocument(path);
    // The flag is cleared after loading, so the freshly opened network starts unmodified whatever
    // loading did to it.
    window->setDirty(false);
    return true;
}

bool DocumentController::fileSave(bool force)
{
    if (window->filePath().isNull())
        return fileSaveAs();
    // Save As passes force, so a newly chosen path is written even when nothing has changed.
    if (!force && !window->isDirty())
        return true;
    return writeDocument();
}

bool DocumentController::fileSaveAs()
{
    const QString path =
        QFileDialog::getSaveFileName(window, Netsmith::tr("Save Grid Network File"), QDir::currentPath(),
                                     networkFilter(), nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return false;
    // The chosen path is kept even if the write that follows fails.
    window->setFilePath(path);
    return fileSave(true);
}

bool DocumentController::writeDocument()
{
    // Drag copies are discarded and the selection cleared before the scene's items are collected.
    window->discardDragCopies();
    window->clearSelection();
    window->scene()->update();

    const QString path = window->filePath();
    // A network without a name takes the file's base name, but only once the file is written.
    QString name = window->networkName();
    if (name.isEmpty())
        name = QFileInfo(path).baseName();

    const ItemSet items = ItemQueries::itemsOfType(window->scene(), 0);
    const QByteArray content = NetworkDocument::toXml(NetworkDocument::build(items, name));
    QString errorText;
    if (!NetworkDocument::writeFile(path, content, &errorText)) {
        QMessageBox::critical(window, tarvelloTitle(),
                              Netsmith::tr("Cannot write file %1:\n%2.").arg(path, errorText));
        return false;
    }

    // The derived name reaches the window only after a successful write; for example, saving an
    // unnamed network as /tmp/grid.net names it "grid".
    if (window->networkName() != name)
        window->setNetworkName(name);
    window->markSaved();
    setLastOpenedDocument(path);
    return true;
}
