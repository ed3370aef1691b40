#include "editor/documentcontroller.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QMessageBox>

#include "editor/editingcontext.h"
#include "editor/openingprogress.h"
#include "model/itemqueries.h"
#include "model/itemset.h"
#include "model/networkdocument.h"
#include "model/windowtexts.h"
#include "settings/settingsstore.h"

namespace {

QString tarvelloTitle()
{
    return QStringLiteral("Tarvello");
}

QString networkFilter()
{
    return WindowTexts::tr("Network Files (*.net)");
}

} // namespace

bool DocumentController::promptToSave()
{
    if (!context->isModified())
        return false;
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        parent, tarvelloTitle(), WindowTexts::tr("The document has been modified.\nDo you want to save your changes?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    switch (answer) {
    case QMessageBox::Save:
        if (context->filePath().isNull())
            return !fileSaveAs();
        if (context->isModified())
            return !writeDocument();
        return false;
    case QMessageBox::Cancel:
        return true;
    default:
        return false;
    }
}

void DocumentController::fileNew()
{
    if (promptToSave())
        return;
    startNewNetwork();
}

void DocumentController::startNewNetwork()
{
    context->clearNetwork();
    context->setFilePath(QString());
    context->setNetworkName(WindowTexts::tr("New Network"));
    context->markSaved();
    context->scene()->update();
}

void DocumentController::fileOpen(const QString &docName)
{
    QString path = docName;
    const bool interactive = docName.isEmpty();
    if (interactive) {
        QString startDir = lastOpenedDocumentPath();
        if (startDir.isEmpty())
            startDir = QDir::currentPath();
        path = QFileDialog::getOpenFileName(parent, WindowTexts::tr("Open Grid Network File"), startDir,
                                            networkFilter(), nullptr, QFileDialog::DontUseNativeDialog);
        if (path.isEmpty())
            return;
        setLastOpenedDocumentPath(QFileInfo(path).absolutePath());
    }
    readDocument(path, interactive);
}

bool DocumentController::openForReading(QFile *file, bool interactive)
{
    if (file->open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    if (interactive) {
        QMessageBox::warning(parent, tarvelloTitle(),
                             WindowTexts::tr("Cannot read file %1:\n%2.").arg(file->fileName(), file->errorString()));
    }
    return false;
}

bool DocumentController::readDocument(const QString &path, bool interactive)
{
    QFile file(path);
    if (!openForReading(&file, interactive))
        return false;
    // Saving first may replace this very file with a new one; the document is read from the
    // file as it is after the question, not from the one opened before it.
    file.close();
    if (promptToSave())
        return false;
    if (!openForReading(&file, interactive))
        return false;

    // The whole document is parsed before the current network is touched: a document that is
    // not well-formed, or whose reading is cancelled, leaves it as it is.
    OpeningProgress progress(parent);
    const QString fileName = QFileInfo(path).fileName();
    NetworkContent content;
    NetworkDocument::ParseError error;
    const bool parsed = NetworkDocument::parse(&file, &content, &error,
                                               progress.stage(WindowTexts::tr("Reading %1...").arg(fileName), 0, 40));
    if (progress.wasCancelled())
        return false;
    if (!parsed) {
        QMessageBox::information(parent ? parent->window() : nullptr, tarvelloTitle(),
                                 WindowTexts::tr("Parse error at line %1, column %2:\n%3")
                                     .arg(QString::number(error.line), QString::number(error.column),
                                          error.message));
        return false;
    }

    context->setFilePath(path);
    context->clearNetwork();
    context->setNetworkName(content.networkName(WindowTexts::tr("New Network")));
    ItemSet items;
    const bool drawn = items.loadItems(context->scene(), [this] { return context->takeNextId(); }, content,
                                       progress.stage(WindowTexts::tr("Drawing %1...").arg(fileName), 40, 100));
    // A cancel while the items were made leaves an empty network rather than a part of one.
    if (!drawn || progress.wasCancelled()) {
        startNewNetwork();
        return false;
    }
    context->extendSceneRect();
    setLastOpenedDocument(path);
    context->markSaved();
    return true;
}

bool DocumentController::fileSave(bool force)
{
    if (context->filePath().isNull())
        return fileSaveAs();
    if (!force && !context->isModified())
        return true;
    return writeDocument();
}

bool DocumentController::fileSaveAs()
{
    const QString path =
        QFileDialog::getSaveFileName(parent, WindowTexts::tr("Save Grid Network File"), QDir::currentPath(),
                                     networkFilter(), nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return false;
    // The document keeps its previous file until the new one has been written: a failed Save
    // As must not leave the next Save aimed at a file that cannot be written.
    return writeDocumentTo(path);
}

bool DocumentController::writeDocument()
{
    return writeDocumentTo(context->filePath());
}

bool DocumentController::writeDocumentTo(const QString &path)
{
    context->interruptGestures();
    context->selection().clearSelection();
    context->scene()->update();

    // A network without a name takes the file's base name, but only once the file is written.
    QString name = context->networkName();
    if (name.isEmpty())
        name = QFileInfo(path).baseName();

    const ItemSet items = ItemQueries::itemsOfType(context->scene(), 0);
    const QByteArray content = NetworkDocument::toXml(NetworkDocument::build(items, name));
    QString errorText;
    if (!NetworkDocument::writeFile(path, content, &errorText)) {
        QMessageBox::critical(parent, tarvelloTitle(),
                              WindowTexts::tr("Cannot write file %1:\n%2.").arg(path, errorText));
        return false;
    }

    context->setFilePath(path);
    if (context->networkName() != name)
        context->setNetworkName(name);
    context->markSaved();
    setLastOpenedDocument(path);
    return true;
}
