#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/networkcheck.h"

class DocumentController;
class EditingContext;
class QGraphicsItem;
class QGraphicsView;
class QTextCharFormat;
class QTextEdit;
class QWidget;

// The window's network check and SimGrid export. A check lists its findings in the output
// panel, one line each, and marks the components they name on the drawing with a red outline
// until the next edit, undo, save or Clear; double-clicking a finding's line selects its
// components and centres the view on them. Its owner destroys it before the document.
class NetworkTools : public QObject
{
    Q_OBJECT

public:
    NetworkTools(EditingContext *document, QTextEdit *output, QGraphicsView *view, QWidget *dialogParent);
    ~NetworkTools() override;

    // Network > Check Network: checks the network and lists what it found, or that it found
    // nothing. Unreachable host pairs are warnings.
    void checkNetwork();
    // Before a run: checks the network with the hosts the deployment runs actors on; lists and
    // marks the findings, if any. A deployment file that is not well-formed XML is a warning:
    // the template gets it as it is, its hosts unchecked. Host pairs without a route that no
    // actor needs are left to the platform generator, which names them. Empty when the run may
    // start, else why it does not: the network has errors, or only the deployment has.
    QString checkBeforeRun(const QString &deployFile);
    // File > Export SimGrid Platform...: asks for a file and writes the platform there, unless
    // the network has errors, which are then listed as by a check.
    void exportSimgridPlatform();
    // Writes the platform to path; false after a failure that has been shown.
    bool exportSimgridPlatform(const QString &path);
    // File > Import SimGrid Platform...: asks for a platform unless given one, has SimGrid read
    // it and makes it the current network, untitled and modified, through the documents (after
    // their question about unsaved changes); lists in the output panel what the import did and
    // what the drawing does not carry. A platform SimGrid refuses changes nothing.
    void importSimgridPlatform(const QString &platform = QString());
    void setDocuments(DocumentController *controller) { documents = controller; }

    // Takes the marks off the drawing.
    void clearMarks();
    const QList<QGraphicsItem *> &marks() const { return markItems; }

    // What double-clicking the output panel at that paragraph does: selects and centres the
    // components of the finding listed there. False when the paragraph lists none.
    bool showFindingAt(int blockNumber);

Q_SIGNALS:
    // The panel should be shown: a check listed something.
    void outputWanted();
    void statusMessage(const QString &text, int timeout);
    // A platform was imported as the current network: the view should show all of it.
    void networkImported();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void list(const QList<NetworkCheck::Finding> &findings, const QString &heading);
    void appendLine(const QString &text, const QTextCharFormat &format, int state);
    void mark(const QList<int> &ids);

    EditingContext *document;
    DocumentController *documents = nullptr;
    QPointer<QTextEdit> output;
    QGraphicsView *view;
    QWidget *dialogParent;
    // The red outlines, owned by the scene while shown; taken out before the network goes.
    QList<QGraphicsItem *> markItems;
    // The items of each finding listed, by the number its paragraph carries as user state.
    QHash<int, QList<int>> findingItems;
    int nextFinding = 0;
};
