#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;
class QWidget;

// Files that the result views export: pictures painted by a view (PNG and SVG), and the
// saving of any exported bytes in one step, so that a failed export leaves no half-written
// file in place of an older one.
class ExportFile
{
public:
    enum Format { Png, Svg, Csv, Unknown };
    using PaintFunction = std::function<void(QPainter &)>;

    // A picture of that size on a white background, painted by the function.
    static QByteArray png(const QSize &size, const PaintFunction &paint);
    static QByteArray svg(const QSize &size, const QString &title, const PaintFunction &paint);

    // Writes the bytes to the file as a whole. On failure returns false and, when error is
    // given, sets it to a message that names the file and the reason.
    static bool save(const QString &path, const QByteArray &data, QString *error);

    // The format that a file name's suffix asks for.
    static Format formatOf(const QString &path);

    // Asks for the file to save to, offering PNG, SVG and CSV; a name typed without a suffix
    // gets the one of the chosen filter (another suffix is kept, and saving then explains
    // which ones are known). Empty when the user cancels.
    static QString askPath(QWidget *parent, const QString &caption, const QString &suggestedName);
};
