#include "chatview.h"

#include "clientview.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace client {

static_assert(ChatView::DefaultColour == Colour::Default && ChatView::CurrentColour == Colour::Current);

namespace {

// A character that would split a line into two document blocks (or start a
// frame) is shown as a blank, so that the blocks stay in step with lines().
bool breaksBlock(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator
        || c == QChar(0xFDD0) || c == QChar(0xFDD1) || c == QChar(0x000B) || c == QChar(0x000C);
}

} // namespace

ChatView::ChatView(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_flushTimer.setSingleShot(true);
    connect(&m_flushTimer, &QTimer::timeout, this, &ChatView::flush);
}

QColor ChatView::toColor(quint32 colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

void ChatView::appendLine(const QString &text, quint32 colour)
{
    if (colour == CurrentColour)
        colour = m_currentColour;
    m_currentColour = colour;
    m_text += text;
    m_ends.append(m_text.size());
    m_colours.append(colour);
    if (m_flushTimer.isActive())
        return;
    // After a quiet spell the line shows at once; in a stream of lines the
    // next batch waits until FlushIntervalMs after the last one was drawn.
    const qint64 since = m_sinceFlush.isValid() ? m_sinceFlush.elapsed() : FlushIntervalMs;
    m_flushTimer.start(int(qMax<qint64>(0, FlushIntervalMs - since)));
}

QString ChatView::lineAt(qsizetype i) const
{
    const qsizetype start = i == 0 ? 0 : m_ends.at(i - 1);
    return m_text.sliced(start, m_ends.at(i) - start);
}

QStringList ChatView::lines() const
{
    QStringList out;
    out.reserve(m_ends.size());
    for (qsizetype i = 0; i < m_ends.size(); ++i)
        out.append(lineAt(i));
    return out;
}

void ChatView::clearLines()
{
    m_flushTimer.stop();
    m_text = QString();
    m_ends = QList<qsizetype>();
    m_colours = QList<quint32>();
    m_currentColour = DefaultColour;
    m_written = 0;
    clear();
    Q_EMIT changed();
}

void ChatView::flush()
{
    m_flushTimer.stop();
    m_sinceFlush.start();
    const qsizetype total = m_colours.size();
    if (m_written == total)
        return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    QString run;
    while (m_written < total) {
        // A run of lines in one colour goes in as one text, the lines apart
        // by paragraph separators: one insertion instead of one per line.
        const quint32 colour = m_colours.at(m_written);
        run.clear();
        for (; m_written < total && m_colours.at(m_written) == colour; ++m_written) {
            if (m_written > 0) // the first line of all fills the document's empty block
                run += QChar::ParagraphSeparator;
            const qsizetype start = m_written == 0 ? 0 : m_ends.at(m_written - 1);
            const qsizetype at = run.size();
            run.append(QStringView(m_text).sliced(start, m_ends.at(m_written) - start));
            for (qsizetype i = at; i < run.size(); ++i) {
                if (breaksBlock(run.at(i)))
                    run[i] = u' ';
            }
        }
        QTextCharFormat format;
        if (colour != DefaultColour)
            format.setForeground(toColor(colour));
        cursor.insertText(run, format);
    }
    cursor.endEditBlock();
    // Follow the newest line.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    Q_EMIT changed();
}

} // namespace client
