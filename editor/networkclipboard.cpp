/*
 * Moves parts of a network between the drawing, the system clipboard and the undo history. Copy
 * and cut write the selected part as XML under the custom MIME type and also as text; cut then
 * runs a DeleteItems command. Paste and duplicate both go through insert. It parses the part into
 * new items outside the scene, renames components whose names clash, shifts the items and hands
 * them to a PasteItems command. An OpeningProgress dialog covers each stage, and a cancel deletes
 * the items made so far.
 */
#include "editor/networkclipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QSet>

#include <memory>

#include "editor/deleteitems.h"
#include "editor/editingcontext.h"
#include "editor/openingprogress.h"
#include "editor/pasteitems.h"
#include "editor/scenegeometry.h"
#include "editor/selection.h"
#include "model/designercomponent.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/networkdocument.h"
#include "model/windowtexts.h"

const char NetworkClipboard::MimeType[] = "application/x-tarvello-network";

namespace {

// A part is a network document; as plain text anything else is left alone.
bool looksLikePart(const QString &text)
{
    // Leading whitespace is skipped, so text with blank lines before the root tag still counts.
    return text.trimmed().startsWith(QLatin1String("<network"));
}

QByteArray partOnClipboard()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return QByteArray();
    // The custom MIME type comes first; plain text counts only when it looks like a network
    // document, so ordinary text leaves nothing to paste.
    if (data->hasFormat(QLatin1String(NetworkClipboard::MimeType)))
        return data->data(QLatin1String(NetworkClipboard::MimeType));
    if (data->hasText() && looksLikePart(data->text()))
        return data->text().toUtf8();
    return QByteArray();
}

} // namespace

NetworkClipboard::NetworkClipboard(EditingContext *context, QGraphicsView *view, QWidget *messageParent,
                                   QObject *parent)
    : QObject(parent)
    , context(context)
    , view(view)
    , messageParent(messageParent)
{
    // Any new clipboard content, from this window or elsewhere, starts the paste offsets again
    // from one step.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        pastes = 0;
        Q_EMIT pasteAvailable(canPaste());
    });
}

bool NetworkClipboard::canPaste() const
{
    return !partOnClipboard().isEmpty();
}

QByteArray NetworkClipboard::selectedDocument() const
{
    const ItemSet part = context->selectedPart();
    if (part.isEmpty())
        return QByteArray();
    return NetworkDocument::toXml(part, context->networkName());
}

void NetworkClipboard::copy()
{
    if (!copySelection())
        Q_EMIT message(WindowTexts::tr("Nothing to copy: select grid nodes or links first."));
}

void NetworkClipboard::cut()
{
    if (!copySelection()) {
        Q_EMIT message(WindowTexts::tr("Nothing to cut: select grid nodes or links first."));
        return;
    }
    auto *command = new DeleteItems(context, context->selection().items());
    command->setActionText(WindowTexts::tr("Cut"));
    context->executeCommand(command);
}

