/*
 * Keeps a table model of discovered chat servers. heard() adds a row for each new answer, and
 * forgetBefore() drops rows using a cutoff from the same clock. A repeated answer is merged into
 * its existing row by matching both ports, then the host or the certificate, so views get
 * dataChanged instead of a new row. data() serves the three display columns and the roles the
 * connection dialog reads.
 */
#include "foundrooms.h"

#include <QCoreApplication>

namespace client {

void FoundRooms::heard(const QString &host, const chat::discovery::Room &room, qint64 nowMs)
{
    // The first row with both ports equal and either the same host or the same server takes the
    // answer, so one answer touches at most one row.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        Entry &entry = m_entries[i];
        if (entry.room.framedPort != room.framedPort || entry.room.legacyPort != room.legacyPort)
            continue;
        // A server answers on each of its addresses that a question reached
        // (the broadcast and 127.0.0.1 on its own machine): the same name
        // and certificate are one room, shown at the address heard first.
        const bool sameServer = !room.fingerprint.isEmpty() && entry.room.fingerprint == room.fingerprint
                                && entry.room.name == room.name;
        if (entry.host != host && !sameServer)
            continue;
        // The time is refreshed even when nothing shown changed, so the row survives the next
        // forgetBefore.
        entry.heardMs = nowMs;
        // Views are told only when the room's fields differ, and then the whole row is repainted.
        if (entry.room != room) {
            entry.room = room;
            Q_EMIT dataChanged(index(int(i), 0), index(int(i), ColumnCount - 1));
        }
        return;
    }
    const int row = int(m_entries.size());
    beginInsertRows({}, row, row);
    m_entries.append({host, room, nowMs});
    endInsertRows();
}

void FoundRooms::forgetBefore(qint64 oldestMs)
{
    // Walks from the end so removing row i does not shift rows still to be checked. A row heard
    // exactly at oldestMs stays.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries.at(i).heardMs >= oldestMs)
            continue;
        beginRemoveRows({}, int(i), int(i));
        m_entries.removeAt(i);
        endRemoveRows();
    }
}

void FoundRooms::clear()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

int FoundRooms::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int FoundRooms::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FoundRooms::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Entry &entry = m_entries.at(index.row());
    const chat::discovery::Room &room = entry.room;
    // A server with its legacy port closed is reached on the framed one
    // (the field's port then names the framed port itself; see AddressRole).
    const quint16 fieldPort = room.legacyPort != 0 ? room.legacyPort : room.framedPort;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return room.name;
        case HostColumn:
            return entry.host;
        case UsersColumn:
            return room.users;
        }
        return {};
    case AddressRole:
        return QStringLiteral("%1:%2").arg(entry.host).arg(fieldPort);
    case HostRole:
        return entry.host;
    case FramedPortRole:
        return room.framedPort;
    case LegacyPortRole:
        return room.legacyPort;
    case TlsRole:
        return room.tls;
    case FingerprintRole:
        return room.fingerprint;
    case ServerKeyRole:
        // Uses the framed port whatever the legacy port is, so one server keeps one key.
        return QStringLiteral("%1:%2").arg(entry.host).arg(room.framedPort);
    }
    return {};
}

QVariant FoundRooms::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return tr("Room");
    case HostColumn:
        return tr("Host");
    case UsersColumn:
        return tr("Users");
    }
    return {};
}

} // namespace client
