#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;
class QToolButton;

namespace client {

class ChatView;

// The find bar over the chat view (Ctrl+F): finds as the user types, Enter
// and the down arrow go to the next match, Shift+Enter and the up arrow to
// the previous one, both wrapping round the chat; the match is selected in
// the view and scrolled into sight. Esc or the close button hide the bar and
// leave the match selected, as a browser does.
class FindBar : public QFrame
{
    Q_OBJECT
public:
    explicit FindBar(ChatView *view, QWidget *parent = nullptr);

    // Shows the bar with its text selected, so that typing replaces it.
    void open();
    // Hides the bar; closed() tells the window to take the focus back.
    void close();

    // Goes to the next or previous match of the text typed; false when the
    // chat holds none.
    bool findNext();
    bool findPrevious();

    QLineEdit *findField() const { return m_field; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QToolButton *closeButton() const { return m_close; }
    // "Not found" while the text typed matches nothing, empty otherwise.
    QLabel *resultLabel() const { return m_result; }

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showResult(bool found);

    ChatView *m_view;
    QLineEdit *m_field;
    QToolButton *m_previous;
    QToolButton *m_next;
    QToolButton *m_close;
    QLabel *m_result;
};

} // namespace client
