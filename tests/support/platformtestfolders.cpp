/*
 * Resets the test settings and sets up a temporary documents folder, a temporary-directory
 * override and a stray-box guard, then tears them down in reverse order.
 */
#include "support/platformtestfolders.h"

#include "support/testsettings.h"

bool PlatformTestFolders::start()
{
    resetTestSettings();
    docs.reset(new QTemporaryDir);
    temp.reset(new TempDirOverride);
    strays.reset(new StrayBoxGuard);
    return docs->isValid() && temp->isValid();
}

QString PlatformTestFolders::finish()
{
    // The stray report is read before the guard is destroyed.
    const QString stray = strays->stray();
    strays.reset();
    temp.reset();
    docs.reset();
    return stray;
}
