#pragma once

#include "discovery.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace client {

// The rooms a finder has heard of, as a plain table the connection dialog
// shows: one row per server (the address that answered and its ports; the
// same room and certificate heard at another address is the same server),
// its columns the room's name, the host and the number of users. A
// room heard again is updated in place; one not heard within the age the
// finder gives goes.
class FoundRooms : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, HostColumn, UsersColumn, ColumnCount };
    enum Role {
        // "host:port" for the connection dialog's host field: the legacy
        // port, as the field takes it.
        AddressRole = Qt::UserRole,
        HostRole,
        FramedPortRole,
        LegacyPortRole,
        TlsRole,
        FingerprintRole,
        // "host:port" of the framed port, as a trusted certificate is
        // remembered by.
        ServerKeyRole,
    };

    struct Entry
    {
        QString host;
        chat::discovery::Room room;
        qint64 heardMs = 0;
    };

    using QAbstractTableModel::QAbstractTableModel;

    // `room` answered from `host` at `nowMs` (a monotonic clock).
    void heard(const QString &host, const chat::discovery::Room &room, qint64 nowMs);
    // Drops the rooms last heard before `oldestMs`.
    void forgetBefore(qint64 oldestMs);
    void clear();

    const QList<Entry> &entries() const { return m_entries; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<Entry> m_entries;
};

} // namespace client
