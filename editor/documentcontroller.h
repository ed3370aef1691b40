#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "editor/recoverycopy.h"

class EditingContext;
class OpeningProgress;
class QFile;
class QWidget;
struct NetworkContent;

// The commands on the network document as a whole: new, open, save, save as, and the question
// asked before unsaved changes would be lost. Keeps the document's file path, network name
// and modified state, and the settings that remember the last and the recent documents, up
// to date. Its dialogs and messages are shown over the given parent widget.
class DocumentController
{
public:
    DocumentController(EditingContext *context, QWidget *parent)
        : context(context), parent(parent), recoveryCopy(context) {}

    // The recovery copy of the document's unsaved changes.
    RecoveryCopy &recovery() { return recoveryCopy; }

    void fileNew();
    // With an empty name, asks for a file and reports every failure; with a name, opens that
    // file and reports nothing when it cannot be read. A long opening shows its progress and
    // can be cancelled: while the file is read, the current network stays; later, an empty
    // network takes its place.
    void fileOpen(const QString &docName);
    // Opens the named file and reports every failure: a file named on the command line.
    bool openFile(const QString &path);
    // A document chosen from the recent ones; one that no longer exists is taken off the list
    // with a message.
    void openRecent(const QString &path);
    bool fileSave(bool force);
    bool fileSaveAs();
    // False after a failure that has been reported; the previous file is then still intact.
    bool writeDocument();
    // True when the caller must abandon its operation.
    bool promptToSave();

    // Offers, one after the other, the recovery copies that crashed or killed processes left:
    // Recover loads one as the current network (modified, with its file and name), Discard
    // deletes it, Later keeps it and the rest for the next start.
    void offerRecovery();
    bool recover(const RecoveryCopy::Orphan &orphan);

    // The context holds a network made elsewhere, an imported platform, loaded by the caller
    // after its question about unsaved changes (promptToSave): it becomes an untitled document
    // with unsaved changes and nothing to undo.
    void adoptMadeNetwork();
    // Called with a SimGrid platform's path when the user chooses to import a platform that
    // File > Open was given; without it, such a file is only refused.
    void setPlatformImport(std::function<void(const QString &)> import) { importPlatform = std::move(import); }

    // The network of the context as a document named name.
    static QByteArray networkXml(EditingContext *context, const QString &name);

private:
    // An empty network named New Network, never saved, with nothing to undo.
    void startNewNetwork();
    bool writeDocumentTo(const QString &path);
    bool openForReading(QFile *file, bool interactive);
    bool readDocument(const QString &path, bool interactive);
    // A SimGrid platform's root, of this version or of earlier ones.
    static bool isPlatformRoot(const QString &rootTag);
    // Why a document whose root is not a network element is not opened.
    static QString notANetworkText(const QString &path, const QString &rootTag);
    // Refuses a document that is not a network; offers to import a SimGrid platform.
    void offerImport(const QString &path, const QString &rootTag);
    bool parse(QFile *file, NetworkContent *content, OpeningProgress *progress, QString *error);
    // Says why a recovery copy cannot be recovered, naming its network and the file kept.
    void reportUnrecoverable(const RecoveryCopy::Orphan &orphan, const QString &reason);
    // Replaces the network with the content read; false when the user cancelled the drawing.
    bool loadNetwork(const NetworkContent &content, OpeningProgress *progress);

    EditingContext *context;
    QWidget *parent;
    RecoveryCopy recoveryCopy;
    std::function<void(const QString &)> importPlatform;
};
