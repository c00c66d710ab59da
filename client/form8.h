#pragma once

#include <QDialog>

namespace client {

// The who-is dialog: a nick for WhoIs.
// Created hidden at start with the other windows and shown modeless; closing
// only hides it, so its fields keep their text.
class Form8 : public QDialog
{
    Q_OBJECT
public:
    explicit Form8(QWidget *parent = nullptr);
};

} // namespace client
