#include "corecontext.h"

#include "clienttexts.h"
#include "message.h"
#include "textcodec.h"

#include <QLocale>
#include <QStringList>

namespace client {

CoreContext::CoreContext(ClientLink &link, ClientView &view, ClientState &state)
    : link(link), view(view), state(state), clock([] { return QDateTime::currentDateTime(); })
{
}

QByteArray CoreContext::timeText() const
{
    return chat::toWire(QLocale::system().toString(clock().time(), QLocale::LongFormat));
}

QByteArray CoreContext::dateText() const
{
    return chat::toWire(QLocale::system().toString(clock().date(), QLocale::ShortFormat));
}

QByteArray CoreContext::stamp() const
{
    return texts::stamp(timeText(), dateText());
}

bool CoreContext::requireConnected()
{
    if (link.isConnected())
        return true;
    // Nothing typed is lost: the input line and the dialogs keep their text.
    view.appendLine(QByteArray(texts::NotConnected), LineKind::Error);
    return false;
}

void CoreContext::refuse(From from, const QByteArray &line, BoxKind kind, const QByteArray &boxText)
{
    // A typing mistake in the input line is told in the chat view, beside
    // the text that stays to be corrected; a dialog stays open over its box.
    if (from == From::InputLine)
        view.appendLine(line, LineKind::Error);
    else
        view.messageBox(kind, boxText, BoxButton::Ok);
}

bool CoreContext::canCarry(const QString &typed)
{
    // The Unicode layout carries any text; the legacy wire Windows-1252 only.
    if (link.isUnicode())
        return true;
    const QString refused = chat::unencodable(typed);
    if (refused.isEmpty())
        return true;
    view.appendText(texts::cannotCarry(namedCharacters(refused)), LineKind::Error);
    return false;
}

QString CoreContext::namedCharacters(const QString &characters)
{
    // Each character as itself and by its number, so that an invisible one
    // (a joiner, a variation selector) is named too.
    QStringList named;
    for (const char32_t c : characters.toUcs4())
        named.append(QString::fromUcs4(&c, 1) + QStringLiteral(" (U+")
                     + QString::number(quint32(c), 16).toUpper().rightJustified(4, u'0') + u')');
    return named.join(QStringLiteral(", "));
}

void CoreContext::numberError(const QByteArray &text)
{
    // A flood of bad messages must not pile up nested boxes: while one error
    // box is open, further conversion errors are dropped.
    if (m_showingError)
        return;
    m_showingError = true;
    view.messageBox(BoxKind::Error, text, BoxButton::Ok);
    m_showingError = false;
}

void CoreContext::reportRejection(const char *reason, QByteArrayView message)
{
    // Numbers that are not decimal (or out of the 100 slots) are reported as a
    // failed conversion; a missing separator drops the message silently.
    const QByteArrayView why(reason);
    if (why.startsWith("position") || why.startsWith("count")) {
        const int m = chat::markPosition(message);
        numberError(texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "Message %1 from the server dropped: %2"),
                                    {chat::chars(message, 1, m - 1), why}));
    }
}

void CoreContext::showOwnNick(const QByteArray &nick)
{
    // The nick the server knows this user by: under the topic and in the
    // status bar; empty while not connected.
    view.setOwnNickLabel(nick);
    view.setStatusPanel(2, nick);
}

} // namespace client
