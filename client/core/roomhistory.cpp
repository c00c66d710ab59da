// The room's history on the framed transport, and the lines that fill in
// what a lost connection missed.

#include "roomhistory.h"

#include "catalogue.h"
#include "clienttexts.h"
#include "textcodec.h"

#include <QDateTime>
#include <QLocale>

#include <utility>

namespace client {

namespace {

// What a lost connection asks for: every line it missed, as far as the
// server keeps them (it caps this at its own HistoryLines).
constexpr int MissedLinesAsked = chat::MaxHistoryCount;

} // namespace

RoomHistory::RoomHistory(CoreContext &core) : m_core(core) {}

void RoomHistory::ask(bool afterLoss)
{
    m_earlierRuleShown = false;
    m_fillingGap = false;
    if (!m_core.link.isFramed()) {
        // The legacy port has no history: nothing to fill in.
        if (afterLoss)
            m_core.view.appendLine(QByteArray(texts::Reconnected), LineKind::Info);
        return;
    }
    if (afterLoss) {
        m_fillingGap = true;
        m_core.link.send(chat::buildHistory(MissedLinesAsked, m_lastLineId));
    } else if (m_count > 0) {
        m_core.link.send(chat::buildHistory(m_count, 0));
    }
}

void RoomHistory::onEarlierLine(const QByteArray &message)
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
        m_core.view.appendLine(QByteArray(texts::EarlierRule), LineKind::Earlier);
    }
    const QDateTime when = QDateTime::fromSecsSinceEpoch(n->time).toLocalTime();
    const QByteArray date = chat::toWire(QLocale::system().toString(when, QLocale::ShortFormat));
    const auto show = [&](const QByteArray &line) {
        m_core.view.appendLine(texts::earlierLine(date, line), LineKind::Earlier);
    };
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

void RoomHistory::onHistoryEnd(const QByteArray &message)
{
    const auto n = chat::readHistoryEnd(message);
    if (!n)
        return;
    m_lastLineId = n->latest;
    if (std::exchange(m_fillingGap, false))
        m_core.view.appendLine(n->count > 0 ? texts::reconnectedWithMissed(n->count)
                                            : QByteArray(texts::Reconnected),
                               LineKind::Info);
}

// The number is what this client names after a loss; the line itself is
// shown as ever.
std::optional<QByteArray> RoomHistory::onNumberedLine(const QByteArray &message)
{
    const auto n = chat::readNumberedLine(message);
    if (!n)
        return std::nullopt;
    m_lastLineId = n->id;
    return n->notice;
}

} // namespace client
