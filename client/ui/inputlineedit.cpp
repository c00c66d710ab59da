/*
 * Extends a line edit so each paste path (the keyboard paste key, pasteClipboard(), pasteText(), a
 * middle-button selection paste and a drop) first splits the text into non-blank lines. Text with
 * two or more such lines goes out through linesPasted() and is not inserted. Other text is
 * inserted at the caret, either by insertAsOneLine() or by the base class. Up and Down step
 * through the sent-line history. A plain Tab runs nick completion against the list that the nick
 * source callback returns.
 */
#include "inputlineedit.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>

namespace client {

namespace {

QStringList nonEmptyLines(const QString &text)
{
    // CR LF is tried first, so a Windows line break splits the text once, not twice with an empty
    // piece between the two halves.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n|\u2028|\u2029"));
    QStringList lines = text.split(breaks);
    // Blank and whitespace-only pieces are dropped. So "a\n\nb\n" gives two lines, while "a\n"
    // gives one and stays on the single-line path.
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    return lines;
}

} // namespace

InputLineEdit::InputLineEdit(QWidget *parent) : QLineEdit(parent)
{
}

void InputLineEdit::pasteClipboard()
{
    pasteText(QGuiApplication::clipboard()->text());
}

void InputLineEdit::pasteText(const QString &text)
{
    if (isReadOnly() || text.isEmpty())
        return;
    const QStringList lines = nonEmptyLines(text);
    // The raw text is sent along with the lines, so a handler can still insert it whole.
    if (lines.size() > 1) {
        Q_EMIT linesPasted(lines, text);
        return;
    }
    // The original text goes in, not the single line that was found; insertAsOneLine() strips the
    // breaks.
    insertAsOneLine(text);
}

void InputLineEdit::insertAsOneLine(const QString &text)
{
    QString line = text;
    // A trailing line break is the end of a copied line, not a blank.
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n|\u2028|\u2029"));
    // Each break left inside the text becomes one blank, so "a\r\n\r\nb" becomes "a  b".
    line.replace(breaks, QStringLiteral(" "));
    insert(line);
}

bool InputLineEdit::event(QEvent *event)
{
    // Tab completes a nick instead of moving the focus on.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Tab is caught here because QWidget::event would use it to move the focus before
        // keyPressEvent ran. Tab with any modifier still moves the focus.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            completeNick();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void InputLineEdit::keyPressEvent(QKeyEvent *event)
{
    // The keypad modifier is accepted so that the keypad's arrow keys also walk the history.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Up) {
            if (const std::optional<QString> line = m_history.older(text()))
                setText(*line);
            // The key is consumed even when the history has no line to give.
            return;
        }
        if (event->key() == Qt::Key_Down) {
            if (const std::optional<QString> line = m_history.newer())
                setText(*line);
            return;
        }
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteClipboard();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void InputLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the mouse selection where the desktop has one.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        const QString selection = clipboard->text(QClipboard::Selection);
        // An empty or single-line selection falls through to the base class's own middle-button
        // paste.
        if (nonEmptyLines(selection).size() > 1) {
            // The caret first moves to the click point, so a later insertion at the caret lands
            // where the user clicked.
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            Q_EMIT linesPasted(nonEmptyLines(selection), selection);
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(event);
}

void InputLineEdit::dropEvent(QDropEvent *event)
{
    if (event->mimeData()->hasText() && nonEmptyLines(event->mimeData()->text()).size() > 1) {
        // The drop counts as accepted even though nothing is inserted here.
        event->acceptProposedAction();
        const QString text = event->mimeData()->text();
        Q_EMIT linesPasted(nonEmptyLines(text), text);
        return;
    }
    QLineEdit::dropEvent(event);
}

void InputLineEdit::completeNick()
{
    // With no nick source set, Tab is swallowed and does nothing.
    if (!m_nicks)
        return;
    if (const std::optional<NickCompleter::Result> done = m_completer.complete(text(), cursorPosition(), m_nicks())) {
        setText(done->text);
        setCursorPosition(done->cursor);
    }
}

} // namespace client
