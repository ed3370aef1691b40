/*
 * Describes the seven display flags in one table: each entry ties a DisplayFlagChecks check-box
 * member to its object name, translatable text and tool tip, and to the getter and setter of the
 * flag in the settings and in the template store. createFlagChecks makes one box per entry and
 * stores it in its member; setFlagCheckTexts then labels them, so it must come after, since it
 * dereferences those members.
 */
#include "settings/displayflagchecks.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>

#include "settings/settingsstore.h"
#include "settings/templatestore.h"

// The texts are translated in the context of the form that shows them.
const DisplayFlag displayFlags[7] = {
    {&DisplayFlagChecks::showSimProgressOutputCheck, "showSimProgressOutputCheck",
     QT_TRANSLATE_NOOP("DisplayFlags", "Show simulation progress in output window"),
     QT_TRANSLATE_NOOP("DisplayFlags", "Show the progress of the simulation in the output window"),
     showSimulationProgressOutputWindow, setShowSimulationProgressOutputWindow,
     templateShowSimulationProgressOutputWindow, setTemplateShowSimulationProgressOutputWindow},
    {&DisplayFlagChecks::showSimProgressNetworkCheck, "showSimProgressNetworkCheck",
     QT_TRANSLATE_NOOP("DisplayFlags", "Show simulation progress in network"),
     QT_TRANSLATE_NOOP("DisplayFlags", "Show the progress of the simulation in the network components"),
     showSimulationProgressNetwork, setShowSimulationProgressNetwork, templateShowSimulationProgressNetwork,
     setTemplateShowSimulationProgressNetwork},
    {&DisplayFlagChecks::changeNodeColorsCheck, "changeNodeColorsCheck",
     QT_TRANSLATE_NOOP("DisplayFlags", "Change nodes color to show activity"),
     QT_TRANSLATE_NOOP("DisplayFlags", "Red color intensity shows how many tasks are being executed in the host"),
     changeNodesColor, setChangeNodesColor, templateChangeNodesColor, setTemplateChangeNodesColor},
    {&DisplayFlagChecks::showCustomScriptCheck, "showCustomScriptCheck",
     QT_TRANSLATE_NOOP("DisplayFlags", "Show custom script simulation progress"),
     QT_TRANSLATE_NOOP("DisplayFlags", "Show the messages and the color set by the script in the components"),
     customSimulationProgress, setCustomSimulationProgress, templateCustomSimulationProgress,
     setTemplateCustomSimulationProgress},
    {&DisplayFlagChecks::showSimErrorsCheck, "showSimErrorsCheck",
     QT_TRANSLATE_NOOP("DisplayFlags", "Show script errors"),
     QT_TRANSLATE_NOOP("DisplayFlags", "Show errors printed by Python interpreter"), showSimulationErrors,
     setShowSimulationErrors, templateShowSimulationErrors, setTemplateShowSimulationErrors},
    {&DisplayFlagChecks::showSimOutputCheck, "showSimOutputCheck",
     QT_TRANSLATE_NOOP("DisplayFlags", "Show script output"),
     QT_TRANSLATE_NOOP("DisplayFlags", "Show output printed by the script"), showSimulationOutput,
     setShowSimulationOutput, templateShowSimulationOutput, setTemplateShowSimulationOutput},
    {&DisplayFlagChecks::debugModeCheck, "debugModeCheck", QT_TRANSLATE_NOOP("DisplayFlags", "Debug Mode"),
     QT_TRANSLATE_NOOP("DisplayFlags", "Show all function entries and exit"), debugMode, setDebugMode,
     templateDebugMode, setTemplateDebugMode},
};

void DisplayFlagChecks::createFlagChecks(QWidget *box, QGridLayout *grid, int firstRow)
{
    // One box per table entry, in table order, in column 0 from firstRow down: a firstRow of 2
    // fills rows 2 to 8.
    int row = firstRow;
    for (const DisplayFlag &flag : displayFlags) {
        auto *check = new QCheckBox(box);
        check->setObjectName(QLatin1String(flag.objectName));
        grid->addWidget(check, row++, 0);
        // Stored through the entry's pointer to member, so the table alone decides which member
        // gets which box.
        this->*flag.check = check;
    }
}

void DisplayFlagChecks::setFlagCheckTexts(const char *context)
{
    // The table only marks the strings; they are looked up here in the caller's context, and a
    // context with no translation for them shows the English text.
    for (const DisplayFlag &flag : displayFlags) {
        (this->*flag.check)->setText(QCoreApplication::translate(context, flag.text));
        (this->*flag.check)->setToolTip(QCoreApplication::translate(context, flag.toolTip));
    }
}
