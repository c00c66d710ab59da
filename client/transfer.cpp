// File offers on the client side: the notices 19 to 21.
//
// An offer arrives as FileOffered; the user accepts or ignores it, and the
// answer goes back through the server as AcceptFile (with the own IPv4 address,
// where the file will arrive) or DeclineFile. The offering side learns the
// answer from FileAccepted / FileDeclined and reads the Send File dialog
// (Form12) as it stands then: which file to stream and to whom. Those two
// notices are dropped until Form12 and the file sender are wired to the core.

#include "clientcore.h"

#include "catalogue.h"
#include "message.h"

namespace client {

namespace {

// The extension of an offered name: from its first "." on, dot included,
// taken from the name's last path component so that it never holds a path.
QByteArray extensionOf(const QByteArray &name)
{
    qsizetype start = 0;
    for (char sep : {'\\', '/', ':'})
        start = std::max(start, name.lastIndexOf(sep) + 1);
    const qsizetype dot = name.indexOf('.', start);
    return dot < 0 ? QByteArray() : name.mid(dot);
}

} // namespace

void ClientCore::onFileOffered(const QByteArray &message)
{
    const auto n = chat::readFileOffered(message);
    if (!n)
        return;
    m_state.OfferedFileName = n->fileName;
    m_state.OfferedFileExt = extensionOf(n->fileName);
    const BoxButton answer = m_view.messageBox(BoxKind::Information,
                                               n->nick + " wants to send you file " + n->fileName,
                                               BoxButton::Ok | BoxButton::Ignore);
    if (answer == BoxButton::Ignore)
        m_link.send(chat::buildDeclineFile(n->nick));
    else
        m_link.send(chat::buildAcceptFile(m_state.MyIndex, n->nick, m_link.localAddress()));
}

void ClientCore::onFileAccepted(const QByteArray &message)
{
    Q_UNUSED(message);
}

void ClientCore::onFileDeclined(const QByteArray &message)
{
    Q_UNUSED(message);
}

} // namespace client
