#pragma once

// A ClientCore wired to recording ports (server link, window, transfer),
// brought online with a given nick list, and the checks every client target
// makes: the state stays inside its 100 slots, every request the client sends
// is one the server can read, carrying a position from 0 to 99, and file
// transfers keep to one at a time.

#include "fuzzsupport.h"

#include "fakeclientports.h"

#include "catalogue.h"
#include "clientcore.h"
#include "codes.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace fuzz {

class ClientHarness
{
public:
    ClientHarness() : m_link(*this)
    {
        m_link.core = &m_core;
        m_core.setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
        m_core.offers().setTransferLink(&m_transfer);
        m_core.onStart();
    }

    client::ClientCore &core() { return m_core; }
    client::ClientState &state() { return m_core.state(); }
    bool connected() const { return m_link.connected; }
    const QList<QByteArray> &sent() const { return m_link.sent; }

    // Registers as nicks[position] and takes in Position and NickList.
    void online(const QList<QByteArray> &nicks, int position)
    {
        m_view.nick = nicks.value(position, "someone");
        m_view.name = "Fuzz User";
        m_view.host = "server";
        m_core.connectToServer();
        m_link.connected = true;
        m_core.onConnected();
        notice(chat::buildPosition(position, "secret"));
        notice(chat::buildNickList(nicks));
    }

    void notice(const QByteArray &message)
    {
        m_core.onNotice(message);
        check();
    }

    void enter(const QByteArray &line)
    {
        m_core.input().onEnter(line);
        check();
    }

    void check() const
    {
        const client::ClientState &s = m_core.state();
        FUZZ_CHECK(s.UserCount <= chat::MaxUsers, "UserCount " + QByteArray::number(s.UserCount));
        FUZZ_CHECK(s.MyIndex < chat::MaxUsers, "MyIndex " + QByteArray::number(s.MyIndex));
        // The online list never shows more nicks than the server has slots.
        FUZZ_CHECK(m_view.list.size() <= chat::MaxUsers,
                   "online list of " + QByteArray::number(m_view.list.size()) + " nicks");
    }

private:
    // What the server would make of a request the client sent.
    void checkRequest(const QByteArray &request)
    {
        const auto code = chat::readRequestCode(request, m_link.isFramed());
        FUZZ_CHECK(code.ok(), "request with no valid code: " + shown(request));
        std::optional<int> position;
        bool read = true;
        using R = chat::RequestCode;
        switch (*code) {
        case R::Register: read = chat::readRegister(request).ok(); break;
        case R::Say: read = chat::readSay(request).ok(); break;
        case R::WhoIs: { const auto r = chat::readWhoIs(request); read = r.ok(); if (read) position = r->position; break; }
        case R::Private: { const auto r = chat::readPrivate(request); read = r.ok(); if (read) position = r->position; break; }
        case R::Quit: { const auto r = chat::readQuit(request); read = r.ok(); if (read) position = r->position; break; }
        case R::ChangeNick: { const auto r = chat::readChangeNick(request); read = r.ok(); if (read) position = r->position; break; }
        case R::Kick: read = chat::readKick(request).ok(); break;
        case R::SetModerator: read = chat::readSetModerator(request).ok(); break;
        case R::SetTopic: read = chat::readSetTopic(request).ok(); break;
        case R::Freeze: read = chat::readFreeze(request).ok(); break;
        case R::OfferFile: { const auto r = chat::readOfferFile(request); read = r.ok(); if (read) position = r->position; break; }
        case R::AcceptFile: {
            const auto r = chat::readAcceptFile(request);
            read = r.ok();
            if (read)
                position = r->position;
            // The receiver is armed before the answer leaves.
            FUZZ_CHECK(m_transfer.arms > m_accepts++, "an offer accepted with the receiver not armed");
            break;
        }
        case R::DeclineFile: read = chat::readDeclineFile(request).ok(); break;
        case R::StartGame: read = chat::readStartGame(request).ok(); break;
        case R::CorrectAnswer: read = chat::readCorrectAnswer(request).ok(); break;
        case R::ModeratorLogin: read = chat::readModeratorLogin(request).ok(); break;
        }
        // A field typed longer than the 255 bytes a receiver searches may
        // push a separator out of reach; anything shorter must read.
        FUZZ_CHECK(read || request.size() > chat::MaxSeparatorPosition, "the server cannot read " + shown(request));
        if (position)
            FUZZ_CHECK(*position == m_core.state().MyIndex,
                       "request carries position " + QByteArray::number(*position) + ", MyIndex is "
                           + QByteArray::number(m_core.state().MyIndex));
    }

