#pragma once

#include <QDialog>
#include <QString>

#include "settings/scriptprefsui.h"

class QAbstractButton;
class QButtonGroup;

// Adds a simulation template (empty entry id) or edits the name, script and display flags of
// an existing one. Accepting writes the template store.
class ScriptPrefs : public QDialog
{
    Q_OBJECT

public:
    ScriptPrefs(QWidget *parent, const QString &entry);

    // The entry id edited; after adding a template, the id it was given.
    QString entry() const { return entryId; }
    ScriptPrefsUi &ui() { return form; }

public Q_SLOTS:
    void accept() override;
    void radioButtonClicked(QAbstractButton *btn);
    void pyFileOpen();

private:
    QString entryId;
    QButtonGroup *prefsButtons = nullptr;
    ScriptPrefsUi form;
    // False while the edited entry cannot be found in the store: the dialog then only cancels.
    bool entryFound = true;
};
