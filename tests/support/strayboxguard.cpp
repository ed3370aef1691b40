/*
 * Each second, a message box that is still the active modal widget since the last tick has its
 * text kept and is closed.
 */
#include "support/strayboxguard.h"

#include <QApplication>
#include <QMessageBox>

StrayBoxGuard::StrayBoxGuard()
{
    timer.setInterval(1000);
    QObject::connect(&timer, &QTimer::timeout, qApp, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box == lastSeen) {
            strayText = box->text();
            box->done(0);
        }
        lastSeen = box;
    });
    timer.start();
}
