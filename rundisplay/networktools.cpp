/*
 * Runs network checks on the document's scene and shows their findings in two places. Each finding
 * becomes an output-panel paragraph whose block user state carries its number, with the number
 * mapped to item ids in findingItems, and red outlines are added to the scene for those items. A
 * double-click on the panel's viewport reads that state back, then selects and centres the items.
 * Edits and clearing the document remove the outlines and, on clearing, the mapping. Export and
 * import check or load the network and report through the panel, message boxes and statusMessage.
 */
#include "rundisplay/networktools.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "batch/platformimport.h"
#include "editor/documentcontroller.h"
#include "editor/editingcontext.h"
#include "model/designercomponent.h"
#include "model/itemqueries.h"
#include "platform/simgridplatformexport.h"
#include "settings/startfolder.h"

namespace {

// The user state of a finding's paragraph: this base plus the finding's number, far from the
// states the output panel uses itself.
constexpr int findingStateBase = 0x100000;
// The graphics-item data key of selection markers, which hit tests skip; marks carry it too.
constexpr int markerKey = 2321;
// Space in scene units between an item's outline and its red mark.
constexpr qreal markMargin = 5;
const QColor errorColor(190, 20, 20);
const QColor warningColor(190, 110, 0);
const QColor noteColor(40, 90, 160);

// The part of an item a mark goes around: a component's picture, a connection's line.
QRectF outlinedRect(QGraphicsItem *item)
{
    // A component is outlined around its picture only. Any other item uses its own scene rectangle
    // joined with its children's.
    if (DesignerComponent *component = DesignerComponent::fromItem(item))
        return component->pictureItem()->sceneBoundingRect();
    return item->sceneBoundingRect() | item->mapRectToScene(item->childrenBoundingRect());
}

} // namespace

NetworkTools::NetworkTools(EditingContext *document, QTextEdit *output, QGraphicsView *view, QWidget *dialogParent)
    : document(document)
    , output(output)
    , view(view)
    , dialogParent(dialogParent)
{
    // Every edit, undo, redo, save and new or opened network passes here first.
    connect(document, &EditingContext::gesturesInterrupted, this, &NetworkTools::clearMarks);
    // The findings listed name items of the network that goes: their lines select nothing more.
    connect(document, &EditingContext::aboutToClear, this, [this] {
        // Outlines must go before their items do, and the old ids must not select items of the
        // next network. nextFinding is never reset, so an old line's number can never match a
        // newer finding.
        clearMarks();
        findingItems.clear();
    });
    // Double-clicks reach the text edit's viewport, not the edit itself, so the filter goes there.
    output->viewport()->installEventFilter(this);
}

NetworkTools::~NetworkTools()
{
    clearMarks();
}

void NetworkTools::checkNetwork()
{
    NetworkCheck check(document->scene());
    check.setRoutingRule(document->routingRule());
    check.setReportTies(true);
    const QList<NetworkCheck::Finding> findings = check.run();
    // list also puts a red outline around every item a finding names.
    list(findings, tr("Network check: %1.").arg(NetworkCheck::countText(findings)));
    Q_EMIT statusMessage(tr("Network check: %1").arg(NetworkCheck::countText(findings)), 10000);
}

QString NetworkTools::checkBeforeRun(const QString &deployFile)
{
    QList<NetworkCheck::Finding> findings;
    QStringList hosts;
    QString error;
    // A deployment file that cannot be read becomes a warning, and hosts stays empty for the check
    // below.
    if (!deployFile.isEmpty() && !NetworkCheck::readDeploymentHosts(deployFile, &hosts, &error)) {
        NetworkCheck::Finding finding;
        finding.severity = NetworkCheck::Finding::Warning;
        finding.text = NetworkCheck::unreadDeploymentText(error);
        finding.aboutDeployment = true;
        findings << finding;
    }
    NetworkCheck check(document->scene());
    check.setRoutingRule(document->routingRule());
    check.setDeploymentHosts(hosts);
    check.setReportUnreachableWarnings(false);
    findings << check.run();
    // With nothing found the panel is left alone.
    if (!findings.isEmpty())
        list(findings, tr("Network check before the run: %1.").arg(NetworkCheck::countText(findings)));
    // Warnings alone never stop a run; only errors give a non-empty reason.
    if (!NetworkCheck::hasErrors(findings))
        return QString();
    return NetworkCheck::onlyDeploymentErrors(findings)
        ? tr("The deployment file names hosts the network does not have: the run does not start.")
        : tr("The network has errors: the run does not start.");
}

