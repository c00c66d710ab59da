#include "chatview.h"

#include "chatlinks.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>
#include <QWheelEvent>
#include <QToolButton>

#include <utility>

namespace client {

namespace {

// A character that would split a line into two document blocks (or start a
// frame) is shown as a blank, so that the blocks stay in step with lines().
bool breaksBlock(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator
        || c == QChar(0xFDD0) || c == QChar(0xFDD1) || c == QChar(0x000B) || c == QChar(0x000C);
}

// The colour emoji font of Debian's fonts-noto-color-emoji.
constexpr char EmojiFamily[] = "Noto Color Emoji";

bool emojiFontInstalled()
{
    static const bool installed = QFontDatabase::families().contains(QLatin1String(EmojiFamily));
    return installed;
}

// Pictographs: the code points an emoji is made of, as far as the colour
// emoji font draws them.
bool isPictograph(char32_t c)
{
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2B00 && c <= 0x2BFF)
        || (c >= 0x2300 && c <= 0x23FF);
}

// What joins or modifies the emoji before it: the emoji presentation
// selector, the zero-width joiner, the keycap and the tags of a flag.
bool continuesEmoji(char32_t c)
{
    return c == 0xFE0F || c == 0x200D || c == 0x20E3 || (c >= 0xE0020 && c <= 0xE007F);
}

char32_t codePointAt(const QString &text, qsizetype i, qsizetype *length)
{
    if (i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
    }
    *length = 1;
    return text.at(i).unicode();
}

// Inserts text in `format` with its emoji in the colour emoji font, where
// it is installed. The text font draws all else: named first for the whole
// view, it would also draw the emoji it has glyphs of (in one colour), and
// the emoji font must never draw digits, blanks or punctuation.
void insertShown(QTextCursor &cursor, const QString &text, const QTextCharFormat &format)
{
    if (cursor.hasSelection())
        cursor.removeSelectedText(); // what the text replaces, even an empty one
    if (!emojiFontInstalled()) {
        cursor.insertText(text, format);
        return;
    }
    QTextCharFormat emojiFormat = format;
    emojiFormat.setFontFamilies(QStringList{QLatin1String(EmojiFamily)});
    qsizetype segment = 0;
    bool inEmoji = false;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 0;
        const char32_t c = codePointAt(text, i, &length);
        qsizetype nextLength = 0;
        const char32_t next = i + length < text.size() ? codePointAt(text, i + length, &nextLength) : 0;
        // A character followed by the emoji selector or a keycap ("1️⃣")
        // is an emoji too.
        const bool emoji = isPictograph(c) || (inEmoji && continuesEmoji(c)) || next == 0xFE0F || next == 0x20E3;
        if (emoji != inEmoji) {
            if (i > segment)
                cursor.insertText(text.sliced(segment, i - segment), inEmoji ? emojiFormat : format);
            segment = i;
            inEmoji = emoji;
        }
        i += length;
    }
    if (text.size() > segment)
        cursor.insertText(text.sliced(segment), inEmoji ? emojiFormat : format);
}

// Inserts text as insertShown() does, with the addresses in it as links:
// underlined, carrying the address they open. The text stays plain text
// whatever it holds; only these anchors are ours.
void insertLinked(QTextCursor &cursor, const QString &text, const QTextCharFormat &format)
{
    const QList<TextLink> links = findLinks(text);
    if (links.isEmpty()) {
        insertShown(cursor, text, format);
        return;
    }
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    qsizetype at = 0;
    for (const TextLink &link : links) {
        if (link.start > at)
            insertShown(cursor, text.sliced(at, link.start - at), format);
        QTextCharFormat linkFormat = format;
        linkFormat.setAnchor(true);
        linkFormat.setAnchorHref(QString::fromLatin1(link.url.toEncoded()));
        linkFormat.setFontUnderline(true);
        insertShown(cursor, text.sliced(link.start, link.length), linkFormat);
        at = link.start + link.length;
    }
    if (at < text.size())
        insertShown(cursor, text.sliced(at), format);
}

