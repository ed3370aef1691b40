/*
 * Renders a view's painting into PNG or SVG bytes in memory, and saves bytes through QSaveFile so
 * that the target is replaced only on commit. saveResult ties the parts together: askPath picks a
 * path starting from resultFolder(), the caller's Writer writes it, and the folder of a successful
 * save goes to the program's remember function or to a process-wide variable. The rule and the
 * session folder are function-local statics that start empty and last for the process.
 */
#include "graphs/exportfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ExportFile", text);
}

// The rule the program set, and the folder saved to in this process for when it set none.
ExportFile::FolderRule &folderRule()
{
    // Built on first use, so setFolderRule may come before or after any dialog; until it is called
    // both functions are empty.
    static ExportFile::FolderRule rule;
    return rule;
}

QString &folderOfSession()
{
    static QString folder;
    return folder;
}

} // namespace

QByteArray ExportFile::png(const QSize &size, const PaintFunction &paint)
{
    // The white fill comes before painting, so whatever the view leaves unpainted is white rather
    // than transparent.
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
        // The painter must end with its scope before the bytes are returned, since ending it is
        // what completes the SVG in the buffer.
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
    // Each step runs only if the one before succeeded; a failed open or short write leaves commit
    // uncalled, so QSaveFile discards its temporary file and any old file at path stays as it was.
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
    // Only the suffix counts, in any case: 'Plot.SVG' gives Svg, while a name with no suffix or
    // another one gives Unknown.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return Png;
    if (suffix == QLatin1String("svg"))
        return Svg;
    if (suffix == QLatin1String("csv"))
        return Csv;
    return Unknown;
}

QList<ExportFile::FileKind> ExportFile::pictureKinds()
{
    return {{tr("PNG image (*.png)"), QStringLiteral("png")},
            {tr("SVG drawing (*.svg)"), QStringLiteral("svg")},
            {tr("CSV table (*.csv)"), QStringLiteral("csv")}};
}

void ExportFile::setFolderRule(const FolderRule &rule)
{
    folderRule() = rule;
}

QString ExportFile::resultFolder()
{
    const QString folder = folderRule().startFolder ? folderRule().startFolder() : folderOfSession();
    // A remembered folder is used only while it still exists as a directory; an empty or vanished
    // one falls back to the home folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

QString ExportFile::askPath(QWidget *parent, const QString &caption, const QString &suggestedName,
                            const QList<FileKind> &kinds)
{
    QStringList filters;
    for (const FileKind &kind : kinds)
        filters << kind.filter;
    QFileDialog dialog(parent, caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(filters);
    dialog.setDirectory(resultFolder());
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString path = dialog.selectedFiles().constFirst();
    // Another suffix than the filter's is kept; saving then explains which ones are known.
    const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
    // A filter that is not found gives -1, which is raised to 0 so the first kind is taken; an
    // empty kinds list gives no suffix.
    const QString suffix = kinds.isEmpty() ? QString() : kinds.at(std::max<qsizetype>(chosen, 0)).suffix;
    // Example: typing 'plot' with the SVG filter selected gives 'plot.svg', while 'plot.txt' stays
    // as typed.
    if (QFileInfo(path).suffix().isEmpty() && !suffix.isEmpty())
        path += QLatin1Char('.') + suffix;
    return path;
}

bool ExportFile::saveResult(QWidget *parent, const QString &caption, const QString &suggestedName,
                            const QList<FileKind> &kinds, const Writer &write)
{
    const QString path = askPath(parent, caption, suggestedName, kinds);
    if (path.isEmpty())
        return false;
    QString error;
    // The writer fills in the message itself; a failed write leaves the start folder unchanged.
    if (!write(path, &error)) {
        QMessageBox::warning(parent, tr("Tarvello"), error);
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (folderRule().remember)
        folderRule().remember(folder);
    else
        folderOfSession() = folder;
    return true;
}
