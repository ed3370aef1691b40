#include "app/messageboxwidth.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// Window managers draw titles in a bold font, often larger than the dialog's, and put up to
// three buttons and an icon beside them.
constexpr int titleBarRoom = 150;
const char widenedProperty[] = "tarvelloTitleWidth";

} // namespace

MessageBoxWidth::MessageBoxWidth(QObject *parent)
    : QObject(parent)
{
}

int MessageBoxWidth::titleWidth(const QMessageBox *box)
{
    QFont font = box->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    return QFontMetrics(font).horizontalAdvance(box->windowTitle()) + titleBarRoom;
}

bool MessageBoxWidth::eventFilter(QObject *watched, QEvent *event)
{
    // The box sizes itself when it is shown, from its layout's minimum width: a spacer put in
    // before then widens it.
    if (event->type() == QEvent::Show) {
        auto *box = qobject_cast<QMessageBox *>(watched);
        auto *grid = box ? qobject_cast<QGridLayout *>(box->layout()) : nullptr;
        if (grid && !box->property(widenedProperty).isValid()) {
            const int width = titleWidth(box);
            box->setProperty(widenedProperty, width);
            grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                          grid->columnCount());
        }
    }
    return QObject::eventFilter(watched, event);
}