// The line's own text decides its direction: a chat line's speaker
// ("<ann> ") is left out, so that "<ann> שלום" reads from the right.
bool isRightToLeftLine(const QString &line)
{
    QStringView text(line);
    if (text.startsWith(u'<')) {
        const qsizetype end = text.indexOf(QLatin1String("> "));
        if (end > 0)
            text = text.sliced(end + 2);
    }
    return text.toString().isRightToLeft();
}

} // namespace

ChatView::ChatView(QWidget *parent) : QPlainTextEdit(parent)
{
    // Emoji in colour where the colour emoji font is installed (the client
    // package recommends it); other text keeps the usual font. The usual
    // font is named by the family it resolves to: a generic name such as
    // "Sans Serif" matches no family of its own, so the emoji font would
    // come first and draw the digits, the blanks and the punctuation too.
    if (emojiFontInstalled()) {
        QFont shown = font();
        const QString text = QFontInfo(shown).family();
        if (!text.isEmpty() && text != QLatin1String(EmojiFamily)) {
            shown.setFamilies({text, QLatin1String(EmojiFamily)});
            setFont(shown);
        }
    }
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    viewport()->setMouseTracking(true); // the pointing hand over a link
    m_flushTimer.setSingleShot(true);
    connect(&m_flushTimer, &QTimer::timeout, this, &ChatView::flush);

    m_mark = new QToolButton(this);
    m_mark->setObjectName(QStringLiteral("NewLinesMark"));
    m_mark->setText(tr("New lines below"));
    m_mark->setArrowType(Qt::DownArrow);
    m_mark->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_mark->setCursor(Qt::PointingHandCursor);
    m_mark->setFocusPolicy(Qt::NoFocus);
    m_mark->hide();
    connect(m_mark, &QToolButton::clicked, this, &ChatView::scrollToNewest);

    // Whether the view follows is the user's choice: scrolling up stops it,
    // reaching the bottom resumes it. What else changes the scroll bar's
    // range (a shorter or narrower view, lines laid out anew) takes a view
    // that follows back to the bottom; the scroll bar's value still stands
    // where the user left it when its range changes.
    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        // A value off the old bottom is a move under way (its lines being
        // laid out): not one to undo.
        const bool wasAtBottom = bar->value() >= m_lastMaximum;
        m_lastMaximum = maximum;
        if (m_following && wasAtBottom)
            toBottom();
    });
    // The user's own moves (the wheel, the scroll bar, the page keys) say
    // where they go before the view moves there and lays out the lines it
    // reaches, which may change the range again.
    connect(bar, &QScrollBar::actionTriggered, this,
            [this, bar] { m_following = bar->sliderPosition() >= bar->maximum(); });
    connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
        if (!m_keepFollowing)
            m_following = bar->value() >= bar->maximum();
        // Reaching the bottom, by any means, takes the mark away.
        updateMark();
    });
}

void ChatView::toBottom()
{
    QScrollBar *bar = verticalScrollBar();
    if (bar->value() != bar->maximum())
        bar->setValue(bar->maximum());
}

QWidget *ChatView::newLinesMark() const
{
    return m_mark;
}

bool ChatView::isFollowing() const
{
    return m_following;
}

void ChatView::scrollToNewest()
{
    flush();
    m_following = true;
    toBottom();
    if (!textCursor().hasSelection())
        moveCursor(QTextCursor::End);
    updateMark();
}

void ChatView::updateMark()
{
    if (m_linesBelow && isFollowing())
        m_linesBelow = false;
    if (m_mark->isVisible() != m_linesBelow) {
        m_mark->setVisible(m_linesBelow);
        placeMark();
    }
}

void ChatView::placeMark()
{
    // Bottom right of the text, clear of the scroll bar.
    m_mark->adjustSize();
    const QRect area = viewport()->geometry();
    const int margin = 4;
    m_mark->move(area.right() - m_mark->width() - margin, area.bottom() - m_mark->height() - margin);
    m_mark->raise();
}

void ChatView::resizeEvent(QResizeEvent *event)
{
    // A view made smaller (a bar shown below it, a smaller window) keeps
    // the newest line in sight while it follows.
    const bool following = m_following;
    m_keepFollowing = true;
    QPlainTextEdit::resizeEvent(event);
    m_keepFollowing = false;
    if (following)
        toBottom();
    else
        m_following = verticalScrollBar()->value() >= verticalScrollBar()->maximum();
    updateMark();
    placeMark();
}

