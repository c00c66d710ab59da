#pragma once

#include "inputhistory.h"
#include "nickcompleter.h"

#include <QLineEdit>
#include <QStringList>

#include <functional>

namespace client {

// The main window's input line (Edit1): a line edit that recalls the lines
// sent in this session (Up, Down), completes nicks of online users (Tab),
// and hands a pasted text of several lines to the window instead of gluing
// them into one.
class InputLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit InputLineEdit(QWidget *parent = nullptr);

    // Where Tab finds the online nicks.
    void setNickSource(std::function<QStringList()> source) { m_nicks = std::move(source); }
    // A line was sent: Up recalls it from now on.
    void remember(const QString &line) { m_history.add(line); }
    const InputHistory &history() const { return m_history; }

    // Pastes the clipboard (or `text`): a single line goes in at the caret,
    // replacing the selection; several lines go to linesPasted().
    void pasteClipboard();
    void pasteText(const QString &text);
    // Puts text in at the caret as one line, its line breaks turned into
    // blanks.
    void insertAsOneLine(const QString &text);

Q_SIGNALS:
    // A pasted text held these lines (more than one, none empty), in order.
    // The window decides what to do with them; nothing was inserted.
    void linesPasted(const QStringList &lines, const QString &text);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void completeNick();

    InputHistory m_history;
    NickCompleter m_completer;
    std::function<QStringList()> m_nicks;
};

} // namespace client
