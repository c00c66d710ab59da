#pragma once

#include <QList>
#include <QString>

namespace client {

// One page of the client's built-in help. Pages reached by F1 carry the help
// context of their window or control; the others (context 0) are reached
// through the contents and the index only.
struct HelpTopic
{
    int context;      // help context, or 0
    QString title;    // shown in the contents
    QString keywords; // index entries, separated by ';'
    QString html;     // the page
};

// Every topic, in the order of the contents, in the language the program
// runs in.
QList<HelpTopic> helpTopics();

} // namespace client
