#pragma once

#include <QDialog>

namespace client {

// The nickname dialog: a new nick for ChangeNick.
// Created hidden at start with the other windows and shown modeless; closing
// only hides it, so its fields keep their text.
class Form5 : public QDialog
{
    Q_OBJECT
public:
    explicit Form5(QWidget *parent = nullptr);
};

} // namespace client
