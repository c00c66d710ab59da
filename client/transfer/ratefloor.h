#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace client {

// Ends a transfer that crawls. "Nothing for 60 s" never fires for a peer that
// trickles a byte now and then, and such a peer would hold the one transfer
// slot for as long as it likes; so every window of `windowMs` must move at
// least `bytesPerSecond` on average, or `tooSlow` is called with what the
// window moved, once, and the floor stops.
class RateFloor
{
public:
    static constexpr qint64 DefaultBytesPerSecond = 4096;
    static constexpr int DefaultWindowMs = 60000;

    RateFloor(QObject *owner, std::function<void(qint64 moved)> tooSlow)
        : m_timer(new QTimer(owner)), m_tooSlow(std::move(tooSlow))
    {
        QObject::connect(m_timer, &QTimer::timeout, owner, [this] { onWindowEnd(); });
    }

    void setFloor(qint64 bytesPerSecond, int windowMs)
    {
        m_bytesPerSecond = bytesPerSecond;
        m_windowMs = windowMs;
    }
    qint64 bytesPerSecond() const { return m_bytesPerSecond; }
    int windowMs() const { return m_windowMs; }

    // Counting starts now, window after window, until stop().
    void start()
    {
        m_moved = 0;
        m_timer->start(m_windowMs);
    }
    void add(qint64 bytes) { m_moved += bytes; }
    void stop() { m_timer->stop(); }

    // What a transfer that failed the floor tells its user.
    QString reason(qint64 moved) const
    {
        return QStringLiteral("The transfer moved %1 bytes in %2 seconds, slower than %3 bytes a second, "
                              "and was dropped")
            .arg(moved)
            .arg(m_windowMs / 1000.0)
            .arg(m_bytesPerSecond);
    }

private:
    void onWindowEnd()
    {
        if (m_moved * 1000 >= m_bytesPerSecond * m_windowMs) {
            m_moved = 0;
            return;
        }
        m_timer->stop();
        m_tooSlow(m_moved);
    }

    QTimer *m_timer;
    std::function<void(qint64)> m_tooSlow;
    qint64 m_bytesPerSecond = DefaultBytesPerSecond;
    int m_windowMs = DefaultWindowMs;
    qint64 m_moved = 0;
};

} // namespace client
