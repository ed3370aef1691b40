#pragma once

#include <QMessageBox>
#include <QString>

// Closes the next modal message box with OK once it shows, keeping its title, text and icon.
// Arm it before the call that shows the box; a box that never shows leaves it empty.
class MessageBoxCatcher
{
public:
    void arm();

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};
