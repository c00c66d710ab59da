#pragma once

#include <QString>

namespace client {

// What arrived while the main window was in the background: a count that
// the window's title shows ("(3) Client") until the window is activated.
class UnreadCounter
{
public:
    // The window became active (true) or lost the activation (false).
    // Activation clears the count.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // Something arrived: counted while the window is not active. Returns
    // true when it was counted.
    bool arrived();
    int count() const { return m_count; }

    // `base` with the count in front while there is one.
    static QString title(const QString &base, int count);

private:
    bool m_active = false;
    int m_count = 0;
};

} // namespace client
