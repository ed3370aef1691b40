#pragma once

#include <QString>

class EditingContext;
class QFile;
class QWidget;

// The commands on the network document as a whole: new, open, save, save as, and the question
// asked before unsaved changes would be lost. Keeps the document's file path, network name
// and modified state, and the settings that remember the last document, up to date. Its
// dialogs and messages are shown over the given parent widget.
class DocumentController
{
public:
    DocumentController(EditingContext *context, QWidget *parent) : context(context), parent(parent) {}

    void fileNew();
    // With an empty name, asks for a file and reports every failure; with a name, opens that
    // file and reports nothing when it cannot be read. A long opening shows its progress and
    // can be cancelled: while the file is read, the current network stays; later, an empty
    // network takes its place.
    void fileOpen(const QString &docName);
    bool fileSave(bool force);
    bool fileSaveAs();
    // False after a failure that has been reported; the previous file is then still intact.
    bool writeDocument();
    // True when the caller must abandon its operation.
    bool promptToSave();

private:
    // An empty network named New Network, never saved, with nothing to undo.
    void startNewNetwork();
    bool writeDocumentTo(const QString &path);
    bool openForReading(QFile *file, bool interactive);
    bool readDocument(const QString &path, bool interactive);

    EditingContext *context;
    QWidget *parent;
};
