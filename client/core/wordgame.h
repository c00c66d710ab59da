#pragma once

#include "corecontext.h"

#include <QByteArray>

#include <functional>
#include <utility>

namespace client {

// The word game on the client side: the game dialog, the answer check,
// "/score" and the notices 22 to 24.
class WordGame
{
public:
    explicit WordGame(CoreContext &core);

    // Start a word game with these mystery words and hint; closes the game
    // dialog when the game went out.
    void startGame(const QByteArray &mysteryWords, const QByteArray &hint);
    // Seed of the game's scrambler, taken for every game started; the time of
    // day in milliseconds unless set.
    void setScrambleSeed(std::function<quint32()> seed) { m_scrambleSeed = std::move(seed); }

    // The input line: a line equal to the running game's answer is a win.
    bool isAnswer(const QByteArray &line) const;
    void sendAnswer(const QByteArray &line);
    // "/score": the own score in a line.
    void showScore();

    // Notices.
    void onGameStarted(const QByteArray &message);
    void onGameWon(const QByteArray &message);
    void onGameBusy(const QByteArray &message);

private:
    CoreContext &m_core;
    std::function<quint32()> m_scrambleSeed;
};

} // namespace client
