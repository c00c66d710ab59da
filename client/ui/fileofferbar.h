#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;

namespace client {

// A file offered to this user, shown in a bar above the input line until it
// is answered. It never takes the keyboard: it appears without focus, its
// buttons are reached by the mouse or by Tab only (a click leaves the focus
// where it was), neither is a default button and neither has a mnemonic, so
// no key the user presses while typing a chat line can answer the offer.
class FileOfferBar : public QFrame
{
    Q_OBJECT
public:
    explicit FileOfferBar(QWidget *parent = nullptr);

    // Shows the offer described by `text`; hidden, nothing is offered.
    void showOffer(const QString &text);
    void clearOffer();
    QString text() const;

    QPushButton *acceptButton() const { return m_accept; }
    QPushButton *declineButton() const { return m_decline; }

Q_SIGNALS:
    // An offer is shown now.
    void offered(const QString &text);
    // The user's answer to the offer shown.
    void answered(bool accept);

private:
    QLabel *m_text;
    QPushButton *m_accept;
    QPushButton *m_decline;
};

} // namespace client
