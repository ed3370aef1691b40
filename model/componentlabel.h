#pragma once

#include <memory>
#include <vector>

#include <QGraphicsItem>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QGraphicsTextItem;
class QTextLayout;
class QTextOption;

// The name label of a component: plain text measured and drawn exactly as a QGraphicsTextItem
// shows it (a margin of 4 around the text, one paragraph per line), without the text document
// and editing machinery each such item carries, which cost more time and memory than all the
// rest of a component. Text with right-to-left parts, whose paragraphs a document aligns by
// rules of its own, is shown by a QGraphicsTextItem child instead. A text that is not empty
// lies on a light plate that fills the label's rectangle but for a unit all round.
// Below the name the label may show a note (a component's values, View > Show Parameters) in
// smaller type on the same plate, each line centred under the name. The note never changes
// where the name lies in the label: only nameSize() places the label under the picture, and a
// note wider than the name reaches out on both sides (to negative x).
class ComponentLabel : public QGraphicsItem
{
public:
    explicit ComponentLabel(QGraphicsItem *parent);
    ~ComponentLabel() override;

    // The text as a plain-text document gives it back: the line and paragraph separators it
    // knows (\r\n, \r, U+2028, U+2029) read as \n, no-break spaces as plain spaces.
    QString text() const { return plain; }
    void setText(const QString &text);

    const QStringList &note() const { return noteLines; }
    void setNote(const QStringList &lines);
    // The label's rectangle were these lines its note.
    QRectF boundsWithNote(const QStringList &lines) const { return noteBounds(lines, nullptr); }
    // The rectangle of the name alone, margins included, from (0, 0): what places the label.
    QSizeF nameSize() const;

    // The name and the note below it.
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // Lays the paragraphs out when the label is first measured or drawn.
    void layOut() const;
    void layOutName(const QTextOption &option) const;
    QRectF noteBounds(const QStringList &lines, std::vector<qreal> *widths) const;

    QString plain;
    QStringList paragraphTexts;
    QStringList noteLines;
    // Filled by layOut: one laid-out paragraph per line of the text, the size of the name; the
    // width of each line of the note and the rectangle of everything. A new note leaves the
    // name as it was laid out.
    mutable std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    mutable QSizeF size;
    mutable std::vector<qreal> noteWidths;
    mutable QRectF bounds;
    mutable bool nameLaidOut = false;
    mutable bool noteLaidOut = false;
    // Only for right-to-left text; a child item, deleted with the label.
    QGraphicsTextItem *textItem = nullptr;
};
