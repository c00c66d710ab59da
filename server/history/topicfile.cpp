/*
 * Keeps the room's topic and its setter as a compact JSON object in the data folder. load() treats
 * a missing file as no topic and sets no error. For an unreadable, oversized or damaged file it
 * fills *error and still returns no topic. save() creates the folder if needed and writes through
 * QSaveFile, which replaces the old file only on commit.
 */
#include "topicfile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace server {

namespace {

constexpr char FileName[] = "topic.json";
// A topic and its setter are short lines; a file far larger is not ours.
constexpr qint64 MaxFileBytes = 1 << 20;

} // namespace

QString TopicFile::filePath() const
{
    return QDir(m_folder).filePath(QLatin1String(FileName));
}

std::optional<KeptTopic> TopicFile::load(QString *error) const
{
    QFile file(filePath());
    // A missing file is the normal first run: nullopt comes back with *error untouched.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("cannot read the topic file %1: %2").arg(filePath(), file.errorString());
        return std::nullopt;
    }
    // 1 << 20 bytes is one MiB. The size is checked before readAll(), so an oversized file is
    // never read into memory.
    if (file.size() > MaxFileBytes) {
        *error = tr("the topic file %1 is too large; starting without a topic").arg(filePath());
        return std::nullopt;
    }
    QJsonParseError parsed;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parsed);
    const QJsonObject o = doc.object();
    // A parse error, a document that is not an object (doc.object() is then empty), or a missing
    // or non-string field all count as damaged.
    if (parsed.error != QJsonParseError::NoError || !o.value(QLatin1String("setter")).isString()
        || !o.value(QLatin1String("topic")).isString()) {
        *error = tr("the topic file %1 is damaged; starting without a topic").arg(filePath());
        return std::nullopt;
    }
    return KeptTopic{o.value(QLatin1String("setter")).toString(), o.value(QLatin1String("topic")).toString()};
}

bool TopicFile::save(const KeptTopic &topic, QString *error)
{
    if (!QDir().mkpath(m_folder)) {
        *error = tr("cannot create the data folder %1").arg(m_folder);
        return false;
    }
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        *error = tr("cannot write the topic file %1: %2").arg(filePath(), file.errorString());
        return false;
    }
    // Set on the file being written, before any content goes in.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QJsonObject o{{QLatin1String("setter"), topic.setter}, {QLatin1String("topic"), topic.topic}};
    file.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
    // commit() puts the new file in place. Until then the old topic stands, and a failed write
    // also shows up here as a failed commit.
    if (!file.commit()) {
        *error = tr("cannot write the topic file %1: %2").arg(filePath(), file.errorString());
        return false;
    }
    return true;
}

} // namespace server
