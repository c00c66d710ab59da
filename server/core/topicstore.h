#pragma once

#include <QString>

#include <optional>

namespace server {

// The room's topic as it was last set: the setter as everyone was shown it,
// and the topic. Unicode, as the stores hold text (see historystore.h).
struct KeptTopic
{
    QString setter;
    QString topic;
    bool operator==(const KeptTopic &) const = default;
};

// Where the room's topic outlives the server. The core hands every topic set
// to save() and takes the kept one back when it is activated; the store
// decides how it writes, but a save() that returned true survives the
// server being killed right after.
class TopicStore
{
public:
    virtual ~TopicStore() = default;

    // The topic kept; nullopt when none was, or when it could not be read
    // (then *error says why, in words for the operator).
    virtual std::optional<KeptTopic> load(QString *error) const = 0;
    // Keeps `topic` in place of the last one; false with *error on failure.
    virtual bool save(const KeptTopic &topic, QString *error) = 0;
};

} // namespace server
