#pragma once

#include <QObject>

class QSocketNotifier;

namespace server {

// Turns SIGINT and SIGTERM into a Qt signal on the event thread. The signal
// handler only writes one byte into a pipe (the only safe thing it can do);
// the event loop reads it and emits terminationRequested.
class SignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

    // False when the pipe or the handlers could not be set up.
    bool isValid() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void onReadable();
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace server
