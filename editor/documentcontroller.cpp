#include "editor/documentcontroller.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QMessageBox>
#include <QPushButton>

#include "editor/editingcontext.h"
#include "editor/openingprogress.h"
#include "editor/viewnavigator.h"
#include "model/itemqueries.h"
#include "model/itemset.h"
#include "model/networkdocument.h"
#include "model/windowtexts.h"
#include "settings/recentdocuments.h"
#include "settings/settingsstore.h"
#include "settings/startfolder.h"

namespace {

QString tarvelloTitle()
{
    return QStringLiteral("Tarvello");
}

QString networkFilter()
{
    return WindowTexts::tr("Network Files (*.net)");
}

// A file the user opened or saved: the one reopened at the next start, first among the
// recent documents.
void rememberDocument(const QString &path)
{
    setLastOpenedDocument(path);
    RecentDocuments::add(path);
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
    context->setRoutingRule(RoutingRule::Shortest);
    context->markSaved();
    context->scene()->update();
    ViewNavigator::showSceneFromStart(context->scene());
}

void DocumentController::fileOpen(const QString &docName)
{
    QString path = docName;
    const bool interactive = docName.isEmpty();
    if (interactive) {
        path = QFileDialog::getOpenFileName(parent, WindowTexts::tr("Open Grid Network File"),
                                            StartFolder::forDocuments(context->filePath()), networkFilter(),
                                            nullptr, QFileDialog::DontUseNativeDialog);
        if (path.isEmpty())
            return;
        setLastOpenedDocumentPath(QFileInfo(path).absolutePath());
    }
    readDocument(path, interactive);
}

bool DocumentController::openFile(const QString &path)
{
    return readDocument(path, true);
}

void DocumentController::openRecent(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        RecentDocuments::remove(path);
        QMessageBox::information(parent, tarvelloTitle(),
                                 WindowTexts::tr("The document %1 no longer exists.\n"
                                                 "It has been taken off the list of recent documents.")
                                     .arg(path));
        return;
    }
    readDocument(path, true);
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

// Reads the whole document. One that is not well-formed gets the parse error in the user's
// terms in *error; one whose reading the user cancelled leaves *error empty.
bool DocumentController::parse(QFile *file, NetworkContent *content, OpeningProgress *progress, QString *error)
{
    const LoadProgress reading = progress
        ? progress->stage(WindowTexts::tr("Reading %1...").arg(QFileInfo(file->fileName()).fileName()), 0, 40)
        : LoadProgress();
    NetworkDocument::ParseError parseError;
    if (NetworkDocument::parse(file, content, &parseError, reading))
        return true;
    if (progress && progress->wasCancelled())
        return false;
    if (progress)
        progress->finish();
    *error = WindowTexts::tr("it is not well-formed XML.\nParse error at line %1, column %2:\n%3")
                 .arg(QString::number(parseError.line), QString::number(parseError.column), parseError.message);
    return false;
}

bool DocumentController::isPlatformRoot(const QString &rootTag)
{
    return rootTag == QLatin1String("platform") || rootTag == QLatin1String("platform_description");
}

QString DocumentController::notANetworkText(const QString &path, const QString &rootTag)
{
    const QString file = QDir::toNativeSeparators(path);
    if (isPlatformRoot(rootTag))
        return WindowTexts::tr("%1 is a SimGrid platform description, not a Tarvello network.\n"
                               "It was not opened, and nothing was changed in it.")
            .arg(file);
    return WindowTexts::tr("%1 is not a Tarvello network: its XML holds a <%2> element where a network holds "
                           "<network>.\nIt was not opened.")
        .arg(file, rootTag);
}

void DocumentController::offerImport(const QString &path, const QString &rootTag)
{
    if (!isPlatformRoot(rootTag) || !importPlatform) {
        QMessageBox::warning(parent, tarvelloTitle(), notANetworkText(path, rootTag));
        return;
    }
    QMessageBox box(QMessageBox::Question, tarvelloTitle(),
                    WindowTexts::tr("%1 is a SimGrid platform description, not a Tarvello network.\n"
                                    "Import it as a new network? The platform file itself stays as it is.")
                        .arg(QDir::toNativeSeparators(path)),
                    QMessageBox::Cancel, parent);
    QPushButton *import = box.addButton(WindowTexts::tr("&Import"), QMessageBox::AcceptRole);
    box.setDefaultButton(import);
    box.exec();
    if (box.clickedButton() == import)
        importPlatform(path);
}

void DocumentController::adoptMadeNetwork()
{
    context->setFilePath(QString());
    context->markSaved();
    context->markUnsaved();
    context->scene()->update();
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
    NetworkContent content;
    QString error;
    if (!parse(&file, &content, &progress, &error)) {
        if (!error.isEmpty())
            QMessageBox::warning(parent ? parent->window() : nullptr, tarvelloTitle(),
                                 WindowTexts::tr("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    // Anything but a network would open as an empty network tied to the file, which the next
    // save would overwrite.
    if (content.rootTag != QLatin1String("network")) {
        progress.finish();
        if (interactive)
            offerImport(path, content.rootTag);
        return false;
    }
    context->setFilePath(path);
    // A cancel while the items were made leaves an empty network rather than a part of one.
    if (!loadNetwork(content, &progress)) {
        startNewNetwork();
        return false;
    }
    rememberDocument(path);
    context->markSaved();
    ViewNavigator::showSceneFromStart(context->scene());
    return true;
}

bool DocumentController::loadNetwork(const NetworkContent &content, OpeningProgress *progress)
{
    const LoadProgress drawing = progress
        ? progress->stage(WindowTexts::tr("Drawing %1...").arg(QFileInfo(context->filePath()).fileName()), 40, 100)
        : LoadProgress();
    if (!context->loadNetwork(content, WindowTexts::tr("New Network"), drawing)
        || (progress && progress->wasCancelled()))
        return false;
    context->extendSceneRect();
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
    QFileDialog dialog(parent, WindowTexts::tr("Save Grid Network File"),
                       StartFolder::forDocuments(context->filePath()), networkFilter());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets ".net"; the dialog asks before replacing a file
    // under the completed name.
    dialog.setDefaultSuffix(QStringLiteral("net"));
    if (!context->filePath().isEmpty())
        dialog.selectFile(QFileInfo(context->filePath()).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().constFirst();
    setLastOpenedDocumentPath(QFileInfo(path).absolutePath());
    // The document keeps its previous file until the new one has been written: a failed Save
    // As must not leave the next Save aimed at a file that cannot be written.
    return writeDocumentTo(path);
}

bool DocumentController::writeDocument()
{
    return writeDocumentTo(context->filePath());
}

QByteArray DocumentController::networkXml(EditingContext *context, const QString &name)
{
    return NetworkDocument::toXml(ItemQueries::itemsOfType(context->scene(), 0), name, context->routingRule());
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

    // Written as it is made: a large network never has its whole document in memory.
    const ItemSet items = ItemQueries::itemsOfType(context->scene(), 0);
    const RoutingRule::Rule rule = context->routingRule();
    const auto writeNetwork = [&](QIODevice *device) { return NetworkDocument::write(device, items, name, rule); };
    QString errorText;
    if (!NetworkDocument::writeFile(path, writeNetwork, &errorText)) {
        QMessageBox::critical(parent, tarvelloTitle(),
                              WindowTexts::tr("Cannot write file %1:\n%2.").arg(path, errorText));
        return false;
    }

    context->setFilePath(path);
    if (context->networkName() != name)
        context->setNetworkName(name);
    context->markSaved();
    rememberDocument(path);
    return true;
}

// ---- Recovery of unsaved changes ----------------------------------------------------------

void DocumentController::offerRecovery()
{
    const QList<RecoveryCopy::Orphan> found = RecoveryCopy::orphans();
    for (const RecoveryCopy::Orphan &orphan : found) {
        const QString document = orphan.documentFile.isEmpty()
            ? WindowTexts::tr("never saved")
            : QDir::toNativeSeparators(orphan.documentFile);
        QMessageBox box(QMessageBox::Question, tarvelloTitle(),
                        WindowTexts::tr("Tarvello was not closed normally. Unsaved changes to the network "
                                        "\"%1\" (%2) were kept at %3.")
                            .arg(orphan.networkName, document,
                                 orphan.written.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                        QMessageBox::NoButton, parent);
        // A network's name is the user's text, never markup.
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(WindowTexts::tr("Recover opens them as the current network. "
                                               "Later keeps them for the next start."));
        QPushButton *recoverButton = box.addButton(WindowTexts::tr("&Recover"), QMessageBox::AcceptRole);
        QPushButton *discardButton = box.addButton(WindowTexts::tr("&Discard"), QMessageBox::DestructiveRole);
        QPushButton *laterButton = box.addButton(WindowTexts::tr("&Later"), QMessageBox::RejectRole);
        box.setDefaultButton(recoverButton);
        box.setEscapeButton(laterButton);
        box.exec();
        if (box.clickedButton() == discardButton) {
            RecoveryCopy::discard(orphan);
            continue;
        }
        if (box.clickedButton() == recoverButton && recover(orphan))
            RecoveryCopy::discard(orphan);
        return;
    }
}

bool DocumentController::recover(const RecoveryCopy::Orphan &orphan)
{
    // The copy is read first: a copy that cannot be recovered needs no question about the
    // window's own unsaved changes.
    QFile file(orphan.copyFile);
    NetworkContent content;
    QString error;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        reportUnrecoverable(orphan, file.errorString() + QLatin1Char('.'));
        return false;
    }
    // Without a progress dialog nothing cancels the reading: a failure always has its reason.
    if (!parse(&file, &content, nullptr, &error)) {
        reportUnrecoverable(orphan, error);
        return false;
    }
    if (content.rootTag != QLatin1String("network")) {
        reportUnrecoverable(orphan, WindowTexts::tr("it holds a <%1> element where a network holds <network>.")
                                        .arg(content.rootTag));
        return false;
    }
    if (promptToSave())
        return false;
    loadNetwork(content, nullptr);
    context->setFilePath(orphan.documentFile.isEmpty() ? QString() : orphan.documentFile);
    context->setNetworkName(orphan.networkName);
    context->markSaved();
    context->markUnsaved();
    ViewNavigator::showSceneFromStart(context->scene());
    // The changes are safe in this window's own copy before the old one goes.
    if (saveRecoveryCopies())
        recoveryCopy.writeNow();
    return true;
}

void DocumentController::reportUnrecoverable(const RecoveryCopy::Orphan &orphan, const QString &reason)
{
    const QString copy = QDir::toNativeSeparators(orphan.copyFile);
    QMessageBox box(QMessageBox::Warning, tarvelloTitle(),
                    WindowTexts::tr("The recovery copy of the network \"%1\" cannot be read: %2\n\n"
                                    "The copy is kept at %3 and offered again at the next start, "
                                    "where Discard removes it.")
                        .arg(orphan.networkName, reason, copy),
                    QMessageBox::Ok, parent ? parent->window() : nullptr);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
