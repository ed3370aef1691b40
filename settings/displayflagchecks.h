#pragma once

#include <QString>

class QCheckBox;
class QGridLayout;
class QWidget;

// The seven check boxes of the display flags, as the preferences and the template dialogs
// both show them: one per grid row, named, worded and ordered alike. The forms derive from it.
struct DisplayFlagChecks
{
    QCheckBox *showSimProgressOutputCheck = nullptr;
    QCheckBox *showSimProgressNetworkCheck = nullptr;
    QCheckBox *changeNodeColorsCheck = nullptr;
    QCheckBox *showCustomScriptCheck = nullptr;
    QCheckBox *showSimErrorsCheck = nullptr;
    QCheckBox *showSimOutputCheck = nullptr;
    QCheckBox *debugModeCheck = nullptr;

    // Creates the boxes as children of box, in the rows of grid from firstRow on.
    void createFlagChecks(QWidget *box, QGridLayout *grid, int firstRow);
    // Texts and tool tips, translated in the form's context.
    void setFlagCheckTexts(const char *context);
};

// One display flag: its box, and where the global preference and a template keep it.
struct DisplayFlag
{
    QCheckBox *DisplayFlagChecks::*check;
    const char *objectName;
    const char *text;
    const char *toolTip;
    bool (*global)();
    void (*setGlobal)(bool);
    bool (*ofTemplate)(const QString &entry);
    void (*setOfTemplate)(const QString &entry, bool value);
};

// The display flags in the order of the boxes.
extern const DisplayFlag displayFlags[7];
