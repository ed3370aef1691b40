#include "support/testsettings.h"

#include <QSettings>

#include "settings/settingsstore.h"

// clear alone changes memory; sync writes the emptied store out.
void resetTestSettings()
{
    globalSettings()->clear();
    globalSettings()->sync();
}
