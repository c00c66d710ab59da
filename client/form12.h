#pragma once

#include <QDialog>

namespace client {

// The send-file dialog: a nick and the path of the file to offer.
// Created hidden at start with the other windows and shown modeless; closing
// only hides it, so its fields keep their text.
class Form12 : public QDialog
{
    Q_OBJECT
public:
    explicit Form12(QWidget *parent = nullptr);
};

} // namespace client