QColor ChatView::colourOf(LineKind kind, bool darkBackground)
{
    if (darkBackground) {
        // Lighter kin of the same hues: each keeps a contrast of at least
        // 4.5 to 1 against the dark backgrounds of the usual desktops.
        switch (kind) {
        case LineKind::Chat: return QColor();
        case LineKind::Info: return QColor(0x6C, 0xA0, 0xFF);
        case LineKind::Error:
        case LineKind::Left: return QColor(0xFF, 0x78, 0x78);
        case LineKind::WhoIs: return QColor(0xF5, 0x7A, 0xE0);
        case LineKind::Private:
        case LineKind::PrivateSent: return QColor(0xFF, 0x7A, 0x9A);
        case LineKind::NickChange: return QColor(0xA6, 0x99, 0xFF);
        case LineKind::Game: return QColor(0xFF, 0x8C, 0xB8);
        case LineKind::GameQuestion: return QColor(0xF0, 0x90, 0x90);
        case LineKind::GameWon: return QColor(0xA8, 0x8C, 0xFF);
        case LineKind::Earlier: return QColor(0xA8, 0xA8, 0xA8);
        case LineKind::Progress: break;
        }
        return QColor();
    }
    switch (kind) {
    case LineKind::Chat: return QColor();
    case LineKind::Info: return QColor(0x00, 0x00, 0xFF);         // blue
    case LineKind::Error:
    case LineKind::Left: return QColor(0xFF, 0x00, 0x00);         // red
    case LineKind::WhoIs: return QColor(0xF2, 0x02, 0xC8);        // magenta
    case LineKind::Private:
    case LineKind::PrivateSent: return QColor(0xF4, 0x24, 0x5E);  // crimson
    case LineKind::NickChange: return QColor(0x16, 0x04, 0x95);   // dark blue
    case LineKind::Game: return QColor(0xFB, 0x40, 0x86);
    case LineKind::GameQuestion: return QColor(0x80, 0x00, 0x00); // maroon
    case LineKind::GameWon: return QColor(0x3E, 0x0D, 0xAE);
    case LineKind::Earlier: return QColor(0x80, 0x80, 0x80);      // grey: muted
    case LineKind::Progress: break;
    }
    return QColor();
}

void ChatView::appendLine(const QString &text, LineKind kind, bool highlighted, qsizetype ownSpeaker)
{
    const QColor colour = kind == LineKind::Progress ? m_currentColour : colourOf(kind);
    m_currentColour = colour;
    const qsizetype start = m_text.size();
    // An earlier line carries the time it was said; the time it was shown
    // would be a second, wrong one.
    if (m_timestamps && kind != LineKind::Earlier)
        m_text += u'[' + QTime::currentTime().toString(QStringLiteral("HH:mm")) + QStringLiteral("] ");
    const qsizetype speakerAt = m_text.size() - start;
    m_text += text;
    m_ends.append(m_text.size());
    m_colours.append(colour);
    m_highlighted.append(highlighted);
    m_ownSpeaker.append({speakerAt, qBound<qsizetype>(0, ownSpeaker, text.size())});
    if (m_flushTimer.isActive())
        return;
    // After a quiet spell the line shows at once; in a stream of lines the
    // next batch waits until FlushIntervalMs after the last one was drawn.
    const qint64 since = m_sinceFlush.isValid() ? m_sinceFlush.elapsed() : FlushIntervalMs;
    m_flushTimer.start(int(qMax<qint64>(0, FlushIntervalMs - since)));
}

bool ChatView::hasDarkBackground() const
{
    return palette().color(QPalette::Base).lightness() < 128;
}

QColor ChatView::ownColour() const
{
    // Dark green on a light background, light green on a dark one: both
    // keep a contrast of at least 4.5 to 1 against it.
    return hasDarkBackground() ? QColor(0x81, 0xC7, 0x84) : QColor(0x1B, 0x6E, 0x20);
}

QColor ChatView::highlightColour() const
{
    // A light yellow under the dark text of a light palette, a dark amber
    // under the light text of a dark one.
    return hasDarkBackground() ? QColor(0x3D, 0x33, 0x00) : QColor(0xFF, 0xF0, 0xA8);
}

