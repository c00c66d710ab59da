/*
 * Sends desktop notifications to the freedesktop notification service over D-Bus and turns clicks
 * on them into clicked(). The constructor subscribes to the service's ActionInvoked and
 * NotificationClosed signals and asks for its capabilities without waiting. The answer decides
 * whether a click arrives as a close and whether the body needs escaping. show() records each id
 * the service returns in m_shown, or passes the text to unavailable() on failure. Only ids still
 * in m_shown produce clicked().
 */
#include "desktopnotifier.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace client {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
// The action a click on the notification itself invokes.
const QString DefaultAction = QStringLiteral("default");
// NotificationClosed's reason when the user dismissed it.
constexpr uint DismissedByUser = 2;
// This many ids are kept in m_shown, and past it the oldest is dropped, so a click on a much older
// notification is ignored.
constexpr qsizetype MaxRemembered = 32;

} // namespace

DesktopNotifier::DesktopNotifier(QObject *parent) : DesktopNotifier(QDBusConnection::sessionBus(), parent) {}

DesktopNotifier::DesktopNotifier(const QDBusConnection &bus, QObject *parent) : QObject(parent), m_bus(bus)
{
    // Without a bus no signal is subscribed, and show() reports every notification as unavailable.
    if (!m_bus.isConnected())
        return;
    m_bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
    // Whether a click comes as an action or as the notification's close.
    auto *watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("GetCapabilities"))),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QStringList> reply = *w;
        if (!reply.isError()) {
            // Until this answer comes, and after an error, the defaults hold: clicks come as
            // actions and the body is escaped as markup.
            m_clickCloses = !reply.value().contains(QStringLiteral("actions"));
            m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
        }
        w->deleteLater();
    });
}

void DesktopNotifier::show(const QString &summary, const QString &body)
{
    if (!m_bus.isConnected()) {
        Q_EMIT unavailable(summary, body);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    // A service that reads markup in the body gets the text with the three
    // characters of markup escaped, which every such service reads back.
    QString text = body;
    if (m_bodyMarkup)
        text.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("chatclient")}};
    // Notify's arguments in order are: application name, replaces id 0 (a new notification), icon,
    // summary, body, actions as id and label pairs, hints, and timeout -1 (the server's default).
    call << QCoreApplication::applicationName() << uint(0) << QStringLiteral("chatclient") << summary
         << text << QStringList{DefaultAction, tr("Show")} << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // The lambda keeps the unescaped body, so unavailable() gets the plain text back.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, summary, body](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<uint> reply = *w;
        w->deleteLater();
        if (reply.isError()) {
            Q_EMIT unavailable(summary, body);
            return;
        }
        m_shown.append(reply.value());
        if (m_shown.size() > MaxRemembered)
            m_shown.removeFirst();
    });
}

void DesktopNotifier::onActionInvoked(uint id, const QString &action)
{
    if (action == DefaultAction && m_shown.contains(id)) {
        forget(id);
        Q_EMIT clicked();
    }
}

void DesktopNotifier::onNotificationClosed(uint id, uint reason)
{
    if (!m_shown.contains(id))
        return;
    forget(id);
    // A close by the user counts as a click only on a service without actions. Any other close
    // only forgets the id.
    if (reason == DismissedByUser && m_clickCloses)
        Q_EMIT clicked();
}

void DesktopNotifier::forget(uint id)
{
    m_shown.removeAll(id);
}

} // namespace client
