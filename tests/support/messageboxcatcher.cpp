/*
 * Posts a zero-delay callback that reads the active modal message box and presses its OK button.
 */
#include "support/messageboxcatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

void MessageBoxCatcher::arm()
{
    // The callback runs in the next event loop turn, which is inside the box's own exec, so arm
    // must come before the call that shows the box.
    QTimer::singleShot(0, qApp, [this] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->button(QMessageBox::Ok)->click();
        }
    });
}
