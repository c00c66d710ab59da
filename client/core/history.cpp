// The room's history on the framed transport, and the automatic reconnect
// that fills in what a lost connection missed.

#include "clientcore.h"

#include "catalogue.h"
#include "clienttexts.h"
#include "textcodec.h"

#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>

namespace client {

namespace {

// What a lost connection asks for: every line it missed, as far as the
// server keeps them (it caps this at its own HistoryLines).
constexpr int MissedLinesAsked = chat::MaxHistoryCount;

} // namespace

void ClientCore::askForHistory(bool afterLoss)
{
    m_earlierRuleShown = false;
    m_fillingGap = false;
    if (!m_link.isFramed()) {
        // The legacy port has no history: nothing to fill in.
        if (afterLoss)
            m_view.appendLine(QByteArray(texts::Reconnected), LineKind::Info);
        return;
    }
    if (afterLoss) {
        m_fillingGap = true;
        m_link.send(chat::buildHistory(MissedLinesAsked, m_lastLineId));
    } else if (m_historyCount > 0) {
        m_link.send(chat::buildHistory(m_historyCount, 0));
    }
}

void ClientCore::onEarlierLine(const QByteArray &message)
{
    const auto n = chat::readEarlierLine(message);
    if (!n)
        return;
    // The server sends each line once; its numbers are the ones to name.
    m_lastLineId = n->id;
    // A join's history stands under a rule; lines missed after a loss follow
    // the conversation they belong to.
    if (!m_fillingGap && !m_earlierRuleShown) {
        m_earlierRuleShown = true;
        m_view.appendLine(QByteArray(texts::EarlierRule), LineKind::Earlier);
    }
    const QDateTime when = QDateTime::fromSecsSinceEpoch(n->time).toLocalTime();
    const QByteArray date = chat::toWire(QLocale::system().toString(when, QLocale::ShortFormat));
    const auto show = [&](const QByteArray &line) { m_view.appendLine(texts::earlierLine(date, line), LineKind::Earlier); };
    const int sep = chat::findByte(n->payload, chat::SepSection);
    const QByteArray first = sep == 0 ? n->payload : chat::chars(n->payload, 1, sep - 1);
    const QByteArray rest = sep == 0 ? QByteArray() : chat::charsFrom(n->payload, sep + 1);
    switch (n->kind) {
    case chat::NoticeCode::TopicSet:
        show(texts::topicLine(rest));
        show(texts::topicSetBy(first));
        break;
    case chat::NoticeCode::GameWon:
        show(texts::correctAnswer(rest));
        show(texts::winner(first));
        break;
    default:
        show(n->payload);
        break;
    }
}

void ClientCore::onHistoryEnd(const QByteArray &message)
{
    const auto n = chat::readHistoryEnd(message);
    if (!n)
        return;
    m_lastLineId = n->latest;
    if (std::exchange(m_fillingGap, false))
        m_view.appendLine(n->count > 0 ? texts::reconnectedWithMissed(n->count) : QByteArray(texts::Reconnected),
                          LineKind::Info);
}

// A live public line with its number: the number is what this client names
// after a loss; the line itself is shown as ever.
void ClientCore::onNumberedLine(const QByteArray &message)
{
    const auto n = chat::readNumberedLine(message);
    if (!n)
        return;
    m_lastLineId = n->id;
    onNotice(n->notice);
}

void ClientCore::scheduleReconnect()
{
    const double random01 = m_jitter ? m_jitter() : QRandomGenerator::global()->generateDouble();
    const int delayMs = m_reconnect.nextDelayMs(random01);
    m_view.appendLine(texts::reconnectingIn((delayMs + 500) / 1000), LineKind::Info);
    // Disconnect stops the waiting.
    m_view.setCommandEnabled(Command::DisconnectButton, true);
    m_view.setCommandEnabled(Command::DisconnectItem, true);
    if (m_startReconnectTimer)
        m_startReconnectTimer(delayMs);
}

void ClientCore::onReconnectTimer()
{
    if (!m_reconnect.isActive() || m_link.isConnected() || m_frozen)
        return;
    if (!startConnecting(m_connectHost))
        m_reconnect.stop();
}

void ClientCore::stopReconnecting()
{
    if (!m_reconnect.isActive())
        return;
    m_reconnect.stop();
    if (m_stopReconnectTimer)
        m_stopReconnectTimer();
    if (!m_link.isConnected()) {
        m_connecting = false;
        m_view.setCommandEnabled(Command::DisconnectButton, false);
        m_view.setCommandEnabled(Command::DisconnectItem, false);
    }
}

} // namespace client
