#pragma once

#include <QString>

class Netsmith;
class QFile;

// The commands on the network document as a whole: new, open, save, save as, and the question
// asked before unsaved changes would be lost. Keeps the main window's file path, network name
// and dirty flag, and the settings that remember the last document, up to date.
class DocumentController
{
public:
    explicit DocumentController(Netsmith *window) : window(window) {}

    void fileNew();
    // With an empty name, asks for a file and reports every failure; with a name, opens that
    // file and reports nothing when it cannot be read.
    void fileOpen(const QString &docName);
    bool fileSave(bool force);
    bool fileSaveAs();
    // False after a failure that has been reported; the previous file is then still intact.
    bool writeDocument();
    // True when the caller must abandon its operation.
    bool promptToSave();

private:
    bool openForReading(QFile *file, bool interactive);
    bool readDocument(const QString &path, bool interactive);

    Netsmith *window;
};
