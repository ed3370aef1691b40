#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>

class QMessageBox;

// Closes a message box that nobody answers (one still up a second later), so that a test that
// meets an unexpected box fails at once instead of hanging until its time-out.
class StrayBoxGuard
{
public:
    StrayBoxGuard();

    // The text of the last box nobody answered; empty when there was none.
    QString stray() const { return strayText; }

private:
    QTimer timer;
    QPointer<QMessageBox> lastSeen;
    QString strayText;
};
