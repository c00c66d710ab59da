// The word game on the client side: the game dialog, the answer check,
// "/score" and "/game" of the input line, and the notices 22 to 24.
//
// The starter's client scrambles the mystery words and sends answer, question
// and hint; the server hands them to every client as GameStarted (or answers
// GameBusy while a game runs). Every client keeps the answer and checks its
// own user's lines against it; a line equal to the answer (ASCII letters
// without case, blanks counting) is reported to the server as the win and
// scores a point here. The server only relays.

#include "wordgame.h"

#include "catalogue.h"
#include "clienttexts.h"
#include "message.h"
#include "scrambler.h"

#include <QTime>

namespace client {

namespace {

// What the warning box says about mystery words beyond a limit.
QByteArray limitText(Scrambler::Limit limit, int positionDigits)
{
    using L = Scrambler::Limit;
    switch (limit) {
    case L::TooManyWords:
        return texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "Too many mystery words: at most %1 words"),
                               {chat::decimal(Scrambler::MaxWords)});
    case L::WordTooLong:
        return texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "A mystery word is too long: at most %1 characters a word"),
                               {chat::decimal(Scrambler::MaxWordLength)});
    case L::TextTooLong:
        return texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "The mystery words are too long: at most %1 characters"),
                               {chat::decimal(Scrambler::MaxTextLength)});
    case L::SeparatorInText:
        // The two characters that separate the game's fields on the legacy
        // wire ("æ" and "±").
        return texts::wireText(
            QT_TRANSLATE_NOOP("ClientTexts", "The mystery words may not contain the characters %1 and %2"),
            {"\xC3\xA6", "\xC2\xB1"});
    case L::NoticeTooLong: {
        // "22" CodeMark position 0xA7 answer 0xE6 question 0xB1, the question
        // one character longer than the answer.
        const int most = (chat::MaxSeparatorPosition - 7 - positionDigits) / 2;
        return texts::wireText(
            QT_TRANSLATE_NOOP("ClientTexts", "The mystery words are too long for the game: at most %1 characters"),
            {chat::decimal(most)});
    }
    case L::None: break;
    }
    return QByteArray();
}

} // namespace

WordGame::WordGame(CoreContext &core) : m_core(core) {}

void WordGame::startGame(const QByteArray &mysteryWords, const QByteArray &hint)
{
    // Only emptiness is tested: a single blank is a valid entry.
    if (mysteryWords.isEmpty() || hint.isEmpty()) {
        m_core.view.messageBox(BoxKind::Warning, QByteArray(texts::MissingFieldRequired), BoxButton::Ok);
        return;
    }
    // Words, letters and text positions of the game are counted in 8 bits,
    // and every receiver must find the notice's separators; beyond that the
    // game is refused here rather than lost on the way.
    const int digits = int(chat::decimal(m_core.state.MyIndex).size());
    const Scrambler::Limit limit = Scrambler::checkLimits(mysteryWords, digits, m_core.link.isUnicode());
    if (limit != Scrambler::Limit::None) {
        m_core.view.messageBox(BoxKind::Warning, limitText(limit, digits), BoxButton::Ok);
        return;
    }
    // A fresh seed from the time of day on every OK.
    const quint32 seed = m_scrambleSeed ? m_scrambleSeed() : quint32(QTime::currentTime().msecsSinceStartOfDay());
    Scrambler scrambler(seed);
    const QByteArray question = scrambler.question(mysteryWords);
    m_core.link.send(chat::buildStartGame(m_core.state.MyIndex, mysteryWords, question, hint));
    m_core.view.hideDialog(Dialog::StartGame);
}

bool WordGame::isAnswer(const QByteArray &line) const
{
    // While no game is known the answer is the lone byte 0xB1, which an empty
    // line never equals.
    return chat::nickEquals(line, m_core.state.GameAnswer);
}

void WordGame::sendAnswer(const QByteArray &line)
{
    m_core.link.send(chat::buildCorrectAnswer(m_core.state.MyIndex, line));
    // The answer stays until GameWon arrives: sending it again scores again.
    ++m_core.state.Score; // 8 bits, 255 wraps to 0
}

void WordGame::showScore()
{
    m_core.view.appendLine(texts::yourScore(chat::decimal(m_core.state.Score)), LineKind::Info);
}

void WordGame::onGameStarted(const QByteArray &message)
{
    // A notice whose separators lie beyond where receivers look is dropped;
    // a starter position that is not a number is reported.
    const auto n = chat::readGameStarted(message);
    if (!n) {
        m_core.reportRejection(n.reason(), message);
        return;
    }
    m_core.state.GameAnswer = n->answer;
    m_core.view.appendLine(QByteArray(texts::GameStarted), LineKind::Game);
    m_core.view.appendLine(QByteArray(texts::Question), LineKind::Game);
    m_core.view.appendLine(n->question, LineKind::GameQuestion);
    m_core.view.appendLine(texts::hint(n->hint), LineKind::Game);
    m_core.view.appendLine(texts::startedBy(m_core.state.Nicks[std::size_t(n->position)]), LineKind::Game);
}

void WordGame::onGameWon(const QByteArray &message)
{
    const auto n = chat::readGameWon(message);
    if (!n) {
        m_core.reportRejection(n.reason(), message);
        return;
    }
    m_core.view.appendLine(texts::correctAnswer(n->answer), LineKind::GameWon);
    m_core.view.appendLine(texts::winner(m_core.state.Nicks[std::size_t(n->position)]), LineKind::GameWon);
    m_core.state.GameAnswer = QByteArray(1, NoGameByte);
}

void WordGame::onGameBusy(const QByteArray &message)
{
    if (!chat::readGameBusy(message))
        return;
    m_core.view.appendLine(QByteArray(texts::GameBusy), LineKind::Info);
    m_core.view.appendLine(QByteArray(texts::TryAgainLater), LineKind::Info);
}

} // namespace client
