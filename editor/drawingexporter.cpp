/*
 * Fixes the scene rectangle to draw once, at construction: the bounds of the whole network or of
 * the selected part, widened by a margin on each side. Each write renders that rectangle into PNG
 * or SVG bytes through ExportFile and then saves them. While the scene renders, a PictureScope
 * hides the selection markers and, for a selection export, the unselected top-level network items,
 * then shows them again when it ends. Gestures in progress are interrupted before anything is
 * hidden.
 */
#include "editor/drawingexporter.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPainter>

#include <cmath>
#include <vector>

#include "editor/editingcontext.h"
#include "editor/scenegeometry.h"
#include "graphs/exportfile.h"
#include "model/designeritem.h"
#include "model/windowtexts.h"

namespace {

// Room around the drawn items, in scene units.
const qreal margin = 10;

// Hides what a picture of the drawing leaves out while it lives: selection markers always,
// and every network item outside the selected part when only that part is drawn.
class PictureScope
{
public:
    // Items already invisible are skipped, so the destructor shows only what was hidden here.
    // Child items are never hidden as unselected: they go with their hidden parent.
    PictureScope(EditingContext *context, bool selectionOnly)
    {
        const QList<QGraphicsItem *> all = context->scene()->items(Qt::SortOrder(-1));
        const ItemSet part = selectionOnly ? context->selectedPart() : ItemSet();
        for (QGraphicsItem *item : all) {
            if (!item->isVisible())
                continue;
            const bool marker = item->data(DesignerItem::MarkerDataKey).toBool();
            // The part maps ids to items, so an item is unselected when its id maps to nothing or
            // to another item.
            const bool unselected = selectionOnly && !item->parentItem() && DesignerItem::isNetworkItem(item)
                && part.value(static_cast<DesignerItem *>(item)->id()) != item;
            if (marker || unselected) {
                item->setVisible(false);
                hidden.push_back(item);
            }
        }
    }

    // Restores every hidden item, even when the render in between failed.
    ~PictureScope()
    {
        for (QGraphicsItem *item : hidden)
            item->setVisible(true);
    }

    // Not copyable, so each hidden item is shown again exactly once.
    PictureScope(const PictureScope &) = delete;
    PictureScope &operator=(const PictureScope &) = delete;

private:
    std::vector<QGraphicsItem *> hidden;
};

} // namespace

DrawingExporter::DrawingExporter(EditingContext *context, bool selectionOnly)
    : context(context)
    , selectionOnly(selectionOnly)
{
    // With empty bounds the source stays empty and hasContent() reports false.
    const QRectF bounds = selectionOnly ? SceneGeometry::boundsOf(context->selectedPart())
                                        : SceneGeometry::networkBounds(context->scene());
    if (!bounds.isEmpty())
        source = bounds.adjusted(-margin, -margin, margin, margin);
}

// An empty source gives an empty size, which writePng refuses. Example: a 200 x 100 source at
// width 500 gives 500 x 250; at scale 1.5 it gives ceil(300) x ceil(150).
QSize DrawingExporter::pngSize(double scale, int width) const
{
    if (source.isEmpty())
        return QSize();
    if (width > 0)
        return QSize(width, std::max(1, int(std::lround(source.height() * width / source.width()))));
    return QSize(int(std::ceil(source.width() * scale)), int(std::ceil(source.height() * scale)));
}

bool DrawingExporter::writePng(const QString &path, const QSize &size, QString *error) const
{
    // Checked before any pixels are allocated.
    if (size.isEmpty() || size.width() > MaxPngSide || size.height() > MaxPngSide) {
        *error = WindowTexts::tr("A picture of %1 x %2 pixels is too large: a side can have at most %3 pixels. "
                                 "Choose a smaller size.")
                     .arg(size.width())
                     .arg(size.height())
                     .arg(MaxPngSide);
        return false;
    }
    // Items shown or hidden for the picture make the scene update; the scope ends before it
    // repaints, so the view never shows the hidden state.
    QByteArray bytes;
    {
        context->interruptGestures();
        PictureScope scope(context, selectionOnly);
        bytes = ExportFile::png(size, [this, size](QPainter &painter) {
            // Smooth lines, text and pictures, as the view draws them.
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                   | QPainter::SmoothPixmapTransform);
            context->scene()->render(&painter, QRectF(QPointF(0, 0), size), source, Qt::IgnoreAspectRatio);
        });
    }
    // An empty result from ExportFile::png is reported as a lack of memory.
    if (bytes.isEmpty()) {
        *error = WindowTexts::tr("There is not enough memory for a picture of %1 x %2 pixels.")
                     .arg(size.width())
                     .arg(size.height());
        return false;
    }
    return ExportFile::save(path, bytes, error);
}

bool DrawingExporter::writeSvg(const QString &path, QString *error) const
{
    // One SVG unit per scene unit, rounded up: a source 123.4 wide gives 124.
    const QSize size(int(std::ceil(source.width())), int(std::ceil(source.height())));
    QByteArray bytes;
    {
        context->interruptGestures();
        PictureScope scope(context, selectionOnly);
        bytes = ExportFile::svg(size, context->networkName(), [this, size](QPainter &painter) {
            context->scene()->render(&painter, QRectF(QPointF(0, 0), size), source, Qt::IgnoreAspectRatio);
        });
    }
    return ExportFile::save(path, bytes, error);
}