    // The shared fakes, with the harness's checks in front of the calls they
    // guard.
    class Link : public fake::Link
    {
    public:
        explicit Link(ClientHarness &h) : m_h(h) {}
        void send(const QByteArray &request, int gapMs) override
        {
            FUZZ_CHECK(gapMs >= 0, QByteArray::number(gapMs));
            if (connected)
                m_h.checkRequest(request);
            fake::Link::send(request, gapMs);
        }

    private:
        ClientHarness &m_h;
    };

    // Bob is named in Send File.
    class View : public fake::View
    {
    public:
        View()
        {
            recipient = "bob";
            filePath = QStringLiteral("/nonexistent/report.txt");
        }
        client::BoxButton messageBox(client::BoxKind kind, const QByteArray &text,
                                     client::BoxButtons buttons) override
        {
            fake::View::messageBox(kind, text, buttons);
            // File offers are taken and ignored by turns, so that inputs of
            // several reads reach both answers.
            if (buttons.testFlag(client::BoxButton::Ignore) && ++offers % 2 == 0)
                return client::BoxButton::Ignore;
            // Otherwise the first button offered, as closing the box would give.
            for (const client::BoxButton b : {client::BoxButton::Ok, client::BoxButton::Yes,
                                              client::BoxButton::Ignore, client::BoxButton::No,
                                              client::BoxButton::Cancel})
                if (buttons.testFlag(b))
                    return b;
            return client::BoxButton::Ok;
        }

        int offers = 0;
    };

    // The sending side of a transfer: a send that starts while another runs
    // breaks the one-transfer-at-a-time rule. The first send fails to open
    // its file, as a vanished file would; the next one runs, and stays
    // running.
    class Transfer : public fake::Transfer
    {
    public:
        bool startSending(const QByteArray &host, const QString &path, const QByteArray &secret,
                          const QString &fingerprint, quint16 port) override
        {
            FUZZ_CHECK(!busy, "a second send started for " + shown(host));
            canOpen = ++m_starts % 2 == 0;
            return fake::Transfer::startSending(host, path, secret, fingerprint, port);
        }

    private:
        int m_starts = 0;
    };

    Link m_link;
    View m_view;
    Transfer m_transfer;
    int m_accepts = 0;
    client::ClientCore m_core{m_link, m_view};
};

// Nick lists to start from: nobody, one, three and a full server.
inline QList<QByteArray> startingNicks(int variant)
{
    switch (variant % 5) {
    case 0: return {};
    case 1: return {"ann"};
    case 2: return {"ann", "bob", "carl"};
    default: {
        QList<QByteArray> nicks;
        const int n = variant % 5 == 3 ? 99 : 100;
        for (int i = 0; i < n; ++i)
            nicks.append("user" + QByteArray::number(i));
        return nicks;
    }
    }
}

// Cuts an input into the messages of several reads at a two-byte marker
// that wire text never needs ("\n\x01"), at most `max` of them.
inline QList<QByteArray> splitReads(const QByteArray &input, int max)
{
    QList<QByteArray> out;
    qsizetype from = 0;
    while (out.size() + 1 < max) {
        const qsizetype at = input.indexOf("\n\x01", from);
        if (at < 0)
            break;
        out.append(input.mid(from, at - from));
        from = at + 2;
    }
    out.append(input.mid(from));
    return out;
}

} // namespace fuzz
