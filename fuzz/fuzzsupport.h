#pragma once

// What every fuzz target shares: a Qt application object for the timers of
// the cores, silence for Qt's messages, and a check that stops the run with
// a readable reason when an invariant breaks.

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Warnings are expected on hostile input; fatal ones still end the run.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "Qt fatal: %s\n", qPrintable(text));
        std::abort();
    }
}

// The cores arm QTimers, which need an application object on this thread.
// It lives until the process ends, as in the programs.
inline void initQt()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    qInstallMessageHandler(quietMessages);
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    Q_UNUSED(app);
}

[[noreturn]] inline void fail(const char *file, int line, const char *what, const QByteArray &detail)
{
    std::fprintf(stderr, "\n%s:%d: invariant broken: %s\n  %s\n", file, line, what, detail.constData());
    std::abort();
}

// Wire bytes as text for a failure report: printable ASCII kept, the rest
// as \xNN.
inline QByteArray shown(QByteArrayView bytes, qsizetype max = 300)
{
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size() && i < max; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\')
            out += char(c);
        else
            out += "\\x" + QByteArray::number(c, 16).rightJustified(2, '0');
    }
    if (bytes.size() > max)
        out += "...";
    return out;
}

} // namespace fuzz

#define FUZZ_CHECK(cond, detail)                                                                    \
    do {                                                                                            \
        if (!(cond))                                                                                \
            ::fuzz::fail(__FILE__, __LINE__, #cond, QByteArray(detail));                            \
    } while (false)
