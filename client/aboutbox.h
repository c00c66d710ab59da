#pragma once

#include <QDialog>

namespace client {

// The About box.
// Created hidden at start with the other windows and shown modeless; closing
// only hides it, so its fields keep their text.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);
};

} // namespace client
