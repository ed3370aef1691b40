#pragma once

// Empties the settings store so that a test starts from the defaults. The test's settings
// file lives in a folder of its own (XDG_CONFIG_HOME is set per test), never the user's.
void resetTestSettings();
