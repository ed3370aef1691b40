#pragma once

#include <QDialog>

#include "settings/preferencesui.h"

class QListWidgetItem;
class QMainWindow;

// Edits the global preferences: start-up and output options, the display flags and the values
// given to new grid nodes and links. Writes them all, only when accepted with valid numbers.
class Preferences : public QDialog
{
    Q_OBJECT

public:
    explicit Preferences(QMainWindow *parent);

    PreferencesUi &ui() { return form; }

public Q_SLOTS:
    void accept() override;
    void changePage(QListWidgetItem *item, QListWidgetItem *previous);

private:
    PreferencesUi form;
};
