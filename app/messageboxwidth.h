#pragma once

#include <QObject>

class QMessageBox;

// Keeps message box titles whole. A message box is as wide as its text, and a window manager
// cuts a longer title short ("Grid ... rties" for a "Grid Node Properties" box that says
// "Invalid CPU Power."). Installed on the application, it widens every message box, including
// those the static QMessageBox functions make, to hold its title beside the title bar's
// buttons before the box is first shown.
class MessageBoxWidth : public QObject
{
    Q_OBJECT

public:
    explicit MessageBoxWidth(QObject *parent = nullptr);

    // The width a box needs for its title.
    static int titleWidth(const QMessageBox *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
