#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

namespace client {

// A web, FTP or mail address in a chat line: where it stands in the line and
// the address it opens.
struct TextLink
{
    qsizetype start = 0;
    qsizetype length = 0;
    QUrl url;
};

// The addresses in `text` that become links: http://, https://, ftp:// with
// a host, and mailto: with an address, each starting a word. An address
// ends at a blank, at < > " or a control character; a full stop, comma,
// colon, semicolon, question or exclamation mark or quote at its end is the
// sentence's, and so is a closing bracket the address did not open. Nothing
// else becomes a link: not javascript:, file: or data:, nor any markup.
QList<TextLink> findLinks(QStringView text);

// Whether a link of ours may open `url`: one of the schemes above.
bool isLinkScheme(const QUrl &url);

} // namespace client
