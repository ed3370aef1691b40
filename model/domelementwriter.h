#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>

#include "model/elementwriter.h"

// Makes the elements written into a DOM tree, under a parent element of the document.
class DomElementWriter : public ElementWriter
{
public:
    DomElementWriter(QDomDocument &document, const QDomElement &parent) : document(document), parent(parent) {}

    void startElement(const QString &tag) override;
    void attribute(const QString &name, const QString &value) override;
    void endElement() override;

    // The first element written under the parent; null while there is none.
    QDomElement firstElement() const { return first; }

private:
    QDomDocument &document;
    QDomElement parent;
    QDomElement first;
    // The elements started and not yet ended, outermost first.
    QList<QDomElement> open;
};
