#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include "model/elementwriter.h"

// Writes elements straight as the text of a document, appended to a byte array, exactly as
// DomWriter writes the same elements from a DOM tree: indented by 4 spaces a level, attributes
// in DomWriter's order, "<tag .../>" for an element without children. The start tag of an
// element is held back until its first child or its end shows which form it takes.
class TextElementWriter : public ElementWriter
{
public:
    explicit TextElementWriter(QByteArray *out) : out(out) {}

    void startElement(const QString &tag) override;
    void attribute(const QString &name, const QString &value) override;
    void endElement() override;

private:
    // Writes the start tag held back, ending it with ">" or "/>".
    void writeStartTag(bool empty);

    QByteArray *out;
    // The elements started and not yet ended, outermost first.
    QList<QString> open;
    // The start tag of the innermost element, while it is held back.
    bool startPending = false;
    QList<QPair<QString, QString>> attributes;
};
