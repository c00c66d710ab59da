#pragma once

#include "corecontext.h"
#include "reconnectpolicy.h"

#include <functional>
#include <utility>

namespace client {

// The automatic reconnect: after a lost connection the client comes back by
// itself, with a line saying when each try is (ReconnectPolicy says how long
// to wait). The tries themselves are the connection's life (ClientCore),
// which this role's timer calls back.
class AutoReconnect
{
public:
    explicit AutoReconnect(CoreContext &core);

    // The timer of the automatic reconnect: `start` arms it for so many ms
    // (ClientCore::onReconnectTimer() when it runs out), `stop` disarms it.
    void setTimer(std::function<void(int ms)> start, std::function<void()> stop)
    {
        m_startTimer = std::move(start);
        m_stopTimer = std::move(stop);
    }
    // A number in [0, 1) for the back-off's jitter; random unless set.
    void setJitter(std::function<double()> random01) { m_jitter = std::move(random01); }
    // Waiting to come back by itself, or trying to.
    bool isActive() const { return m_policy.isActive(); }

    // A connection ended; true when the client is to try again.
    bool onEnded(ReconnectPolicy::Ended why) { return m_policy.onEnded(why); }
    // A connection opened; true when it came back by itself after a loss.
    bool onConnected();
    // The next try, with one line saying when.
    void schedule();
    // The waiting for the next try ends; the reconnect itself goes on.
    void cancelTimer();
    // The server cannot be named any more: no more tries.
    void giveUp() { m_policy.stop(); }
    // The user took over: no more tries. True when the reconnect was active.
    bool stop();

private:
    CoreContext &m_core;
    ReconnectPolicy m_policy;
    std::function<void(int)> m_startTimer;
    std::function<void()> m_stopTimer;
    std::function<double()> m_jitter;
};

} // namespace client
