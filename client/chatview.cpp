/*
 * ChatView stores each appended line and its colour in plain lists at once and writes them into
 * the text document later, in bursts. appendLine arms a zero-interval single-shot timer, and flush
 * writes every line from m_written onward in one edit block, then scrolls to the newest line.
 * clearLines empties both the lists and the document.
 */
#include "chatview.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace client {

ChatView::ChatView(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_flushTimer.setSingleShot(true);
    // An interval of 0 runs flush on the next turn of the event loop, after the whole burst of
    // appendLine calls.
    m_flushTimer.setInterval(0);
    connect(&m_flushTimer, &QTimer::timeout, this, &ChatView::flush);
}

QColor ChatView::toColor(quint32 colour)
{
    // Bits 0–7 are red, 8–15 green and 16–23 blue: 0x000000FF gives red 255, green 0, blue 0.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

void ChatView::appendLine(const QString &text, quint32 colour)
{
    m_lines.append(text);
    m_colours.append(colour);
    if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void ChatView::clearLines()
{
    m_flushTimer.stop();
    m_lines.clear();
    m_colours.clear();
    m_written = 0;
    clear();
    Q_EMIT changed();
}

void ChatView::flush()
{
    // flush may also be called directly, which would leave the timer pending.
    m_flushTimer.stop();
    if (m_written == m_lines.size())
        return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    for (; m_written < m_lines.size(); ++m_written) {
        // One document block per line: a line break inside a line's text is
        // shown as a blank so that the blocks stay in step with lines().
        QString text = m_lines.at(m_written);
        for (QChar &c : text) {
            if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
                c = u' ';
        }
        QTextCharFormat format;
        const quint32 colour = m_colours.at(m_written);
        // DefaultColour leaves the foreground unset, so the view's own text colour applies.
        if (colour != DefaultColour)
            format.setForeground(toColor(colour));
        if (m_written > 0)
            cursor.insertBlock(QTextBlockFormat(), format);
        cursor.insertText(text, format);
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
