// The automatic reconnect that brings a lost connection back.

#include "autoreconnect.h"

#include "clienttexts.h"

#include <QRandomGenerator>

namespace client {

AutoReconnect::AutoReconnect(CoreContext &core) : m_core(core) {}

bool AutoReconnect::onConnected()
{
    // Back by itself after a loss: the view keeps what it showed, and the
    // lines missed meanwhile come below it.
    const bool afterLoss = m_policy.isActive();
    if (afterLoss && m_stopTimer)
        m_stopTimer();
    m_policy.onConnected();
    return afterLoss;
}

void AutoReconnect::schedule()
{
    const double random01 = m_jitter ? m_jitter() : QRandomGenerator::global()->generateDouble();
    const int delayMs = m_policy.nextDelayMs(random01);
    m_core.view.appendLine(texts::reconnectingIn((delayMs + 500) / 1000), LineKind::Info);
    // Disconnect stops the waiting.
    m_core.view.setCommandEnabled(Command::DisconnectButton, true);
    m_core.view.setCommandEnabled(Command::DisconnectItem, true);
    if (m_startTimer)
        m_startTimer(delayMs);
}

void AutoReconnect::cancelTimer()
{
    if (m_stopTimer)
        m_stopTimer();
}

bool AutoReconnect::stop()
{
    if (!m_policy.isActive())
        return false;
    m_policy.stop();
    cancelTimer();
    if (!m_core.link.isConnected()) {
        m_core.view.setCommandEnabled(Command::DisconnectButton, false);
        m_core.view.setCommandEnabled(Command::DisconnectItem, false);
    }
    return true;
}

} // namespace client
