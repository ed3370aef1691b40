#pragma once

#include <QDialog>

#include "settings/removetemplateui.h"

// Lets the user pick one template to remove. The form is filled and acted upon by
// removeChosenTemplate().
class RemoveTemplate : public QDialog
{
    Q_OBJECT

public:
    explicit RemoveTemplate(QWidget *parent);

    RemoveTemplateUi &ui() { return form; }

    // Runs the dialog modally over parent and removes the template chosen; true when one was
    // removed (the caller then has the Templates menu rebuilt).
    static bool removeChosenTemplate(QWidget *parent);

private:
    RemoveTemplateUi form;
};
