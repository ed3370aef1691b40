#include "graphs/exportfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>

namespace {

struct Filter
{
    const char *text;
    const char *suffix;
};

const Filter Filters[] = {
    {QT_TRANSLATE_NOOP("ExportFile", "PNG image (*.png)"), "png"},
    {QT_TRANSLATE_NOOP("ExportFile", "SVG drawing (*.svg)"), "svg"},
    {QT_TRANSLATE_NOOP("ExportFile", "CSV table (*.csv)"), "csv"},
};

QString tr(const char *text)
{
    return QCoreApplication::translate("ExportFile", text);
}

} // namespace

QByteArray ExportFile::png(const QSize &size, const PaintFunction &paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray ExportFile::svg(const QSize &size, const QString &title, const PaintFunction &paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    // The generator writes the title into the markup as it is.
    generator.setTitle(title.toHtmlEscaped());
    {
        QPainter painter(&generator);
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
    }
    return bytes;
}

bool ExportFile::save(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(data) == data.size()
        && file.commit();
    if (!written && error) {
        *error = tr("Could not save %1:\n%2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
    }
    return written;
}

ExportFile::Format ExportFile::formatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return Png;
    if (suffix == QLatin1String("svg"))
        return Svg;
    if (suffix == QLatin1String("csv"))
        return Csv;
    return Unknown;
}

QString ExportFile::askPath(QWidget *parent, const QString &caption, const QString &suggestedName)
{
    QStringList filters;
    for (const Filter &filter : Filters)
        filters << tr(filter.text);
    QFileDialog dialog(parent, caption, suggestedName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString path = dialog.selectedFiles().constFirst();
    if (QFileInfo(path).suffix().isEmpty()) {
        const int chosen = filters.indexOf(dialog.selectedNameFilter());
        path += QLatin1Char('.') + QLatin1String(Filters[std::max(chosen, 0)].suffix);
    }
    return path;
}
