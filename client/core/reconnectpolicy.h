#pragma once

namespace client {

// When the client comes back by itself after a connection ended, and how long
// it waits before each try: 1, 2, 4, 8, 16 s, then 30 s each time, every
// wait stretched or shortened by up to a fifth at random so that a room whose
// server restarts does not knock all at once.
//
// Only a loss counts: the server closed the connection, was stopped or went
// away, or the network did. A disconnect or exit the user asked for, a kick
// and a freeze end the connection for good.
class ReconnectPolicy
{
public:
    static constexpr int FirstDelayMs = 1000;
    static constexpr int MaxDelayMs = 30000;
    static constexpr double Jitter = 0.2;

    enum class Ended { Lost, UserLeft, Kicked, Frozen };

    // A connection ended (or a try failed, as Lost); true when the client is
    // to try again.
    bool onEnded(Ended why)
    {
        m_active = why == Ended::Lost && !m_frozen;
        if (why == Ended::Frozen)
            m_frozen = true;
        if (!m_active)
            m_attempts = 0;
        return m_active;
    }
    // The wait before the next try, in ms; counts the try. `random01` is a
    // number in [0, 1): 0.5 gives the plain step.
    int nextDelayMs(double random01)
    {
        int base = FirstDelayMs;
        for (int i = 0; i < m_attempts && base < MaxDelayMs; ++i)
            base *= 2;
        if (base > MaxDelayMs)
            base = MaxDelayMs;
        ++m_attempts;
        const double stretched = base * (1.0 + Jitter * (2.0 * random01 - 1.0));
        return stretched > MaxDelayMs ? MaxDelayMs : int(stretched);
    }
    // A try reached the server: done; the next loss starts from the first
    // step.
    void onConnected() { stop(); }
    // The user stopped it (Disconnect, Exit, or a Connect of their own).
    void stop()
    {
        m_active = false;
        m_attempts = 0;
    }
    bool isActive() const { return m_active; }
    int attempts() const { return m_attempts; }

private:
    bool m_active = false;
    bool m_frozen = false;
    int m_attempts = 0;
};

} // namespace client
