#pragma once

#include <QDialog>

class QMainWindow;
class QTableWidget;

// Help > Keyboard Shortcuts: every command of the window with its shortcut, read from the
// window's actions when the dialog opens, so the list cannot fall behind them. The commands
// of the menu bar come first, menu by menu in their order; then those reached only from the
// tool bar or by a key the window carries. Hidden commands are left out.
class ShortcutsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ShortcutsDialog(QMainWindow *window);

    QTableWidget *table() const { return commands; }

private:
    QTableWidget *commands;
};