QColor ChatView::shownColour(const QColor &colour) const
{
    if (!colour.isValid() || !hasDarkBackground())
        return colour;
    for (LineKind kind : {LineKind::Info, LineKind::Error, LineKind::WhoIs, LineKind::Private, LineKind::NickChange,
                          LineKind::Game, LineKind::GameQuestion, LineKind::GameWon, LineKind::Earlier}) {
        if (colourOf(kind) == colour)
            return colourOf(kind, true);
    }
    return colour;
}

void ChatView::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() != QEvent::PaletteChange || hasDarkBackground() == m_drawnDark)
        return;
    // The desktop went from light to dark or back: every line is drawn
    // again in the colours of the new background, the view staying where it
    // was.
    flush();
    const bool following = m_following;
    const bool linesBelow = m_linesBelow;
    const int shown = verticalScrollBar()->value();
    m_keepFollowing = true;
    clear();
    m_written = 0;
    m_keepFollowing = false;
    m_following = following;
    flush();
    if (!following)
        verticalScrollBar()->setValue(shown);
    m_linesBelow = linesBelow; // no line is new for being drawn again
    updateMark();
}

void ChatView::mousePressEvent(QMouseEvent *event)
{
    m_pressedLink = event->button() == Qt::LeftButton ? anchorAt(event->position().toPoint()) : QString();
    QPlainTextEdit::mousePressEvent(event);
}

void ChatView::mouseMoveEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseMoveEvent(event);
    const bool overLink = !anchorAt(event->position().toPoint()).isEmpty();
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void ChatView::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    const QString pressed = std::exchange(m_pressedLink, QString());
    // A click on a link opens it; a drag that selects text does not.
    if (event->button() != Qt::LeftButton || pressed.isEmpty() || textCursor().hasSelection()
        || anchorAt(event->position().toPoint()) != pressed)
        return;
    const QUrl url = QUrl::fromEncoded(pressed.toLatin1(), QUrl::StrictMode);
    if (url.isValid() && isLinkScheme(url))
        QDesktopServices::openUrl(url);
}

void ChatView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    // The window's zoom, not the view's own, so that it is remembered and
    // the input line follows; one step per notch of the wheel.
    m_wheelZoom += event->angleDelta().y();
    const int steps = m_wheelZoom / QWheelEvent::DefaultDeltasPerStep;
    m_wheelZoom -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        Q_EMIT zoomWheeled(steps);
    event->accept();
}

bool ChatView::findText(const QString &text, FindFrom from)
{
    flush();
    QTextCursor current = textCursor();
    if (text.isEmpty()) {
        current.clearSelection();
        setTextCursor(current);
        return true;
    }
    const bool backward = from == FindFrom::Previous;
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    const int start = from == FindFrom::Next ? current.selectionEnd() : current.selectionStart();
    QTextCursor found = document()->find(text, start, flags);
    if (found.isNull()) // round the end of the chat
        found = document()->find(text, backward ? document()->characterCount() : 0, flags);
    if (found.isNull()) {
        current.clearSelection();
        setTextCursor(current);
        return false;
    }
    setTextCursor(found);
    ensureCursorVisible();
    return true;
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
    m_colours = QList<QColor>();
    m_highlighted = QList<bool>();
    m_ownSpeaker = {};
    m_currentColour = QColor();
    m_written = 0;
    m_progressLines = {-1, -1};
    clear();
    m_following = true;
    m_linesBelow = false;
    updateMark();
    Q_EMIT changed();
}

void ChatView::setProgressLine(TransferDirection direction, const QString &text, LineKind kind)
{
    qsizetype &line = m_progressLines[std::size_t(direction)];
    qsizetype &prefix = m_progressPrefix[std::size_t(direction)];
    if (line < 0 || line >= lineCount()) {
        appendLine(text, kind);
        line = lineCount() - 1;
        prefix = lineAt(line).size() - text.size();
        return;
    }
    replaceLine(line, lineAt(line).left(prefix) + text);
}

void ChatView::endProgressLine(TransferDirection direction)
{
    m_progressLines[std::size_t(direction)] = -1;
}

