#pragma once

#include <QDialog>
#include <QString>

#include "settings/rundlgui.h"

// Chooses the template and the deployment file of a simulation run. Once accepted it holds
// the template's entry id, its script and the deployment file (empty for none), as whole
// paths; the field shows the deployment file's whole path too.
class RunDlg : public QDialog
{
    Q_OBJECT

public:
    explicit RunDlg(QWidget *parent);

    RunDlgUi &ui() { return form; }

public Q_SLOTS:
    void run();
    void fileOpen();
    QString tempEntry();
    QString deployFile();
    QString scriptFile();
    void templateChanged(int item);

private:
    void showDeployFile(const QString &file);

    // Empty until the dialog is accepted.
    QString chosenEntry;
    QString chosenDeployFile;
    QString chosenScriptFile;
    RunDlgUi form;
};
