/*
 * Holds back deleteLater() while any Scope is open: bury() posts it at once at depth zero,
 * otherwise stores the object once as a QPointer; the outermost leave() empties the list before
 * posting, and objects already destroyed are skipped.
 */
#include "socketgraveyard.h"

#include <QObject>

#include <utility>

namespace chat {

SocketGraveyard::~SocketGraveyard()
{
    for (const QPointer<QObject> &object : std::as_const(m_graves)) {
        if (object)
            object->deleteLater();
    }
}

void SocketGraveyard::bury(QObject *object)
{
    if (!object)
        return;
    if (m_depth == 0) {
        object->deleteLater();
        return;
    }
    for (const QPointer<QObject> &grave : std::as_const(m_graves)) {
        if (grave == object)
            return;
    }
    m_graves.append(object);
}

void SocketGraveyard::leave()
{
    if (--m_depth > 0)
        return;
    const QList<QPointer<QObject>> graves = std::exchange(m_graves, {});
    for (const QPointer<QObject> &object : graves) {
        if (object)
            object->deleteLater();
    }
}

} // namespace chat