void ChatView::replaceLine(qsizetype index, const QString &text)
{
    if (index < 0 || index >= lineCount())
        return;
    const qsizetype start = index == 0 ? 0 : m_ends.at(index - 1);
    const qsizetype oldLength = m_ends.at(index) - start;
    m_text.replace(start, oldLength, text);
    const qsizetype delta = text.size() - oldLength;
    for (qsizetype i = index; i < m_ends.size(); ++i)
        m_ends[i] += delta;
    if (index >= m_written)
        return; // the next flush draws it as it reads now
    // Lines and document blocks stand one to one.
    QString shown = text;
    for (QChar &c : shown) {
        if (breaksBlock(c))
            c = u' ';
    }
    QTextCursor cursor(document()->findBlockByNumber(int(index)));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    if (m_colours.at(index).isValid())
        format.setForeground(shownColour(m_colours.at(index)));
    insertLinked(cursor, shown, format);
}

void ChatView::flush()
{
    m_flushTimer.stop();
    m_sinceFlush.start();
    const qsizetype total = m_colours.size();
    if (m_written == total)
        return;
    // Whether the user reads the newest lines or has scrolled back, as it
    // stands before the new lines go in.
    const bool following = isFollowing();
    // A selection that reaches the end would take in every line inserted
    // there; it keeps what the user selected.
    const QTextCursor selected = textCursor();
    const int selectionAnchor = selected.anchor();
    const int selectionPosition = selected.position();
    m_drawnDark = hasDarkBackground();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    QString run;
    while (m_written < total) {
        // A run of lines in one colour goes in as one text, the lines apart
        // by paragraph separators: one insertion instead of one per line.
        const QColor colour = m_colours.at(m_written);
        const bool highlighted = m_highlighted.at(m_written);
        const qsizetype runStart = m_written;
        run.clear();
        // An own line goes in on its own: its nick takes another format.
        const bool own = m_ownSpeaker.at(m_written).second > 0;
        for (; m_written < total && m_colours.at(m_written) == colour && m_highlighted.at(m_written) == highlighted
               && (m_written == runStart || (!own && m_ownSpeaker.at(m_written).second == 0));
             ++m_written) {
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
        if (colour.isValid())
            format.setForeground(shownColour(colour));
        if (highlighted) {
            format.setFontWeight(QFont::Bold);
            format.setBackground(highlightColour());
        }
        if (own) {
            // The run is the one line, after its separator if any.
            const auto [at, length] = m_ownSpeaker.at(runStart);
            const qsizetype from = run.size() - (m_ends.at(runStart) - (runStart == 0 ? 0 : m_ends.at(runStart - 1))) + at;
            QTextCharFormat speaker = format;
            speaker.setForeground(ownColour());
            speaker.setFontWeight(QFont::Bold);
            insertLinked(cursor, run.left(from), format);
            insertShown(cursor, run.sliced(from, length), speaker);
            insertLinked(cursor, run.sliced(from + length), format);
        } else {
            insertLinked(cursor, run, format);
        }
        // A line in a right-to-left script reads from the right.
        for (qsizetype line = runStart; line < m_written; ++line) {
            if (!isRightToLeftLine(lineAt(line)))
                continue;
            QTextCursor block(document()->findBlockByNumber(int(line)));
            QTextBlockFormat direction = block.blockFormat();
            direction.setLayoutDirection(Qt::RightToLeft);
            block.setBlockFormat(direction);
        }
    }
    cursor.endEditBlock();
    if (selected.hasSelection()
        && (textCursor().anchor() != selectionAnchor || textCursor().position() != selectionPosition)) {
        QTextCursor kept(document());
        kept.setPosition(selectionAnchor);
        kept.setPosition(selectionPosition, QTextCursor::KeepAnchor);
        // Putting the selection back must not scroll the view to it.
        const int shown = verticalScrollBar()->value();
        m_keepFollowing = true;
        setTextCursor(kept);
        verticalScrollBar()->setValue(shown);
        m_keepFollowing = false;
    }
    if (following) {
        // Follow the newest line; a selection the user made stays.
        if (!textCursor().hasSelection())
            moveCursor(QTextCursor::End);
        m_following = true;
        toBottom();
    } else {
        // Reading back: the view stays, the mark says there is more.
        m_linesBelow = true;
    }
    updateMark();
    Q_EMIT changed();
}

} // namespace client