void NetworkTools::exportSimgridPlatform()
{
    const QFileInfo network(document->filePath());
    // Untitled networks suggest platform.xml. "/work/ring.net" suggests "/work/ring_simgrid.xml"
    // beside it.
    const QString suggested = network.fileName().isEmpty()
        ? QStringLiteral("platform.xml")
        : network.absoluteDir().filePath(network.completeBaseName() + QStringLiteral("_simgrid.xml"));
    const QString path = QFileDialog::getSaveFileName(dialogParent, tr("Export SimGrid Platform"), suggested,
                                                      tr("SimGrid platforms (*.xml)"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    // An empty path means the dialog was cancelled, so nothing is written.
    if (!path.isEmpty())
        exportSimgridPlatform(path);
}

bool NetworkTools::exportSimgridPlatform(const QString &path)
{
    NetworkCheck check(document->scene());
    check.setRoutingRule(document->routingRule());
    // The check runs with the routing rule as its only setting. Errors block writing; warnings are
    // only listed.
    const QList<NetworkCheck::Finding> findings = check.run();
    if (!findings.isEmpty())
        list(findings, tr("Network check before the export: %1.").arg(NetworkCheck::countText(findings)));
    if (NetworkCheck::hasErrors(findings)) {
        QMessageBox::warning(dialogParent, QStringLiteral("Tarvello"),
                             tr("The network has errors; no platform was written.\n"
                                "The output panel lists them; double-click one to show its components."));
        return false;
    }
    QString error;
    SimgridPlatformExport exporter(document->scene());
    exporter.setRoutingRule(document->routingRule());
    if (!exporter.save(path, &error)) {
        QMessageBox::warning(dialogParent, QStringLiteral("Tarvello"), error);
        return false;
    }
    Q_EMIT statusMessage(tr("SimGrid platform written to %1").arg(path), 10000);
    return true;
}

void NetworkTools::importSimgridPlatform(const QString &platform)
{
    QString path = platform;
    if (path.isEmpty()) {
        path = QFileDialog::getOpenFileName(dialogParent, tr("Import SimGrid Platform"),
                                            StartFolder::forDocuments(document->filePath()),
                                            tr("SimGrid platforms (*.xml);;All files (*)"), nullptr,
                                            QFileDialog::DontUseNativeDialog);
        // A cancelled dialog ends the import before anything changes.
        if (path.isEmpty())
            return;
    }
    // Stops when no controller has been set or when promptToSave returns true.
    if (!documents || documents->promptToSave())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Q_EMIT statusMessage(tr("Importing %1 with SimGrid...").arg(QDir::toNativeSeparators(path)), 0);
    const PlatformImport::Result imported = PlatformImport::read(path, document);
    // The wait cursor is restored before any message box, so the dialog does not show a busy
    // cursor.
    QApplication::restoreOverrideCursor();
    Q_EMIT statusMessage(QString(), 0);
    if (!imported.ok) {
        QMessageBox::warning(dialogParent, QStringLiteral("Tarvello"),
                             tr("The platform was not imported.\n%1").arg(imported.error));
        return;
    }
    documents->adoptMadeNetwork();
    if (output) {
        QTextCharFormat headingFormat;
        headingFormat.setFontWeight(QFont::Bold);
        // The first note is the heading; value gives an empty string when there are none. State -1
        // keeps these lines from resolving to a finding on double-click.
        appendLine(imported.notes.value(0), headingFormat, -1);
        QTextCharFormat noteFormat;
        noteFormat.setForeground(noteColor);
        for (qsizetype i = 1; i < imported.notes.size(); ++i)
            appendLine(QStringLiteral("  ") + imported.notes.at(i), noteFormat, -1);
        output->moveCursor(QTextCursor::End);
        Q_EMIT outputWanted();
    }
    Q_EMIT statusMessage(tr("Imported %1; save it as a network to keep it.").arg(QDir::toNativeSeparators(path)), 10000);
    Q_EMIT networkImported();
}

void NetworkTools::appendLine(const QString &text, const QTextCharFormat &format, int state)
{
    QTextCursor cursor(output->document());
    cursor.movePosition(QTextCursor::End);
    // A new paragraph is opened only when there is text, so the first line does not leave an empty
    // one above it. The empty char format stops the new paragraph taking the previous line's
    // colour.
    if (!output->document()->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(text, format);
    // The state is how showFindingAt later finds the finding behind a line.
    cursor.block().setUserState(state);
}

void NetworkTools::list(const QList<NetworkCheck::Finding> &findings, const QString &heading)
{
    // The previous findings' outlines go even when the panel no longer exists.
    clearMarks();
    if (!output)
        return;
    const auto addLine = [this](const QString &text, const QTextCharFormat &format, int state) {
        appendLine(text, format, state);
    };
    QTextCharFormat headingFormat;
    headingFormat.setFontWeight(QFont::Bold);
    addLine(findings.isEmpty() ? heading : heading + tr(" Double-click a line to show its components."),
            headingFormat, -1);
    for (const NetworkCheck::Finding &finding : findings) {
        QTextCharFormat format;
        format.setForeground(finding.severity == NetworkCheck::Finding::Error     ? errorColor
                             : finding.severity == NetworkCheck::Finding::Warning ? warningColor
                                                                                  : noteColor);
        // Finding numbers only grow. With nextFinding 3 the paragraph's state is 0x100003, and
        // findingItems[3] holds its ids.
        const int number = nextFinding++;
        findingItems.insert(number, finding.itemIds);
        addLine(QStringLiteral("  ") + NetworkCheck::lineOf(finding), format, findingStateBase + number);
        mark(finding.itemIds);
    }
    output->moveCursor(QTextCursor::End);
    Q_EMIT outputWanted();
}

void NetworkTools::mark(const QList<int> &ids)
{
    // The result is looked up by item id; ids whose items no longer exist are skipped.
    const ItemSet items = ItemQueries::itemsOfType(document->scene(), 0);
    for (int id : ids) {
        QGraphicsItem *item = items.value(id);
        if (!item)
            continue;
        QPainterPath outline;
        outline.addRoundedRect(outlinedRect(item).adjusted(-markMargin, -markMargin, markMargin, markMargin), 6, 6);
        auto *markItem = new QGraphicsPathItem(outline);
        markItem->setPen(QPen(errorColor, 2.5));
        // High enough to draw above the network. With no mouse buttons, clicks pass through to the
        // items beneath.
        markItem->setZValue(20000);
        markItem->setData(markerKey, true);
        markItem->setAcceptedMouseButtons(Qt::NoButton);
        // The scene owns the outline from now on. markItems keeps the pointer so clearMarks can
        // delete it, and deleting takes it off the scene.
        document->scene()->addItem(markItem);
        markItems << markItem;
    }
}

void NetworkTools::clearMarks()
{
    qDeleteAll(markItems);
    // Emptied so a second call does not delete the same items again.
    markItems.clear();
}

bool NetworkTools::showFindingAt(int blockNumber)
{
    if (!output)
        return false;
    // Lines that are not findings carry -1 or a small state; minus the base, these give negative
    // keys that findingItems never holds.
    const auto found = findingItems.constFind(output->document()->findBlockByNumber(blockNumber).userState()
                                              - findingStateBase);
    if (found == findingItems.cend())
        return false;
    const ItemSet all = ItemQueries::itemsOfType(document->scene(), 0);
    ItemSet chosen;
    QRectF first;
    QRectF area;
    for (int id : *found) {
        if (DesignerItem *item = all.value(id)) {
            chosen.insert(id, item);
            if (first.isNull())
                first = outlinedRect(item);
            area |= outlinedRect(item);
        }
    }
    // All of the finding's items may have gone since it was listed.
    if (chosen.isEmpty())
        return false;
    document->selection().setSelection(chosen, true);
    // All of them when the view can hold them, else the first one.
    const QSizeF room = view->mapToScene(view->viewport()->rect()).boundingRect().size();
    // Compared in scene units at the current zoom. With room 600 × 400, an area of 800 × 300 does
    // not fit, so the view centres on the first item.
    const bool fits = area.width() <= room.width() && area.height() <= room.height();
    view->centerOn((fits ? area : first).center());
    return true;
}

bool NetworkTools::eventFilter(QObject *watched, QEvent *event)
{
    if (output && watched == output->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        // The event is consumed only when a finding was shown; any other double-click keeps its
        // normal text behaviour.
        if (showFindingAt(output->cursorForPosition(pos).blockNumber()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
