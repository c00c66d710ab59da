/*
 * Finds web, FTP and mail addresses in a line of chat text. findLinks looks for a known prefix at
 * the start of a word and extends the match up to a character that endsAddress rejects. trimmedEnd
 * then drops trailing sentence punctuation and closing brackets the address did not open. The
 * remainder is parsed tolerantly and kept only if isLinkScheme accepts its scheme and it has a
 * host, or for mailto an '@' after some text.
 */
#include "chatlinks.h"

#include <QLatin1StringView>

namespace client {

namespace {

constexpr QLatin1StringView Prefixes[] = {
    QLatin1StringView("http://"), QLatin1StringView("https://"), QLatin1StringView("ftp://"),
    QLatin1StringView("mailto:"),
};

bool endsAddress(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control || c == u'<' || c == u'>' || c == u'"';
}

// Takes off what belongs to the sentence around the address.
qsizetype trimmedEnd(QStringView address, qsizetype bodyStart)
{
    qsizetype end = address.size();
    const auto closes = [&](QChar open, QChar close) {
        const QStringView part = address.first(end);
        return part.count(close) > part.count(open);
    };
    // The scan never goes below bodyStart, so the prefix itself is never trimmed.
    while (end > bodyStart) {
        const QChar last = address.at(end - 1);
        if (QStringView(u".,:;!?'").contains(last)
            || (last == u')' && closes(u'(', u')')) || (last == u']' && closes(u'[', u']'))
            || (last == u'}' && closes(u'{', u'}')))
            --end;
        else
            break;
    }
    return end;
}

} // namespace

bool isLinkScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp")
        || scheme == QLatin1String("mailto");
}

QList<TextLink> findLinks(QStringView text)
{
    QList<TextLink> links;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype prefix = 0;
        // An address starts a word: "xhttp://" is not one.
        if (i == 0 || !(text.at(i - 1).isLetterOrNumber() || text.at(i - 1) == u'_')) {
            for (QLatin1StringView p : Prefixes) {
                if (text.sliced(i).startsWith(p, Qt::CaseInsensitive)) {
                    prefix = p.size();
                    break;
                }
            }
        }
        if (prefix == 0) {
            ++i;
            continue;
        }
        qsizetype end = i + prefix;
        while (end < text.size() && !endsAddress(text.at(end)))
            ++end;
        const QStringView address = text.sliced(i, end - i);
        const qsizetype length = trimmedEnd(address, prefix);
        const QUrl url(address.first(length).toString(), QUrl::TolerantMode);
        const bool mail = url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
        // For mailto, "mailto:@x" is rejected because its path starts with '@'.
        const bool whole = url.isValid() && isLinkScheme(url)
            && (mail ? url.path().contains(u'@') && !url.path().startsWith(u'@') : !url.host().isEmpty());
        if (whole)
            links.append({i, length, url});
        // The scan resumes after the whole untrimmed run, even when it was rejected, so no second
        // address can start inside it.
        i = end;
    }
    return links;
}

} // namespace client
