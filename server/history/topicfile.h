#pragma once

#include "topicstore.h"

#include <QCoreApplication>
#include <QString>

namespace server {

// The room's topic in a small JSON file, topic.json in the server's data
// folder, readable and writable by the server's user only. Each save writes
// a new file beside it and renames it over the old one (QSaveFile), so a
// server killed at any moment leaves either the old topic or the new one,
// never a torn file.
class TopicFile : public TopicStore
{
    Q_DECLARE_TR_FUNCTIONS(server::TopicFile)

public:
    explicit TopicFile(const QString &folder) : m_folder(folder) {}

    std::optional<KeptTopic> load(QString *error) const override;
    bool save(const KeptTopic &topic, QString *error) override;
    QString filePath() const;

private:
    QString m_folder;
};

} // namespace server
