#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace client {

// The chat view (Form1's RichEdit1): read-only, one coloured line per entry,
// following the newest line.
//
// Lines are kept twice: as a plain list, updated at once, which lines() and
// saving read; and in the text document, which is brought up to date in one
// edit block per burst (on the next turn of the event loop), so that tens of
// thousands of lines arriving back to back cost one layout instead of one each.
class ChatView : public QPlainTextEdit
{
    Q_OBJECT
public:
    // Colour values are 0x00BBGGRR; DefaultColour is the view's own text colour.
    static constexpr quint32 DefaultColour = 0x20000000;

    explicit ChatView(QWidget *parent = nullptr);

    void appendLine(const QString &text, quint32 colour);
    // Every line so far, exactly as appended.
    QStringList lines() const { return m_lines; }
    // The colour each line was appended in.
    QList<quint32> colours() const { return m_colours; }
    void clearLines();

    // Writes the lines still waiting into the document now.
    void flush();

    static QColor toColor(quint32 colour);

Q_SIGNALS:
    // The view changed (lines added or cleared); the window returns the focus
    // to the input line.
    void changed();

private:
    QStringList m_lines;
    QList<quint32> m_colours;
    qsizetype m_written = 0; // lines already in the document
    QTimer m_flushTimer;
};

} // namespace client
