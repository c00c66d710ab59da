#pragma once

#include <QList>
#include <QPointer>

class QObject;

namespace chat {

// Where the socket layer lets go of sockets without deleting them under
// their own signal.
//
// A socket must outlive its own signal: a handler may run an event loop of
// its own (a message box does), in which a deleteLater() would be carried out
// while the socket's emission is still on the stack. So every handler of a
// socket signal runs inside a Scope; a socket buried while any Scope is open
// waits here until the outermost one closes, and only then is its deletion
// posted, to be carried out once the event loop that delivered the signal is
// back in control. Outside any Scope a burial posts the deletion at once.
class SocketGraveyard
{
public:
    SocketGraveyard() = default;
    ~SocketGraveyard();
    SocketGraveyard(const SocketGraveyard &) = delete;
    SocketGraveyard &operator=(const SocketGraveyard &) = delete;

    // Open for as long as one socket handler runs.
    class Scope
    {
    public:
        explicit Scope(SocketGraveyard &graveyard) : m_graveyard(graveyard) { m_graveyard.enter(); }
        ~Scope() { m_graveyard.leave(); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        SocketGraveyard &m_graveyard;
    };

    // Deletes `object` later: now posted, or when the outermost Scope closes.
    // Burying the same object twice deletes it once.
    void bury(QObject *object);

    bool isInsideHandler() const { return m_depth > 0; }

private:
    void enter() { ++m_depth; }
    void leave();

    int m_depth = 0;
    QList<QPointer<QObject>> m_graves;
};

} // namespace chat
