/*
 * Splits text at line feeds under the mutex, completing the buffered remainder first; pending()
 * reads what is still waiting.
 */
#include "simulation/linebuffer.h"

#include <QMutexLocker>

QStringList LineBuffer::append(const QString &text)
{
    QStringList lines;
    QMutexLocker locker(&mutex);
    qsizetype start = 0;
    // E.g. buffer "x", text "ab\ncd": returns ["xab"], keeps "cd".
    for (qsizetype end = text.indexOf(QLatin1Char('\n')); end >= 0;
         end = text.indexOf(QLatin1Char('\n'), start)) {
        buffer += QStringView(text).mid(start, end - start);
        lines.append(buffer);
        buffer.clear();
        start = end + 1;
    }
    buffer += QStringView(text).mid(start);
    return lines;
}

QString LineBuffer::pending() const
{
    QMutexLocker locker(&mutex);
    return buffer;
}
