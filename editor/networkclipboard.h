#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointF>

#include "model/itemset.h"

class EditingContext;
class OpeningProgress;
class QGraphicsView;
class QWidget;

// Copy, cut, paste and duplicate of parts of a network. A part travels as a network document
// of its own: the selected grid nodes and links with their values, and every connection
// between two of them with its points; a connection to a component left behind stays behind.
// On the system clipboard it goes under its own MIME type and as plain text, so that another
// window takes it too. Pasted components whose names are taken get new default names; each
// paste, cut and duplicate is one command of the undo history.
class NetworkClipboard : public QObject
{
    Q_OBJECT

public:
    static const char MimeType[];
    // How far a paste or duplicate lands from the originals, in scene units.
    static constexpr qreal PasteOffset = 20;

    // Messages go to messageParent; the view tells whether the pointer is over the drawing,
    // where a paste then lands.
    NetworkClipboard(EditingContext *context, QGraphicsView *view, QWidget *messageParent,
                     QObject *parent = nullptr);

    // Whether the system clipboard holds a part of a network.
    bool canPaste() const;

public Q_SLOTS:
    void copy();
    void cut();
    // Inserts the clipboard's part under the pointer when it is over the drawing, otherwise
    // offset from where the part was copied.
    void paste();
    // A copy of the selected part next to it, without the clipboard.
    void duplicate();

Q_SIGNALS:
    void pasteAvailable(bool available);
    // A short note on what happened, for the status bar.
    void message(const QString &text);

private:
    // Puts the selected part on the clipboard; false when no component is selected.
    bool copySelection();
    // The document of the selected part; empty when no component is selected.
    QByteArray selectedDocument() const;
    // Makes the items of a part outside the scene; false after telling the user why not, or
    // when the user cancelled the progress.
    bool readPart(const QByteArray &part, ItemSet *items, OpeningProgress *progress);
    // False when progress cancels.
    bool makeNamesUnique(const ItemSet &items, const LoadProgress &progress);
    bool pointerOverView(QPointF *scenePos) const;
    void insert(const QByteArray &part, const QString &commandText, bool atPointer, qreal offset);

    EditingContext *context;
    QGraphicsView *view;
    QWidget *messageParent;
    // Pastes since the clipboard last changed: each lands one offset further.
    int pastes = 0;
};
