#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;
class QWidget;

// Files that the result views export: pictures painted by a view (PNG and SVG), the saving
// of any exported bytes in one step, so that a failed export leaves no half-written file in
// place of an older one, and the dialog through which every result is saved.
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

    // A kind of file a result is saved as: the file dialog's filter, and the suffix a name
    // typed without one gets when that filter is chosen (none when empty).
    struct FileKind
    {
        QString filter;
        QString suffix;
    };
    // PNG, SVG and CSV, for views that save a picture or a table.
    static QList<FileKind> pictureKinds();

    // Writes a result to the path; false with a message for the user.
    using Writer = std::function<bool(const QString &path, QString *error)>;
    // Asks where to save a result, starting in resultFolder() with the suggested name, and
    // writes it there; a failure is shown in a message box over parent. The folder of a file
    // written becomes the next resultFolder(). False when cancelled or not written.
    static bool saveResult(QWidget *parent, const QString &caption, const QString &suggestedName,
                           const QList<FileKind> &kinds, const Writer &write);

    // Where the dialogs that save results start, and how the folder of a saved result is
    // remembered. The program sets the rule once (StartFolder keeps the folder in the
    // settings); until then a dialog starts in the folder last saved to in this process,
    // else in the home folder.
    struct FolderRule
    {
        std::function<QString()> startFolder;
        std::function<void(const QString &folder)> remember;
    };
    static void setFolderRule(const FolderRule &rule);
    static QString resultFolder();

private:
    // The file chosen, with the chosen kind's suffix when none was typed; empty when cancelled.
    static QString askPath(QWidget *parent, const QString &caption, const QString &suggestedName,
                           const QList<FileKind> &kinds);
};
