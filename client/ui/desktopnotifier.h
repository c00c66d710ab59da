#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>

namespace client {

// Notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). The call is made
// without waiting for the answer; when the desktop has no such service the
// notification comes back through unavailable(), for the window to show
// another way. A click on one of ours emits clicked().
class DesktopNotifier : public QObject
{
    Q_OBJECT
public:
    explicit DesktopNotifier(QObject *parent = nullptr);
    // On another bus than the session's.
    DesktopNotifier(const QDBusConnection &bus, QObject *parent = nullptr);

    // A bus to ask is there (whether its service answers, show() finds out).
    bool hasBus() const { return m_bus.isConnected(); }
    // `summary` and `body` are plain text.
    void show(const QString &summary, const QString &body);

Q_SIGNALS:
    void clicked();
    void unavailable(const QString &summary, const QString &body);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &action);
    void onNotificationClosed(uint id, uint reason);

private:
    void forget(uint id);

    QDBusConnection m_bus;
    // The ids of our notifications still on screen, the oldest first; a
    // bounded few, as the service closes them on its own.
    QList<uint> m_shown;
    // The service has no actions: a click on a notification closes it as
    // dismissed by the user, and that is the click.
    bool m_clickCloses = false;
    // The service reads markup in the body (most do; known once it answers).
    bool m_bodyMarkup = true;
};

} // namespace client
