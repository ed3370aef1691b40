/*
 * Carries out the Help menu for one main window: the user guide in a window reused across calls,
 * and modal Shortcuts and About dialogs.
 */
#include "app/helpcommands.h"

#include <QDir>
#include <QMainWindow>
#include <QMessageBox>

#include "app/aboutdialog.h"
#include "simulation/installlayout.h"
#include "app/shortcutsdialog.h"
#include "app/userguidewindow.h"
#include "model/windowtexts.h"

HelpCommands::HelpCommands(QMainWindow *window)
    : QObject(window)
    , window(window)
{
}

void HelpCommands::userGuide()
{
    // The QPointer becomes null once the guide window is destroyed, so a new one is made then.
    if (!guide)
        guide = new UserGuideWindow(window);
    const QString page = InstallLayout::ofApplication().userGuide();
    if (!guide->open(page)) {
        QMessageBox::warning(window, QStringLiteral("Tarvello"),
                             WindowTexts::tr("The user guide cannot be shown: %1 is missing or cannot be read.")
                                 .arg(QDir::toNativeSeparators(page)));
        return;
    }
    guide->show();
    guide->raise();
    guide->activateWindow();
}

void HelpCommands::keyboardShortcuts()
{
    ShortcutsDialog dialog(window);
    dialog.exec();
}

void HelpCommands::about()
{
    // About is built with the default interpreter path and time-out.
    AboutDialog dialog(window);
    dialog.exec();
}
