/*
 * Saving whether TMPDIR was set lets the destructor unset it again rather than leave it empty.
 */
#include "support/tempdiroverride.h"

#include <QFile>

TempDirOverride::TempDirOverride()
    : saved(qgetenv("TMPDIR"))
    , wasSet(qEnvironmentVariableIsSet("TMPDIR"))
{
    if (dir.isValid())
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
}

TempDirOverride::~TempDirOverride()
{
    if (wasSet)
        qputenv("TMPDIR", saved);
    else
        qunsetenv("TMPDIR");
}
