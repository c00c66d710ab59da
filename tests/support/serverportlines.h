#pragma once

// The lines a headless chatserver prints once a port is open, which scripts,
// the tests' HeadlessServer and the benchmarks' BenchServer read:
//   listening on port N           the legacy port
//   framed transport on port M    the framed port

#include <QByteArrayView>
#include <QtGlobal>

namespace serverlines {

inline constexpr QByteArrayView LegacyPort("listening on port ");
inline constexpr QByteArrayView FramedPort("framed transport on port ");

// The port N of a line (without its line end) that holds `marker` and then
// N; 0 when the line holds no marker or no port number after it.
inline quint16 portOnLine(QByteArrayView line, QByteArrayView marker)
{
    const qsizetype at = line.indexOf(marker);
    if (at < 0)
        return 0;
    bool ok = false;
    const uint port = line.sliced(at + marker.size()).trimmed().toUInt(&ok);
    return ok && port <= 65535 ? quint16(port) : 0;
}

} // namespace serverlines
