#pragma once

#include <QDialog>

namespace client {

// The private-message dialog: a nick and a message for Private.
// Created hidden at start with the other windows and shown modeless; closing
// only hides it, so its fields keep their text.
class Form6 : public QDialog
{
    Q_OBJECT
public:
    explicit Form6(QWidget *parent = nullptr);
};

} // namespace client
