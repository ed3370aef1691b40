#pragma once

#include <QString>

// The folder a file dialog starts in: where the user works, never the folder of the
// executable. Each candidate is taken only when it still exists; the home folder is the last.
// Every dialog that saves a result goes through ExportFile, which this class gives the rule
// for results as soon as the application object exists.
class StartFolder
{
public:
    // For network documents: the folder of the current document (a null path when it has
    // never been saved), else the folder the last document was opened from or saved to.
    static QString forDocuments(const QString &currentDocument);
    // For scripts and deployment files: the folder remembered for them (relative to the
    // current directory; empty when none is), else the folder of the last document.
    static QString forFiles(const QString &rememberedDir);
    // For the results of runs (graphs, the timeline, the output, statistics): the folder
    // results were last saved to, else the folder of the current document (the one last
    // opened or saved), else the folder the last document was opened from.
    static QString forResults();
    // Remembers the folder a result was saved to, in the settings, as an absolute path.
    static void rememberResults(const QString &folder);

private:
    static QString lastDocumentFolder();
};
