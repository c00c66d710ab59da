#pragma once

#include "clientview.h"

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <utility>

class QToolButton;

namespace client {

// The chat view (MainWindow's RichEdit1): read-only, one coloured line per entry,
// following the newest line while the user is at the bottom. Once the user
// has scrolled up to read back, new lines leave the view and the selection
// where they are and a "New lines below" mark shows at the bottom; it takes
// the view down when clicked, and scrolling to the bottom resumes following.
//
// Web, FTP and mail addresses in a line are links (chatlinks.h): underlined,
// opened by a click through QDesktopServices. All else a line holds stays
// plain text.
//
// A line can be highlighted (bold on a light background: a line that names
// the user), the user's own lines show their "<nick>" in a colour of its own,
// and a line can carry the time it arrived ("[14:02] "), which is then
// part of the line as lines() and saving see it.
//
// Each kind of line has its colour (colourOf()), a lighter one on a dark
// palette, which the view follows when the desktop switches. The view has a
// current text colour: appending a line in a colour makes that colour the
// current one, and a Progress line takes the colour the view has at that
// moment.
//
// Lines are recorded at once in a compact store (one text buffer, one end
// offset and one colour per line), which lines() and saving read. The text
// document follows in batches: the first line after a quiet spell is drawn on
// the next turn of the event loop, while lines that keep coming (a busy
// room, a long paste, thousands in a few seconds) are gathered for up to FlushIntervalMs and written in one edit block, with each
// run of same-coloured lines inserted as one text. That keeps the view's cost
// far below the rate at which the lines arrive.
class ChatView : public QPlainTextEdit
{
    Q_OBJECT
public:
    // Longest time lines wait before they are drawn while more keep coming.
    static constexpr int FlushIntervalMs = 100;

    explicit ChatView(QWidget *parent = nullptr);

    // `ownSpeaker`: the length of the "<nick>" that begins a line of the
    // user's own, which is drawn in ownColour(); 0 for every other line.
    void appendLine(const QString &text, LineKind kind, bool highlighted = false, qsizetype ownSpeaker = 0);
    // The colour of the own nick on the user's own lines: a green that reads
    // well on the view's background, light or dark.
    QColor ownColour() const;
    // Lines appended from now on begin with the time, "[14:02] ".
    void setTimestamps(bool on) { m_timestamps = on; }
    bool timestamps() const { return m_timestamps; }
    // Which lines are highlighted.
    QList<bool> highlights() const { return m_highlighted; }
    // The view is at its newest line and follows the next ones.
    bool isFollowing() const;
    // Scrolls to the newest line; the view follows again.
    void scrollToNewest();
    // The "New lines below" mark, shown while new lines wait below the view.
    QWidget *newLinesMark() const;
    // Every line so far, exactly as appended.
    QStringList lines() const;
    qsizetype lineCount() const { return m_colours.size(); }
    // The colour each line was drawn in; an invalid colour is the view's own
    // text colour.
    QList<QColor> colours() const { return m_colours; }
    void clearLines();

    // A transfer's progress line (one per direction): the first call adds
    // it as a line of `kind`, later ones rewrite it where it stands, in its
    // colour and with the time it began at, until endProgressLine().
    void setProgressLine(TransferDirection direction, const QString &text, LineKind kind);
    void endProgressLine(TransferDirection direction);
    // Rewrites line `index` in place, keeping its colour.
    void replaceLine(qsizetype index, const QString &text);

    // Writes the lines still waiting into the document now.
    void flush();

    // Where a search starts: at the current match (the text typed grew or
    // shrank), after it, or before it.
    enum class FindFrom { Here, Next, Previous };
    // Selects the nearest match of `text` (letter case ignored) from there
    // and scrolls it into sight, wrapping round the chat; false, and no
    // selection, when the chat holds none. An empty text clears the
    // selection.
    bool findText(const QString &text, FindFrom from);

    // The colour of a kind of line; invalid for a chat line, which takes the
    // view's own text colour, and for Progress, which takes the current one.
    // The colours are the light look's; on a dark background each line is
    // drawn in its kind's `darkBackground` colour instead.
    static QColor colourOf(LineKind kind, bool darkBackground = false);
    // Whether the view's palette is a dark one (its base is dark).
    bool hasDarkBackground() const;
    // The background of a highlighted line in the view's palette.
    QColor highlightColour() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The palette turned dark or light: the lines are drawn again.
    void changeEvent(QEvent *event) override;
    // A click on a link opens it in the desktop's browser or mail program.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

Q_SIGNALS:
    // The view changed (lines added or cleared); the window returns the focus
    // to the input line.
    void changed();
    // Ctrl and the mouse wheel: the user wants the text this many steps
    // larger (or smaller); the window zooms.
    void zoomWheeled(int steps);

private:
    QString lineAt(qsizetype i) const;
    // The colour a line of `colour` is drawn in on the view's background.
    QColor shownColour(const QColor &colour) const;
    void placeMark();
    void updateMark();
    void toBottom();

    QString m_text;            // all lines, back to back
    QList<qsizetype> m_ends;   // where each line ends in m_text
    QList<QColor> m_colours;
    QList<bool> m_highlighted;
    // Where the own nick stands in each line (start, length); empty: not
    // an own line.
    QList<std::pair<qsizetype, qsizetype>> m_ownSpeaker;
    bool m_timestamps = false;
    bool m_linesBelow = false;  // lines came in while the user read back
    bool m_following = true;    // the user has not scrolled up
    bool m_keepFollowing = false; // the view moves the scroll bar, not the user
    int m_lastMaximum = 0;        // the scroll bar's maximum before its range changes
    QToolButton *m_mark = nullptr;
    QString m_pressedLink; // the link under the mouse button while it is down
    int m_wheelZoom = 0;   // the wheel's turn towards the next zoom step
    QColor m_currentColour;
    bool m_drawnDark = false;  // the lines in the document are drawn for a dark background
    qsizetype m_written = 0;   // lines already in the document
    QTimer m_flushTimer;
    QElapsedTimer m_sinceFlush;
    std::array<qsizetype, 2> m_progressLines{-1, -1}; // by TransferDirection
    std::array<qsizetype, 2> m_progressPrefix{0, 0};  // its time, when shown
};

} // namespace client
