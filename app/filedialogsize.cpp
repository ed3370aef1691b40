#include "app/filedialogsize.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

#include "settings/settingsstore.h"

namespace {

const char watchedProperty[] = "tarvelloColumnsWatched";

// Widens the detail view's size, type and date columns to what they show, never narrower
// than the user left them, and gives the names the rest of the view (more when they need it).
void widenColumns(QFileDialog *dialog)
{
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view || !view->isVisible())
        return;
    QHeaderView *header = view->header();
    int others = 0;
    for (int column = 1; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const int left = header->sectionSize(column);
        view->resizeColumnToContents(column);
        const int width = std::max(left, header->sectionSize(column));
        header->resizeSection(column, width);
        others += width;
    }
    view->resizeColumnToContents(0);
    header->resizeSection(0, std::max(header->sectionSize(0), view->viewport()->width() - others));
}

// Centres the dialog on the window it belongs to (else on its screen), keeping its title
// bar on the screen.
void centreOnOwner(QFileDialog *dialog)
{
    const QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const QScreen *screen = dialog->screen();
    const QRect area = owner && owner->isVisible() ? owner->frameGeometry()
                       : screen                    ? screen->availableGeometry()
                                                   : QRect();
    if (!area.isValid())
        return;
    QRect placed(QPoint(), dialog->size());
    placed.moveCenter(area.center());
    if (screen) {
        const QRect available = screen->availableGeometry();
        placed.moveTopLeft(QPoint(std::max(placed.left(), available.left()), std::max(placed.top(), available.top())));
    }
    dialog->move(placed.topLeft());
}

} // namespace

FileDialogSize::FileDialogSize(QObject *parent)
    : QObject(parent)
{
}

QSize FileDialogSize::openingSize(const QFileDialog *dialog)
{
    QSize size = fileDialogSize();
    if (!size.isValid())
        size = defaultSize;
    if (const QScreen *screen = dialog->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    return size.expandedTo(dialog->minimumSizeHint());
}

bool FileDialogSize::eventFilter(QObject *watched, QEvent *event)
{
    auto *dialog = qobject_cast<QFileDialog *>(watched);
    if (!dialog || !dialog->isWindow())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        dialog->resize(openingSize(dialog));
        centreOnOwner(dialog);
        // The folder's entries come after the dialog is shown.
        if (!dialog->property(watchedProperty).isValid()) {
            dialog->setProperty(watchedProperty, true);
            if (auto *model = dialog->findChild<QFileSystemModel *>())
                connect(model, &QFileSystemModel::directoryLoaded, dialog, [dialog] { widenColumns(dialog); });
        }
        QTimer::singleShot(0, dialog, [dialog] { widenColumns(dialog); });
    } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
        setFileDialogSize(dialog->size());
    }
    return QObject::eventFilter(watched, event);
}