bool NetworkClipboard::copySelection()
{
    context->interruptGestures();
    const QByteArray part = selectedDocument();
    if (part.isEmpty())
        return false;
    auto *data = new QMimeData;
    data->setData(QLatin1String(MimeType), part);
    // The same XML as text lets other programs take the part, and looksLikePart accepts it back.
    data->setText(QString::fromUtf8(part));
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

void NetworkClipboard::paste()
{
    const QByteArray part = partOnClipboard();
    if (part.isEmpty()) {
        Q_EMIT message(WindowTexts::tr("The clipboard holds no grid nodes or links."));
        return;
    }
    // With the pointer off the drawing, the third paste since the clipboard changed moves by 3 ×
    // 20 = 60 scene units in x and y.
    ++pastes;
    insert(part, WindowTexts::tr("Paste"), true, pastes * PasteOffset);
}

void NetworkClipboard::duplicate()
{
    context->interruptGestures();
    const QByteArray part = selectedDocument();
    if (part.isEmpty()) {
        Q_EMIT message(WindowTexts::tr("Nothing to duplicate: select grid nodes or links first."));
        return;
    }
    // A duplicate always lands one offset from its originals, never at the pointer, and leaves the
    // clipboard and the paste count alone.
    insert(part, WindowTexts::tr("Duplicate"), false, PasteOffset);
}

void NetworkClipboard::insert(const QByteArray &part, const QString &commandText, bool atPointer, qreal offset)
{
    context->interruptGestures();
    // A long paste shows how far it has come, as the opening of a document does; cancelled, it
    // pastes nothing.
    OpeningProgress progress(messageParent);
    ItemSet items;
    if (!readPart(part, &items, &progress))
        return;
    // The bar is split into stages: reading 0–20, making 20–40, naming 40–60, moving 60–80 and
    // adding to the scene 80–100. Items that are not yet in a command are deleted here, since
    // nothing else owns them.
    if (!makeNamesUnique(items, progress.stage(WindowTexts::tr("Naming the pasted components..."), 40, 60))) {
        items.deleteAll();
        return;
    }
    QPointF pointer;
    QPointF delta(offset, offset);
    // The centre of the part's bounds goes onto the pointer, rounded to whole units: a centre of
    // (105.5, 40) and a pointer at (300, 200) give a delta of (195, 160).
    if (atPointer && pointerOverView(&pointer)) {
        const QPointF centre = SceneGeometry::boundsOf(items).center();
        delta = QPointF(qRound(pointer.x() - centre.x()), qRound(pointer.y() - centre.y()));
    }
    // Moving every item also puts each connection's ends on its components again, whose
    // labels may have changed with their names.
    const LoadProgress moving = progress.stage(WindowTexts::tr("Placing the pasted components..."), 60, 80);
    qint64 moved = 0;
    for (DesignerItem *item : std::as_const(items)) {
        item->moveBy(delta.x(), delta.y());
        if (++moved % 1024 == 0 && !moving(moved, items.size())) {
            items.deleteAll();
            return;
        }
    }
    // If addToScene cancels, the command dies here before it is done, and its destructor deletes
    // the items.
    auto command = std::make_unique<PasteItems>(context, items, commandText);
    if (!command->addToScene(progress.stage(WindowTexts::tr("Placing the pasted components..."), 80, 100)))
        return;
    context->executeCommand(command.release());
    progress.finish();
}

bool NetworkClipboard::readPart(const QByteArray &part, ItemSet *items, OpeningProgress *progress)
{
    // QBuffer needs a non-const array, so the part is copied first.
    QByteArray bytes = part;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    NetworkContent content;
    NetworkDocument::ParseError error;
    const bool parsed =
        NetworkDocument::parse(&buffer, &content, &error, progress->stage(WindowTexts::tr("Reading the clipboard..."), 0, 20));
    if (progress->wasCancelled())
        return false;
    // A failed parse or a root other than network skips loading, which leaves the set empty for
    // the check below. Each item made takes a fresh id from the context.
    if (parsed && content.rootTag == QLatin1String("network")
        && !items->loadItems(nullptr, [this] { return context->takeNextId(); }, content,
                             progress->stage(WindowTexts::tr("Making the pasted components..."), 20, 40)))
        return false;
    // A part without any grid node or link is refused, and whatever it held, such as bare
    // connections, is deleted.
    bool hasComponent = false;
    for (DesignerItem *item : std::as_const(*items))
        hasComponent = hasComponent || item->isComponent();
    if (hasComponent)
        return true;
    items->deleteAll();
    const QString reason = parsed ? WindowTexts::tr("It holds no grid node or link.")
                                  : WindowTexts::tr("It is not a network: %1 (line %2, column %3).")
                                        .arg(error.message)
                                        .arg(error.line)
                                        .arg(error.column);
    progress->finish();
    QMessageBox::warning(messageParent, QStringLiteral("Tarvello"),
                         WindowTexts::tr("The clipboard cannot be pasted.\n%1").arg(reason));
    return false;
}

// A pasted component keeps its name unless another component has it; it then gets the next
// default name that is free, as a new component would.
bool NetworkClipboard::makeNamesUnique(const ItemSet &items, const LoadProgress &progress)
{
    // Each name given is added to the set of taken names, so pasted components that clash among
    // themselves also get distinct names. For example, two pasted nodes named n1, where n1 already
    // exists, both get new default names.
    QSet<QString> taken = context->componentNames();
    qint64 done = 0;
    for (DesignerItem *item : items) {
        if (++done % 1024 == 0 && !progress(done, items.size()))
            return false;
        DesignerComponent *component = DesignerComponent::fromItem(item);
        if (!component)
            continue;
        QString name = component->name();
        // An empty name counts as taken; a grid node gets a grid-node name and any other component
        // gets a link name.
        if (name.isEmpty() || taken.contains(name))
            name = component->type() == GridNode::Type ? context->newGridNodeName(taken) : context->newLinkName(taken);
        if (name != component->name())
            component->setName(name);
        taken.insert(name);
    }
    return true;
}

bool NetworkClipboard::pointerOverView(QPointF *scenePos) const
{
    QWidget *viewport = view->viewport();
    const QPoint local = viewport->mapFromGlobal(QCursor::pos());
    // A menu over the drawing takes the pointer away from it: Edit > Paste pastes offset.
    if (!viewport->underMouse() || !viewport->rect().contains(local))
        return false;
    *scenePos = view->mapToScene(local);
    return true;
}
