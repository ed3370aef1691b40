#pragma once

#include <QScopedPointer>
#include <QString>
#include <QTemporaryDir>

#include "support/strayboxguard.h"
#include "support/tempdiroverride.h"

// What each test that writes platforms starts from and ends with: fresh test settings, a
// temporary folder of its own (where platform files go), a folder for documents, and a guard
// that closes message boxes nobody answered.
class PlatformTestFolders
{
public:
    // For init(); false when a folder could not be made.
    bool start();
    // For cleanup(): the folders go; the text of a message box nobody answered, empty when
    // there was none.
    QString finish();

    QString document(const QString &name) const { return docs->filePath(name); }

private:
    QScopedPointer<TempDirOverride> temp;
    QScopedPointer<QTemporaryDir> docs;
    QScopedPointer<StrayBoxGuard> strays;
};
