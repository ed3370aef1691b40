#include "model/componentlabel.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QPalette>
#include <QTextLayout>
#include <QTextOption>

#include "model/textplate.h"

namespace {

// The blank a text document leaves around its text.
const qreal margin = 4;
// A line width that never wraps (QTextLayout clamps it to the widest it can handle).
const qreal unbounded = 1e7;

// Characters after which a plain-text document starts a new paragraph (\r\n counts once).
bool endsParagraph(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1;
}

// The note's type: a fifth smaller than the name's, never below 6 points.
QFont noteFont()
{
    QFont font;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(qMax(6.0, font.pointSizeF() * 0.8));
    else
        font.setPixelSize(qMax(8, qRound(font.pixelSize() * 0.8)));
    return font;
}

// A muted ink for the note, so that the name stays what the eye reads first.
const QColor noteColor(72, 80, 90);

bool needsBidiLayout(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDF:
        case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

ComponentLabel::ComponentLabel(QGraphicsItem *parent)
    : QGraphicsItem(parent), paragraphTexts(QString())
{
}

ComponentLabel::~ComponentLabel() = default;

void ComponentLabel::setNote(const QStringList &lines)
{
    if (lines == noteLines)
        return;
    // A new value often leaves the note as wide as it was: then only the text is repainted.
    if (boundsWithNote(lines) != boundingRect())
        prepareGeometryChange();
    else
        update();
    noteLaidOut = false;
    noteLines = lines;
}

void ComponentLabel::setText(const QString &text)
{
    prepareGeometryChange();
    nameLaidOut = false;
    delete textItem;
    textItem = nullptr;

    if (needsBidiLayout(text)) {
        textItem = new QGraphicsTextItem(this);
        textItem->setPlainText(text);
        plain = textItem->toPlainText();
        paragraphTexts.clear();
        return;
    }

    paragraphTexts.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !endsParagraph(text.at(i).unicode()))
            continue;
        paragraphTexts.append(text.mid(start, i - start));
        if (i + 1 < text.size() && text.at(i) == u'\r' && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    plain = paragraphTexts.join(u'\n');
    plain.replace(QChar::LineSeparator, u'\n');
    plain.replace(QChar::Nbsp, u' ');
}

void ComponentLabel::layOut() const
{
    if (!nameLaidOut) {
        nameLaidOut = true;
        paragraphs.clear();
        if (textItem) {
            size = textItem->boundingRect().size();
        } else {
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            layOutName(option);
        }
        noteLaidOut = false;
    }
    if (noteLaidOut)
        return;
    noteLaidOut = true;
    bounds = noteBounds(noteLines, &noteWidths);
}

QRectF ComponentLabel::noteBounds(const QStringList &lines, std::vector<qreal> *widths) const
{
    const QSizeF name = nameSize();
    if (lines.isEmpty())
        return QRectF(QPointF(0, 0), name);
    // Plain lines of the program's own words: measured by the font's metrics alone, which
    // costs far less than a text layout. The note starts where the name's bottom margin would.
    const QFontMetricsF metrics(noteFont());
    qreal widest = 0;
    if (widths)
        widths->clear();
    for (const QString &text : lines) {
        const qreal width = metrics.horizontalAdvance(text);
        if (widths)
            widths->push_back(width);
        widest = qMax(widest, width);
    }
    const qreal noteWidth = widest + 2 * margin;
    const qreal left = qMin(0.0, (name.width() - noteWidth) / 2);
    return QRectF(left, 0, qMax(name.width(), noteWidth), name.height() + lines.size() * metrics.lineSpacing());
}

void ComponentLabel::layOutName(const QTextOption &option) const
{
    const QFont font;
    qreal width = 0;
    qreal y = margin;
    for (const QString &text : paragraphTexts) {
        auto layout = std::make_unique<QTextLayout>(text, font);
        layout->setTextOption(option);
        layout->beginLayout();
        // A line separator inside the paragraph breaks it into several lines.
        qreal height = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(unbounded);
            line.setPosition(QPointF(0, height));
            height += line.height();
            width = qMax(width, line.naturalTextWidth());
        }
        layout->endLayout();
        layout->setPosition(QPointF(margin, y));
        y += height;
        paragraphs.push_back(std::move(layout));
    }
    size = QSizeF(width + 2 * margin, y + margin);
}

QSizeF ComponentLabel::nameSize() const
{
    layOut();
    return size;
}

QRectF ComponentLabel::boundingRect() const
{
    layOut();
    return bounds;
}

void ComponentLabel::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    layOut();
    if (plain.isEmpty() && noteLines.isEmpty())
        return;
    // Under the text, and under a right-to-left text's child item too.
    TextPlate::paint(painter, bounds, TextPlate::Label);
    painter->save();
    painter->setPen(QApplication::palette().color(QPalette::Text));
    for (const auto &paragraph : paragraphs)
        paragraph->draw(painter, QPointF(0, 0));
    if (!noteLines.isEmpty()) {
        const QFont font = noteFont();
        const QFontMetricsF metrics(font);
        painter->setFont(font);
        painter->setPen(noteColor);
        qreal top = size.height() - margin;
        for (int i = 0; i < noteLines.size(); ++i) {
            painter->drawText(QPointF((size.width() - noteWidths.at(i)) / 2, top + metrics.ascent()), noteLines.at(i));
            top += metrics.lineSpacing();
        }
    }
    painter->restore();
}
