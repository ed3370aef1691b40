#pragma once

#include <QString>

// Where a network item writes its element of a document: elements one inside the other, each
// with its attributes, in the order of the calls. The same calls make a DOM tree
// (DomElementWriter) or the document's text (TextElementWriter), so that an item describes
// its element once.
class ElementWriter
{
public:
    virtual ~ElementWriter() = default;

    virtual void startElement(const QString &tag) = 0;
    // An attribute of the element started last and not yet ended.
    virtual void attribute(const QString &name, const QString &value) = 0;
    virtual void endElement() = 0;

    // <tag value="..."/>
    void valueElement(const QString &tag, const QString &value)
    {
        startElement(tag);
        attribute(QStringLiteral("value"), value);
        endElement();
    }
};
